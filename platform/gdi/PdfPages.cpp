/*
 * Produces a PDF through a cairo stream surface whose output comes back through Write to
 * WriteBytes. Bytes gather in pending_ until WriteTo supplies a descriptor, then go straight to
 * it. The first error stays in error_ and stops later writes, so the outcome is known only after
 * Finish.
 */
#include "PdfPages.h"

#include "kernel/KernelFaults.h"

#include <cairo-pdf.h>
#include <cerrno>
#include <cstring>
#include <unistd.h>

PdfPages::PdfPages(const PaperSize& paper, int dotsPerInch) {
    surface_ = cairo_pdf_surface_create_for_stream(&PdfPages::Write, this, paper.widthPoints,
                                                   paper.heightPoints);
    // Device units are dots: the drawing code works in them, the PDF in points.
    double scale = 72.0 / dotsPerInch;
    cairo_surface_set_device_scale(surface_, scale, scale);
    // At 144 dots per inch the scale is 0.5, so A4's 595.28 points become 1190 units, the fraction
    // cut off.
    widthUnits_ = static_cast<int>(paper.widthPoints / scale);
    heightUnits_ = static_cast<int>(paper.heightPoints / scale);
}

PdfPages::~PdfPages() {
    // Destroying an unfinished surface can still write through this object, so the descriptor is
    // closed afterwards.
    cairo_surface_destroy(surface_);
    if (fd_ >= 0)
        close(fd_);
}

bool PdfPages::IsUsable() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

void PdfPages::SetTitle(const std::string& utf8) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, utf8.c_str());
}

void PdfPages::WriteTo(int fd) {
    fd_ = fd;
    std::string held;
    // Emptying pending_ matters: Finish takes leftover bytes as a missing file.
    held.swap(pending_);
    WriteBytes(held.data(), held.size());
}

void PdfPages::EndPage() {
    cairo_surface_show_page(surface_);
}

bool PdfPages::Finish() {
    // Finishing emits the document's last bytes, so it comes before the close.
    cairo_surface_finish(surface_);
    if (error_.empty() && cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        error_ = cairo_status_to_string(cairo_surface_status(surface_));
    // Some write errors show up only when the file is closed.
    if (fd_ >= 0 && close(fd_) != 0 && error_.empty())
        error_ = std::strerror(errno);
    fd_ = -1;
    if (error_.empty() && !pending_.empty())
        error_ = "the document was never given a file";
    return error_.empty();
}

cairo_status_t PdfPages::Write(void* closure, const unsigned char* data, unsigned int length) {
    PdfPages* pages = static_cast<PdfPages*>(closure);
    return pages->WriteBytes(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

bool PdfPages::WriteBytes(const void* data, size_t length) {
    if (!error_.empty())
        return false;
    if (fd_ < 0) {
        try {
            pending_.append(static_cast<const char*>(data), length);
            return true;
        } catch (...) { // never through the PDF writer's C frames
            error_ = std::strerror(ENOMEM);
            return false;
        }
    }
    if (!KernelFaults::WriteAll(fd_, data, length)) {
        error_ = std::strerror(errno);
        return false;
    }
    return true;
}
