// Where the program's settings file and help file are. Both lie beside the program and take its
// name; an installed program's folder is not the user's to write, so its settings then live in
// the user's configuration folder, and its help file in the installed data folder.
#pragma once

#include <cstddef>

class ProgramFiles {
public:
    // Fills both paths (each of `size` bytes) for the program at `programPath`.
    static void Locate(const char* programPath, char* iniPath, char* helpPath, size_t size);
    // Makes the folder that holds the settings file when it is missing. False when it cannot.
    static bool MakeSettingsFolder(const char* iniPath);
};
