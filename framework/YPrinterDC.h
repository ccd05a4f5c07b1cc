// A printer's device context, made from the Windows profile's description of the printer.
#pragma once

#include "YDC.h"

class YPrinterDC : public YDC {
public:
    // Without a name, the default printer. The handle is 0 when the printer is unusable.
    explicit YPrinterDC(const char* printerName = nullptr);
};
