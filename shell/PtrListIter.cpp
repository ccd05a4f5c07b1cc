/*
 * Steps along the nodes' Next links; NextItem called before FirstItem gives null.
 */
#include "PtrListIter.h"

void* PtrListIter::FirstItem() {
    current_ = list_.Head();
    return CurrentItem();
}

void* PtrListIter::NextItem() {
    if (!current_ || !current_->Next)
        return nullptr;
    current_ = current_->Next;
    return current_->Item;
}
