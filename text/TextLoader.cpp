#include "TextLoader.h"

#include "TabSource.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAVRIN_HAS_AVX2_PATH 1
#endif

static_assert(sizeof(TextLine) % 16 == 0, "line records are cut from runs back to back");

// How far ahead of the line being cut the run's memory is asked for (measured: 256 to 1024 bytes
// do best).
static constexpr size_t PrefetchDistance = 256;

namespace {

// Bit i of Cr (Tab) tells whether byte i of 64 ends a line, a CR or for LF files an LF (is a
// TAB).
struct ByteMasks {
    uint64_t Cr;
    uint64_t Tab;
};

// Word b of cr (tab) has bit i set when p[64 b + i] is the byte `end` (a TAB).
using MaskFiller = void (*)(const char* p, size_t blocks, char end, uint64_t* cr, uint64_t* tab);

void FillMasks(const char* p, size_t blocks, char end, uint64_t* cr, uint64_t* tab) {
    for (size_t b = 0; b < blocks; ++b, p += 64) {
#ifdef __SSE2__
        const __m128i crs = _mm_set1_epi8(end);
        const __m128i tabs = _mm_set1_epi8('\t');
        const __m128i* at = reinterpret_cast<const __m128i*>(p);
        __m128i b0 = _mm_loadu_si128(at), b1 = _mm_loadu_si128(at + 1);
        __m128i b2 = _mm_loadu_si128(at + 2), b3 = _mm_loadu_si128(at + 3);
        auto bits = [](__m128i bytes, __m128i c) {
            return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c))));
        };
        cr[b] = bits(b0, crs) | bits(b1, crs) << 16 | bits(b2, crs) << 32 | bits(b3, crs) << 48;
        tab[b] =
            bits(b0, tabs) | bits(b1, tabs) << 16 | bits(b2, tabs) << 32 | bits(b3, tabs) << 48;
#else
        cr[b] = tab[b] = 0;
        for (int i = 0; i < 64; ++i) {
            cr[b] |= uint64_t(p[i] == end) << i;
            tab[b] |= uint64_t(p[i] == '\t') << i;
        }
#endif
    }
}

#ifdef TAVRIN_HAS_AVX2_PATH
__attribute__((target("avx2"))) void FillMasksAvx2(const char* p, size_t blocks, char end,
                                                   uint64_t* cr, uint64_t* tab) {
    const __m256i crs = _mm256_set1_epi8(end);
    const __m256i tabs = _mm256_set1_epi8('\t');
    for (size_t b = 0; b < blocks; ++b, p += 64) {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        auto bits = [](__m256i bytes, __m256i c) __attribute__((target("avx2"))) {
            return uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, c))));
        };
        cr[b] = bits(low, crs) | bits(high, crs) << 32;
        tab[b] = bits(low, tabs) | bits(high, tabs) << 32;
    }
}
#endif

// Most lines hold no TAB, and without a popcount instruction in the baseline each count is a
// call: it is made only where there is something to count.
inline size_t TabsIn(uint64_t tabMask) {
    return tabMask ? static_cast<size_t>(std::popcount(tabMask)) : 0;
}

MaskFiller ChooseMaskFiller() {
#ifdef TAVRIN_HAS_AVX2_PATH
    if (__builtin_cpu_supports("avx2"))
        return FillMasksAvx2;
#endif
    return FillMasks;
}

} // namespace

// Sixteen bytes a step where the processor has the instructions: each LF is set against the byte
// before it, and the last CR or LF of the step is kept for the length of the run after it.
TextLoader::ScanResult TextLoader::ScanLineEnds(const char* bytes, size_t n, LineEndScan& scan) {
    if (n == 0)
        return KeepScanning;
    if (bytes[0] == '\n' && scan.Previous != '\r')
        return LoneLineFeed;
    // The line being looked through starts at lineStart of this piece, after `carried` bytes of
    // the pieces before.
    size_t lineStart = bytes[0] == '\n' || bytes[0] == '\r' ? 1 : 0;
    size_t carried = lineStart ? 0 : scan.SinceLineEnd;
    size_t at = 1;
#ifdef __SSE2__
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i returns = _mm_set1_epi8('\r');
    for (; at + 16 <= n; at += 16) {
        __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at - 1));
        __m128i isLineFeed = _mm_cmpeq_epi8(here, lineFeeds);
        if (_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(before, returns), isLineFeed)))
            return LoneLineFeed;
        if (unsigned ends = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(isLineFeed, _mm_cmpeq_epi8(here, returns))))) {
            lineStart = at + 32 - static_cast<size_t>(__builtin_clz(ends));
            carried = 0;
        } else if (carried + (at + 16 - lineStart) > MaxLineLength) {
            return TooLongLine;
        }
    }
