// The pages of a print job as a PDF document. The pages can be drawn on before the job knows
// where they go: what the PDF writer produces is held until WriteTo() names the file, then
// streamed into it. Write failures are kept, never lost: Finish() reports them.
#pragma once

#include "PaperSize.h"

#include <cairo.h>
#include <string>

class PdfPages {
public:
    // Pages of `paper`, `dotsPerInch` device units to the inch.
    PdfPages(const PaperSize& paper, int dotsPerInch);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    bool IsUsable() const;
    cairo_surface_t* Surface() const { return surface_; }
    int WidthUnits() const { return widthUnits_; }
    int HeightUnits() const { return heightUnits_; }

    void SetTitle(const std::string& utf8);
    // Streams the document into `fd`, which it closes at Finish(), or at its end.
    void WriteTo(int fd);
    void EndPage();
    // Ends the document and closes the file; false when any byte of it could not be written
    // (Error() says why).
    bool Finish();
    const std::string& Error() const { return error_; }

private:
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
    bool WriteBytes(const void* data, size_t length);

    cairo_surface_t* surface_ = nullptr;
    int widthUnits_ = 0;
    int heightUnits_ = 0;
    int fd_ = -1;
    std::string pending_;
    std::string error_;
};
