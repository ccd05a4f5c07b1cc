/*
 * Builds framed records in one growing buffer and reads them back out of a journal's bytes. Begin
 * leaves room for the length, the Put calls append the body, and End fills in the length and adds
 * the checksum; after a failed allocation they add nothing until Drop. Next checks a frame before
 * giving out its body, and Get then takes numbers from that body.
 */
#include "JournalRecords.h"

#include <cstdlib>
#include <cstring>

namespace {

// CRC-32 (the polynomial of zip and PNG), a table made on first use.
const uint32_t* CrcTable() {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    return table;
}

uint32_t ReadU32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// An empty range does not count as zeros, so Next answers Torn when nothing is left at offset.
bool IsZeros(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (bytes[i])
            return false;
    return n > 0;
}

void WriteU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

} // namespace

JournalRecords::~JournalRecords() {
    std::free(Bytes);
}

// Passing the checksum of one block as the seed for the next gives the checksum of both together.
uint32_t JournalRecords::Checksum(const uint8_t* bytes, size_t n, uint32_t seed) {
    const uint32_t* table = CrcTable();
    uint32_t c = ~seed;
    for (size_t i = 0; i < n; ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return ~c;
}

bool JournalRecords::Reserve(size_t more) {
    if (Failure)
        return false;
    if (Used + more <= Capacity)
        return true;
    size_t capacity = Capacity ? Capacity : 4096;
    // Doubling keeps appends cheap: a need of 9000 bytes takes an empty buffer from 4096 through
    // 8192 to 16384. If realloc fails, the old block and its records stay valid.
    while (capacity < Used + more)
        capacity *= 2;
    auto* bytes = static_cast<uint8_t*>(std::realloc(Bytes, capacity));
    if (!bytes) {
        Failure = true;
        return false;
    }
    Bytes = bytes;
    Capacity = capacity;
    return true;
}

bool JournalRecords::Begin(Kind kind) {
    RecordStart = Used;
    if (!Reserve(5))
        return false;
    Used += 4; // the length, filled in by End
    Bytes[Used++] = kind;
    return true;
}

void JournalRecords::PutBytes(const void* bytes, size_t n) {
    if (n && Reserve(n)) {
        std::memcpy(Bytes + Used, bytes, n);
        Used += n;
    }
}

void JournalRecords::PutU8(uint8_t value) {
    PutBytes(&value, 1);
}

void JournalRecords::PutU16(uint16_t value) {
    uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    PutBytes(bytes, 2);
}

void JournalRecords::PutU32(uint32_t value) {
    uint8_t bytes[4];
    WriteU32(bytes, value);
    PutBytes(bytes, 4);
}

void JournalRecords::PutI64(int64_t value) {
    PutU32(uint32_t(uint64_t(value)));
    PutU32(uint32_t(uint64_t(value) >> 32));
}

bool JournalRecords::End() {
    if (Failure || !Reserve(4)) {
        // Takes back the unfinished record, leaving the whole ones before it.
        Used = RecordStart < Used ? RecordStart : Used;
        return false;
    }
    // The length counts the body alone: a body of 7 bytes makes a frame of 16, with the checksum
    // over the first 12.
    WriteU32(Bytes + RecordStart, uint32_t(Used - RecordStart - 5));
    WriteU32(Bytes + Used, Checksum(Bytes + RecordStart, Used - RecordStart));
    Used += 4;
    return true;
}

void JournalRecords::Drop(size_t n) {
    if (n >= Used) {
        Used = 0;
    } else {
        std::memmove(Bytes, Bytes + n, Used - n);
        Used -= n;
    }
    Failure = false;
}

JournalRecords::Reading JournalRecords::Next(const uint8_t* data, size_t size, size_t& offset,
                                             Found& found) {
    size_t left = size - offset;
    const uint8_t* start = data + offset;
    if (IsZeros(start, left < FrameBytes ? left : FrameBytes))
        return Zeros;
    if (left < FrameBytes)
        return Torn;
    uint32_t length = ReadU32(start);
    // Subtracting from left, which is at least FrameBytes here, cannot overflow as adding to a
    // damaged length could. It also keeps the checksum's reads inside the data.
    if (length > left - FrameBytes)
        return Torn;
    if (Checksum(start, 5 + size_t(length)) != ReadU32(start + 5 + length))
        return Damaged;
    uint8_t kind = start[4];
    if (kind < Header || kind > BaseText)
        return Damaged;
    found = {Kind(kind), start + 5, length};
    offset += FrameBytes + length;
    return Whole;
}

// n must be 1, 2, 4 or 8, as the default case writes 8 bytes. When too few bytes are left, neither
// at nor the value changes.
bool JournalRecords::Get(const uint8_t*& at, const uint8_t* end, void* value, size_t n) {
    if (size_t(end - at) < n)
        return false;
    auto* out = static_cast<uint8_t*>(value);
    uint64_t number = 0;
    for (size_t i = 0; i < n; ++i)
        number |= uint64_t(at[i]) << (8 * i);
    // Copy the little-endian number into a value of n bytes on this (little- or big-endian) host.
    switch (n) {
    case 1:
        *out = uint8_t(number);
        break;
    case 2: {
        uint16_t v = uint16_t(number);
        std::memcpy(out, &v, 2);
        break;
    }
    case 4: {
        uint32_t v = uint32_t(number);
        std::memcpy(out, &v, 4);
        break;
    }
    default:
        std::memcpy(out, &number, 8);
        break;
    }
    at += n;
    return true;
}
