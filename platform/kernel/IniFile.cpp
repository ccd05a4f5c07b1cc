/*
 * Keeps an INI file as a list of raw lines and edits it in place, so comments, blank lines and
 * order survive a save. Load fills the list and notes line ending and byte-order mark, the editing
 * methods change single lines, and Save writes everything to a temporary file that replaces the
 * old one. Lookups parse the lines afresh each time through ParseSection and ParseKey, so there is
 * no index to keep in step. Names match without regard to ASCII case, and the first match wins.
 */
#include "IniFile.h"

#include "kernel/KernelFaults.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Folds A to Z alone, independent of the locale; other bytes must be identical.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

mode_t ProcessMask() {
    // umask can be read only by setting it, so the old value is put back at once.
    mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// Keeps the trailing slash: "a/b.ini" gives "a/", a bare "b.ini" gives ".".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// The file a save replaces: the path itself, or the file a symbolic link leads to when that file
// lies in the link's own folder. Empty when the file must not be replaced: a link out of its
// folder, anything but a regular file, a file the user may not write (asked of the system the
// way opening it for writing asks).
std::string ReplaceableTarget(const std::string& path) {
    std::string target = path;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* real = realpath(path.c_str(), nullptr);
        char* folder = realpath(FolderOf(path).c_str(), nullptr);
        // realpath returns null for a dangling link, which therefore counts as outside the folder
        // and is refused.
        bool inFolder = real && folder && FolderOf(real) == std::string(folder) + "/";
        target = inFolder ? real : "";
        free(real);
        free(folder);
        if (target.empty())
            return target;
    }
    // A missing file may be created; failures other than ENOENT refuse the save.
    if (stat(target.c_str(), &info) != 0)
        return errno == ENOENT ? target : std::string();
    if (!S_ISREG(info.st_mode))
        return std::string();
    // A rename needs write permission on the folder, not the file, so without this probe a
    // read-only file would be replaced. Without O_TRUNC the contents stay as they are.
    int probe = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0)
        return std::string();
    close(probe);
    return target;
}

} // namespace

// A missing file counts as loaded and empty, so that a later Save can create it. After a false
// result the line list is empty too, and saving then would replace the file's contents with
// nothing.
bool IniFile::Load(const std::string& path) {
    lines_.clear();
    crlf_ = false;
    bom_ = false;
    // Without blocking: a FIFO with no writer would otherwise hold the program here.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > MaxSize) {
        close(fd);
        return false;
    }
    std::string text;
    char block[8192];
    for (;;) {
        ssize_t n = read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        // The size is checked again because the file may have grown since fstat.
        if (n < 0 || text.size() + static_cast<size_t>(n) > MaxSize) {
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(block, static_cast<size_t>(n));
    }
    close(fd);
    // A byte-order mark some editors add would otherwise hide the first section header.
    size_t start = 0;
    bom_ = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    if (bom_)
        start = 3;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // One CRLF line is enough to make Save write CRLF throughout.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            crlf_ = true;
        }
        lines_.push_back(std::move(line));
        // A final newline does not produce an extra empty line, and a last line without one gains
        // it on saving.
        start = end + 1;
    }
    return true;
}

