// Where profile files live: the platform's own win.ini and any profile named without a
// directory sit in the user's configuration directory, $XDG_CONFIG_HOME/tavrin or
// ~/.config/tavrin. Tests point it elsewhere.
#pragma once

#include <string>

class ProfileLocation {
public:
    static std::string Directory();
    static std::string WinIni();
    // A path as given when it holds a '/', else the file in Directory().
    static std::string Resolve(const char* file);
    // Makes the directory (and its parents) when missing.
    static bool EnsureDirectory();
    // An empty string goes back to the environment's choice.
    static void OverrideDirectory(const std::string& directory);

private:
    static std::string override_;
};
