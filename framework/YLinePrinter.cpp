/*
 * Lays text out on printer pages by counting lines and placing each one at its number times
 * LineHeight. StartDoc comes first, then the lines, then EndDoc or AbortDoc.
 */
#include "YLinePrinter.h"

#include "YError.h"

#include <cstring>

YLinePrinter::YLinePrinter(const char* printerName) : YPrinterDC(printerName) {
    YASSERT(TheDC, "YGDI");
    TEXTMETRIC metrics;
    if (TheDC && GetTextMetrics(TheDC, &metrics))
        LineHeight = static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading);
    // Whole lines only: 3000 pixels at 64 a line give 46.
    if (LineHeight > 0)
        LinesPerPage = static_cast<int16_t>(PageHeight() / LineHeight);
}

void YLinePrinter::StartDoc(const char* name) {
    Escape(TheDC, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr);
}

void YLinePrinter::PrintLine(const char* text, int n) {
    if (n > 0 && text[0] == FormFeed) {
        NewPage();
        return;
    }
    // The break waits for the next line, so a text that exactly fills a page adds no blank one.
    if (LineOnPage >= LinesPerPage)
        NewPage();
    TextOut(TheDC, 0, LineHeight * LineOnPage, text, n);
    ++LineOnPage;
}

void YLinePrinter::NewPage() {
    LineOnPage = 0;
    ++PagesEnded;
    Escape(TheDC, NEWFRAME, 0, nullptr, nullptr);
}

void YLinePrinter::EndDoc() {
    if (LineOnPage > 0)
        NewPage();
    Escape(TheDC, ENDDOC, 0, nullptr, nullptr);
}

void YLinePrinter::AbortDoc() {
    LineOnPage = 0;
    Escape(TheDC, ABORTDOC, 0, nullptr, nullptr);
}
