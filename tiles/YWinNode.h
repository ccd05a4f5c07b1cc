// The tiling of editing windows: a tree of splits kept in one table of 127 entries addressed by
// index arithmetic (the children of i are 2i + 1 and 2i + 2). Each reachable entry is either a
// leaf holding one editing window or a split of its rectangle into two halves.
#pragma once

#include <windows.h>

#include <cstdint>

class TavEditWindow;

enum SplitCode : uint16_t {
    SplitHeight = 1, // the two children are stacked, the first on top
    SplitWidth = 2,  // the two children are side by side, the first on the left
};

struct NodeEntry {
    TavEditWindow* Window = nullptr; // set: a leaf
    uint16_t Split = 0;              // otherwise: the split code
};

constexpr uint16_t NodeCount = 127;
extern NodeEntry NodeTable[NodeCount];

class YWinNode {
public:
    static constexpr uint16_t NotFound = 9999;
    static constexpr uint16_t Leaf = 7;

    uint16_t Index = 0;

    YWinNode() = default;
    explicit YWinNode(uint16_t index) : Index(index) {}

    // Finds the reachable leaf that holds the window, following the tree from the root so that a
    // stale entry below a leaf is never taken for it; reports an error and sets NotFound otherwise.
    void FindYWinNode(const TavEditWindow* window);
    bool IsFound() const { return Index != NotFound; }
    uint16_t Kind() const;
    TavEditWindow* Window() const { return NodeTable[Index].Window; }
    void SetWindow(TavEditWindow* window) { NodeTable[Index] = {window, 0}; }
    void SetSplit(uint16_t code) { NodeTable[Index] = {nullptr, code}; }

    YWinNode FirstChild() const { return YWinNode(static_cast<uint16_t>(2 * Index + 1)); }
    YWinNode SecondChild() const { return YWinNode(static_cast<uint16_t>(2 * Index + 2)); }
    YWinNode Parent() const { return YWinNode(static_cast<uint16_t>((Index - 1) / 2)); }
    YWinNode Sibling() const { return YWinNode(IsFirstChild() ? Index + 1 : Index - 1); }
    bool IsFirstChild() const { return Index % 2 == 1; }
    bool IsSecondChild() const { return Index != 0 && Index % 2 == 0; }
    bool CanSplit() const { return 2 * Index < NodeCount - 1; }

    // Down first (second) children to a leaf: the first (last) window of this subtree.
    YWinNode FirstLeaf() const;
    YWinNode LastLeaf() const;
    // The leaf after (before) this one in window order, wrapping around.
    YWinNode NextLeaf() const;
    YWinNode PrevLeaf() const;

    // The source's whole subtree takes the destination's place, level by level.
    static void MoveSubtree(uint16_t destination, uint16_t source);

    // Gives every leaf of this subtree its rectangle: each split halves its own rectangle, the
    // first child getting the smaller half of an odd size.
    template <class Place> void PlaceNode(RECT rect, Place place) const;

private:
    bool Search(const TavEditWindow* window);
};

template <class Place> void YWinNode::PlaceNode(RECT rect, Place place) const {
    if (Kind() == Leaf) {
        place(Window(), rect);
        return;
    }
    if (Kind() == SplitHeight) {
        LONG half = (rect.bottom - rect.top) >> 1;
        FirstChild().PlaceNode({rect.left, rect.top, rect.right, rect.top + half}, place);
        SecondChild().PlaceNode({rect.left, rect.top + half, rect.right, rect.bottom}, place);
        return;
    }
    LONG half = (rect.right - rect.left) >> 1;
    FirstChild().PlaceNode({rect.left, rect.top, rect.left + half, rect.bottom}, place);
    SecondChild().PlaceNode({rect.left + half, rect.top, rect.right, rect.bottom}, place);
}
