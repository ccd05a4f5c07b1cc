// Printer device contexts: CreateDC, Escape and DeleteDC over the jobs behind them.
#include "PrinterJob.h"
#include "gdi/PrintFailureReport.h"

#include <map>

namespace {

// Never destroyed, like the table of device contexts the jobs' contexts live in.
std::map<HDC, std::unique_ptr<PrinterJob>>& Jobs() {
    static auto* jobs = new std::map<HDC, std::unique_ptr<PrinterJob>>;
    return *jobs;
}

PrinterJob* JobOf(HDC dc) {
    auto found = Jobs().find(dc);
    return found == Jobs().end() ? nullptr : found->second.get();
}

} // namespace

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR port, const void*) {
    try {
        std::unique_ptr<PrinterJob> job = PrinterJob::Create(driver, device, port);
        if (!job)
            return nullptr;
        HDC dc = job->Handle();
        Jobs()[dc] = std::move(job);
        return dc;
    } catch (...) {
        return nullptr;
    }
}

BOOL DeleteDC(HDC dc) {
    auto found = Jobs().find(dc);
    if (found == Jobs().end())
        return FALSE;
    std::unique_ptr<PrinterJob> job = std::move(found->second);
    Jobs().erase(found);
    // Telling the user may run a message box's loop: the table is already consistent.
    job->Abandon();
    PrintFailureReport::Tell(job->TakeReport());
    return TRUE;
}

int Escape(HDC dc, int escape, int count, LPCSTR inData, void*) {
    PrinterJob* job = JobOf(dc);
    if (!job)
        return SP_ERROR;
    try {
        switch (escape) {
        case STARTDOC:
            return job->StartDoc(inData && count > 0 ? std::string(inData, count) : std::string());
        case NEWFRAME:
            return job->NewFrame();
        case ABORTDOC:
            return job->Cancel();
        case ENDDOC: {
            int result = job->EndDoc();
            PrintFailureReport::Tell(job->TakeReport());
            return result;
        }
        default:
            return 0;
        }
    } catch (...) {
        return SP_ERROR;
    }
}
