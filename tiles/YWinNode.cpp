/*
 * Finds, walks and moves parts of the window tree by index arithmetic on the shared NodeTable. A
 * YWinNode is only an index, so a change to the table shows through each node that points at the
 * entry. FindYWinNode moves its own node to the leaf it finds, while the leaf walks return a new
 * node and leave their own alone.
 */
#include "YWinNode.h"

#include "YError.h"

#include <initializer_list>

NodeEntry NodeTable[NodeCount];

uint16_t YWinNode::Kind() const {
    return Window() ? Leaf : NodeTable[Index].Split;
}

bool YWinNode::Search(const TavEditWindow* window) {
    if (Index >= NodeCount)
        return false;
    if (Kind() == Leaf)
        return Window() == window;
    // The recursion overwrites Index, so the start is kept to derive both children and to restore
    // Index when neither side holds the window.
    YWinNode here = *this;
    for (YWinNode child : {here.FirstChild(), here.SecondChild()}) {
        Index = child.Index;
        if (Search(window))
            return true;
    }
    Index = here.Index;
    return false;
}

void YWinNode::FindYWinNode(const TavEditWindow* window) {
    Index = 0;
    if (window && Search(window))
        return;
    ReportError("YWinNode::FindYWinNode() - Node not found for %p",
                static_cast<const void*>(window));
    Index = NotFound;
}

// A walk that runs off the table (no leaf where the tree says one is) ends NotFound.
YWinNode YWinNode::FirstLeaf() const {
    YWinNode node = *this;
    while (node.Index < NodeCount && node.Kind() != Leaf)
        node = node.FirstChild();
    return node.Index < NodeCount ? node : YWinNode(NotFound);
}

YWinNode YWinNode::LastLeaf() const {
    YWinNode node = *this;
    while (node.Index < NodeCount && node.Kind() != Leaf)
        node = node.SecondChild();
    return node.Index < NodeCount ? node : YWinNode(NotFound);
}

YWinNode YWinNode::NextLeaf() const {
    if (!IsFound())
        return *this;
    if (IsFirstChild())
        return Sibling().FirstLeaf();
    // Climbs out of subtrees that are used up. From 4 it reaches 1, whose sibling 2 leads on; from
    // 6 it reaches the root, so the walk wraps.
    YWinNode node = *this;
    while (node.IsSecondChild())
        node = node.Parent();
    return node.Index == 0 ? node.FirstLeaf() : node.Sibling().FirstLeaf();
}

YWinNode YWinNode::PrevLeaf() const {
    if (!IsFound())
        return *this;
    if (IsSecondChild())
        return Sibling().LastLeaf();
    YWinNode node = *this;
    while (node.IsFirstChild())
        node = node.Parent();
    return node.Index == 0 ? node.LastLeaf() : node.Sibling().LastLeaf();
}

void YWinNode::MoveSubtree(uint16_t destination, uint16_t source) {
    // Moving 2 to 0 copies 2 onto 0, then 5 and 6 onto 1 and 2. Going from the top down, entry 2
    // is read before it is overwritten.
    unsigned sourceLow = source, sourceHigh = source;
    unsigned destinationLow = destination, destinationHigh = destination;
    while (sourceLow < NodeCount) {
        for (unsigned i = 0; sourceLow + i <= sourceHigh && sourceLow + i < NodeCount; ++i)
            NodeTable[destinationLow + i] = NodeTable[sourceLow + i];
        sourceLow = 2 * sourceLow + 1;
        sourceHigh = 2 * sourceHigh + 2;
        destinationLow = 2 * destinationLow + 1;
        destinationHigh = 2 * destinationHigh + 2;
    }
}
