// Writes the program's icon YAPPICON, drawn by the platform, as PNG files in the sizes a desktop
// asks for: OUTDIR/NxN/apps/tavedit.png. Run at build time for installing and packaging.
#include "ProgramIcon.h"
#include "user/IconPainter.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

HINSTANCE const ProgramInstance = reinterpret_cast<HINSTANCE>(0x7A0);
constexpr int IconSize = 32;
constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon as the host takes it: its best picture, blank cells transparent.
cairo_surface_t* DrawProgramIcon() {
    cairo_surface_t* image = IconPainter::HostImage(LoadIcon(ProgramInstance, "YAPPICON"));
    if (image && (cairo_image_surface_get_width(image) != IconSize ||
                  cairo_image_surface_get_height(image) != IconSize)) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    return image;
}

// Whole multiples keep the icon's pixels square and sharp; smaller sizes are filtered.
bool WriteScaled(cairo_surface_t* icon, int size, const std::filesystem::path& file) {
    cairo_surface_t* scaled = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(scaled);
    double factor = static_cast<double>(size) / IconSize;
    cairo_scale(cr, factor, factor);
    cairo_set_source_surface(cr, icon, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             size % IconSize == 0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    bool written = !error && cairo_surface_write_to_png(scaled, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(scaled);
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tavedit_icons OUTDIR\n", stderr);
        return 2;
    }
    if (!RegisterProgramIcon(ProgramInstance)) {
        std::fputs("tavedit_icons: the icon could not be registered\n", stderr);
        return 1;
    }
    cairo_surface_t* icon = DrawProgramIcon();
    if (!icon) {
        std::fputs("tavedit_icons: the icon could not be drawn\n", stderr);
        return 1;
    }
    int failed = 0;
    for (int size : Sizes) {
        std::string folder = std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::path file = std::filesystem::path(argv[1]) / folder / "apps" / "tavedit.png";
        if (!WriteScaled(icon, size, file)) {
            std::fprintf(stderr, "tavedit_icons: could not write %s\n", file.c_str());
            ++failed;
        }
    }
    cairo_surface_destroy(icon);
    return failed ? 1 : 0;
}
