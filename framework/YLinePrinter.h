// A printer that takes a document line by line in its default font, starting a new page when
// the page is full or a line starts with a form feed.
#pragma once

#include "YPrinterDC.h"

#include <cstdint>

class YLinePrinter : public YPrinterDC {
public:
    static constexpr char FormFeed = 12;

    explicit YLinePrinter(const char* printerName = nullptr);

    // The escapes' results are not looked at: a job always runs to its end.
    void StartDoc(const char* name);
    void PrintLine(const char* text, int n);
    void NewPage();
    void EndDoc();
    // Stops the job at the user's wish: nothing of it is printed.
    void AbortDoc();

    int16_t LinesPerPage = 0;
    int16_t LineHeight = 0;
    int16_t LineOnPage = 0;
    // Pages ended so far: the page being printed is the next one.
    int32_t PagesEnded = 0;
};
