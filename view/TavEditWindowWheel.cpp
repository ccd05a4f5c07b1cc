// The editing window's wheel and middle button, as desktop programs have them. The wheel scrolls
// the window under the pointer as its scroll bars do: three lines a notch (Shift, or a sideways
// turn, three columns), the cursor and the current window staying where they are. The middle
// button pastes the host's primary selection where it is pressed.
#include "TavEditWindow.h"

#include "TavEditBuffer.h"
#include "TavrinEdit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

int16_t TavEditWindow::OnOtherMessage(YMessage& message) {
    if (message.Message != WM_MOUSEWHEEL && message.Message != WM_MOUSEHWHEEL)
        return DocumentWindow::OnOtherMessage(message);
    TurnWheel(GET_WHEEL_DELTA_WPARAM(message.WParam), GET_KEYSTATE_WPARAM(message.WParam),
              message.Message == WM_MOUSEHWHEEL);
    return 1;
}

// A turn away from the user shows earlier lines, and a turn with Shift earlier columns; a
// sideways turn to the right shows later columns.
void TavEditWindow::TurnWheel(int delta, UINT keys, bool horizontal) {
    if (!Buffer || !TopLine)
        return;
    if (horizontal)
        ScrollColumns(-ColumnTurns.Take(-delta));
    else if (keys & MK_SHIFT)
        ScrollColumns(-ColumnTurns.Take(delta));
    else
        ScrollLines(-LineTurns.Take(delta));
}

// Line by line as the scroll bar's arrows go, so each step redraws one row; a turn longer than
// the window moves the view at once.
void TavEditWindow::ScrollLines(int lines) {
    if (std::abs(lines) >= std::max<int>(RowCount, 1)) {
        int64_t top = std::max<int64_t>(int64_t(TopLineNo) + lines, 0);
        SetTopLine(static_cast<LineNumber>(top));
        return;
    }
    for (; lines < 0 && ScrollUpOneLine(); ++lines) {
    }
    for (; lines > 0 && ScrollDownOneLine(); --lines) {
    }
}

void TavEditWindow::ScrollColumns(int columns) {
    for (; columns < 0 && ScrollLeftOneColumn(); ++columns) {
    }
    for (; columns > 0 && ScrollRightOneColumn(); --columns) {
    }
}

// The cursor goes to the point, and the text in there, as one step to undo. A selection goes
// (it may be what is pasted), and the window becomes the current one, so that typing continues
// there.
void TavEditWindow::PastePrimaryAt(POINT point) {
    if (!TheMainWindow)
        return;
    TextPosition hit = HitTest(point.x, point.y);
    if (!Focused) {
        TheMainWindow->SetCurrentWindow(this);
        if (!Buffer)
            return;
    }
    Buffer->ClearSelection();
    Buffer->SetPosition(hit.Column, hit.Line, hit.LineNo);
    PrimarySelection::Paste(Buffer);
    MakeCursorVisible();
}
