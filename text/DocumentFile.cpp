#include "DocumentFile.h"

#include "TextLoader.h"

#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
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
        char target[TAVRIN_MAX_PATH];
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

// A name beside the target that no file has yet.
std::string TemporaryBeside(const std::string& target, const char* purpose) {
    size_t slash = target.rfind('/');
    std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    static unsigned counter = 0;
    for (;;) {
        std::string candidate = directory + "." + name + "." + purpose + "-" +
                                std::to_string(getpid()) + "-" + std::to_string(++counter);
        struct stat info;
        if (FileStatus(candidate.c_str(), &info, FALSE) != 0)
            return candidate;
    }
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
    }
    return true;
}

// Copies one file's bytes into another (made or emptied); false on any failure.
bool CopyFile(const char* from, const char* to, char* block) {
    HFILE source = _lopen(from, OF_READ);
    if (source == HFILE_ERROR)
        return false;
    HFILE destination = _lcreat(to, 0);
    bool ok = destination != HFILE_ERROR;
    while (ok) {
        UINT count = _lread(source, block, DocumentFile::BlockSize);
        if (count == 0)
            break;
        ok = count != static_cast<UINT>(HFILE_ERROR) && _lwrite(destination, block, count) == count;
    }
    ok = ok && fsync(destination) == 0; // a file handle is a descriptor
    _lclose(source);
    if (destination != HFILE_ERROR)
        _lclose(destination);
    return ok;
}

// Writes the buffer into a new file at path with the given permissions, flushed to the disk.
DocumentFile::Result WriteNewFile(const TextBuffer& buffer, const std::string& path,
                                  mode_t permissions, char* block) {
    HFILE file = _lcreat(path.c_str(), 0);
    if (file == HFILE_ERROR)
        return DocumentFile::CannotCreate;
    bool ok = WriteText(buffer, file, block) && fchmod(file, permissions) == 0 && fsync(file) == 0;
    if (_lclose(file) == HFILE_ERROR)
        ok = false;
    if (!ok) {
        DeleteFile(path.c_str());
        return DocumentFile::WriteFailed;
    }
    return DocumentFile::Done;
}

// The old file stays where it is until the new one replaces it in one step; the backup is a
// second name for the old file, made just before.
DocumentFile::Result SaveByReplacing(const TextBuffer& buffer, const std::string& target,
                                     mode_t permissions, const char* backupPath, char* block) {
    std::string temporary = TemporaryBeside(target, "saving");
    DocumentFile::Result result = WriteNewFile(buffer, temporary, permissions, block);
    if (result != DocumentFile::Done)
        return result;
    struct stat info;
    if (backupPath && FileStatus(target.c_str(), &info, TRUE) == 0) {
        DeleteFile(backupPath);
        if (!LinkFile(target.c_str(), backupPath) && !CopyFile(target.c_str(), backupPath, block)) {
            DeleteFile(backupPath);
            DeleteFile(temporary.c_str());
            return DocumentFile::BackupFailed;
        }
    }
    if (!RenameFile(temporary.c_str(), target.c_str())) {
        DeleteFile(temporary.c_str());
        return DocumentFile::WriteFailed;
    }
    return DocumentFile::Done;
}

// A file with other hard links must stay the same file: its old bytes are copied aside first
// (under the backup name when there is one), then it is rewritten in place, and put back from
// the copy if that fails.
DocumentFile::Result SaveInPlace(const TextBuffer& buffer, const std::string& target,
                                 const char* backupPath, char* block) {
    std::string rescue = TemporaryBeside(target, "old");
    if (!CopyFile(target.c_str(), rescue.c_str(), block)) {
        DeleteFile(rescue.c_str());
        return DocumentFile::WriteFailed;
    }
    if (backupPath) {
        DeleteFile(backupPath);
        if (!RenameFile(rescue.c_str(), backupPath)) {
            DeleteFile(rescue.c_str());
            return DocumentFile::BackupFailed;
        }
        rescue = backupPath;
    }
    HFILE file = _lopen(target.c_str(), OF_WRITE);
    bool ok = file != HFILE_ERROR && ftruncate(file, 0) == 0 && WriteText(buffer, file, block) &&
              fsync(file) == 0;
    if (file != HFILE_ERROR && _lclose(file) == HFILE_ERROR)
        ok = false;
    if (!ok) {
        HFILE restore = _lopen(target.c_str(), OF_WRITE);
        if (restore != HFILE_ERROR) {
            _lclose(restore);
            CopyFile(rescue.c_str(), target.c_str(), block);
        }
        if (!backupPath)
            DeleteFile(rescue.c_str());
        return file == HFILE_ERROR ? DocumentFile::CannotCreate : DocumentFile::WriteFailed;
    }
    if (!backupPath)
        DeleteFile(rescue.c_str());
    return DocumentFile::Done;
}

DocumentFile::Result ResultOf(int code) {
    return code == ::LineTooLong ? DocumentFile::LineTooLong : DocumentFile::OutOfMemory;
}

// An empty buffer is filled in one pass, its lines built where they stay; on failure it is as it
// was. (Reading on another thread was tried: the second core does more good making the line
// memory ready, see TextLoader.)
DocumentFile::Result LoadLines(TextBuffer& buffer, HFILE file) {
    TextLoader loader(buffer);
    if (!loader.IsUsable())
        return DocumentFile::OutOfMemory;
    for (;;) {
        UINT count = _lread(file, loader.ReadArea(loader.NextWindow()),
                            static_cast<UINT>(TextLoader::ReadSize));
        if (count == 0)
            break;
        if (count == static_cast<UINT>(HFILE_ERROR))
            return DocumentFile::ReadFailed;
        if (int code = loader.Take(count))
            return ResultOf(code);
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
    }
    buffer.RecountLines();
    return DocumentFile::Done;
}

} // namespace

DocumentFile::Result DocumentFile::Load(TextBuffer& buffer, const char* path) {
    HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return CannotOpen;
    Result result =
        TextLoader::CanLoad(buffer) ? LoadLines(buffer, file) : LoadBlocks(buffer, file);
    _lclose(file);
    if (result != Done)
        return result;
    buffer.GotoLine(0);
    buffer.SetColumn(0);
    buffer.Notify(TextReplaced);
    return Done;
}

DocumentFile::Result DocumentFile::Save(const TextBuffer& buffer, const char* path,
                                        const char* backupPath) {
    Block block(WriteSize);
    if (!block.bytes)
        return OutOfMemory;
    std::string target = ResolveLinks(path);
    struct stat info;
    if (FileStatus(target.c_str(), &info, TRUE) != 0) {
        mode_t mask = umask(0);
        umask(mask);
        return SaveByReplacing(buffer, target, 0666 & ~mask, nullptr, block.bytes.get());
    }
    if (info.st_nlink > 1)
        return SaveInPlace(buffer, target, backupPath, block.bytes.get());
    return SaveByReplacing(buffer, target, info.st_mode & 07777, backupPath, block.bytes.get());
}
