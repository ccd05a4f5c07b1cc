// The records of a recovery journal, as bytes. Every record is framed the same way:
//   u32 length of the body | u8 kind | body | u32 checksum of the length, kind and body
// little-endian, so a reader can tell a whole record from one cut short (torn) or damaged. A
// journal starts with the Magic bytes and one Header record; Change records follow in the order
// the changes were made. Each flush ends with a Flushed record: only changes up to the last one
// are replayed, so a recovered text is one the user saw when the journal was last flushed, never
// half of a flush. A Lost record says nothing after it can be replayed. A small document's text
// as its file held it follows the header in a BaseText record (pieces as in Change), so that its
// changes can be recovered even when the file has changed since.
// The file is made longer ahead of its records, in zeros, so that an append is an overwrite of
// blocks already on the disk and its flush writes only the data: a frame of zeros (length 0,
// kind 0), or fewer zeros than a frame at the end of the file, ends the journal.
//
// Header: u8 untitled | u8 file existed | i64 size | i64 mtime seconds | i64 mtime nanoseconds
//         | u16 name length | name | u8 line end length | line end (the bytes between lines)
//         (journals of earlier versions end at the name: their line ends are not known)
// Change: u32 from line | u16 from column | u32 removed-to line | u16 removed-to column
//         | u32 count of inserted pieces | each piece: u16 length | bytes
//         (pieces are the inserted text's lines, so n pieces hold n - 1 line breaks)
#pragma once

#include <cstddef>
#include <cstdint>

class JournalRecords {
public:
    enum Kind : uint8_t { Header = 1, Change = 2, Lost = 3, Flushed = 4, BaseText = 5 };
    enum Reading { Whole, Torn, Damaged, Zeros };
    static constexpr char Magic[8] = {'T', 'A', 'V', 'J', 'R', 'N', 'L', '1'};
    static constexpr size_t FrameBytes = 9; // length, kind and checksum

    // One record found in a journal's bytes; Body points into them.
    struct Found {
        Kind Type = Header;
        const uint8_t* Body = nullptr;
        uint32_t Length = 0;
    };

    JournalRecords() = default;
    ~JournalRecords();
    JournalRecords(const JournalRecords&) = delete;
    JournalRecords& operator=(const JournalRecords&) = delete;

    // Writing: Begin, the Put calls, End. False (and the bytes as they were before Begin) when
    // memory ran out; Failed() stays true until Drop.
    bool Begin(Kind kind);
    void PutU8(uint8_t value);
    void PutU16(uint16_t value);
    void PutU32(uint32_t value);
    void PutI64(int64_t value);
    void PutBytes(const void* bytes, size_t n);
    bool End();
    bool Failed() const { return Failure; }

    const uint8_t* Data() const { return Bytes; }
    size_t Size() const { return Used; }
    // Forgets the first n bytes (written out); with n == Size(), all of them.
    void Drop(size_t n);

    static uint32_t Checksum(const uint8_t* bytes, size_t n, uint32_t seed = 0);
    // The record at offset in data[0..size), and offset moved past it when it is Whole; Zeros
    // where the zeros after the last record begin.
    static Reading Next(const uint8_t* data, size_t size, size_t& offset, Found& found);
    // Little-endian numbers out of a body; false when the body ends first.
    static bool Get(const uint8_t*& at, const uint8_t* end, void* value, size_t n);

private:
    bool Reserve(size_t more);

    uint8_t* Bytes = nullptr;
    size_t Used = 0;
    size_t Capacity = 0;
    size_t RecordStart = 0;
    bool Failure = false;
};