bool IniFile::Save(const std::string& requested) const {
    std::string path = ReplaceableTarget(requested);
    if (path.empty())
        return false;
    std::string text = bom_ ? "\xEF\xBB\xBF" : "";
    const char* eol = crlf_ ? "\r\n" : "\n";
    for (const std::string& line : lines_)
        text.append(line).append(eol);

    // A short name of its own beside the file: a long file name plus a suffix could exceed the
    // longest name the file system allows.
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // In the same folder, and so on the same file system, as the rename below requires.
    std::string temporary = directory + ".profile-" + std::to_string(getpid()) + ".tmp";
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(temporary.c_str(), flags, 0600);
    if (fd < 0 && errno == EEXIST) {
        unlink(temporary.c_str()); // a leftover of an earlier run of this process id
        fd = open(temporary.c_str(), flags, 0600);
    }
    if (fd < 0)
        return false;
    // Private until it has the old file's permissions, or a new file's usual ones.
    struct stat old;
    mode_t permissions = 0666 & ~ProcessMask();
    if (stat(path.c_str(), &old) == 0)
        permissions = old.st_mode & 07777;
    // fchmod ignores the umask, which is why a new file's permissions had it taken off above.
    bool ok = fchmod(fd, permissions) == 0;
    ok = ok && KernelFaults::WriteAll(fd, text.data(), text.size());
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    ok = ok && fsync(fd) == 0;
    // close stands first so that it runs even after a failure.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

// Text after the ']' is ignored: "[ Fonts ] x" gives "Fonts". `name` points into `line` and is set
// only on success.
bool IniFile::ParseSection(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[')
        return false;
    size_t close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    name = Trim(line.substr(1, close - 1));
    return true;
}

bool IniFile::ParseKey(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' ||
        trimmed.front() == '[')
        return false;
    // The first '=' divides the line, so "a = b=c" gives key "a" and value "b=c".
    size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return false;
    key = Trim(trimmed.substr(0, equals));
    value = Trim(trimmed.substr(equals + 1));
    return !key.empty();
}

std::optional<size_t> IniFile::FindSection(std::string_view section) const {
    std::string_view name;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (ParseSection(lines_[i], name) && SameName(name, Trim(section)))
            return i;
    return std::nullopt;
}

// Returns the index just past the section: the next header, or the line count for the last
// section.
size_t IniFile::SectionEnd(size_t header) const {
    std::string_view name;
    for (size_t i = header + 1; i < lines_.size(); ++i)
        if (ParseSection(lines_[i], name))
            return i;
    return lines_.size();
}

std::optional<size_t> IniFile::FindKey(size_t header, std::string_view key) const {
    std::string_view name, value;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (ParseKey(lines_[i], name, value) && SameName(name, Trim(key)))
            return i;
    return std::nullopt;
}

// `value` is left unchanged when the section or key is missing.
bool IniFile::Get(std::string_view section, std::string_view key, std::string& value) const {
    auto header = FindSection(section);
    if (!header)
        return false;
    auto line = FindKey(*header, key);
    if (!line)
        return false;
    std::string_view name, found;
    ParseKey(lines_[*line], name, found);
    value.assign(found);
    return true;
}

// A ']' inside the name would end it early on the next read.
bool IniFile::IsWritableSection(std::string_view section) {
    return !Trim(section).empty() && !HasLineBreak(section) &&
           section.find(']') == std::string_view::npos;
}

// These names would not read back as the same key: '=' splits them, and a leading '[', ';' or '#'
// makes the line a header or comment.
bool IniFile::IsWritableKey(std::string_view key) {
    std::string_view trimmed = Trim(key);
    return !trimmed.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos &&
           trimmed.front() != '[' && trimmed.front() != ';' && trimmed.front() != '#';
}

// An empty value is allowed. Blanks around a value are written but trimmed by Get.
bool IniFile::IsWritableValue(std::string_view value) {
    return !HasLineBreak(value);
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    // Checked before any change, so a refused call leaves the lines as they were.
    if (!IsWritableSection(section) || !IsWritableKey(key) || !IsWritableValue(value))
        return false;
    std::string entry = std::string(Trim(key)) + "=" + std::string(value);
    auto header = FindSection(section);
    if (!header) {
        // One blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines_.empty() && !Trim(lines_.back()).empty())
            lines_.emplace_back();
        std::string heading(1, '[');
        heading.append(Trim(section)).push_back(']');
        lines_.push_back(std::move(heading));
        lines_.push_back(std::move(entry));
        return true;
    }
    if (auto line = FindKey(*header, key)) {
        // The whole line is replaced, so the key takes on the caller's spelling.
        lines_[*line] = std::move(entry);
        return true;
    }
    // After the section's last non-blank line, so blank lines before the next section stay put.
    size_t at = SectionEnd(*header);
    // With the header at 0, keys at 1 and 2, a blank at 3 and the next header at 4, `at` goes from
    // 4 to 3. It stops right below the header if the section has no keys.
    while (at > *header + 1 && Trim(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<long>(at), std::move(entry));
    return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
    auto header = FindSection(section);
    if (!header)
        return false;
    auto line = FindKey(*header, key);
    if (!line)
        return false;
    lines_.erase(lines_.begin() + static_cast<long>(*line));
    return true;
}

// Comments and blank lines up to the next header go too. If another section has the same name,
// lookups find that one afterwards.
bool IniFile::DeleteSection(std::string_view section) {
    auto header = FindSection(section);
    if (!header)
        return false;
    size_t end = SectionEnd(*header);
    lines_.erase(lines_.begin() + static_cast<long>(*header),
                 lines_.begin() + static_cast<long>(end));
    return true;
}

// Names keep their spelling and file order, and repeated sections are listed repeatedly.
std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    std::string_view name;
    for (const std::string& line : lines_)
        if (ParseSection(line, name))
            names.emplace_back(name);
    return names;
}

// Lists the first section of that name. A repeated key appears each time, though Get returns its
// first value.
std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    auto header = FindSection(section);
    if (!header)
        return keys;
    std::string_view key, value;
    size_t end = SectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i)
        if (ParseKey(lines_[i], key, value))
            keys.emplace_back(key);
    return keys;
}
