// The program's icon YAPPICON: a written page with a pencil, in two images of 32 x 32 pixels,
// one monochrome and one of 16 colours.
#include "ProgramIcon.h"

namespace {

// Draws the icon as text, one character for each pixel, and registers both drawings as a single
// icon resource. The data forms a chain of pointers: Icon leads to Images, and each image to its
// rows, all in static storage. Blank cells lie outside the picture and are left transparent.
const char* const ColourRows[] = {
    "                                ", "   00000000000000               ",
    "   0FFFFFFFFFFFF00              ", "   0FFFFFFFFFFFF070             ",
    "   0FFFFFFFFFFFF0770            ", "   0FFFFFFFFFFFF07770           ",
    "   0FFFFFFFFFFFF077770          ", "   0FFFFFFFFFFFF0000000         ",
    "   0FF44444444444444FF0    DD   ", "   0FFFFFFFFFFFFFFFFFF0   00DD  ",
    "   0FFFFFFFFFFFFFFFFFF0  00BDDD ", "   0FF44444444444FFFFF0 00BBB0D ",
    "   0FFFFFFFFFFFFFFFFFF000BBB00  ", "   0FFFFFFFFFFFFFFFFFF00BBB00   ",
    "   0FF4444444444444FF00BBB00    ", "   0FFFFFFFFFFFFFFFF00BBB00     ",
    "   0FFFFFFFFFFFFFFF00BBB00      ", "   0FF444444444FFF00BBB00       ",
    "   0FFFFFFFFFFFFF00BBB00        ", "   0FFFFFFFFFFFF00BBB00         ",
    "   0FF44444444400BBB000         ", "   0FFFFFFFFFF00BBB00F0         ",
    "   0FFFFFFFFF88BBB00FF0         ", "   0FF444444008BB00FFF0         ",
    "   0FFFFFFFF008880FFFF0         ", "   0FFFFFFFFF0008FFFFF0         ",
    "   0FF4444444F00FFFFFF0         ", "   0FFFFFFFFFFFFFFFFFF0         ",
    "   0FFFFFFFFFFFFFFFFFF0         ", "   0FFFFFFFFFFFFFFFFFF0         ",
    "   00000000000000000000         ", "                                ",
};

// Has the same outline as ColourRows, cell for cell: 4, 8 and D there become 0 here, 7 and B
// become F. A change to the shape belongs in both drawings.
const char* const MonochromeRows[] = {
    "                                ", "   00000000000000               ",
    "   0FFFFFFFFFFFF00              ", "   0FFFFFFFFFFFF0F0             ",
    "   0FFFFFFFFFFFF0FF0            ", "   0FFFFFFFFFFFF0FFF0           ",
    "   0FFFFFFFFFFFF0FFFF0          ", "   0FFFFFFFFFFFF0000000         ",
    "   0FF00000000000000FF0    00   ", "   0FFFFFFFFFFFFFFFFFF0   0000  ",
    "   0FFFFFFFFFFFFFFFFFF0  00F000 ", "   0FF00000000000FFFFF0 00FFF00 ",
    "   0FFFFFFFFFFFFFFFFFF000FFF00  ", "   0FFFFFFFFFFFFFFFFFF00FFF00   ",
    "   0FF0000000000000FF00FFF00    ", "   0FFFFFFFFFFFFFFFF00FFF00     ",
    "   0FFFFFFFFFFFFFFF00FFF00      ", "   0FF000000000FFF00FFF00       ",
    "   0FFFFFFFFFFFFF00FFF00        ", "   0FFFFFFFFFFFF00FFF00         ",
    "   0FF00000000000FFF000         ", "   0FFFFFFFFFF00FFF00F0         ",
    "   0FFFFFFFFF00FFF00FF0         ", "   0FF000000000FF00FFF0         ",
    "   0FFFFFFFF000000FFFF0         ", "   0FFFFFFFFF0000FFFFF0         ",
    "   0FF0000000F00FFFFFF0         ", "   0FFFFFFFFFFFFFFFFFF0         ",
    "   0FFFFFFFFFFFFFFFFFF0         ", "   0FFFFFFFFFFFFFFFFFF0         ",
    "   00000000000000000000         ", "                                ",
};

// Width, height, number of colours and rows. The row pointer carries no length, so each drawing
// needs 32 strings of 32 characters. A lost comma would join two strings and leave only 31 rows.
const IconImage Images[] = {
    {32, 32, 2, MonochromeRows},
    {32, 32, 16, ColourRows},
};

// The 2 is written by hand and must follow the number of entries in Images.
const IconResource Icon = {Images, 2};

} // namespace

// The count is 1 because the resource is one IconResource, which itself holds both images.
bool RegisterProgramIcon(HINSTANCE instance) {
    return RegisterResource(instance, RT_ICON, "YAPPICON", &Icon, 1);
}