#endif
    for (; at < n; ++at) {
        if (bytes[at] == '\n' && bytes[at - 1] != '\r')
            return LoneLineFeed;
        if (bytes[at] == '\n' || bytes[at] == '\r') {
            lineStart = at + 1;
            carried = 0;
        }
    }
    scan.SinceLineEnd = carried + (n - lineStart);
    scan.Previous = bytes[n - 1];
    return scan.SinceLineEnd > MaxLineLength ? TooLongLine : KeepScanning;
}

bool TextLoader::CanLoad(const TextBuffer& buffer) {
    const TextLine* line = buffer.FirstLine;
    return line && line->Length == 0 && !line->Next && buffer.SeparatorLength == 2 &&
           buffer.Separator[0] == '\r' && buffer.Separator[1] == '\n';
}

TextLoader::TextLoader(TextBuffer& buffer)
    : buffer_(buffer), heap_(buffer.Heap), rules_(buffer.GetCharacterRules()),
      lineFeedFile_(buffer.SeparatorLength == 1), nextMark_(buffer.Lines.Spacing()) {
    const TabSource& tabs = TabSource::Current();
    tabWidth_ = tabs.TabWidth();
    if (tabWidth_ < 1 || tabWidth_ > TabSource::MaxTabWidth)
        tabWidth_ = TabSource::DefaultTabWidth;
    spaces_ = tabs.SpaceFill();
    windows_ = static_cast<char*>(heap_.Allocate(WorkSize));
    if (!windows_)
        return;
    std::memset(windows_, 0, 2 * WindowSize); // the scan may look at bytes past the last one read
    crMasks_ = reinterpret_cast<uint64_t*>(windows_ + 2 * WindowSize);
    tabMasks_ = crMasks_ + MaskWords;
}

TextLoader::~TextLoader() {
    ReleaseWindows();
    heap_.EndRun(run_);
    ReleaseLines();
    prefaulter_.Stop();
    heap_.DropSetAside();
}

// The next chunk is set aside now and made ready on the second core while this thread fills the
// run's chunk.
void TextLoader::PrepareChunks() {
    size_t room = 0;
    if (char* next = heap_.SetAsideNextChunk(room))
        prefaulter_.Prepare(next, room);
}

int TextLoader::Take(size_t count) {
    if (failure_)
        return failure_;
    if (!windows_)
        return Fail(OutOfMemory);
    if (count == 0)
        return 0;
    tookBytes_ = true;
    text_ = ReadArea(nextWindow_) - tail_;
    nextWindow_ ^= 1;
    size_t end = tail_ + count;
    size_t lineStart = 0;
    if (lineFeedMayFollow_) {
        lineFeedMayFollow_ = false;
        lineStart = SkipLineFeed(0, end);
    }
    // The unfinished line was scanned already: it holds no CR.
    return BuildLines(lineStart, tail_, end, tailTabs_);
}

// A CR ended the line before lineStart; an LF right after it completes the separator and is
// dropped. When the piece ends there, the next piece's first byte decides. Any other byte, a TAB
// included, begins the new line, and an LF after it is a byte of the text. Returns where the line
// starts.
size_t TextLoader::SkipLineFeed(size_t lineStart, size_t end) {
    if (lineStart == end) {
        lineFeedMayFollow_ = true;
        return lineStart;
    }
    return text_[lineStart] == '\n' ? lineStart + 1 : lineStart;
}

// Most lines hold no TAB, or TABs only as their indentation, and fit the run: they are cut and
// written here. A line without TABs is copied in 16-byte steps, which may take up to 15 bytes more
// than the line: the window holds them and the text block has room for them. Indentation becomes
// spaces in 16-byte steps too (each leading TAB is a whole tab width; the steps stay within the
// block, which is longer than the line), the rest is copied over what they wrote past it. False
// when the line needs the general path.
inline bool TextLoader::CutLine(const char* bytes, size_t n, size_t tabs) {
    size_t indent = 0;
    while (indent < tabs && bytes[indent] == '\t')
        ++indent;
    if (indent != tabs)
        return false; // a TAB inside the line
    size_t spaces = indent * tabWidth_;
    size_t length = n - indent + spaces;
    if (length > MaxLineLength)
        return false;
    uint16_t capacity = TextLine::RoundCapacity(static_cast<uint32_t>(length));
    size_t need = sizeof(TextLine) + capacity;
    if (!LineHeap::FitsRun(capacity) || static_cast<size_t>(run_.End - run_.Next) < need)
        return false;
    char* record = run_.Next;
    char* text = record + sizeof(TextLine);
    run_.Next += need;
    run_.Blocks += 2;
    // Fresh memory, often cleared by the other core: ask for it a few lines before it is written.
    __builtin_prefetch(record + PrefetchDistance, 1);
    if (indent) {
        for (size_t i = 0; i < spaces; i += 16)
            std::memcpy(text + i, spaces_, 16);
        std::memcpy(text + spaces, bytes + indent, n - indent);
    } else {
        for (size_t i = 0; i < n; i += 16)
            std::memcpy(text + i, bytes + i, 16);
    }
    TextLine* line = new (record) TextLine;
    line->Text = text;
    line->Capacity = capacity;
    line->Length = static_cast<uint16_t>(length);
    Append(line);
    return true;
}

