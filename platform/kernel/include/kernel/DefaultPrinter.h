// The printer a new user starts with. The Windows profile names the default printer in section
// "windows", key "device", as "name,driver,port", and lists the printers in section "devices" as
// "name=driver,port". While it names none at all, the platform's start writes one: the print
// system's default queue when it has one (driver "SPOOL", port the queue), else a PDF printer
// (driver "PDF") whose port is a file in the user's documents folder. A "~/" at the start of a
// port stands for the home folder, so that the entry stays short.
#pragma once

#include <string>

class DefaultPrinter {
public:
    static constexpr const char* PdfDriver = "PDF";
    static constexpr const char* SpoolerDriver = "SPOOL";
    static constexpr const char* PdfPrinterName = "PDF file";

    // Writes the default printer when the profile names no printer yet; false when that was
    // needed and could not be written.
    static bool EnsureNamed();

    // The print system's default queue (asked of `lpstat -d`), or "" when it knows none.
    static std::string SystemQueue();
    // The user's documents folder: the XDG one, else ~/Documents, else the home folder.
    static std::string DocumentsFolder();
    // The PDF printer's port: a file in the documents folder, "~/" standing for home.
    static std::string PdfPort();
    // A port with its "~/" replaced by the home folder.
    static std::string ExpandHome(const std::string& port);
};
