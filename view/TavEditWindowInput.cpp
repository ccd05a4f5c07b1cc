// The editing window's keyboard and mouse: keys and characters become the document's cursor,
// selection and editing operations, and the left button places the cursor, selects by dragging
// and scrolls while it is held outside the window. With the desktop keys on, Ctrl moves and
// deletes by words, control characters are not typed, and a double or triple click selects a
// word or a line. Nothing is drawn here: the document redraws its windows from its notifications.
#include "TavEditWindow.h"

#include "SettingsRecord.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "WordMotion.h"

#include <algorithm>

namespace {

static_assert(SettingsRecord::MaxTabWidth <= SpaceFillSize, "a tab is typed from SpaceFill");

bool IsHeld(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

bool IsCursorKey(UINT virtualKey) {
    switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

// What the desktop keys leave untyped: control characters other than Enter, Backspace and Tab,
// and the DEL that Ctrl+Backspace gives.
bool IsRefusedByDesktopKeys(unsigned char c) {
    return (c < ' ' && c != '\r' && c != '\b' && c != '\t') || c == 0x7F;
}

// The bytes a UTF-8 character that starts with this byte has, or 0 for a byte that starts none.
int Utf8SequenceLength(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 0;
}

bool IsUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

// ---- Keyboard -------------------------------------------------------------------------------

int16_t TavEditWindow::OnKey(YMessage& message) {
    if (!Buffer)
        return 0;
    if (message.Message == WM_KEYDOWN)
        return OnKeyDown(static_cast<UINT>(message.WParam));
    if (message.Message == WM_CHAR)
        return OnChar(static_cast<unsigned char>(message.WParam));
    return 0;
}

int16_t TavEditWindow::OnKeyDown(UINT virtualKey) {
    if (TypedCount > 0 && (virtualKey == VK_DELETE || IsCursorKey(virtualKey)))
        InsertTyped(); // what was typed goes in before the key acts
    bool desktopControl = Settings.DesktopKeys() && IsHeld(VK_CONTROL);
    if (desktopControl && (virtualKey == VK_DELETE || virtualKey == VK_BACK)) {
        DeleteWord(virtualKey == VK_DELETE);
        MakeCursorVisible();
        return 1;
    }
    if (virtualKey == VK_DELETE) {
        if (Buffer->HasSelection())
            Buffer->DeleteSelection();
        else
            Buffer->DeleteForward();
        MakeCursorVisible();
        return 1;
    }
    if (!IsCursorKey(virtualKey))
        return 0;
    bool shift = IsHeld(VK_SHIFT);
    const TextPosition old{Buffer->Column, Buffer->LineNo, Buffer->CurLine};
    // A new selection starts empty at the cursor before it moves, so that neither end's line
    // number has to be searched for afterwards (Ctrl+Shift+Home on a long document).
    bool startedEmpty = shift && !Buffer->HasSelection();
    if (startedEmpty)
        Buffer->SetSelection(old.Column, old.Line, old.Column, old.Line);
    MoveCursorByKey(virtualKey, IsHeld(VK_CONTROL));
    ApplySelectionRule(shift, startedEmpty, old);
    MakeCursorVisible();
    return 1;
}

// Ctrl matters to Home and End only, and with the desktop keys to Left and Right, which then move
// by words; Ctrl+Home and Ctrl+End then also make their column the one Up and Down keep to.
void TavEditWindow::MoveCursorByKey(UINT virtualKey, bool control) {
    TextLine* line = Buffer->CurLine;
    bool desktop = Settings.DesktopKeys();
    if (control && desktop && (virtualKey == VK_LEFT || virtualKey == VK_RIGHT)) {
        MoveByWord(virtualKey == VK_RIGHT);
        return;
    }
    switch (virtualKey) {
    case VK_PRIOR:
        PageUp(true);
        break;
    case VK_NEXT:
        PageDown(true);
        break;
    case VK_END:
        if (control)
            Buffer->BottomOfBuffer();
        else
            Buffer->EndOfLine();
        if (control && desktop)
            Buffer->SetColumn(Buffer->Column);
        break;
    case VK_HOME:
        if (control)
            Buffer->TopOfBuffer();
        else
            Buffer->SetColumn(0);
        if (control && desktop)
            Buffer->SetColumn(0);
        break;
    case VK_LEFT:
        if (!Buffer->CharLeft() && line->Prev)
            Buffer->SetPosition(line->Prev->Length, line->Prev, Buffer->LineNo - 1);
        break;
    case VK_RIGHT:
        if (!Buffer->CharRight() && line->Next)
            Buffer->SetPosition(0, line->Next, Buffer->LineNo + 1);
        break;
    case VK_UP:
        Buffer->LineUp();
        break;
    case VK_DOWN:
        Buffer->LineDown();
        break;
    default:
        break;
    }
}

// To the start of the next word, or of the word before; across a line's end to the next or
// previous line, as Right and Left do.
void TavEditWindow::MoveByWord(bool forward) {
    TextLine* line = Buffer->CurLine;
    uint16_t column = std::min(Buffer->Column, line->Length);
    if (forward && column == line->Length) {
        if (line->Next)
            Buffer->SetPosition(0, line->Next, Buffer->LineNo + 1);
    } else if (!forward && column == 0) {
        if (line->Prev)
            Buffer->SetPosition(line->Prev->Length, line->Prev, Buffer->LineNo - 1);
    } else {
        uint16_t to = forward ? WordMotion::NextWordStart(line->Text, line->Length, column)
                              : WordMotion::PreviousWordStart(line->Text, line->Length, column);
        Buffer->SetColumn(OnCharacterStart(line, to, forward));
    }
}

// A word's edge inside a character (a mark after a space or punctuation joins it) moves to the
// character's end or start.
uint16_t TavEditWindow::OnCharacterStart(const TextLine* line, uint16_t column,
                                         bool forward) const {
    uint16_t end = Buffer->CharacterEndAt(line, column);
    if (end == column || forward)
        return end;
    return Buffer->PreviousColumn(line, column);
}

// Ctrl+Delete and Ctrl+Backspace: the selection, else the text up to where Ctrl+Right or
// Ctrl+Left would go, as one step; at the line's end or start they join lines as Delete and
// Backspace do.
void TavEditWindow::DeleteWord(bool forward) {
    if (Buffer->HasSelection()) {
        Buffer->DeleteSelection();
        return;
    }
    TextLine* line = Buffer->CurLine;
    uint16_t column = std::min(Buffer->Column, line->Length);
    uint16_t to = forward ? WordMotion::NextWordStart(line->Text, line->Length, column)
                          : WordMotion::PreviousWordStart(line->Text, line->Length, column);
    to = OnCharacterStart(line, to, forward);
    if (to == column) {
        forward ? Buffer->DeleteForward() : Buffer->DeleteBack();
        return;
    }
    Buffer->SetSelection(column, line, column, line);
    Buffer->SetColumn(to);
    Buffer->ExtendSelection(to, line);
    Buffer->DeleteSelection();
}

// With Shift the selection's extent follows the cursor; without it the selection goes.
void TavEditWindow::ApplySelectionRule(bool shift, bool startedEmpty, const TextPosition& old) {
    if (!shift) {
        Buffer->ClearSelection();
        return;
    }
    bool moved = Buffer->CurLine != old.Line || Buffer->Column != old.Column;
    // A key that could not move keeps its new selection empty: extending a selection to its own
    // anchor would remove it.
    if (startedEmpty && !moved)
        return;
    Buffer->ExtendSelection(Buffer->Column, Buffer->CurLine);
}

int16_t TavEditWindow::OnChar(unsigned char c) {
    if (ShowsCharacters() && CollectTyped(c))
        return 1;
    if (Settings.DesktopKeys() && IsRefusedByDesktopKeys(c))
        return 1;
    switch (c) {
    case '\r':
        if (DeleteSelectionFirst())
            Buffer->SplitLine(true);
        break;
    case '\b':
        if (Buffer->HasSelection())
            Buffer->DeleteSelection();
        else
            Buffer->DeleteBack();
        break;
    case '\t':
        InsertTab(); // a selection stays as it is
        break;
    default: {
        char byte = static_cast<char>(c);
        if (DeleteSelectionFirst())
            Buffer->InsertBytes(&byte, 1);
        break;
    }
    }
    MakeCursorVisible();
    return 1;
}

// A UTF-8 character arrives one byte per message: its bytes are kept until the last one has come,
// and go in as one typed character. A byte that cannot continue it ends it: the bytes kept go in
// as they are and the byte is typed on its own. True when the byte was kept.
bool TavEditWindow::CollectTyped(unsigned char c) {
    if (TypedCount > 0) {
        if (IsUtf8Continuation(c)) {
            Typed[TypedCount++] = static_cast<char>(c);
            if (TypedCount == TypedNeeded) {
                InsertTyped();
                MakeCursorVisible();
            }
            return true;
        }
        InsertTyped();
        MakeCursorVisible();
    }
    TypedNeeded = Utf8SequenceLength(c);
    if (TypedNeeded == 0)
        return false;
    Typed[0] = static_cast<char>(c);
    TypedCount = 1;
    return true;
}

void TavEditWindow::InsertTyped() {
    uint16_t n = static_cast<uint16_t>(TypedCount);
    TypedCount = TypedNeeded = 0;
    if (DeleteSelectionFirst())
        Buffer->InsertBytes(Typed, n);
}

// Typing replaces the selection. When it could not be removed (the joined line would be too
// long, which the document has already said), nothing is typed into it: a split inside it would
// leave the selection's line numbers wrong.
bool TavEditWindow::DeleteSelectionFirst() {
    Buffer->DeleteSelection();
    return !Buffer->HasSelection();
}

// Spaces up to the next tab stop. The width comes from the settings file checked, but a record
// that was never read holds 0, which must not divide.
void TavEditWindow::InsertTab() {
    int width = std::clamp<int>(Settings.TabWidth(), SettingsRecord::MinTabWidth,
                                SettingsRecord::MaxTabWidth);
    uint16_t n = static_cast<uint16_t>(width - Buffer->CursorCell() % width);
    Buffer->InsertBytes(SpaceFill, n);
}

// ---- Mouse ----------------------------------------------------------------------------------

int16_t TavEditWindow::OnMouse(UINT message, POINT point, UINT keys) {
    if (!Buffer)
        return 1;
    switch (message) {
    case WM_LBUTTONDOWN:
        ButtonPressed(point, keys);
        break;
    case WM_LBUTTONUP:
        ButtonReleased();
        break;
    case WM_MOUSEMOVE:
        MouseMoved(point, keys);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        PastePrimaryAt(point);
        break;
    default:
        break;
    }
    return 1;
}

TextPosition TavEditWindow::HitTest(int x, int y) const {
    TextPosition hit{0, TopLineNo, TopLine};
    if (!TopLine)
        return hit;
    const int cw = CharWidth(), ch = CharHeight();
    int cx = cw > 0 ? std::max(0, x - LeftMarginPixels) / cw : 0;
    int rows = ch > 0 ? std::max(0, y - TopMarginPixels) / ch : 0;
    for (; rows > 0 && hit.Line->Next; --rows) {
        hit.Line = hit.Line->Next;
        ++hit.LineNo;
    }
    // A click in the right half of a wide character goes after it.
    uint32_t cell = 0;
    hit.Column = Buffer->ColumnAtCell(hit.Line, uint32_t(cx) + LeftColumn, &cell, true);
    return hit;
}

// The line's number is known from the view, so placing the cursor costs the same on any line.
void TavEditWindow::ButtonPressed(POINT point, UINT keys) {
    ButtonDown = 1;
    TextPosition hit = HitTest(point.x, point.y);
    Buffer->SetPosition(hit.Column, hit.Line, hit.LineNo);
    if (Focused) {
        // The cursor is already at the click, so Shift moves an existing selection's extent
        // there and does nothing more without one.
        if (keys & MK_SHIFT)
            Buffer->ExtendSelection(hit.Column, hit.Line);
        else
            Buffer->ClearSelection();
    } else {
        Buffer->ClearSelection();
        if (TheMainWindow)
            TheMainWindow->SetCurrentWindow(this);
        else
            Focus();
        Update();
    }
    SelectedByClicks = false;
    if (Settings.DesktopKeys() && !(keys & MK_SHIFT))
        SelectByClicks(Clicks.Press(point, GetTickCount()), hit);
    SetCapture(HWindow);
}

// The second click of a run selects the word under the pointer, the third the whole line with
// its line break; the cursor goes to the selection's end.
void TavEditWindow::SelectByClicks(int clicks, const TextPosition& hit) {
    SelectedByClicks = clicks >= 2;
    if (clicks == 2) {
        uint16_t start = 0, end = 0;
        WordMotion::RunAt(hit.Line->Text, hit.Line->Length, hit.Column, &start, &end);
        // A word's ends never cut a character: a mark after punctuation goes with it.
        start = OnCharacterStart(hit.Line, start, false);
        end = OnCharacterStart(hit.Line, end, true);
        const TextPosition from{start, hit.LineNo, hit.Line};
        Buffer->SetSelection(from, from);
        SelectTo({end, hit.LineNo, hit.Line});
    } else if (clicks == 3) {
        const TextPosition from{0, hit.LineNo, hit.Line};
        Buffer->SetPosition(0, hit.Line, hit.LineNo);
        Buffer->SetSelection(from, from);
        if (hit.Line->Next)
            SelectTo({0, hit.LineNo + 1, hit.Line->Next});
        else
            SelectTo({hit.Line->Length, hit.LineNo, hit.Line});
    }
}

// A word or line just selected by clicks stays while the pointer only trembles inside it.
bool TavEditWindow::IsInsideClickSelection(const TextPosition& at) const {
    if (!SelectedByClicks || !Buffer->HasSelection())
        return false;
    const TextPosition& start = Buffer->SelectionStart();
    const TextPosition& end = Buffer->SelectionEnd();
    auto before = [](const TextPosition& a, const TextPosition& b) {
        return a.LineNo < b.LineNo || (a.LineNo == b.LineNo && a.Column <= b.Column);
    };
    return before(start, at) && before(at, end);
}

void TavEditWindow::ButtonReleased() {
    ButtonDown = 0;
    ReleaseCapture();
}

void TavEditWindow::MouseMoved(POINT point, UINT keys) {
    if (!(keys & MK_LBUTTON) || !ButtonDown)
        return;
    RECT client;
    ClientRect(client);
    if (point.y < 0)
        AutoScroll(DragDirection::Up);
    else if (point.y >= client.bottom)
        AutoScroll(DragDirection::Down);
    else if (point.x < 0)
        AutoScroll(DragDirection::Left);
    else if (point.x < client.right)
        DragInside(point);
    else
        AutoScroll(DragDirection::Right);
}

void TavEditWindow::DragInside(POINT point) {
    TextPosition hit = HitTest(point.x, point.y);
    if (!IsInsideClickSelection(hit))
        SelectTo(hit);
}

// The cursor goes to a position whose line number is known and the selection's extent follows
// it; without a selection, one starts where the cursor was. The order (an empty selection at
// the cursor, then the move, then the extension) lets the buffer find every line number at the
// cursor instead of searching for it.
void TavEditWindow::SelectTo(const TextPosition& to) {
    bool fresh = !Buffer->HasSelection();
    bool moves = to.Line != Buffer->CurLine || to.Column != Buffer->Column;
    if (fresh && moves)
        Buffer->SetSelection(Buffer->Column, Buffer->CurLine, Buffer->Column, Buffer->CurLine);
    Buffer->SetPosition(to.Column, to.Line, to.LineNo);
    if (!fresh || moves)
        Buffer->ExtendSelection(Buffer->Column, Buffer->CurLine);
}

// While the button is held outside the window and nothing else happens, the view scrolls one
// line or column per pass and the cursor walks with it, selecting as it goes. An empty look at
// the queue lets the host wait up to a frame, so this runs at display rate, not as fast as the
// machine can. The first message to arrive (the next move, the release, anything) ends it.
void TavEditWindow::AutoScroll(DragDirection direction) {
    // The selection always grows from the same anchor: when the cursor crosses the anchor the
    // buffer clears the selection, and it is started again from there.
    const TextPosition anchor = Buffer->HasSelection()
                                    ? Buffer->Anchor
                                    : TextPosition{Buffer->Column, Buffer->LineNo, Buffer->CurLine};
    MSG waiting;
    while (!PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!AutoScrollStep(direction))
            continue;
        if (Buffer->HasSelection())
            Buffer->ExtendSelection(Buffer->Column, Buffer->CurLine);
        else
            Buffer->SetSelection(anchor.Column, anchor.Line, Buffer->Column, Buffer->CurLine);
    }
}

// The view stops at its limits and the cursor at the buffer's, each on its own. 1 when the
// cursor moved.
int TavEditWindow::AutoScrollStep(DragDirection direction) {
    switch (direction) {
    case DragDirection::Up:
        ScrollUpOneLine();
        return Buffer->LineUp();
    case DragDirection::Down:
        ScrollDownOneLine();
        return Buffer->LineDown();
    case DragDirection::Left:
        ScrollLeftOneColumn();
        return Buffer->CharLeft();
    case DragDirection::Right:
        ScrollRightOneColumn();
        return Buffer->CharRight();
    }
    return 0;
}
