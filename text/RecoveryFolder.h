// The folder that holds the recovery journals of unsaved documents:
// $XDG_STATE_HOME/tavrin/recovery (by default ~/.local/state/tavrin/recovery). Only the user may
// enter it (0700) and read its files (0600); a link planted in it or in its place is never
// followed, and a journal that another running program holds (locked) is left alone.
#pragma once

#include <string>
#include <vector>

class RecoveryFolder {
public:
    RecoveryFolder() = default;
    ~RecoveryFolder();
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    // Where the folder is, from the environment as it stands now.
    static std::string Locate();
    // Opens the folder, making it (and its parents) when `create` is true. False when it is
    // missing, is not a folder, is a link, or belongs to another user.
    bool Open(bool create);
    bool IsOpen() const { return Folder >= 0; }
    const std::string& Path() const { return Where; }

    // A new journal, written only by this program, locked while it is open; -1 when it cannot
    // be made. Its name (within the folder) is put in `name`.
    int CreateJournal(std::string& name);
    // The names of the journals in the folder, in order.
    std::vector<std::string> Journals() const;
    // Opens a journal for reading and locks it; -1 when it cannot be opened, is not a plain file
    // or is held by a running program.
    int OpenJournal(const std::string& name) const;
    bool Remove(const std::string& name) const;

    static constexpr const char* Suffix = ".journal";

private:
    int Folder = -1;
    std::string Where;
    unsigned NextNumber = 0;
};
