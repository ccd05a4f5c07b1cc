/*
 * Tests the binary tree that divides the main window into tiles, kept in one table where a node's
 * index determines its parent, sibling and children. The helpers split and close leaves through
 * YWinNode, and the tests then read the tree back as a string of window numbers or as the
 * rectangles given to each window. The table is shared by the whole program, so it is emptied
 * before each test, and a test must put a window into the root before it splits anything.
 */
#include "YWinNode.h"
#include "TestDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Stand-ins for editing windows: the table only compares and stores their addresses.
char Windows[8];
// The number has to be from 0 to 7, the slots of the array. The result must not be dereferenced,
// as there is no window object behind it.
TavEditWindow* W(int n) {
    return reinterpret_cast<TavEditWindow*>(&Windows[n]);
}
// Reverses W by taking the distance from the start of the array, so slot 3 gives 3 again.
int NumberOf(TavEditWindow* window) {
    return reinterpret_cast<char*>(window) - Windows;
}

class TilingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (NodeEntry& entry : NodeTable)
            entry = NodeEntry();
    }
    // Splits the leaf holding `old` as the main window does: the new window first for types 1
    // and 3, second otherwise.
    static void Split(TavEditWindow* old, TavEditWindow* added, uint16_t code, bool addedFirst) {
        // The leaf is found first, while it still holds `old`. Both children are filled next, and
        // SetSplit at the end turns the leaf into an inner node with the given kind of split.
        YWinNode node;
        node.FindYWinNode(old);
        node.FirstChild().SetWindow(addedFirst ? added : old);
        node.SecondChild().SetWindow(addedFirst ? old : added);
        node.SetSplit(code);
    }
    static void Close(TavEditWindow* window) {
        YWinNode node;
        node.FindYWinNode(window);
        // The sibling's subtree takes the parent's place, and with it the area of both. The closed
        // window must not be in the root, which has no sibling.
        YWinNode::MoveSubtree(node.Parent().Index, node.Sibling().Index);
    }
    // The windows in window order, walked with NextLeaf from the first.
    static std::string Order() {
        std::string order;
        YWinNode start = YWinNode(0).FirstLeaf();
        YWinNode node = start;
        // NextLeaf wraps round from the last leaf to the first, which ends the loop. The limit of
        // 20 stops a walk that fails to come back. Window numbers have one digit, so each
        // character is one leaf.
        do {
            order += std::to_string(NumberOf(node.Window()));
            node = node.NextLeaf();
        } while (node.Index != start.Index && order.size() < 20);
        return order;
    }
    static std::string ReverseOrder() {
        std::string order;
        YWinNode start = YWinNode(0).LastLeaf();
        YWinNode node = start;
        do {
            order += std::to_string(NumberOf(node.Window()));
            node = node.PrevLeaf();
        } while (node.Index != start.Index && order.size() < 20);
        return order;
    }

    TestDriver driver;
};

} // namespace

TEST_F(TilingTest, IndexArithmetic) {
    // The children of index i are 2i + 1 and 2i + 2: for 62 they are 125 and 126, and its parent
    // is (62 - 1) / 2 = 30. Index 62 can still be split, 63 cannot.
    const struct {
        uint16_t index, first, second, parent, sibling;
        bool isFirst, isSecond, canSplit;
    } rows[] = {
        {0, 1, 2, 0, 0, false, false, true},        {1, 3, 4, 0, 2, true, false, true},
        {2, 5, 6, 0, 1, false, true, true},         {62, 125, 126, 30, 61, false, true, true},
        {63, 127, 128, 31, 64, true, false, false}, {126, 253, 254, 62, 125, false, true, false},
    };
    for (const auto& r : rows) {
        YWinNode node(r.index);
        EXPECT_EQ(node.FirstChild().Index, r.first);
        EXPECT_EQ(node.SecondChild().Index, r.second);
        // The root has neither parent nor sibling, so the zeros in its row are not compared.
        if (r.index != 0) {
            EXPECT_EQ(node.Parent().Index, r.parent);
            EXPECT_EQ(node.Sibling().Index, r.sibling);
        }
        EXPECT_EQ(node.IsFirstChild(), r.isFirst);
        EXPECT_EQ(node.IsSecondChild(), r.isSecond);
        EXPECT_EQ(node.CanSplit(), r.canSplit) << r.index;
    }
}

