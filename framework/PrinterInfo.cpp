#include "PrinterInfo.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr const char* NoPrinter = ",,,";

// Past a run of commas, or null when nothing follows them.
char* SkipCommas(char* at) {
    while (*at == ',')
        ++at;
    return *at ? at : nullptr;
}

// Cuts the part at `at` where its comma is and returns what follows the commas, or null.
char* CutPart(char* at) {
    char* comma = std::strchr(at, ',');
    if (!comma)
        return nullptr;
    *comma = '\0';
    return SkipCommas(comma + 1);
}

} // namespace

PrinterInfo::PrinterInfo(const char* printerName) {
    if (!printerName) {
        GetProfileString("windows", "device", NoPrinter, description, DescriptionSize);
    } else {
        int used = wsnprintf(description, DescriptionSize, "%s,", printerName);
        if (used < DescriptionSize - 1)
            GetProfileString("devices", printerName, NoPrinter, description + used,
                             DescriptionSize - used);
    }
    Split();
}

// A run of commas is one separator and leading commas are skipped; a description of commas
// only is left as it is.
void PrinterInfo::Split() {
    char* name = SkipCommas(description);
    if (!name)
        return;
    if (name != description)
        std::memmove(description, name, std::strlen(name) + 1);
    driver = CutPart(description);
    if (driver)
        port = CutPart(driver);
    if (port)
        CutPart(port);
}
