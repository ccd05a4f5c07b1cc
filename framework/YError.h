// The class library's two message boxes: the assertion box behind every consistency check, and the
// error box for failures the user must hear about.
#pragma once

// Shows "at line %u in file %s: \"%s\"" under "ASSERTION FAILURE"; OK carries on, Cancel closes the
// main window as its close box does (unsaved documents are asked about, and may keep it open), or,
// with no main window, ends the program with -1.
void AssertFailed(const char* expressionText, const char* moduleName, unsigned line);

// Formats printf-style into 128 bytes and shows it with the platform's default caption.
int ReportError(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define YASSERT(condition, module)                                                                 \
    do {                                                                                           \
        if (!(condition))                                                                          \
            AssertFailed(#condition, module, __LINE__);                                            \
    } while (0)
