#include "kernel/KernelFaults.h"
#include "winkernel.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class MemoryApiTest : public ::testing::Test {
protected:
    void TearDown() override { KernelFaults::SetAllocFault(nullptr); }
};

TEST_F(MemoryApiTest, MoveableBlockLifecycle) {
    HGLOBAL block = GlobalAlloc(GHND, 100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 100u);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(bytes[i], 0) << "GHND zero-fills";
    strcpy(bytes, "clipboard text");
    EXPECT_EQ(GlobalLock(block), bytes);
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    EXPECT_EQ(GlobalReAlloc(block, 200, GMEM_MOVEABLE), nullptr) << "a locked block cannot move";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block)) << "not locked any more";

    ASSERT_EQ(GlobalReAlloc(block, 4000, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 4000u);
    bytes = static_cast<char*>(GlobalLock(block));
    EXPECT_STREQ(bytes, "clipboard text");
    EXPECT_EQ(bytes[3999], 0);
    GlobalUnlock(block);

    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr) << "a freed handle is refused";
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(block), block) << "freeing twice is refused";
}

TEST_F(MemoryApiTest, FixedLocalBlockIsItsOwnAddress) {
    HLOCAL block = LocalAlloc(LPTR, 48);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(LocalLock(block), static_cast<void*>(block));
    memset(block, 0x5A, 48);
    EXPECT_EQ(LocalSize(block), 48u);
    EXPECT_EQ(LocalFree(block), nullptr);
    EXPECT_EQ(LocalFree(block), block);
    int onStack = 0;
    EXPECT_EQ(LocalFree(reinterpret_cast<HLOCAL>(&onStack)), reinterpret_cast<HLOCAL>(&onStack));
}

TEST_F(MemoryApiTest, TheSeamFailsTheChosenAllocation) {
    KernelFaults::SetAllocFault([](unsigned long call, size_t) { return call == 2; });
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 10);
    HGLOBAL second = GlobalAlloc(GMEM_DDESHARE, 10);
    HGLOBAL third = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(third, nullptr);
    GlobalFree(first);
    GlobalFree(third);
}

} // namespace
