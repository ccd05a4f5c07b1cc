// What stands behind a printer's device context: the pages drawn through it, made into a PDF,
// and where they go when the document ends. The "PDF" driver writes them to the file its port
// names (the old file is replaced only by a whole new one); the "SPOOL" driver hands them to
// the print system's queue its port names (`lp -d QUEUE`, started with an argument vector) and
// removes its temporary file afterwards. A job that fails on its way is reported to the user in
// a message box with the reason: the program that printed cannot see it.
#pragma once

#include "PdfPages.h"
#include "wingdi.h"

#include <memory>
#include <string>
#include <utility>

class PrinterJob {
public:
    enum class Driver { Pdf, Spooler };

    // Null for an unknown driver, a missing port, or when the pages cannot be made.
    static std::unique_ptr<PrinterJob> Create(const char* driver, const char* device,
                                              const char* port);
    ~PrinterJob();
    PrinterJob(const PrinterJob&) = delete;
    PrinterJob& operator=(const PrinterJob&) = delete;

    HDC Handle() const { return dc_; }

    // The escapes' results: a positive value, or SP_ERROR.
    int StartDoc(const std::string& name);
    int NewFrame();
    int EndDoc();
    // The user stopped the job: nothing is delivered, the temporary file goes, and nothing is
    // reported.
    int Cancel();
    // A job started and never ended is abandoned: nothing is printed, and TakeReport says so.
    void Abandon();
    // What the user must be told of the job's failure, for the caller to pass on, once; empty
    // while nothing failed.
    std::string TakeReport() { return std::exchange(report_, std::string()); }

    static constexpr int DotsPerInch = 300;
    static constexpr int MarginDots = DotsPerInch / 4; // what a printer cannot reach
    static constexpr int DefaultFontPoints = 10;

private:
    enum class State { Made, Started, Ended };

    PrinterJob(Driver driver, const std::string& device, const std::string& port);
    bool MakeDeviceContext();
    bool OpenOutput();
    bool Deliver();
    bool Spool();
    void Fail(const std::string& reason);
    void SetReport(const std::string& what);

    Driver driver_;
    std::string device_;
    std::string port_;
    std::string documentName_; // the program's character set
    PdfPages pages_;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    State state_ = State::Made;
    std::string outputPath_; // the temporary file the pages are written to
    std::string failure_;
    std::string report_;
};
