#include "PagePrefaulter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

// Once Release has returned the helper writes nothing more into the range, even when it was in
// the middle of it: the loading thread's lines go there next. Fresh memory keeps the helper busy
// long enough to be stopped part way.
TEST(PagePrefaulter, ARangeReleasedIsNeverWrittenAgain) {
    const size_t size = 4 * PagePrefaulter::SmallestRange;
    for (int round = 0; round < 12; ++round) {
        std::unique_ptr<char[]> range(new char[size]);
        PagePrefaulter prefaulter;
        prefaulter.Prepare(range.get(), size);
        std::this_thread::sleep_for(std::chrono::microseconds(100 * round));
        prefaulter.Release();
        std::memset(range.get(), 'L', size);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(std::memchr(range.get(), 0, size), nullptr) << "round " << round;
        prefaulter.Stop();
    }
}
