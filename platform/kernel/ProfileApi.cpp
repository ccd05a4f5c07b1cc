// The profile calls, over IniFile.
#include "IniFile.h"
#include "ProfileLocation.h"
#include "winkernel.h"

#include <cstdlib>
#include <cstring>

namespace {

// Copies `text` with a terminating zero, cut to the buffer; returns the bytes copied.
int CopyOut(std::string_view text, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // One byte is kept for the zero: "abcdef" into a buffer of 4 gives "abc" and returns 3.
    size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : size - 1;
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names, each with its zero, and a final zero; a name that does not fit is cut and the list
// still ends with two zeros. Returns the bytes copied without the final zero.
int CopyList(const std::vector<std::string>& names, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // A single byte cannot hold the two zeros that end a list, so it gets one, and the
    // subtractions below can count on at least 2.
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    size_t limit = static_cast<size_t>(size) - 1; // the last byte is the final zero
    size_t used = 0;
    for (const std::string& name : names) {
        // With "ab" and "cdef" in a buffer of 6, limit is 5 and used is 3 at the second name. It
        // needs 5 more bytes, so it is cut to "c" with its zero at 4, the final zero goes to 5,
        // and 4 is returned. When used already equals limit, the name is dropped whole, as the
        // zero of the name before it is in place.
        if (used + name.size() + 1 > limit) {
            if (limit > used) {
                size_t n = limit - used - 1;
                memcpy(buffer + used, name.data(), n);
                buffer[used + n] = '\0';
            }
            buffer[limit] = '\0';
            return size - 2;
        }
        memcpy(buffer + used, name.data(), name.size());
        buffer[used + name.size()] = '\0';
        used += name.size() + 1;
    }
    buffer[used] = '\0';
    // No name has left a zero of its own, so an empty list needs its second one here.
    if (used == 0)
        buffer[1] = '\0';
    return static_cast<int>(used);
}

// A null section asks for the section names and a null key for the keys of that section; the
// default plays no part in either. A file that cannot be loaded is not reported as such: it gives
// an empty list, or the default.
int GetString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
              const std::string& path) {
    try {
        IniFile ini;
        bool loaded = ini.Load(path);
        if (!section)
            return CopyList(loaded ? ini.Sections() : std::vector<std::string>{}, buffer, size);
        if (!key)
            return CopyList(loaded ? ini.Keys(section) : std::vector<std::string>{}, buffer, size);
        std::string value;
        if (loaded && ini.Get(section, key, value))
            return CopyOut(value, buffer, size);
        // Trailing spaces are dropped from the default alone; a value found in the file is copied
        // as IniFile gives it.
        std::string_view fallback = defaultValue ? defaultValue : "";
        while (!fallback.empty() && fallback.back() == ' ')
            fallback.remove_suffix(1);
        return CopyOut(fallback, buffer, size);
    } catch (...) {
        // An exception such as a failed allocation must not reach the caller, who gets an empty
        // string in place of the default.
        return CopyOut("", buffer, size);
    }
}

// The default covers a null name, an unreadable file and a missing key, but a key whose value is
// no number gives 0. Negative numbers come back converted to UINT, so the caller casts to int to
// see -1 again.
UINT GetInt(LPCSTR section, LPCSTR key, int defaultValue, const std::string& path) {
    try {
        IniFile ini;
        std::string value;
        if (!section || !key || !ini.Load(path) || !ini.Get(section, key, value))
            return static_cast<UINT>(defaultValue);
        // Like atoi: an optional sign and the leading digits; anything else reads as 0.
        return static_cast<UINT>(static_cast<int>(std::strtol(value.c_str(), nullptr, 10)));
    } catch (...) {
        return static_cast<UINT>(defaultValue);
    }
}

// A null key deletes the whole section and a null value deletes the key; otherwise the value is
// set. The edit is made on the lines in memory, and the file changes at the final Save.
BOOL WriteString(LPCSTR section, LPCSTR key, LPCSTR value, const std::string& path) {
    if (!section)
        return FALSE;
    try {
        IniFile ini;
        if (!ini.Load(path))
            return FALSE; // never overwrite a file that could not be read
        bool changed;
        if (!key) {
            changed = ini.DeleteSection(section);
        } else if (!value) {
            changed = ini.DeleteKey(section, key);
        } else {
            // A value that is already there succeeds without a save, so the file is not replaced
            // for nothing.
            std::string old;
            if (ini.Get(section, key, old) && old == value)
                return TRUE;
            if (!ini.Set(section, key, value))
                return FALSE;
            changed = true;
        }
        // A delete that reports no change also succeeds without a save. The conditional binds
        // looser than ||, so it turns the whole test into TRUE or FALSE.
        return !changed || ini.Save(path) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

} // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    return GetInt(section, key, defaultValue, ProfileLocation::Resolve(file));
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file) {
    return GetString(section, key, defaultValue, buffer, size, ProfileLocation::Resolve(file));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!file || !file[0])
        return FALSE;
    std::string path = ProfileLocation::Resolve(file);
    // A name without a '/' belongs in the profile directory, which has to exist before Save can
    // put its temporary file there. For a path given with a '/', no directory is made.
    if (!strchr(file, '/') && !ProfileLocation::EnsureDirectory())
        return FALSE;
    return WriteString(section, key, value, path);
}

// Sets all pairs in memory and saves once, so a refused pair leaves the file as it was, even when
// earlier pairs were accepted. Unlike in WriteString, a null key or value is a failure and not a
// deletion, and the save takes place even if nothing differs. The arrays may be null when count is
// 0.
BOOL WritePrivateProfileKeys(LPCSTR section, const LPCSTR* keys, const LPCSTR* values, int count,
                             LPCSTR file) {
    if (!file || !file[0] || !section || count < 0 || (count > 0 && (!keys || !values)))
        return FALSE;
    std::string path = ProfileLocation::Resolve(file);
    if (!strchr(file, '/') && !ProfileLocation::EnsureDirectory())
        return FALSE;
    try {
        IniFile ini;
        if (!ini.Load(path))
            return FALSE; // never overwrite a file that could not be read
        for (int i = 0; i < count; ++i)
            if (!keys[i] || !values[i] || !ini.Set(section, keys[i], values[i]))
                return FALSE;
        return ini.Save(path) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetInt(section, key, defaultValue, ProfileLocation::WinIni());
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
    return GetString(section, key, defaultValue, buffer, size, ProfileLocation::WinIni());
}

// The two reading calls for this file do without the directory, since a missing file loads as
// empty; a write needs it in place first.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (!ProfileLocation::EnsureDirectory())
        return FALSE;
    return WriteString(section, key, value, ProfileLocation::WinIni());
}
