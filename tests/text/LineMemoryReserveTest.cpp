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

// Pieces follow one another on the boundary; a size that is no multiple of it, or more than is
// left, gets none. After End none is given, and the rest is given back (at the latest with the
// reserve), while the pieces taken stay with what was written.
TEST(LineMemoryReserve, PiecesFollowOneAnotherAndTheRestGoesBack) {
    char* first;
    {
        LineMemoryReserve reserve(5 * Piece + 12345);
        ASSERT_EQ(reserve.Size(), 5 * Piece);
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

// Pieces are taken and written while the helper is still making pages present, ahead of it and
// behind it: nothing written is changed. Left alone, the helper makes every page present.
TEST(LineMemoryReserve, TheHelperNeverChangesWhatATakerWrote) {
    if (!KernelMakesPagesPresent())
        GTEST_SKIP() << "the kernel cannot make pages present on request, or one processor";
    for (int round = 0; round < 6; ++round) {
        LineMemoryReserve reserve(32 * Piece);
        std::vector<char*> pieces;
        for (int i = 0; i < 16; ++i) {
            char* piece = static_cast<char*>(reserve.Take(Piece));
            ASSERT_NE(piece, nullptr);
            std::memset(piece, 'A' + i, Piece);
            pieces.push_back(piece);
            if (round % 2)
                std::this_thread::yield();
        }
        char* last = static_cast<char*>(reserve.Take(16 * Piece));
        ASSERT_NE(last, nullptr);
        bool present = false;
        for (int wait = 0; wait < 3000 && !present; ++wait) { // the helper has the lowest priority
            present = AllPages(last, 16 * Piece, true);
            if (!present)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(present) << "round " << round;
        reserve.End();
        for (int i = 0; i < 16; ++i) {
            const char* piece = pieces[i];
            bool kept = true;
            for (size_t at = 0; at < Piece && kept; at += 512)
                kept = piece[at] == 'A' + i;
            EXPECT_TRUE(kept) << "round " << round << ", piece " << i;
            munmap(pieces[i], Piece);
        }
        munmap(last, 16 * Piece);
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