TEST_F(TilingTest, WindowOrderRunsLeftToRightAndTopToBottomAndWraps) {
    // After the three splits, the leaves 3, 4, 5 and 6 hold windows 3, 2, 1 and 4, which is the
    // order expected below.
    YWinNode(0).SetWindow(W(1));
    EXPECT_EQ(Order(), "1");
    Split(W(1), W(2), SplitWidth, true);   // 2 | 1
    Split(W(2), W(3), SplitHeight, true);  // (3 over 2) | 1
    Split(W(1), W(4), SplitHeight, false); // (3 over 2) | (1 over 4)
    EXPECT_EQ(Order(), "3214");
    EXPECT_EQ(ReverseOrder(), "4123");
}

TEST_F(TilingTest, ClosingMovesTheSiblingSubtreeUpKeepingItsShape) {
    YWinNode(0).SetWindow(W(1));
    Split(W(1), W(2), SplitWidth, true);   // 2 | 1
    Split(W(1), W(3), SplitHeight, false); // 2 | (1 over 3)
    // The split at index 2 moves to the root, and its leaves move from 5 and 6 to 1 and 2.
    Close(W(2));                           // (1 over 3) takes the whole area
    EXPECT_EQ(YWinNode(0).Kind(), SplitHeight);
    EXPECT_EQ(Order(), "13");
    Close(W(3));
    EXPECT_EQ(YWinNode(0).Kind(), YWinNode::Leaf);
    EXPECT_EQ(YWinNode(0).Window(), W(1));
}

TEST_F(TilingTest, StaleEntriesBelowALeafAreNeverFound) {
    YWinNode(0).SetWindow(W(1));
    Split(W(1), W(2), SplitWidth, true);
    Close(W(2)); // entries 1 and 2 still hold 2 and 1, but only the root is reachable
    YWinNode found;
    found.FindYWinNode(W(1));
    EXPECT_EQ(found.Index, 0);
    std::string caption;
    // The script has to be in place before the failing search, because that search shows a message
    // box and does not return until it is closed. 0xFFFF is the id of the text inside a message
    // box.
    driver.SetIdleScript({[&] {
        caption = driver.WindowText(GetDlgItem(GetActiveWindow(), 0xFFFF));
        driver.PressKey(VK_RETURN);
    }});
    found.FindYWinNode(W(2));
    EXPECT_FALSE(found.IsFound());
    // rfind with position 0 tests for a prefix, as the caption goes on after these words.
    EXPECT_EQ(caption.rfind("YWinNode::FindYWinNode() - Node not found for ", 0), 0u) << caption;
    EXPECT_FALSE(found.NextLeaf().IsFound());
}

TEST_F(TilingTest, EachSplitHalvesItsOwnRectangle) {
    YWinNode(0).SetWindow(W(1));
    Split(W(1), W(2), SplitWidth, true);
    std::map<int, RECT> placed;
    auto place = [&](TavEditWindow* window, RECT rect) { placed[NumberOf(window)] = rect; };
    // The width is 102 - (-1) = 103. Halved in whole numbers that is 51, so the border lies at -1
    // + 51 = 50 and the second half gets the odd pixel.
    YWinNode(0).PlaceNode({-1, -1, 102, 51}, place);
    EXPECT_EQ(placed[2].left, -1);
    EXPECT_EQ(placed[2].right, 50) << "the first half is the smaller";
    EXPECT_EQ(placed[1].left, 50);
    EXPECT_EQ(placed[1].right, 102);

    // The second split divides the height of the left half alone: 31 / 2 = 15 for window 3 and 16
    // for window 2, while the right edge stays at 50.
    Split(W(2), W(3), SplitHeight, true);
    placed.clear();
    YWinNode(0).PlaceNode({0, 0, 100, 31}, place);
    EXPECT_EQ(placed[3].top, 0);
    EXPECT_EQ(placed[3].bottom, 15);
    EXPECT_EQ(placed[2].top, 15);
    EXPECT_EQ(placed[2].bottom, 31);
    EXPECT_EQ(placed[2].right, 50);
}

TEST_F(TilingTest, SplittingOnlyTheNewestWindowStopsAtSeven) {
    YWinNode(0).SetWindow(W(0));
    int windows = 1;
    // Each new window becomes the second child, so the newest one goes from index 0 to 2, 6, 14,
    // 30, 62 and 126. At 126 CanSplit is false, which leaves seven windows.
    for (int n = 1; n < 8; ++n) {
        YWinNode node;
        node.FindYWinNode(W(n - 1));
        if (!node.CanSplit())
            break;
        Split(W(n - 1), W(n), SplitWidth, false);
        ++windows;
    }
    EXPECT_EQ(windows, 7);
}
