// Where a test may put a file of its own.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string TempFileName(const std::string& name) {
    const char* out = std::getenv("TAVRIN_TEST_OUTPUT");
    std::filesystem::path dir =
        out ? std::filesystem::path(out) : std::filesystem::temp_directory_path();
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return (dir / (std::to_string(getpid()) + "-" + name)).string();
}
