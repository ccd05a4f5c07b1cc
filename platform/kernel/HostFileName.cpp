#include "kernel/HostFileName.h"

#include "kernel/Codepage1252.h"
#include "winkernel.h"

namespace {

// The length of the well-formed UTF-8 sequence at `text` (shortest form, no surrogates, at most
// U+10FFFF), or 0.
size_t SequenceLength(const unsigned char* text, char32_t& code) {
    unsigned char lead = text[0];
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    if (length == 0)
        return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) // the terminating zero stops here too
            return 0;
        code = (code << 6) | (text[i] & 0x3F);
    }
    static constexpr char32_t Shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The byte for a host character, or false when the character must keep its bytes: the set lacks
// it, or it is one of the code points of the set's unassigned bytes (those stand for themselves
// in the program and could not be told from an escape).
bool ProgramByte(char32_t code, unsigned char& byte) {
    return Codepage1252::FromUnicode(code, byte) && Codepage1252::ToUnicode(byte) == code &&
           !(code >= 0x80 && code < 0xA0 && code == byte);
}

} // namespace

std::string HostFileName::ToHost(const char* programName) {
    std::string host;
    if (!programName)
        return host;
    if (GetProgramCodePage() == CP_UTF8)
        return programName;
    auto* text = reinterpret_cast<const unsigned char*>(programName);
    for (size_t i = 0; text[i]; ++i) {
        if (text[i] == Escape && text[i + 1] >= 0x80) {
            host.push_back(static_cast<char>(text[++i]));
            continue;
        }
        char unit = static_cast<char>(text[i]);
        host += text[i] < 0x80 ? std::string(1, unit) : Codepage1252::ToUtf8(&unit, 1);
    }
    return host;
}

std::string HostFileName::ToProgram(const char* hostName) {
    std::string program;
    if (!hostName)
        return program;
    if (GetProgramCodePage() == CP_UTF8)
        return hostName;
    auto* text = reinterpret_cast<const unsigned char*>(hostName);
    for (size_t i = 0; text[i];) {
        char32_t code = 0;
        size_t length = SequenceLength(text + i, code);
        unsigned char byte = 0;
        if (length && ProgramByte(code, byte)) {
            program.push_back(static_cast<char>(byte));
            i += length;
            continue;
        }
        for (size_t end = i + (length ? length : 1); i < end; ++i) {
            program.push_back(static_cast<char>(Escape));
            program.push_back(static_cast<char>(text[i]));
        }
    }
    return program;
}
