#include "LineMemoryReserve.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t Piece = LineMemoryReserve::PieceSize;

// Whether every page of the range is mapped; with `present`, also whether each is present.
bool AllPages(const void* start, size_t size, bool present) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages(size / page);
    if (mincore(const_cast<void*>(start), size, pages.data()) != 0)
        return false;
    for (unsigned char p : pages)
        if (present && !(p & 1))
            return false;
    return true;
}

bool Unmapped(const void* start, size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages(size / page);
    return mincore(const_cast<void*>(start), size, pages.data()) != 0 && errno == ENOMEM;
}

// Whether the kernel can be asked to make pages present (and so the helper does anything).
bool KernelMakesPagesPresent() {
#ifdef MADV_POPULATE_WRITE
    void* probe = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    bool can = probe != MAP_FAILED && madvise(probe, 4096, MADV_POPULATE_WRITE) == 0;
    if (probe != MAP_FAILED)
        munmap(probe, 4096);
    return can && sysconf(_SC_NPROCESSORS_ONLN) > 1;
#else
    return false;
#endif
}

} // namespace

// The helper has the lowest priority: on a busy machine it may take a while.
bool WaitUntilReady(const LineMemoryReserve& reserve, size_t bytes) {
    for (int wait = 0; wait < 3000 && reserve.Ready() < bytes; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return reserve.Ready() >= bytes;
}

// Pieces follow one another; a size that is no multiple of the piece, or more than is left, gets
// none. After End none is given, and the rest is given back (at the latest with the reserve),
// while the pieces taken stay with what was written.
TEST(LineMemoryReserve, PiecesFollowOneAnotherAndTheRestGoesBack) {
    if (!KernelMakesPagesPresent())
        GTEST_SKIP() << "the kernel cannot make pages present on request, or one processor";
    char* first;
    {
        LineMemoryReserve reserve(5 * Piece + 12345);
        ASSERT_EQ(reserve.Size(), 5 * Piece);
        ASSERT_TRUE(WaitUntilReady(reserve, 5 * Piece));
        first = static_cast<char*>(reserve.Take(2 * Piece));
        char* second = static_cast<char*>(reserve.Take(Piece));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(second, first + 2 * Piece);
        EXPECT_EQ(reserve.Take(Piece / 2), nullptr);
        EXPECT_EQ(reserve.Take(3 * Piece), nullptr);
        EXPECT_EQ(reserve.Left(), 2 * Piece);
        std::memset(first, 'a', 3 * Piece);
        reserve.End();
        EXPECT_EQ(reserve.Take(Piece), nullptr);
    }
    EXPECT_TRUE(Unmapped(first + 3 * Piece, 2 * Piece));
    EXPECT_TRUE(AllPages(first, 3 * Piece, false));
    EXPECT_EQ(first[0], 'a');
    EXPECT_EQ(first[3 * Piece - 1], 'a');
    munmap(first, 3 * Piece);
}

// The first piece is taken as soon as one is given, while the helper is at work: it has every
// page present. The helper then stops, and what it readied up to there is given, each piece with
// its pages present and keeping what was written into it.
TEST(LineMemoryReserve, APieceIsGivenOnlyWithItsPagesPresent) {
    if (!KernelMakesPagesPresent())
        GTEST_SKIP() << "the kernel cannot make pages present on request, or one processor";
    constexpr int Pieces = 24;
    LineMemoryReserve reserve(Pieces * Piece);
    char* first = nullptr;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!first && std::chrono::steady_clock::now() < until) {
        first = static_cast<char*>(reserve.Take(Piece));
        if (!first)
            std::this_thread::yield();
    }
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(AllPages(first, Piece, true));
    std::memset(first, 'A', Piece);

    std::vector<char*> pieces{first};
    while (char* piece = static_cast<char*>(reserve.Take(Piece))) {
        EXPECT_TRUE(AllPages(piece, Piece, true)) << "piece " << pieces.size();
        std::memset(piece, 'A' + int(pieces.size()), Piece);
        pieces.push_back(piece);
    }
    // The helper stopped at the first piece given: at most the step it was on came after.
    EXPECT_LE(reserve.Ready(), (pieces.size() + 1) * Piece);
    reserve.End();
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool kept = true;
        for (size_t at = 0; at < Piece && kept; at += 512)
            kept = pieces[i][at] == char('A' + i);
        EXPECT_TRUE(kept) << "piece " << i;
        munmap(pieces[i], Piece);
    }
}

TEST(LineMemoryReserve, RoomForAFile) {
    EXPECT_EQ(LineMemoryReserve::RoomForFile(0), 0u);
    EXPECT_EQ(LineMemoryReserve::RoomForFile(LineMemoryReserve::SmallestFile - 1), 0u);
    // About twice the file, unless that is more than half the free memory.
    uint64_t free = uint64_t(sysconf(_SC_AVPHYS_PAGES)) * uint64_t(sysconf(_SC_PAGESIZE));
    size_t room = LineMemoryReserve::RoomForFile(100000000);
    EXPECT_EQ(room % Piece, 0u);
    EXPECT_LE(room, 200000000u);
    if (free / 2 >= 200000000u) {
        EXPECT_GT(room, 200000000u - Piece);
    }
    EXPECT_LE(LineMemoryReserve::RoomForFile(uint64_t(1) << 50), free / 2);
}
