/*
 * Rebuilds a document's text from the bytes of a recovery journal. Parse checks the magic and the
 * header record, then notes where the base text and the later records lie, so Read or Parse must
 * succeed before the other calls have anything to work on. Replay asks LastFlushEnd how far the
 * journal can be used, then hands each change record up to there to Apply, which edits the buffer
 * through its cursor and selection.
 */
#include "JournalReplay.h"

#include "EditHistory.h"
#include "TextBuffer.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Get = bool (*)(const uint8_t*&, const uint8_t*, void*, size_t);

// Equal places count as in order, so Apply accepts the empty range of a pure insertion.
bool Before(const TextPlace& a, const TextPlace& b) {
    return a.LineNo < b.LineNo || (a.LineNo == b.LineNo && a.Column <= b.Column);
}

// The line of a place, or null when the place is not in the text.
TextLine* LineOf(const TextBuffer& buffer, const TextPlace& place) {
    TextLine* line = buffer.LineAt(place.LineNo);
    // A column equal to the length is allowed: it is the place after the last byte, where text can
    // still be added.
    return line && place.Column <= line->Length ? line : nullptr;
}

} // namespace

bool JournalReplay::Read(int file) {
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (;;) {
        ssize_t n = read(file, block, sizeof block);
        // A signal can interrupt the read before any bytes arrive, so it is tried again; other
        // errors give up before Parse changes anything.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        bytes.insert(bytes.end(), block, block + n);
    }
    return Parse(std::move(bytes));
}

bool JournalReplay::Parse(std::vector<uint8_t> bytes) {
    Bytes = std::move(bytes);
    Replayed = 0;
    const size_t magic = sizeof JournalRecords::Magic;
    if (Bytes.size() < magic || std::memcmp(Bytes.data(), JournalRecords::Magic, magic) != 0)
        return false;
    size_t offset = magic;
    JournalRecords::Found found;
    if (JournalRecords::Next(Bytes.data(), Bytes.size(), offset, found) != JournalRecords::Whole ||
        found.Type != JournalRecords::Header)
        return false;
    const uint8_t* at = found.Body;
    const uint8_t* end = found.Body + found.Length;
    uint8_t untitled = 0, existed = 0;
    uint16_t length = 0;
    // The order matters, as each read moves `at` on to the next field; the name's length is
    // checked against the bytes left before the name is copied.
    bool whole = JournalRecords::Get(at, end, &untitled, 1) &&
                 JournalRecords::Get(at, end, &existed, 1) &&
                 JournalRecords::Get(at, end, &Head.Size, 8) &&
                 JournalRecords::Get(at, end, &Head.Seconds, 8) &&
                 JournalRecords::Get(at, end, &Head.Nanoseconds, 8) &&
                 JournalRecords::Get(at, end, &length, 2) && size_t(end - at) >= length;
    if (!whole)
        return false;
    Head.Untitled = untitled != 0;
    Head.FileExisted = existed != 0;
    Head.Name.assign(reinterpret_cast<const char*>(at), length);
    at += length;
    Head.LineEnds.clear();
    uint8_t lineEndLength = 0;
    // The line-end field may be absent, which leaves LineEnds empty. When present it must fill the
    // rest of the record exactly: a length of 2 needs just 2 more bytes.
    if (at < end &&
        (!JournalRecords::Get(at, end, &lineEndLength, 1) || size_t(end - at) != lineEndLength ||
         lineEndLength > sizeof(TextBuffer::Separator)))
        return false;
    Head.LineEnds.assign(reinterpret_cast<const char*>(at), lineEndLength);
    // Saved before the search for a base text moves `offset`; without one, the records to replay
    // start right after the header.
    BodyStart = offset;
    BaseAt = BaseLength = 0;
    if (JournalRecords::Next(Bytes.data(), Bytes.size(), offset, found) == JournalRecords::Whole &&
        found.Type == JournalRecords::BaseText) {
        BaseAt = size_t(found.Body - Bytes.data());
        BaseLength = found.Length;
        BodyStart = offset;
    }
    return true;
}

bool JournalReplay::LoadBaseText(TextBuffer& buffer) const {
    const uint8_t* at = Bytes.data() + BaseAt;
    const uint8_t* end = at + BaseLength;
    uint32_t lines = 0;
    if (!HasBaseText() || !JournalRecords::Get(at, end, &lines, 4))
        return false;
    EditRecorder* recorder = buffer.GetRecorder();
    // Detached so that the loaded text is not recorded as edits; it is put back below whether the
    // loading succeeds or not.
    buffer.SetRecorder(nullptr);
    bool whole = true;
    for (uint32_t i = 0; whole && i < lines; ++i) {
        uint16_t length = 0;
        // An empty buffer already has its first line, so only the later ones need a split: three
        // lines take two.
        whole = JournalRecords::Get(at, end, &length, 2) && size_t(end - at) >= length &&
                (i == 0 || buffer.SplitLine(false) == 0) &&
                (length == 0 || buffer.InsertBytes(reinterpret_cast<const char*>(at), length) == 0);
        at += whole ? length : 0;
    }
    buffer.SetRecorder(recorder);
    buffer.TopOfBuffer();
    return whole && at == end;
}

