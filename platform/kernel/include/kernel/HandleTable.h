// A table of objects reached through opaque handle values. A handle carries its slot, the table's
// tag and the slot's generation, so a handle to a removed object (or one from another table) is
// refused instead of reaching freed memory. Single-threaded, like the rest of the platform.
//
// Every table takes a tag of its own, so a handle of one kind is never taken for another. Tags in
// use: 0x41 accelerators, 0x44 device contexts, 0x47 GDI objects, 0x4B global and local memory,
// 0x4D menus, 0x50 deferred window positions, 0x52 resources, 0x57 windows.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

template <typename T> class HandleTable {
public:
    // tag (1..255) tells one table's handles from another's.
    explicit HandleTable(unsigned tag) : tag_(tag & 0xFF) {}

    // Returns 0 when no slot can be made.
    uintptr_t Add(T item) {
        try {
            uint32_t index;
            if (!freeSlots_.empty()) {
                index = freeSlots_.back();
                freeSlots_.pop_back();
            } else {
                if (slots_.size() >= MaxSlots)
                    return 0;
                freeSlots_.reserve(slots_.size() + 1); // so Remove never allocates
                slots_.emplace_back();
                index = static_cast<uint32_t>(slots_.size() - 1);
            }
            Slot& slot = slots_[index];
            slot.item.emplace(std::move(item));
            return MakeHandle(index, slot.generation);
        } catch (...) {
            return 0;
        }
    }

    T* Find(uintptr_t handle) {
        Slot* slot = SlotOf(handle);
        return slot ? &*slot->item : nullptr;
    }
    const T* Find(uintptr_t handle) const { return const_cast<HandleTable*>(this)->Find(handle); }

    bool Remove(uintptr_t handle) {
        Slot* slot = SlotOf(handle);
        if (!slot)
            return false;
        slot->item.reset();
        slot->generation = (slot->generation + 1) & GenerationMask;
        if (slot->generation == 0)
            slot->generation = 1;
        freeSlots_.push_back(static_cast<uint32_t>(slot - slots_.data()));
        return true;
    }

    // How many handles are alive.
    size_t Count() const { return slots_.size() - freeSlots_.size(); }

    template <typename F> void ForEach(F&& visit) {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].item)
                visit(MakeHandle(static_cast<uint32_t>(i), slots_[i].generation), *slots_[i].item);
    }

private:
    static constexpr uint32_t MaxSlots = 0xFFFFFF - 1;
    static constexpr uint32_t GenerationMask = 0x7FFFFFFF;

    struct Slot {
        uint32_t generation = 1;
        std::optional<T> item;
    };

    uintptr_t MakeHandle(uint32_t index, uint32_t generation) const {
        return (static_cast<uintptr_t>(generation) << 32) | (static_cast<uintptr_t>(tag_) << 24) |
               (index + 1);
    }

    Slot* SlotOf(uintptr_t handle) {
        if (((handle >> 24) & 0xFF) != tag_)
            return nullptr;
        uint32_t index = static_cast<uint32_t>(handle & 0xFFFFFF);
        if (index == 0 || index > slots_.size())
            return nullptr;
        Slot& slot = slots_[index - 1];
        if (!slot.item || slot.generation != static_cast<uint32_t>(handle >> 32))
            return nullptr;
        return &slot;
    }

    unsigned tag_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
};
