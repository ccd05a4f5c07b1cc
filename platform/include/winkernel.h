// KERNEL: files by handle, path helpers, profiles (INI files), global and local memory, the
// module's own path, free memory and printf-style formatting into buffers.
#pragma once

#include "windef.h"

#include <cstdarg>
#include <cstddef>
#include <sys/stat.h>

// ---- Files -----------------------------------------------------------------------------------
#define HFILE_ERROR (-1)

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

// The longest path the platform's helpers handle, terminating zero included.
#define TAVRIN_MAX_PATH 4096

HFILE _lopen(LPCSTR path, int mode);                // an existing file only; HFILE_ERROR on failure
HFILE _lcreat(LPCSTR path, int attr);               // creates or empties; attr 1 makes it read-only
UINT _lread(HFILE file, LPVOID buffer, UINT count); // bytes read, 0 at the end, HFILE_ERROR
// Writes all `count` bytes or reports HFILE_ERROR: a short write is an error (the bytes that
// did reach the file stay there). A count of 0 cuts the file at the current position.
UINT _lwrite(HFILE file, const void* buffer, UINT count);
LONG _llseek(HFILE file, LONG offset, int origin); // the new position, or HFILE_ERROR
HFILE _lclose(HFILE file);                         // 0, or HFILE_ERROR

// ---- Paths and files by name (POSIX paths) ---------------------------------------------------
// Splits a path into its directory (with its trailing '/'), its name and its extension (with
// its dot). A leading dot belongs to the name: ".bashrc" has no extension, nor does "a.b/c".
// Each of dir, name, ext may be null; each has room for `size` bytes. FALSE when a part does not
// fit (that part is then empty).
BOOL SplitPath(LPCSTR path, LPSTR dir, LPSTR name, LPSTR ext, UINT size);
// Joins dir (a '/' is added when missing), name and ext (a '.' is added when missing) into
// `out`, which has room for `size` bytes. FALSE (and an empty `out`) when it does not fit.
BOOL MakePath(LPSTR out, UINT size, LPCSTR dir, LPCSTR name, LPCSTR ext);
BOOL RenameFile(LPCSTR from, LPCSTR to); // replaces an existing `to`
BOOL DeleteFile(LPCSTR path);
BOOL FileExists(LPCSTR path);
// Makes a file that must not exist yet, never through a symbolic link, open for writing with the
// given POSIX permissions (less the process's mask) from its first byte. HFILE_ERROR when the
// name is taken or no file can be made there.
HFILE CreateNewFile(LPCSTR path, UINT permissions);
// The host's own view of a file by name, for saving it in its place: stat (links followed) or
// lstat (not), a second name for the same file, and where a symbolic link points (returns the
// bytes stored without the zero, or -1; `size` too when the target does not fit). Names are the
// program's, converted at this boundary as the functions above convert them.
int FileStatus(LPCSTR path, struct stat* info, BOOL followLinks);
// A name as the host gives it (a command line's argument, a folder from the host) in the
// program's characters, as the file functions above take it. FALSE when it does not fit `size`.
BOOL HostNameToProgram(LPCSTR hostName, LPSTR buffer, UINT size);
// The other way: a program's name as the host spells it, for the host's own calls.
BOOL ProgramNameToHost(LPCSTR programName, LPSTR buffer, UINT size);
BOOL LinkFile(LPCSTR existing, LPCSTR newName);
int ReadLinkTarget(LPCSTR path, LPSTR buffer, UINT size);

// ---- Module and system -----------------------------------------------------------------------
// The running program's own path. Returns the bytes copied; when the path does not fit, the
// buffer holds as much as fits (zero-terminated) and `size` is returned.
int GetModuleFileName(HMODULE module, LPSTR buffer, int size);
DWORD GetFreeSpace(UINT flags); // free memory in bytes (at most 0xFFFFFFFF)
// Free memory in bytes, however much there is: what the program can still take without the
// host's swapping, as the host counts it.
unsigned long long GetAvailableMemory();

