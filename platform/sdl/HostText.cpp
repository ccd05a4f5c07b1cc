#include "HostText.h"

#include "kernel/Codepage1252.h"
#include "kernel/Utf8.h"
#include "winkernel.h"

#include <algorithm>

namespace {
constexpr char32_t Replacement = 0xFFFD;

int ContinuationCount(unsigned char lead) {
    return lead < 0x80                   ? 0
           : lead >= 0xC0 && lead < 0xE0 ? 1
           : lead >= 0xE0 && lead < 0xF0 ? 2
           : lead >= 0xF0 && lead < 0xF8 ? 3
                                         : -1;
}

// Decodes the UTF-8 sequence at `at` and moves past it. A malformed sequence (a byte that starts
// nothing, one cut short, an overlong form, a surrogate, beyond U+10FFFF) is one U+FFFD, so no
// control character can be smuggled in.
char32_t NextCodePoint(std::string_view text, size_t& at) {
    auto lead = static_cast<unsigned char>(text[at++]);
    int extra = ContinuationCount(lead);
    if (extra <= 0)
        return extra == 0 ? lead : Replacement;
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (at == text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return Replacement;
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    static const char32_t Smallest[4] = {0, 0x80, 0x800, 0x10000};
    if (code < Smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return Replacement;
    return code;
}

// UTF-8 program text is the host's own: only line ends change, and a zero, which would end the
// program's text early, counts as a character the program cannot hold.
std::string FromHostUnchanged(std::string_view utf8, int& missing, char substitute, size_t limit) {
    missing = 0;
    std::string out;
    out.reserve(std::min(utf8.size() + utf8.size() / 16, limit));
    size_t at = 0;
    while (at < utf8.size()) {
        size_t length = static_cast<size_t>(CharacterLength(
            utf8.data() + at, static_cast<int>(std::min<size_t>(utf8.size() - at, INT32_MAX)),
            nullptr));
        std::string_view character = utf8.substr(at, length);
        at += length;
        bool zero = character == std::string_view("\0", 1);
        if (zero)
            character = substitute ? std::string_view(&substitute, 1) : std::string_view();
        bool lineEnd = character == "\n" && (out.empty() || out.back() != '\r');
        if (out.size() + character.size() + (lineEnd ? 1 : 0) > limit)
            break; // never part of a character
        if (zero)
            ++missing;
        if (lineEnd)
            out.push_back('\r');
        out.append(character);
    }
    return out;
}
} // namespace

std::string HostText::ToHost(const std::string& bytes) {
    std::string lf;
    lf.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            lf.push_back(bytes[i]);
    if (GetProgramCodePage() == CP_UTF8)
        return lf;
    return Codepage1252::ToUtf8(lf.data(), lf.size());
}

std::string HostText::ToHostTitle(const std::string& bytes) {
    std::string host = ToHost(bytes);
    if (GetProgramCodePage() != CP_UTF8)
        return host;
    std::string title;
    title.reserve(host.size());
    const auto* text = reinterpret_cast<const unsigned char*>(host.data());
    for (size_t at = 0; at < host.size();) {
        char32_t code = 0;
        int length = Utf8::Decode(text + at, host.size() - at, code);
        if (length == 0) {
            Utf8::Append(title, Replacement);
            ++at;
        } else {
            title.append(host, at, static_cast<size_t>(length));
            at += static_cast<size_t>(length);
        }
    }
    return title;
}

std::string HostText::FromHost(std::string_view utf8, int& missing, char substitute, size_t limit) {
    if (GetProgramCodePage() == CP_UTF8)
        return FromHostUnchanged(utf8, missing, substitute, limit);
    missing = 0;
    std::string out;
    out.reserve(std::min(utf8.size() + utf8.size() / 16, limit));
    size_t at = 0;
    while (at < utf8.size()) {
        unsigned char byte = 0;
        // A zero would end the program's text early: it counts as a character the set lacks.
        bool known = Codepage1252::FromUnicode(NextCodePoint(utf8, at), byte) && byte != 0;
        if (!known)
            byte = static_cast<unsigned char>(substitute);
        bool lineEnd = byte == '\n' && (out.empty() || out.back() != '\r');
        size_t adds = !byte ? 0 : lineEnd ? 2 : 1;
        if (out.size() + adds > limit)
            break;
        if (!known)
            ++missing;
        if (lineEnd)
            out.push_back('\r');
        if (byte)
            out.push_back(static_cast<char>(byte));
    }
    return out;
}
