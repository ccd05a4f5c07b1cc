// The paper a printer's pages are made for, as the locale's paper category says: Letter in the
// territories that use it, A4 everywhere else (and when no locale is set).
#pragma once

#include <string>

struct PaperSize {
    const char* name;
    double widthPoints; // 1/72 inch
    double heightPoints;

    static PaperSize A4();
    static PaperSize Letter();
    // From LC_ALL, else LC_PAPER, else LANG, as the C library picks the paper category.
    static PaperSize FromEnvironment();
    // From a locale name such as "en_US.UTF-8" or "fr_CA@euro".
    static PaperSize ForLocale(const std::string& locale);
};
