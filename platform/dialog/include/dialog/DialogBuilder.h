// Makes a dialog window and its controls from a template, converting dialog units with the system
// font's base units, and registers the dialog window class and the control classes.
#pragma once

#include "windows.h"

class DialogBuilder {
public:
    static constexpr const char* DialogClassName = "#32770";

    // inPixels: the template's coordinates are pixels (message boxes measure their own text).
    // The window is made hidden; null when it or a control could not be made.
    static HWND Build(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                      bool inPixels);
    static bool RegisterClasses();
    static int UnitsToPixelsX(int units);
    static int UnitsToPixelsY(int units);

private:
    static void SizeClientArea(HWND dialog, int width, int height);
    static int DefaultButtonId(const DialogTemplate& dialog);
};