// ---- The program's characters ---------------------------------------------------------------
// The code page the program's bytes are read in: Windows-1252 (the default) or UTF-8. Every part
// of the platform follows it (drawing, edit boxes, list boxes, menus, the clipboard, host text and
// file names); nothing converts on its own.
#define CP_WINDOWS_1252 1252
#define CP_UTF8 65001
UINT GetProgramCodePage();
BOOL SetProgramCodePage(UINT codePage); // FALSE for a code page the platform does not have
// A byte that starts no UTF-8 character is shown as its value in a box this many cells wide.
#define STRAY_BYTE_CELLS 2
// The character at `text` (count > 0 bytes there): its length in bytes, at least 1, with the
// marks that join it; its width in cells of a fixed-pitch grid in *cells when `cells` is not null.
// A byte that starts no character is a character of its own, STRAY_BYTE_CELLS wide.
int CharacterLength(LPCSTR text, int count, int* cells);
// Where the character that ends at text + at starts (at > 0).
int CharacterStart(LPCSTR text, int at);
// The cells `count` bytes of text take.
int TextCells(LPCSTR text, int count);
// How many of the `count` bytes of text, at most `room`, end between two characters: what a copy
// into a buffer of fixed size takes, so that it never ends inside a character.
int WholeCharacterBytes(LPCSTR text, int count, int room);

// ---- Profiles --------------------------------------------------------------------------------
// Sections and keys match without regard to ASCII case. A file name without a '/' lies in the
// platform's configuration directory. Values cannot hold line breaks: such a write is refused.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
// A null section lists the section names, a null key the section's keys: each name ends with a
// zero and the list with a second one. Returns the bytes copied, terminating zero excluded.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR file);
// A null value deletes the key, a null key the whole section. The file is replaced atomically.
// Only a regular file of at most 1 MB is read; anything else at the path reads as missing and is
// never replaced. A file the user may not write, or one in a folder the user may not write, is
// not replaced (FALSE). A symbolic link is replaced through only when it leads to a file in its
// own folder; a link out of it is refused (FALSE), so the caller can say the file was not
// written.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Not a Windows call: writes `count` keys of one section with their values in one replace of the
// file, as that many WritePrivateProfileString calls would leave it. FALSE, with nothing written,
// when any name or value is refused or the file cannot be read or replaced.
BOOL WritePrivateProfileKeys(LPCSTR section, const LPCSTR* keys, const LPCSTR* values, int count,
                             LPCSTR file);
// The same on the platform's own profile, win.ini in $XDG_CONFIG_HOME/tavrin (or ~/.config/tavrin).
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// ---- Global and local memory -----------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Blocks are reached through checked handles: a freed block's handle is refused. A fixed block's
// handle is its address. An allocation that fails returns NULL.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags); // NULL while locked or on failure
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);  // TRUE while the block stays locked
HGLOBAL GlobalFree(HGLOBAL block); // NULL on success, the handle when it was refused
DWORD GlobalSize(HGLOBAL block);   // exactly the size asked for; 0 for a bad handle
UINT GlobalFlags(HGLOBAL block);   // the lock count in the low byte

HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalFree(HLOCAL block); // NULL on success, the handle when it was refused
LPVOID LocalLock(HLOCAL block);
BOOL LocalUnlock(HLOCAL block);
UINT LocalSize(HLOCAL block);

// ---- Formatting ------------------------------------------------------------------------------
// Conversions: %d %i %u %x %X %c %s %%, with the flags '-', '0' and '#', a width, a precision
// (for strings: the most bytes taken) and 'l' for LONG/DWORD arguments (32-bit, like 'h' and no
// prefix: the platform's LONG and DWORD are 32-bit). Returns the bytes stored, zero excluded.
#define WSPRINTF_LIMIT 1024
int wsprintf(LPSTR buffer, LPCSTR format, ...); // at most WSPRINTF_LIMIT bytes with the zero
int wvsprintf(LPSTR buffer, LPCSTR format, va_list arguments);
int wsnprintf(LPSTR buffer, int size, LPCSTR format, ...); // never more than `size` bytes
int wvsnprintf(LPSTR buffer, int size, LPCSTR format, va_list arguments);
