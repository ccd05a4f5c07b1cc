#include "DocumentPrinter.h"

#include "TavEditBuffer.h"
#include "YLinePrinter.h"

DocumentPrinter::DocumentPrinter(const TavEditBuffer& document, HWND owner)
    : Document(document), Owner(owner) {}

DocumentPrinter::Outcome DocumentPrinter::Print() {
    YLinePrinter printer;
    printer.StartDoc(Document.GetName());
    int32_t pagesSeen = 0;
    for (const TextLine* line = Document.FirstLine; line; line = line->Next) {
        printer.PrintLine(line->Text, line->Length);
        // Between pages, where the user's wishes are looked at.
        if (printer.PagesEnded != pagesSeen) {
            pagesSeen = printer.PagesEnded;
            if (!KeepUp(printer)) {
                Box.Close();
                printer.AbortDoc();
                return Cancelled;
            }
        }
    }
    // What the job may still have to say comes in a box of its own.
    Box.Close();
    printer.NewPage();
    printer.EndDoc();
    return Printed;
}

bool DocumentPrinter::KeepUp(const YLinePrinter& printer) {
    int32_t page = printer.PagesEnded + 1;
    if (page > QuietPages && !Box.IsShown() && !BoxFailed)
        BoxFailed = !Box.Show(Owner);
    // Without the box the owner takes input: nothing may run that could change the document.
    // The job only shows that it is working.
    if (!Box.IsShown()) {
        LongWorkGoesOn();
        return true;
    }
    Box.ShowPage(page);
    return Box.HandleMessages();
}