inline void TextLoader::Append(TextLine* line) {
    line->Prev = last_;
    (last_ ? last_->Next : first_) = line;
    last_ = line;
    if (count_ == nextMark_) {
        buffer_.Lines.Append(line, count_);
        nextMark_ += buffer_.Lines.Spacing();
    }
    ++count_;
}

// Every CR in text_[scanFrom, end) ends a line, and an LF after it belongs to the separator.
// The bytes are first turned into masks, 64 at a time, one of CRs and one of TABs (with the widest
// vector instructions the processor has), so a line without a TAB is copied in one piece. What
// follows the last line end waits in front of the other window.
int TextLoader::BuildLines(size_t lineStart, size_t scanFrom, size_t end, size_t lineTabs) {
    static const MaskFiller fillMasks = ChooseMaskFiller();
    size_t blocks = (end - scanFrom + 63) / 64;
    fillMasks(text_ + scanFrom, blocks, lineFeedFile_ ? '\n' : '\r', crMasks_, tabMasks_);
    for (size_t block = 0; block < blocks; ++block) {
        size_t base = scanFrom + 64 * block;
        ByteMasks masks{crMasks_[block], tabMasks_[block]};
        if (end - base < 64) {
            uint64_t inside = (uint64_t(1) << (end - base)) - 1;
            masks.Cr &= inside;
            masks.Tab &= inside;
        }
        while (masks.Cr) {
            unsigned bit = static_cast<unsigned>(std::countr_zero(masks.Cr));
            uint64_t throughCr = (uint64_t(2) << bit) - 1; // wraps to all bits for bit 63
            lineTabs += TabsIn(masks.Tab & throughCr);
            masks.Tab &= ~throughCr;
            masks.Cr &= masks.Cr - 1;
            size_t at = base + bit;
            // A CR LF before any LF alone: the file is taken for CR LF lines. After one, the
            // CR is a stray byte of its line.
            if (lineFeedFile_ && !loneLineFeedSeen_) {
                if (at > lineStart && text_[at - 1] == '\r')
                    return Fail(NotLineFeedFile);
                loneLineFeedSeen_ = true;
            }
            // Taken for CR LF lines, any LF inside a line is an LF alone.
            if (watchLineFeeds_ && std::memchr(text_ + lineStart, '\n', at - lineStart))
                return Fail(LoneLineFeedFound);
            if (!CutLine(text_ + lineStart, at - lineStart, lineTabs)) {
                if (int code = BuildLine(text_ + lineStart, at - lineStart, lineTabs != 0))
                    return Fail(code);
            }
            lineTabs = 0;
            if (lineFeedFile_)
                lineStart = at + 1;
            else if (at + 1 < end && text_[at + 1] == '\n')
                lineStart = at + 2;
            else
                lineStart = SkipLineFeed(at + 1, end);
        }
        lineTabs += TabsIn(masks.Tab);
    }
    tail_ = end - lineStart;
    tailTabs_ = lineTabs;
    // Tabs only lengthen a line, so an unfinished line already longer than the longest is refused.
    if (tail_ > MaxLineLength)
        return Fail(HasLoneLineFeed(text_ + lineStart, tail_) ? LoneLineFeedFound : LineTooLong);
    std::memcpy(ReadArea(nextWindow_) - tail_, text_ + lineStart, tail_);
    return 0;
}

int TextLoader::Finish() {
    if (failure_)
        return failure_;
    if (!windows_)
        return Fail(OutOfMemory);
    // A file taken for LF lines that holds no LF is not one either: its CRs break its lines.
    if (lineFeedFile_ && !first_)
        return Fail(NotLineFeedFile);
    const char* tail = ReadArea(nextWindow_) - tail_;
    if (HasLoneLineFeed(tail, tail_))
        return Fail(LoneLineFeedFound);
    if (int code = BuildLine(tail, tail_, std::memchr(tail, '\t', tail_) != nullptr))
        return Fail(code);
    heap_.EndRun(run_);
    prefaulter_.Stop();
    heap_.DropSetAside();
    ReleaseWindows();

    // The buffer's own empty line stays its first line and takes the first line's text.
    TextLine* kept = buffer_.FirstLine;
    TextLine* first = first_;
    std::swap(kept->Text, first->Text);
    std::swap(kept->Capacity, first->Capacity);
    std::swap(kept->Length, first->Length);
    kept->Next = first->Next;
    if (kept->Next)
        kept->Next->Prev = kept;
    TextLine::Release(heap_, first, true);

    buffer_.LineCount = count_;
    buffer_.CurLine = kept;
    buffer_.LineNo = 0;
    buffer_.Column = 0;
    if (tookBytes_)
        buffer_.SetModified();
    first_ = last_ = nullptr;
    count_ = 0;
    return 0;
}

