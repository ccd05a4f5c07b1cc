/*
 * Checks when the storage of a line grows, when it stays, and what a failed growth leaves behind.
 * The lines live on a LineHeap local to the test and are released before its live blocks are
 * counted, so a block left over shows as a count above zero.
 */
#include "BufferFixture.h"

#include <gtest/gtest.h>

TEST(TextLine, RoundCapacityIsTheNextMultipleOf16StrictlyAbove) {
    // An exact multiple moves up a whole step: 16 gives 32, not 16.
    const struct {
        uint32_t needed;
        uint16_t capacity;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {31, 32}, {32, 48}, {65000, 65008}};
    for (const auto& c : cases)
        EXPECT_EQ(TextLine::RoundCapacity(c.needed), c.capacity) << c.needed;
}

TEST(TextLine, GrowsInStepsAndNeverShrinks) {
    LineHeap heap;
    TextLine* line = TextLine::Create(heap);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Length, 0);
    EXPECT_EQ(line->Capacity, 16);

    ASSERT_EQ(line->Insert(heap, 0, "0123456789abcdef", 16), 1);
    EXPECT_EQ(line->Capacity, 16); // 16 bytes still fit
    // 16 bytes plus 2 no longer fit in 16, and 18 rounds up to 32.
    ASSERT_EQ(line->Insert(heap, 4, "XY", 2), 1);
    EXPECT_EQ(LineText(line), "0123XY456789abcdef");
    EXPECT_EQ(line->Capacity, 32);

    line->Remove(0, 5);
    EXPECT_EQ(LineText(line), "456789abcdef");
    EXPECT_EQ(line->Capacity, 32);

    line->Truncate(20); // beyond the length: nothing
    EXPECT_EQ(line->Length, 12);
    line->Truncate(3);
    EXPECT_EQ(LineText(line), "456");

    // The 30 bytes fit in the 32 kept through Remove and Truncate, so no growth is needed.
    ASSERT_EQ(line->Assign(heap, "a much longer replacement text", 30), 1);
    EXPECT_EQ(LineText(line), "a much longer replacement text");
    EXPECT_EQ(line->Capacity, 32);
    ASSERT_EQ(line->Assign(heap, "short", 5), 1);
    EXPECT_EQ(line->Capacity, 32);

    TextLine::Release(heap, line, true);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(TextLine, FailedGrowthLeavesTheLineAsItWas) {
    LineHeap heap;
    TextLine* line = TextLine::Create(heap, "0123456789", 10);
    ASSERT_NE(line, nullptr);
    {
        // With 0 the first allocation in this block fails; 10 bytes plus 8 exceed the capacity of
        // 16, so the insert needs one.
        FailingAllocation fail(0);
        EXPECT_EQ(line->Insert(heap, 5, "abcdefgh", 8), 0);
    }
    {
        FailingAllocation fail(0);
        EXPECT_EQ(line->Assign(heap, "0123456789abcdefgh", 18), 0);
    }
    EXPECT_EQ(LineText(line), "0123456789");
    EXPECT_EQ(line->Capacity, 16);
    TextLine::Release(heap, line, true);
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}
