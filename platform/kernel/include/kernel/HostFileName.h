// File names crossing to the host: the program holds names in Windows-1252, the Linux file
// system holds bytes, UTF-8 by convention. A character the set has crosses as that character; any
// other byte of the host's name (a character the set lacks, or a byte that is not UTF-8) is kept
// in the program as the pair Escape + that byte, so that every host name comes back exactly and
// a name the program shows is always the same file on disk. In the UTF-8 code page the program's
// names are the host's bytes, unchanged.
#pragma once

#include <string>

class HostFileName {
public:
    // A byte Windows-1252 leaves without a character: shown as a stand-in, never typed.
    static constexpr unsigned char Escape = 0x81;

    static std::string ToHost(const char* programName);
    static std::string ToProgram(const char* hostName);
};
