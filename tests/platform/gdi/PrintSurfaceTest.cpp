/*
 * Draws two lines of text and an inverted rectangle through a device context laid over a cairo PDF
 * page, then reads the file back to see that it is a PDF with a font in it. The context is deleted
 * before the surface is finished, and the file is read only after that, because cairo completes
 * the PDF when the surface is finished.
 */
#include "TempFile.h"
#include "gdi/SurfaceDC.h"

#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A device context on a page surface (as a printer's will be) draws and measures like a
// window's, and reports the page through GetDeviceCaps.
TEST(PrintSurfaceTest, PdfPageTakesTextAndReportsItsCaps) {
    std::string path = TempFileName("gdi-page.pdf");
    const int width = 612, height = 792; // points, one per device unit at 72 dpi
    cairo_surface_t* page = cairo_pdf_surface_create(path.c_str(), width, height);
    ASSERT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    HDC dc = CreateSurfaceDC(page, POINT{0, 0}, Region(RECT{0, 0, width, height}));
    ASSERT_NE(dc, nullptr);
    DeviceCaps caps;
    caps.width = width;
    caps.height = height;
    caps.dpiX = caps.dpiY = 72;
    caps.technology = DT_RASPRINTER;
    SetSurfaceDCCaps(dc, caps);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), height);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);

    SelectObject(dc, GetStockObject(DEVICE_DEFAULT_FONT));
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_TRUE(TextOut(dc, 0, 0, "Page one, line one", 18));
    EXPECT_TRUE(TextOut(dc, 0, tm.tmHeight, "line two", 8));
    RECT mark{0, 0, 50, 10};
    EXPECT_TRUE(InvertRect(dc, &mark));
    ASSERT_TRUE(DeleteSurfaceDC(dc));
    // Finishing writes out the rest of the PDF, so a failed write shows in the status read next,
    // while the surface object still exists.
    cairo_surface_finish(page);
    EXPECT_EQ(cairo_surface_status(page), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(page);

    std::ifstream in(path, std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A backward search from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("/Type /Font"), std::string::npos) << "a font was embedded for the text";
    std::remove(path.c_str());
}

} // namespace
