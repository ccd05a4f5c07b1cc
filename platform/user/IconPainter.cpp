// DrawIcon: an icon's image painted pixel run by pixel run.
#include "user/IconPainter.h"

#include "windows.h"

#include <cctype>

namespace {

// Indexed by the hexadecimal digit that stands for a pixel in an icon's rows: '4' is dark blue,
// 'F' white.
const COLORREF Palette[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

// The platform's picture for predefined icons: a window with a caption.
const char* const ApplicationRows[] = {
    "                                ",  "                                ",
    " 000000000000000000000000000000 ",  " 0444444444444444444444444444440 ",
    " 0444444444444444444444444444440 ", " 0444444444444444444444444444440 ",
    " 000000000000000000000000000000 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",
    " 0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0 ",  " 000000000000000000000000000000 ",
    "                                ",  "                                ",
    "                                ",  "                                ",
};
const IconImage ApplicationImage = {32, 32, 16, ApplicationRows};
const IconResource ApplicationIcon = {&ApplicationImage, 1};

// A predefined icon has no resource of the program: it gets the platform's picture.
const IconResource* ResourceOf(HICON icon) {
    int count = 0;
    // The icon handle doubles as a resource handle. Null data is what marks an icon as predefined.
    const void* data = LockResourceData(reinterpret_cast<HRSRC>(icon), &count);
    return data ? static_cast<const IconResource*>(data) : &ApplicationIcon;
}

// '7' gives 7, and 'c' or 'C' gives 12. Characters that are not hexadecimal digits can fall
// outside 0 to 15 ('G' gives 16), so callers mask the result with 15 before indexing Palette. The
// casts matter because a negative char is not a valid argument to isdigit or toupper.
int ColourIndex(char c) {
    return std::isdigit(static_cast<unsigned char>(c))
               ? c - '0'
               : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
}

// The icon's picture with the most colours, or null.
const IconImage* BestImage(HICON icon) {
    // A null icon gives no image at all, not the platform's picture.
    const IconResource* resource = icon ? ResourceOf(icon) : nullptr;
    if (!resource || resource->imageCount < 1)
        return nullptr;
    const IconImage* image = &resource->images[0];
    // Only a strictly greater count replaces the choice, so the first of equals wins: with 2, 16
    // and 16 colours the second image is taken.
    for (int i = 1; i < resource->imageCount; ++i)
        if (resource->images[i].colours > image->colours)
            image = &resource->images[i];
    return image;
}

} // namespace

// Paints the icon at its own size on a new transparent surface. The caller owns the result and
// must destroy it; null means there was no image or the surface could not be made.
cairo_surface_t* IconPainter::HostImage(HICON icon) {
    const IconImage* image = BestImage(icon);
    if (!image)
        return nullptr;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image->width, image->height);
    // Cairo reports failure through the status, not by a null pointer, and even a failed surface
    // is released.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    for (int row = 0; row < image->height; ++row) {
        const char* pixels = image->rows[row];
        // A row may be shorter than the width: its closing zero ends it, and the remaining pixels
        // stay transparent.
        for (int column = 0; column < image->width && pixels[column]; ++column) {
            if (pixels[column] == ' ')
                continue; // left transparent
            COLORREF colour = Palette[ColourIndex(pixels[column]) & 15];
            // Cairo wants each part of a colour between 0 and 1, so 128 becomes about 0.5.
            cairo_set_source_rgb(cr, GetRValue(colour) / 255.0, GetGValue(colour) / 255.0,
                                 GetBValue(colour) / 255.0);
            cairo_rectangle(cr, column, row, 1, 1);
            cairo_fill(cr);
        }
    }
    cairo_destroy(cr);
    // Completes pending drawing, so that code reading the surface's pixels directly finds them
    // all.
    cairo_surface_flush(surface);
    return surface;
}

// Draws at the icon's own size with its top left corner at x, y. Blank pixels leave what the
// device context already shows.
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    const IconImage* image = BestImage(icon);
    if (!dc || !image)
        return FALSE;

    // One slot for each palette entry, filled at its first use and kept across rows, so an icon
    // creates at most 16 brushes.
    HBRUSH brushes[16] = {};
    for (int row = 0; row < image->height; ++row) {
        const char* pixels = image->rows[row];
        for (int column = 0; column < image->width && pixels[column];) {
            char c = pixels[column];
            int run = 1;
            // Needs no test for the row's end: c is not zero, so the closing zero never matches
            // it. A row "0044" gives two runs of 2.
            while (column + run < image->width && pixels[column + run] == c)
                ++run;
            if (c != ' ') {
                int index = ColourIndex(c) & 15;
                if (!brushes[index])
                    brushes[index] = CreateSolidBrush(Palette[index]);
                // The right and bottom edges are exclusive: with x = 10, y = 5, column 2, row 1
                // and a run of 3 the cells are {12, 6, 15, 7}.
                RECT cells{x + column, y + row, x + column + run, y + row + 1};
                FillRect(dc, &cells, brushes[index]);
            }
            // Blank runs are stepped over too. A run is at least 1, so the loop always moves on.
            column += run;
        }
    }
    for (HBRUSH brush : brushes)
        if (brush)
            DeleteObject(brush);
    return TRUE;
}
