#include "DocumentFile.h"

#include "TextLoader.h"

#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Saving gathers several of the text's blocks into one write: far fewer calls into the kernel.
constexpr UINT WriteSize = 8 * DocumentFile::BlockSize;

// A block of `size` bytes, released on every path out.
struct Block {
    explicit Block(size_t size = DocumentFile::BlockSize) : bytes(new (std::nothrow) char[size]) {}
    std::unique_ptr<char[]> bytes;
};

// The file a path finally names, symbolic links followed; a link to a file that does not exist
// yet names the file it would create.
std::string ResolveLinks(const char* path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        char target[PATH_MAX];
        int length = ReadLinkTarget(current.c_str(), target, sizeof target);
        if (length < 0 || length == static_cast<int>(sizeof target))
            return current;
        if (target[0] == '/') {
            current = target;
        } else {
            size_t slash = current.rfind('/');
            current = (slash == std::string::npos ? "" : current.substr(0, slash + 1)) + target;
        }
    }
    return current;
}

// Writes the buffer as its file holds it, from an area of WriteSize bytes; false when any byte
// could not be written.
bool WriteText(const TextBuffer& buffer, HFILE file, char* area) {
    CopyPosition position{0, buffer.FirstLine};
    for (bool more = true; more;) {
        UINT filled = 0;
        while (filled + DocumentFile::BlockSize <= WriteSize) {
            uint16_t count = buffer.CopyOut(position, area + filled, DocumentFile::BlockSize);
            if (count == 0) {
                more = false;
                break;
            }
            filled += count;
            TextBuffer::AdvanceCopyPosition(position);
        }
        if (filled && _lwrite(file, area, filled) != filled)
            return false;
        LongWorkGoesOn();
    }
    return true;
}

// The folder part of a path, with its '/', or "" for the current folder.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A short name of our own in the folder, whatever the length of the document's name, taken by
// `make`; false when no name could be taken there.
template <typename Make>
bool TakeNameInFolder(const std::string& folder, const char* purpose, std::string& made,
                      Make make) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        made = folder + purpose + std::to_string(getpid()) + "-" + std::to_string(++counter);
        if (make(made.c_str()))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// A new file of our own in the folder. HFILE_ERROR when none can be made there.
HFILE CreateInFolder(const std::string& folder, const char* purpose, mode_t permissions,
                     std::string& made) {
    HFILE file = HFILE_ERROR;
    TakeNameInFolder(folder, purpose, made, [&](const char* name) {
        file = CreateNewFile(name, permissions);
        return file != HFILE_ERROR;
    });
    return file;
}

// A copy of one extended attribute between open files; false when it cannot be read or given.
bool CopyAttribute(int from, int to, const char* name) {
    ssize_t size = fgetxattr(from, name, nullptr, 0);
    if (size < 0)
        return false;
    std::unique_ptr<char[]> value(new (std::nothrow) char[size + 1]);
    if (!value)
        return false;
    size = fgetxattr(from, name, value.get(), size);
    return size >= 0 && fsetxattr(to, name, value.get(), size, 0) == 0;
}

// Gives a file made for the document every extended attribute of the document, its access list
// included; false when any cannot be read or given. A file system without them has none to give.
bool CopyAttributes(const std::string& document, HFILE file) {
    HFILE source = _lopen(document.c_str(), OF_READ);
    if (source == HFILE_ERROR)
        return false;
    ssize_t size = flistxattr(source, nullptr, 0);
    bool ok = size == 0 || (size < 0 && errno == ENOTSUP);
    std::unique_ptr<char[]> names(size > 0 ? new (std::nothrow) char[size] : nullptr);
    if (names)
        size = flistxattr(source, names.get(), size);
    if (names && size >= 0) {
        ok = true;
        for (const char* name = names.get(); ok && name < names.get() + size;
             name += std::strlen(name) + 1)
            ok = CopyAttribute(source, file, name);
    }
    _lclose(source);
    return ok;
}

