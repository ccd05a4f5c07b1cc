// A doubly linked list of object pointers with a count; it never owns what the pointers point to.
#pragma once

#include <cstdint>

class PtrList {
public:
    struct Node {
        Node* Next;
        Node* Prev;
        void* Item;
    };

    PtrList() = default;
    ~PtrList() { RemoveAll(); }
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;

    // Adds at the tail; false when memory runs out.
    bool AppendItem(void* item);
    // Unlinks the first node holding item and returns item, or null when none holds it.
    void* RemoveItem(void* item);
    // Frees every node, never the objects.
    void RemoveAll();
    uint16_t Count() const { return count_; }
    Node* Head() const { return head_; }

private:
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    uint16_t count_ = 0;
};
