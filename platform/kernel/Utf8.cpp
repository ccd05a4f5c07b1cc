/*
 * Decodes, measures, steps back over and writes UTF-8. ReadLead judges the first byte alone, and
 * Decode adds the continuation bytes and then checks the finished value. PreviousStart asks Decode
 * about each candidate, so both directions agree on the boundaries.
 */
#include "kernel/Utf8.h"

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

struct LeadForm {
    int length;
    char32_t bits;
    char32_t smallest; // anything below is an overlong form
};

bool ReadLead(unsigned char lead, LeadForm& form) {
    // 0xC0 and 0xC1 are left out because they could only lead overlong forms: C1 BF would give
    // 0x7F, which fits one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        form = {2, lead & 0x1Fu, 0x80};
        return true;
    }
    if ((lead & 0xF0) == 0xE0) {
        form = {3, lead & 0x0Fu, 0x800};
        return true;
    }
    // 0xF5 would already give at least 0x140000. 0xF4 can still pass the limit (F4 90 80 80 is
    // 0x110000), so Decode checks the value too.
    if (lead >= 0xF0 && lead <= 0xF4) {
        form = {4, lead & 0x07u, 0x10000};
        return true;
    }
    return false;
}

} // namespace

int Utf8::Decode(const unsigned char* text, size_t count, char32_t& codePoint) {
    if (count == 0)
        return 0;
    if (text[0] < 0x80) {
        codePoint = text[0];
        return 1;
    }
    LeadForm form;
    // ReadLead must come first, as it fills form; the length test then keeps the loop within
    // count.
    if (!ReadLead(text[0], form) || count < static_cast<size_t>(form.length))
        return 0;
    char32_t value = form.bits;
    for (int i = 1; i < form.length; ++i) {
        if (!IsContinuation(text[i]))
            return 0;
        // For E2 82 AC the value goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (text[i] & 0x3Fu);
    }
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    // Catches what the lead can't show: E0 80 80 gives 0, below 0x800, and ED A0 80 gives the
    // surrogate 0xD800.
    if (value < form.smallest || value > 0x10FFFF || surrogate)
        return 0;
    codePoint = value;
    return form.length;
}

int Utf8::SequenceLength(unsigned char lead) {
    LeadForm form;
    return ReadLead(lead, form) ? form.length : 0;
}

size_t Utf8::PreviousStart(const unsigned char* text, size_t at) {
    // A valid sequence is at most four bytes and its lead is no continuation byte, so the only
    // candidates are the last lead within four bytes; anything else ends in a stray byte.
    for (size_t back = 1; back <= 4 && back <= at; ++back) {
        unsigned char byte = text[at - back];
        if (IsContinuation(byte))
            continue;
        char32_t ignored;
        // The sequence must end exactly at `at`: in C3 A9 A9 with at 3, Decode returns 2, not 3,
        // so the last byte is stray.
        if (back > 1 && Decode(text + at - back, back, ignored) == static_cast<int>(back))
            return at - back;
        break;
    }
    return at - 1;
}

void Utf8::Append(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}
