// Flag sets are bytes whose bits are numbered from the most significant: bit n lives in byte n / 8
// under the mask 0x80 >> (n mod 8). Every flag set of the editor is tested, set and cleared by
// number.
#pragma once

#include <cstdint>

inline bool TestFlag(const uint8_t* flags, unsigned bit) {
    return (flags[bit / 8] & (0x80u >> (bit % 8))) != 0;
}
inline void SetFlag(uint8_t* flags, unsigned bit) {
    flags[bit / 8] = static_cast<uint8_t>(flags[bit / 8] | (0x80u >> (bit % 8)));
}
inline void ClearFlag(uint8_t* flags, unsigned bit) {
    flags[bit / 8] = static_cast<uint8_t>(flags[bit / 8] & ~(0x80u >> (bit % 8)));
}