// Gives a file made for the document the document's owner, group, extended attributes and
// permissions, in that order: the access list is in place before any wider permission is. Where
// any of them cannot be kept, only the owner's permissions are given: the document's text is
// never readable by more people than the document.
bool TakeDocumentsRights(HFILE file, const std::string& target, const struct stat& document,
                         mode_t permissions) {
    struct stat made;
    if (fstat(file, &made) != 0)
        return false;
    bool sameOwner = made.st_uid == document.st_uid && made.st_gid == document.st_gid;
    if ((!sameOwner && fchown(file, document.st_uid, document.st_gid) != 0) ||
        !CopyAttributes(target, file)) {
        fchmod(file, permissions & 0700);
        return false;
    }
    return fchmod(file, permissions) == 0;
}

// Copies a file's bytes from its start into another open file; false on any failure.
bool CopyBytes(const char* from, HFILE destination, char* block) {
    HFILE source = _lopen(from, OF_READ);
    if (source == HFILE_ERROR)
        return false;
    bool ok = true;
    for (;;) {
        UINT count = _lread(source, block, DocumentFile::BlockSize);
        if (count == 0)
            break;
        ok = count != static_cast<UINT>(HFILE_ERROR) && _lwrite(destination, block, count) == count;
        if (!ok)
            break;
        LongWorkGoesOn();
    }
    _lclose(source);
    return ok && fsync(destination) == 0; // a file handle is a descriptor
}

// Closes a file made for the save; false when the close or anything before it failed, and then
// the file is gone.
bool Finish(HFILE file, const std::string& path, bool ok) {
    if (_lclose(file) == HFILE_ERROR)
        ok = false;
    if (!ok)
        DeleteFile(path.c_str());
    return ok;
}

// A copy of the document's old bytes in a new file in the folder; empty when none can be made.
// The copy is readable by its owner alone unless it is to take the document's own rights.
std::string CopyToFolder(const std::string& target, const struct stat& document,
                         const std::string& folder, const char* purpose, bool documentsRights,
                         char* block) {
    std::string copy;
    HFILE file = CreateInFolder(folder, purpose, 0600, copy);
    if (file == HFILE_ERROR)
        return std::string();
    if (documentsRights)
        TakeDocumentsRights(file, target, document, document.st_mode & 0777);
    return Finish(file, copy, CopyBytes(target.c_str(), file, block)) ? copy : std::string();
}

// Keeps the old file under the backup name: a second name for it where the file system allows
// and the file is not to be rewritten in place, else a copy. Either is made under a name of its own
// and only then replaces an older backup, so that a failure leaves the older backup as it was.
bool KeepBackup(const std::string& target, const struct stat& document, const char* backupPath,
                bool mayLink, char* block) {
    std::string folder = FolderOf(backupPath), made;
    bool linked =
        mayLink && TakeNameInFolder(folder, ".tavrin-backup-", made, [&](const char* name) {
            return LinkFile(target.c_str(), name) != FALSE;
        });
    if (!linked)
        made = CopyToFolder(target, document, folder, ".tavrin-backup-", true, block);
    if (made.empty())
        return false;
    if (RenameFile(made.c_str(), backupPath))
        return true;
    DeleteFile(made.c_str());
    return false;
}

