#include "HostText.h"

#include "gdi/Codepage1252.h"

namespace {
constexpr char32_t Replacement = 0xFFFD;

// Decodes the UTF-8 sequence at `at` and moves past it; a malformed byte is one U+FFFD.
char32_t NextCodePoint(const std::string& text, size_t& at) {
    auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return lead;
    int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || at + static_cast<size_t>(extra) > text.size())
        return Replacement;
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return Replacement;
        code = (code << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(extra);
    return code;
}
} // namespace

std::string HostText::ToHost(const std::string& bytes) {
    std::string lf;
    lf.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            lf.push_back(bytes[i]);
    return Codepage1252::ToUtf8(lf.data(), lf.size());
}

std::string HostText::FromHost(const std::string& utf8, int& missing, char substitute) {
    missing = 0;
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    size_t at = 0;
    while (at < utf8.size()) {
        unsigned char byte = 0;
        if (!Codepage1252::FromUnicode(NextCodePoint(utf8, at), byte)) {
            ++missing;
            if (substitute)
                out.push_back(substitute);
            continue;
        }
        if (byte == '\n' && (out.empty() || out.back() != '\r'))
            out.push_back('\r');
        out.push_back(static_cast<char>(byte));
    }
    return out;
}
