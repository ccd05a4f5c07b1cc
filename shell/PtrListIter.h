// Walks a PtrList from head to tail.
#pragma once

#include "PtrList.h"

class PtrListIter {
public:
    explicit PtrListIter(const PtrList& list) : list_(list) {}

    // Moves to the head and returns its pointer (null for an empty list).
    void* FirstItem();
    // Moves one node on and returns its pointer; at the last node returns null and stays there.
    void* NextItem();
    // The pointer at the position; null before the first move.
    void* CurrentItem() const { return current_ ? current_->Item : nullptr; }

private:
    const PtrList& list_;
    PtrList::Node* current_ = nullptr;
};
