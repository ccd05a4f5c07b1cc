#include "PrintDocument.h"

#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"
#include "YLinePrinter.h"

void PrintDocument() {
    if (!TheMainWindow || !TheMainWindow->CurrentWindow)
        return;
    TavEditBuffer* document = TheMainWindow->CurrentWindow->Buffer;
    if (!document)
        return;
    const char* name = document->GetName();
    if (TavrinEdit::AskQuestion("Do you want to print '%s'?", name) != IDYES)
        return;
    YLinePrinter printer;
    printer.StartDoc(name);
    for (TextLine* line = document->FirstLine; line; line = line->Next)
        printer.PrintLine(line->Text, line->Length);
    printer.NewPage();
    printer.EndDoc();
}
