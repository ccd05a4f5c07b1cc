#include "PagePrefaulter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Once Release has returned the helper writes nothing more into the range, even when it was in
// the middle of it: the loading thread's lines go there next. Fresh memory keeps the helper busy
// long enough to be stopped part way. Both ways are run; writing each page is the way that can
// leave a write behind, and it must be seen to have run (pages of the range made present).
class PagePrefaulterTest : public ::testing::TestWithParam<PagePrefaulter::Way> {};

size_t PresentPages(char* start, size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    char* first =
        reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1));
    size_t pages = (start + size - first) / page;
    std::vector<unsigned char> present(pages);
    if (mincore(first, pages * page, present.data()) != 0)
        return 0;
    return static_cast<size_t>(
        std::count_if(present.begin(), present.end(), [](unsigned char p) { return p & 1; }));
}

TEST_P(PagePrefaulterTest, ARangeReleasedIsNeverWrittenAgain) {
    const size_t size = 4 * PagePrefaulter::SmallestRange;
    size_t mostPresent = 0;
    for (int round = 0; round < 24; ++round) {
        // A mapping of its own each round: memory that was freed and allocated again would be
        // present already, and the helper would have nothing to do.
        void* mapped =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        char* range = static_cast<char*>(mapped);
        PagePrefaulter prefaulter(GetParam());
        prefaulter.Prepare(range, size);
        std::this_thread::sleep_for(std::chrono::microseconds(50 * round));
        prefaulter.Release();
        // The loading thread's lines go first where the helper was working (just past the pages
        // it has made present): a write of the helper after Release would land on them.
        size_t present = PresentPages(range, size),
               page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        mostPresent = std::max(mostPresent, present);
        size_t frontier = std::min(present * page, size),
               near = std::min(size - frontier, size_t(1) << 20);
        std::memset(range + frontier, 'L', near);
        std::memset(range, 'L', size);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(std::memchr(range, 0, size), nullptr) << "round " << round;
        prefaulter.Stop();
        munmap(mapped, size);
    }
    if (GetParam() == PagePrefaulter::Way::WriteEachPage) {
        EXPECT_GT(mostPresent, 16u) << "the helper never wrote a page";
    }
}

INSTANTIATE_TEST_SUITE_P(BothWays, PagePrefaulterTest,
                         ::testing::Values(PagePrefaulter::Way::AskTheKernel,
                                           PagePrefaulter::Way::WriteEachPage));
