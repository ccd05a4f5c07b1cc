// Text crossing the boundary to the host: the program holds bytes in its code page with CR LF
// line ends; the host holds UTF-8 with LF line ends. In the UTF-8 code page the bytes cross
// unchanged but for the line ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class HostText {
public:
    // UTF-8 with LF line ends for program text (a lone CR stays as it is).
    static std::string ToHost(const std::string& bytes);
    // What the host shows as a window's title: as ToHost, but always valid UTF-8; a byte that
    // starts no character becomes U+FFFD (the program's own text, a file's name, is unchanged).
    static std::string ToHostTitle(const std::string& bytes);
    // Program bytes with CR LF line ends for host text, at most `limit` of them, ending between
    // two characters. Characters the character set lacks are counted in `missing` and become
    // `substitute`, or are left out when it is 0; so is each malformed sequence, as a whole, in
    // Windows-1252. In UTF-8 only a zero is missing; every other byte is kept.
    static std::string FromHost(std::string_view utf8, int& missing, char substitute = 0,
                                size_t limit = SIZE_MAX);
};
