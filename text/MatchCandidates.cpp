/*
 * Finds places where a match can start by testing two bytes at once, so that the caller compares
 * in full only where both fit. The constructors boil the wanted text down to two byte-and-fold
 * pairs and the distance between them. Next runs the widest vector loop the processor has, then
 * finishes byte by byte. A place found is only a candidate: the bytes between the ends are not
 * looked at here.
 */
#include "MatchCandidates.h"

#ifdef __x86_64__
#include <immintrin.h>
#endif

MatchCandidates::MatchCandidates(const char* text, uint16_t length, bool foldCase)
    : first_(WantedFor(static_cast<unsigned char>(text[0]), foldCase)),
      last_(WantedFor(static_cast<unsigned char>(text[length - 1]), foldCase)),
      distance_(static_cast<uint16_t>(length - 1)) {}

MatchCandidates::MatchCandidates(Wanted first, Wanted last, uint16_t distance)
    : first_(first), last_(last), distance_(distance) {}

// Collects in fold every bit in which a byte differs from the first, so those bits are ignored
// when matching. The result may take more than was asked: for 0x61 and 0x62 fold is 0x03 and byte
// 0x63, which also takes 0x60 and 0x63. At least one byte must be given, as bytes[0] is read
// whatever the count.
MatchCandidates::Wanted MatchCandidates::AnyOf(const unsigned char* bytes, int count) {
    unsigned char fold = 0;
    for (int i = 1; i < count; ++i)
        fold = static_cast<unsigned char>(fold | (bytes[i] ^ bytes[0]));
    return {static_cast<unsigned char>(bytes[0] | fold), fold};
}

MatchCandidates::Wanted MatchCandidates::WantedFor(unsigned char byte, bool foldCase) {
    // Only ASCII letters are folded. OR-ing 0x20 into other bytes would merge different
    // characters: '[' (0x5B) would become '{' (0x7B).
    bool letter = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
    if (!foldCase || !letter)
        return {byte, 0};
    return {static_cast<unsigned char>(byte | 0x20), 0x20};
}

bool MatchCandidates::IsCandidate(const char* at) const {
    auto matches = [](char c, Wanted wanted) {
        return (static_cast<unsigned char>(c) | wanted.fold) == wanted.byte;
    };
    return matches(at[0], first_) && matches(at[distance_], last_);
}

#ifdef __x86_64__
// 32 places a step where the processor has the instructions for it, else 16; whatever is left
// is for the caller's byte-by-byte test.
__attribute__((target("avx2"))) const char* MatchCandidates::NextBy32(const char* at,
                                                                      const char* end) const {
    const __m256i first = _mm256_set1_epi8(static_cast<char>(first_.byte));
    const __m256i firstFold = _mm256_set1_epi8(static_cast<char>(first_.fold));
    const __m256i last = _mm256_set1_epi8(static_cast<char>(last_.byte));
    const __m256i lastFold = _mm256_set1_epi8(static_cast<char>(last_.fold));
    // Only whole steps are taken, so the furthest byte read is at end - 1 + distance_.
    for (; end - at >= 32; at += 32) {
        __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + distance_));
        __m256i both =
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(starts, firstFold), first),
                             _mm256_cmpeq_epi8(_mm256_or_si256(ends, lastFold), last));
        // Bit i of the mask stands for the place at + i, so the lowest set bit is the earliest
        // candidate: a mask of 0x18 gives at + 3.
        if (unsigned found = static_cast<unsigned>(_mm256_movemask_epi8(both)))
            return at + __builtin_ctz(found);
    }
    return at;
}

const char* MatchCandidates::NextBy16(const char* at, const char* end) const {
    const __m128i first = _mm_set1_epi8(static_cast<char>(first_.byte));
    const __m128i firstFold = _mm_set1_epi8(static_cast<char>(first_.fold));
    const __m128i last = _mm_set1_epi8(static_cast<char>(last_.byte));
    const __m128i lastFold = _mm_set1_epi8(static_cast<char>(last_.fold));
    for (; end - at >= 16; at += 16) {
        __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + distance_));
        __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(starts, firstFold), first),
                                     _mm_cmpeq_epi8(_mm_or_si128(ends, lastFold), last));
        if (unsigned found = static_cast<unsigned>(_mm_movemask_epi8(both)))
            return at + __builtin_ctz(found);
    }
    return at;
}
#endif

const char* MatchCandidates::Next(const char* from, const char* end) const {
    const char* at = from;
#ifdef __x86_64__
    static const bool wide = __builtin_cpu_supports("avx2");
    at = wide ? NextBy32(at, end) : NextBy16(at, end);
#endif
    // A candidate the vector loop stopped on passes this test at once; otherwise it covers the
    // places too few for a whole step.
    for (; at < end; ++at)
        if (IsCandidate(at))
            return at;
    return nullptr;
}
