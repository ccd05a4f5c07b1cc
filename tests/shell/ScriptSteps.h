// The steps of a scripted run, as the command tests write them: each runs when the program
// next waits for input.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

using Step = std::function<void()>;

// The parts' steps one after another.
inline std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
