// An INI file held as its lines, so that whatever the program does not touch (other sections,
// unknown keys, comments, blank lines, their order) is written back exactly as it was. Section
// and key names match without regard to ASCII case; the first of duplicate names wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
public:
    // The most a profile may hold: a bigger file is taken as unreadable and left as it is.
    static constexpr size_t MaxSize = 1024 * 1024;

    // A missing file loads as an empty one; false when what is at the path cannot be read: an
    // error, anything but a regular file (a FIFO or a device would stall the reader), or a file
    // of more than MaxSize bytes.
    bool Load(const std::string& path);
    // Replaces the file atomically: a temporary file beside it is written, flushed to disk and
    // renamed over it, keeping its permissions. On failure the old file is left as it was.
    // Refuses (false) a file the user may not write, anything but a regular file, and a symbolic
    // link that leads out of its own folder; a link within it is replaced through, so it stays.
    bool Save(const std::string& path) const;

    bool Get(std::string_view section, std::string_view key, std::string& value) const;
    // Creates the section and the key as needed. Refuses (false) names and values that would
    // change the file's structure: line breaks anywhere, '=' or a leading '[' or ';' in a key,
    // ']' in a section name.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    static bool IsWritableSection(std::string_view section);
    static bool IsWritableKey(std::string_view key);
    static bool IsWritableValue(std::string_view value);

private:
    std::optional<size_t> FindSection(std::string_view section) const; // its header line
    size_t SectionEnd(size_t header) const; // the next header, or the end
    std::optional<size_t> FindKey(size_t header, std::string_view key) const;
    static bool ParseSection(std::string_view line, std::string_view& name);
    static bool ParseKey(std::string_view line, std::string_view& key, std::string_view& value);

    std::vector<std::string> lines_;
    bool crlf_ = false;
    bool bom_ = false;
};
