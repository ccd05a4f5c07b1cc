/*
 * Asks before printing the current window's document. Without a main window, current window or
 * buffer it returns silently, and only Yes starts the printer.
 */
#include "PrintDocument.h"

#include "DocumentPrinter.h"
#include "TavEditBuffer.h"
#include "TavEditWindow.h"
#include "TavrinEdit.h"

void PrintDocument() {
    if (!TheMainWindow || !TheMainWindow->CurrentWindow)
        return;
    TavEditBuffer* document = TheMainWindow->CurrentWindow->Buffer;
    if (!document)
        return;
    if (TavrinEdit::AskQuestion("Do you want to print '%s'?", document->GetName()) != IDYES)
        return;
    DocumentPrinter(*document, TheMainWindow->GetHandle()).Print();
}
