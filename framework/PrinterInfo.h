// One printer as the Windows profile describes it: its device name, driver and port, split in
// place out of the profile's comma-separated text.
#pragma once

class PrinterInfo {
public:
    static constexpr int DescriptionSize = 80;

    // Without a name: the default printer ("device" in section "windows"); with one: that
    // printer's entry in section "devices".
    explicit PrinterInfo(const char* printerName = nullptr);
    PrinterInfo(const PrinterInfo&) = delete;
    PrinterInfo& operator=(const PrinterInfo&) = delete;

    // After the split, the device name; for a description of commas only, the commas.
    char description[DescriptionSize] = {};
    char* driver = nullptr; // null when missing
    char* port = nullptr;   // null when missing

private:
    void Split();
};
