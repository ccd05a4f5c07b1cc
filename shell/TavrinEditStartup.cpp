// The files named on the command line, opened when the program starts.
#include "PtrListIter.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "YError.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A relative name is taken from the folder the program was started in, so the title, the File
// menu and a later Save all name the same file however the program moves on. The host's name
// becomes the program's, as the file dialog shows it. Empty when it does not fit a path.
std::string FullName(const char* hostName) {
    std::string host = hostName;
    char folder[PATH_MAX];
    if (hostName[0] != '/' && getcwd(folder, sizeof folder))
        host = std::string(folder) + "/" + hostName;
    char name[PATH_MAX];
    return HostNameToProgram(host.c_str(), name, sizeof name) ? std::string(name) : std::string();
}

// A name that ends in '/' (as an empty one becomes) can only be a folder's.
bool NamesFolder(const std::string& path) {
    struct stat info;
    return path.back() == '/' ||
           (FileStatus(path.c_str(), &info, TRUE) == 0 && S_ISDIR(info.st_mode));
}

// A document already open under that name: one recovered from its journal at start.
TavEditBuffer* OpenDocument(PtrList& documents, const std::string& path) {
    PtrListIter walk(documents);
    for (void* item = walk.FirstItem(); item; item = walk.NextItem()) {
        auto* document = static_cast<TavEditBuffer*>(item);
        if (!document->IsUntitled() && path == document->GetName())
            return document;
    }
    return nullptr;
}

} // namespace

void TavrinEdit::OpenStartupFiles(const char* const* names, int count) {
    for (int i = 0; i < count; ++i) {
        std::string path = FullName(names[i]);
        if (path.empty()) {
            ShowInfo("Unable to open file '%s'.", names[i]);
            continue;
        }
        if (NamesFolder(path)) {
            ShowInfo("'%s' is a folder, not a file.", path.c_str());
            continue;
        }
        if (TavEditBuffer* open = OpenDocument(Buffers, path)) {
            CreateBufferWin(open);
            continue;
        }
        if (FileExists(path.c_str())) {
            OpenFile(path.c_str());
            continue;
        }
        TavEditBuffer* document = CreateBuffer();
        if (!document)
            continue;
        if (!document->SetName(path.c_str())) {
            ShowInfo("Unable to open file '%s'.", path.c_str());
            DestroyBuffer(document);
            continue;
        }
        document->TakeNewFileLineEnds();
        document->ClearModified();
        CreateBufferWin(document);
    }
}
