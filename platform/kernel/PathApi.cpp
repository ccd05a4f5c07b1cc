// Path split and join for POSIX paths.
#include "winkernel.h"

#include <cstring>
#include <string_view>

namespace {

// A null out is a part the caller does not want, and counts as success. A part that does not fit
// together with its zero gives an empty string, not a cut one: 8 characters need a size of 9.
bool CopyPart(std::string_view part, LPSTR out, UINT size) {
    if (!out)
        return true;
    if (size == 0)
        return false;
    if (part.size() >= size) {
        out[0] = '\0';
        return false;
    }
    // A file without an extension passes a default string_view, whose data is null, and memcpy
    // must not be given a null pointer even for zero bytes.
    if (!part.empty())
        memcpy(out, part.data(), part.size());
    out[part.size()] = '\0';
    return true;
}

// Where the extension of a file name begins (npos: none). Leading dots belong to the name, and a
// name of dots only ("." and "..") has no extension.
size_t ExtensionStart(std::string_view name) {
    // In ".profile" the last dot comes before the first other character, so there is no extension;
    // "a.tar.gz" gives 5, the start of ".gz".
    size_t first = name.find_first_not_of('.');
    if (first == std::string_view::npos)
        return std::string_view::npos;
    size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > first ? dot : std::string_view::npos;
}

} // namespace

// "/home/a.txt" gives "/home/", "a" and ".txt": the slash and the dot stay with their parts, so
// joining the three restores the path. The one size applies to each buffer.
BOOL SplitPath(LPCSTR path, LPSTR dir, LPSTR name, LPSTR ext, UINT size) {
    std::string_view whole = path ? path : "";
    size_t slash = whole.rfind('/');
    size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view file = whole.substr(nameStart);
    size_t extStart = ExtensionStart(file);
    std::string_view stem = file.substr(0, extStart);
    std::string_view extension =
        extStart == std::string_view::npos ? std::string_view() : file.substr(extStart);
    bool ok = CopyPart(whole.substr(0, nameStart), dir, size);
    // CopyPart stands before ok, so that a failure in one part does not keep the others from being
    // filled.
    ok = CopyPart(stem, name, size) && ok;
    ok = CopyPart(extension, ext, size) && ok;
    return ok ? TRUE : FALSE;
}

BOOL MakePath(LPSTR out, UINT size, LPCSTR dir, LPCSTR name, LPCSTR ext) {
    if (!out || size == 0)
        return FALSE;
    std::string_view parts[5];
    int count = 0;
    std::string_view d = dir ? dir : "", n = name ? name : "", e = ext ? ext : "";
    // Separators are added just where they lack: "/tmp", "a" and "txt" give "/tmp/a.txt", as do
    // "/tmp/", "a" and ".txt". An empty directory or extension brings none.
    parts[count++] = d;
    if (!d.empty() && d.back() != '/')
        parts[count++] = "/";
    parts[count++] = n;
    if (!e.empty() && e.front() != '.')
        parts[count++] = ".";
    parts[count++] = e;
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += parts[i].size();
    if (total >= size) {
        out[0] = '\0';
        return FALSE;
    }
    char* p = out;
    for (int i = 0; i < count; ++i) {
        if (parts[i].empty())
            continue;
        memcpy(p, parts[i].data(), parts[i].size());
        p += parts[i].size();
    }
    *p = '\0';
    return TRUE;
}