bool TextLoader::HasLoneLineFeed(const char* bytes, size_t n) const {
    return watchLineFeeds_ && std::memchr(bytes, '\n', n);
}

int TextLoader::BuildLine(const char* bytes, size_t n, bool hasTabs) {
    size_t length = hasTabs ? ExpandedLength(bytes, n) : n;
    if (length > MaxLineLength)
        return LineTooLong;
    TextLine* line = NewLine(static_cast<uint16_t>(length));
    if (!line)
        return OutOfMemory;
    if (hasTabs)
        Expand(bytes, n, line->Text);
    else
        std::memcpy(line->Text, bytes, n);
    Append(line);
    return 0;
}

// Each TAB runs to the next multiple of the tab width, counted from the start of the line.
size_t TextLoader::ExpandedLength(const char* bytes, size_t n) const {
    const char* end = bytes + n;
    size_t column = 0; // on the screen: cells when bytes make characters
    size_t length = 0;
    for (; bytes < end && *bytes == '\t'; ++bytes) // indentation, without a search per TAB
        column += tabWidth_ - column % tabWidth_;
    length = column;
    while (const char* tab = static_cast<const char*>(std::memchr(bytes, '\t', end - bytes))) {
        column += RunCells(bytes, tab - bytes);
        length += tab - bytes;
        size_t spaces = tabWidth_ - column % tabWidth_;
        column += spaces;
        length += spaces;
        bytes = tab + 1;
    }
    return length + (end - bytes);
}

void TextLoader::Expand(const char* bytes, size_t n, char* out) const {
    const char* end = bytes + n;
    size_t column = 0;
    for (; bytes < end && *bytes == '\t'; ++bytes) {
        size_t spaces = tabWidth_ - column % tabWidth_;
        std::memcpy(out, spaces_, spaces);
        out += spaces;
        column += spaces;
    }
    while (const char* tab = static_cast<const char*>(std::memchr(bytes, '\t', end - bytes))) {
        std::memcpy(out, bytes, tab - bytes);
        out += tab - bytes;
        column += RunCells(bytes, tab - bytes);
        size_t spaces = tabWidth_ - column % tabWidth_;
        std::memcpy(out, spaces_, spaces);
        out += spaces;
        column += spaces;
        bytes = tab + 1;
    }
    std::memcpy(out, bytes, end - bytes);
}

// Tab stops are screen columns: a run's cells when bytes make characters, else its bytes.
size_t TextLoader::RunCells(const char* bytes, size_t n) const {
    if (!rules_ || n == 0)
        return n;
    return static_cast<size_t>(rules_->Cells(bytes, static_cast<int>(n)));
}

// A line record and its text block, as TextLine::Create makes them. With runs both are cut from
// the run side by side; a text block too big for a run is allocated on its own.
TextLine* TextLoader::NewLine(uint16_t length) {
    if (!LineHeap::HasRuns())
        return TextLine::Create(heap_, nullptr, length);
    uint16_t capacity = TextLine::RoundCapacity(length);
    bool textInRun = LineHeap::FitsRun(capacity);
    size_t need = sizeof(TextLine) + (textInRun ? capacity : 0);
    if (static_cast<size_t>(run_.End - run_.Next) < need) {
        prefaulter_.Release(); // the run may move on to the chunk set aside
        if (!heap_.ExtendRun(run_, need))
            return nullptr;
        PrepareChunks();
    }
    char* record = run_.Next;
    char* text =
        textInRun ? record + sizeof(TextLine) : static_cast<char*>(heap_.Allocate(capacity));
    if (!text)
        return nullptr;
    run_.Next += need;
    run_.Blocks += textInRun ? 2 : 1;
    TextLine* line = new (record) TextLine;
    line->Text = text;
    line->Capacity = capacity;
    line->Length = length;
    return line;
}

int TextLoader::Fail(int code) {
    failure_ = code;
    heap_.EndRun(run_);
    ReleaseLines();
    return code;
}

void TextLoader::ReleaseWindows() {
    heap_.Free(windows_, WorkSize);
    windows_ = nullptr;
}

void TextLoader::ReleaseLines() {
    if (first_) // the marks made on the way point at these lines
        buffer_.Lines.Clear();
    for (TextLine* line = first_; line;) {
        TextLine* next = line->Next;
        TextLine::Release(heap_, line, true);
        line = next;
    }
    first_ = last_ = nullptr;
    count_ = 0;
}