bool JournalReplay::FileUnchanged() const {
    struct stat about {};
    // A missing file counts as unchanged only when the header says there was none; any other stat
    // error counts as changed.
    if (stat(Head.Name.c_str(), &about) != 0)
        return !Head.FileExisted && errno == ENOENT;
    return Head.FileExisted && S_ISREG(about.st_mode) && about.st_size == Head.Size &&
           about.st_mtim.tv_sec == Head.Seconds && about.st_mtim.tv_nsec == Head.Nanoseconds;
}

// Where the last whole flush ends: the records after it are cut short, damaged or follow a Lost
// record. `complete` is false when anything but the zeros ahead of the records follows it.
size_t JournalReplay::LastFlushEnd(bool& complete) const {
    // Changes count only once a Flushed record follows them. After two changes, a Flushed record
    // and a third change cut short, the result is the offset just past Flushed, and `complete` is
    // false.
    size_t offset = BodyStart, flushed = BodyStart, end = Bytes.size();
    JournalRecords::Found found;
    while (offset < Bytes.size()) {
        JournalRecords::Reading reading =
            JournalRecords::Next(Bytes.data(), Bytes.size(), offset, found);
        if (reading == JournalRecords::Zeros)
            end = offset;
        if (reading != JournalRecords::Whole || found.Type == JournalRecords::Lost ||
            found.Type == JournalRecords::Header)
            break;
        if (found.Type == JournalRecords::Flushed)
            flushed = offset;
    }
    complete = flushed == end;
    return flushed;
}

JournalReplay::Outcome JournalReplay::Replay(TextBuffer& buffer, EditHistory* history) {
    bool complete = false;
    size_t end = LastFlushEnd(complete);
    size_t offset = BodyStart;
    JournalRecords::Found found;
    while (offset < end) {
        // The result needs no test: LastFlushEnd has already found the records up to `end` whole.
        JournalRecords::Next(Bytes.data(), end, offset, found);
        if (found.Type != JournalRecords::Change)
            continue;
        if (history)
            history->BeginStep();
        bool applied = Apply(buffer, found);
        // Closed before the failure return below, so the history is not left with an open step.
        if (history)
            history->EndStep();
        if (!applied)
            return RestLost;
        ++Replayed;
    }
    return complete ? Complete : RestLost;
}

// Takes out what the record removed and puts in its pieces, a line break between each two; the
// cursor must end where the text put in ends, or the record did not fit.
bool JournalReplay::Apply(TextBuffer& buffer, const JournalRecords::Found& record) {
    const uint8_t* at = record.Body;
    const uint8_t* end = record.Body + record.Length;
    TextPlace from, to;
    uint32_t pieces = 0;
    if (!JournalRecords::Get(at, end, &from.LineNo, 4) ||
        !JournalRecords::Get(at, end, &from.Column, 2) ||
        !JournalRecords::Get(at, end, &to.LineNo, 4) ||
        !JournalRecords::Get(at, end, &to.Column, 2) || !JournalRecords::Get(at, end, &pieces, 4))
        return false;
    TextLine* fromLine = LineOf(buffer, from);
    TextLine* toLine = LineOf(buffer, to);
    if (!fromLine || !toLine || !Before(from, to))
        return false;
    buffer.ClearSelection();
    buffer.SetPosition(from.Column, fromLine, from.LineNo);
    if (!(from == to)) {
        buffer.SetSelection({from.Column, from.LineNo, fromLine}, {to.Column, to.LineNo, toLine});
        buffer.DeleteSelection();
        // The pieces go in at the cursor, so the deletion must have left it exactly at `from`.
        if (buffer.HasSelection() || buffer.LineNo != from.LineNo || buffer.Column != from.Column)
            return false;
    }
    TextPlace expected = from;
    for (uint32_t i = 0; i < pieces; ++i) {
        uint16_t length = 0;
        if (!JournalRecords::Get(at, end, &length, 2) || size_t(end - at) < length)
            return false;
        if (i > 0) {
            if (buffer.SplitLine(true) != 0)
                return false;
            expected = {expected.LineNo + 1, 0};
        }
        if (length && buffer.InsertBytes(reinterpret_cast<const char*>(at), length) != 0)
            return false;
        at += length;
        expected.Column = uint16_t(expected.Column + length);
    }
    return at == end && buffer.LineNo == expected.LineNo && buffer.Column == expected.Column;
}
