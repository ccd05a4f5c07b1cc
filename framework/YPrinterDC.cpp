/*
 * Opens a device context from the driver, device and port names in the printer's profile entry.
 */
#include "YPrinterDC.h"

#include "PrinterInfo.h"

YPrinterDC::YPrinterDC(const char* printerName) {
    PrinterInfo printer(printerName);
    SetHandle(CreateDC(printer.driver, printer.description, printer.port, nullptr));
}
