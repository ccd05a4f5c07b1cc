/*
 * Keeps head_, tail_ and count_ in step as nodes come and go; in an empty list both ends are null.
 */
#include "PtrList.h"

#include <new>

bool PtrList::AppendItem(void* item) {
    Node* node = new (std::nothrow) Node{nullptr, tail_, item};
    if (!node)
        return false;
    (tail_ ? tail_->Next : head_) = node;
    tail_ = node;
    ++count_;
    return true;
}

void* PtrList::RemoveItem(void* item) {
    // A node with no neighbour on one side is at that end, so head_ or tail_ is updated instead.
    for (Node* node = head_; node; node = node->Next) {
        if (node->Item != item)
            continue;
        (node->Prev ? node->Prev->Next : head_) = node->Next;
        (node->Next ? node->Next->Prev : tail_) = node->Prev;
        delete node;
        --count_;
        return item;
    }
    return nullptr;
}

void PtrList::RemoveAll() {
    while (head_) {
        // Read before the delete, which ends the node's life.
        Node* next = head_->Next;
        delete head_;
        head_ = next;
    }
    tail_ = nullptr;
    count_ = 0;
}