// Makes a host folder and the folders above it where missing, each closed to others; true when
// the folder is the user's own and closed to others.
bool MakeClosedFolder(const std::string& folder) {
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        if (mkdir(folder.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info;
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

// A folder for rescue copies that only the user can enter, in the user's state or else cache
// folder, as the desktop's base folders say; empty when neither can be made.
std::string ClosedFolderOfTheUser() {
    const char* home = std::getenv("HOME");
    struct {
        const char* variable;
        const char* underHome;
    } const bases[] = {{"XDG_STATE_HOME", "/.local/state"}, {"XDG_CACHE_HOME", "/.cache"}};
    for (const auto& base : bases) {
        const char* set = std::getenv(base.variable);
        std::string folder;
        if (set && set[0] == '/')
            folder = set;
        else if (home && home[0] == '/')
            folder = std::string(home) + base.underHome;
        else
            continue;
        folder += "/tavrin";
        char name[PATH_MAX];
        if (MakeClosedFolder(folder) && HostNameToProgram(folder.c_str(), name, sizeof name))
            return std::string(name) + "/";
    }
    return std::string();
}

// A copy of the document's old bytes that its owner alone may read, beside it or, in a folder
// the user may not write, in a folder only the user can enter. Empty when none can be made.
std::string RescueCopy(const std::string& target, const struct stat& document, char* block) {
    std::string copy =
        CopyToFolder(target, document, FolderOf(target), "tavrin-rescue-", false, block);
    std::string closedFolder;
    if (copy.empty() && !(closedFolder = ClosedFolderOfTheUser()).empty())
        copy = CopyToFolder(target, document, closedFolder, "tavrin-rescue-", false, block);
    return copy;
}

// Writes the buffer into a new file of its own at path, flushed to the disk.
DocumentFile::Result WriteNewFile(const TextBuffer& buffer, const std::string& path, char* block) {
    HFILE file = CreateNewFile(path.c_str(), 0666);
    if (file == HFILE_ERROR)
        return DocumentFile::CannotCreate;
    bool ok = WriteText(buffer, file, block) && fsync(file) == 0;
    return Finish(file, path, ok) ? DocumentFile::Done : DocumentFile::WriteFailed;
}

// The old file stays where it is until the new one replaces it in one step; the backup is a
// second name for the old file, made just before. The new file is made with the old one's owner,
// group, extended attributes and permissions before its first byte; where it cannot be (a folder
// the user may not write, an owner or an attribute the user may not give), the file is rewritten
// in place instead.
DocumentFile::Result SaveByReplacing(const TextBuffer& buffer, const std::string& target,
                                     const struct stat& document, const char* backupPath,
                                     char* block, bool& inPlace) {
    std::string temporary;
    HFILE file =
        CreateInFolder(FolderOf(target), ".tavrin-save-", document.st_mode & 0700, temporary);
    if (file == HFILE_ERROR ||
        !TakeDocumentsRights(file, target, document, document.st_mode & 07777)) {
        if (file != HFILE_ERROR)
            Finish(file, temporary, false);
        inPlace = true; // nothing done yet: the caller rewrites the file in place
        return DocumentFile::Done;
    }
    bool ok = WriteText(buffer, file, block) && fsync(file) == 0;
    if (!Finish(file, temporary, ok))
        return DocumentFile::WriteFailed;
    if (backupPath && !KeepBackup(target, document, backupPath, true, block)) {
        DeleteFile(temporary.c_str());
        return DocumentFile::BackupFailed;
    }
    if (!RenameFile(temporary.c_str(), target.c_str())) {
        DeleteFile(temporary.c_str());
        return DocumentFile::WriteFailed;
    }
    return DocumentFile::Done;
}

// Empties the file and writes the buffer, or the bytes of a copy, into it; false on any failure.
bool Rewrite(const std::string& target, const TextBuffer* buffer, const char* copy, char* block) {
    HFILE file = _lopen(target.c_str(), OF_WRITE);
    if (file == HFILE_ERROR)
        return false;
    bool ok =
        ftruncate(file, 0) == 0 && (buffer ? WriteText(*buffer, file, block) && fsync(file) == 0
                                           : CopyBytes(copy, file, block));
    return _lclose(file) != HFILE_ERROR && ok;
}

// A file that must stay the same file (other hard links, a folder or an owner that forbids
// replacing it): its old bytes are copied aside first (under the backup name when there is one),
// then it is rewritten in place, and put back from the copy if that fails. The copy is deleted
// only once the file holds all of the new or all of the old bytes; otherwise it stays, and its
// name is given back.
DocumentFile::Result SaveInPlace(const TextBuffer& buffer, const std::string& target,
                                 const struct stat& document, const char* backupPath, char* block,
                                 std::string* keptCopy) {
    std::string copy;
    if (backupPath) {
        if (!KeepBackup(target, document, backupPath, false, block))
            return DocumentFile::BackupFailed;
        copy = backupPath;
    } else {
        copy = RescueCopy(target, document, block);
        if (copy.empty())
            return DocumentFile::WriteFailed;
    }
    bool written = Rewrite(target, &buffer, nullptr, block);
    bool whole = written || Rewrite(target, nullptr, copy.c_str(), block);
    if (!whole) {
        if (keptCopy)
            *keptCopy = copy;
        return DocumentFile::CopyKept;
    }
    if (!backupPath)
        DeleteFile(copy.c_str());
    return written ? DocumentFile::Done : DocumentFile::WriteFailed;
}

// Whether a path names the document's own file, whatever the name: a link, a second hard link
// or a name on a file system that ignores case.
bool IsSameFile(const char* path, const struct stat& document) {
    struct stat other;
    return FileStatus(path, &other, TRUE) == 0 && other.st_dev == document.st_dev &&
           other.st_ino == document.st_ino;
}

// Whether the user may write the file itself, asked the way creating it would ask: the system
// knows the permissions, the owner, the mount and any other rule.
bool MayWrite(const std::string& target) {
    HFILE probe = _lopen(target.c_str(), OF_WRITE);
    if (probe == HFILE_ERROR)
        return false;
    _lclose(probe);
    return true;
}

// A file that is not one of LF lines comes back as such: the caller loads it again as CR LF lines.
DocumentFile::Result ResultOf(int code) {
    if (code == TextLoader::NotLineFeedFile)
        return DocumentFile::NotLineFeedLines;
    if (code == TextLoader::LoneLineFeedFound)
        return DocumentFile::LineFeedLines;
    return code == ::LineTooLong ? DocumentFile::LineTooLong : DocumentFile::OutOfMemory;
}

// How a file of lines is taken, beyond its buffer's separator.
enum class LineEnds {
    AsSeparated,       // as the separator says
    CrLfAsText,        // LF lines, the file known to hold an LF alone: a CR before an LF is text
    WatchingLineFeeds, // CR LF lines, unless an LF alone comes
};

// An empty buffer is filled in one pass, its lines built where they stay; on failure it is as it
// was. (Reading on another thread was tried: the second core does more good making the line
// memory ready, see TextLoader.)
DocumentFile::Result LoadLines(TextBuffer& buffer, HFILE file,
                               LineEnds lineEnds = LineEnds::AsSeparated) {
    TextLoader loader(buffer);
    if (!loader.IsUsable())
        return DocumentFile::OutOfMemory;
    if (lineEnds == LineEnds::CrLfAsText)
        loader.TakeCrLfAsText();
    if (lineEnds == LineEnds::WatchingLineFeeds)
        loader.WatchForLoneLineFeeds();
    for (;;) {
        UINT count = _lread(file, loader.ReadArea(loader.NextWindow()),
                            static_cast<UINT>(TextLoader::ReadSize));
        if (count == 0)
            break;
        if (count == static_cast<UINT>(HFILE_ERROR))
            return DocumentFile::ReadFailed;
        if (int code = loader.Take(count))
            return ResultOf(code);
        LongWorkGoesOn();
    }
    if (int code = loader.Finish())
        return ResultOf(code);
    return DocumentFile::Done;
}

// Any other buffer takes the file block by block as typed text; on failure it holds part of the
// file.
DocumentFile::Result LoadBlocks(TextBuffer& buffer, HFILE file) {
    Block block;
    if (!block.bytes)
        return DocumentFile::OutOfMemory;
    uint16_t state = 0;
    for (;;) {
        UINT count = _lread(file, block.bytes.get(), DocumentFile::BlockSize);
        if (count == 0)
            break;
        if (count == static_cast<UINT>(HFILE_ERROR))
            return DocumentFile::ReadFailed;
        if (int code = buffer.InsertTextExpandingTabs(block.bytes.get(),
                                                      static_cast<uint16_t>(count), false, state))
            return ResultOf(code);
        LongWorkGoesOn();
    }
    buffer.RecountLines();
    return DocumentFile::Done;
}

// Whether the next `limit` bytes of a file hold an LF alone, with no CR before it, before any
// line too long to load; reads no further, and stops at the first of them.
bool ScanForLineFeedLines(HFILE file, uint64_t limit) {
    Block block;
    TextLoader::LineEndScan scan;
    while (block.bytes && limit > 0) {
        UINT want = limit < DocumentFile::BlockSize ? static_cast<UINT>(limit)
                                                    : UINT(DocumentFile::BlockSize);
        UINT count = _lread(file, block.bytes.get(), want);
        if (count == 0 || count == static_cast<UINT>(HFILE_ERROR))
            break;
        limit -= count;
        switch (TextLoader::ScanLineEnds(block.bytes.get(), count, scan)) {
        case TextLoader::LoneLineFeed:
            return true;
        case TextLoader::TooLongLine:
            return false;
        case TextLoader::KeepScanning:
            break;
        }
        LongWorkGoesOn();
    }
    return false;
}

} // namespace

DocumentFile::Result DocumentFile::Load(TextBuffer& buffer, const char* path, bool lineFeedLines,
                                        bool* readLineFeedLines) {
    // A device, a pipe or a socket is refused by its name, before opening it can do anything,
    // and again by what was opened, in case another file took the name in between.
    struct stat named;
    if (FileStatus(path, &named, TRUE) == 0 && !S_ISREG(named.st_mode))
        return S_ISDIR(named.st_mode) ? IsFolder : NotAFile;
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return CannotOpen;
    struct stat opened;
    if (fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        _lclose(file);
        return NotAFile;
    }
    Result result = NotLineFeedLines;
    if (lineFeedLines && TextLoader::CanLoad(buffer)) {
        // Taken as LF lines first; a CR LF before any LF alone, or no LF at all, sends it back
        // to CR LF lines. An LF alone found there sends it back to LF lines once more, every CR
        // then a byte of its line.
        buffer.SetSeparator("\n", 1);
        result = LoadLines(buffer, file);
        if (result == NotLineFeedLines) {
            buffer.SetSeparator("\r\n", 2);
            result = _llseek(file, 0, 0) != 0
                         ? ReadFailed
                         : LoadLines(buffer, file, LineEnds::WatchingLineFeeds);
        }
        if (result == LineFeedLines) {
            buffer.SetSeparator("\n", 1);
            result = _llseek(file, 0, 0) != 0 ? ReadFailed
                                              : LoadLines(buffer, file, LineEnds::CrLfAsText);
        }
    }
    if (result == NotLineFeedLines)
        result = TextLoader::CanLoad(buffer) ? LoadLines(buffer, file) : LoadBlocks(buffer, file);
    if (result == LineTooLong && readLineFeedLines) {
        off_t read = lseek(file, 0, SEEK_CUR); // a file handle is a descriptor
        *readLineFeedLines = read > 0 && lseek(file, 0, SEEK_SET) == 0 &&
                             ScanForLineFeedLines(file, static_cast<uint64_t>(read));
    }
    _lclose(file);
    if (result != Done)
        return result;
    buffer.GotoLine(0);
    buffer.SetColumn(0);
    buffer.Notify(TextReplaced);
    return Done;
}

DocumentFile::Result DocumentFile::Save(const TextBuffer& buffer, const char* path,
                                        const char* backupPath, std::string* keptCopy) {
    Block block(WriteSize);
    if (!block.bytes)
        return OutOfMemory;
    std::string target = ResolveLinks(path);
    struct stat document;
    if (FileStatus(target.c_str(), &document, TRUE) != 0)
        return WriteNewFile(buffer, target, block.bytes.get());
    // A file with no write bit for anyone is read-only for every user, the superuser included,
    // whom the system would let write it.
    if (!S_ISREG(document.st_mode) || (document.st_mode & 0222) == 0 || !MayWrite(target))
        return CannotCreate;
    if (backupPath && IsSameFile(backupPath, document))
        backupPath = nullptr; // the document is its own backup: no copy can be kept there
    bool inPlace = document.st_nlink > 1;
    if (!inPlace) {
        Result result =
            SaveByReplacing(buffer, target, document, backupPath, block.bytes.get(), inPlace);
        if (!inPlace)
            return result;
    }
    return SaveInPlace(buffer, target, document, backupPath, block.bytes.get(), keptCopy);
}

bool DocumentFile::HoldsLineFeedLines(const char* path, uint64_t limit) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    bool lineFeedLines = ScanForLineFeedLines(file, limit);
    _lclose(file);
    return lineFeedLines;
}
