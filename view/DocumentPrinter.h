// Prints a document on the default printer, one of its lines per printed line. A job of more
// than a few pages shows the PrintingBox with the page being printed: the windows stay drawn
// while it runs, and Cancel stops it with nothing printed. Without the box a long job still shows
// it is working: the busy cursor, the windows kept drawn.
#pragma once

#include "PrintingBox.h"

class TavEditBuffer;
class YLinePrinter;

class DocumentPrinter {
public:
    enum Outcome { Printed, Cancelled };
    // The box comes with the page after these.
    static constexpr int32_t QuietPages = 3;

    // `owner` takes no input while the box is up; null for none.
    DocumentPrinter(const TavEditBuffer& document, HWND owner);
    Outcome Print();

private:
    bool KeepUp(const YLinePrinter& printer);

    const TavEditBuffer& Document;
    HWND Owner;
    PrintingBox Box;
    bool BoxFailed = false;
};
