/*
 * Carries out editing operations in the plainest way, on a vector of strings with one string per
 * line, as the reference a real buffer is compared with. Each operation changes the lines, cursor
 * or selection and appends to Codes the notifications a buffer should send; the caller empties
 * Codes between operations. Length limits are tested before the text is touched, so a refused edit
 * leaves it unchanged, except that InsertTextExpandingTabs works in pieces and keeps those already
 * typed. Insertions return 0 on success, while moves and deletions return 1 when they did
 * something.
 */
#include "TextModel.h"

int TextModel::Refuse(uint16_t code, bool notify) {
    if (notify)
        Codes.push_back(code);
    return code;
}

int TextModel::InsertBytes(const std::string& bytes) {
    if (Current().size() + bytes.size() > MaxLine)
        return Refuse(12, true);
    Current().insert(Cursor.Column, bytes);
    Modified = true;
    Cursor.Column = static_cast<uint16_t>(Cursor.Column + bytes.size());
    GoalColumn = Cursor.Column;
    Codes.push_back(2);
    return 0;
}

// The bytes are first cut into lines without touching the text. state counts the separator bytes
// already matched, so a separator may be split between calls: with CR LF, "a\r" closes the line
// and leaves 1, and a following "\nb" drops the LF and adds "b".
int TextModel::InsertText(const std::string& bytes, bool notify, uint16_t& state) {
    std::vector<std::string> closed;
    std::string segment;
    uint16_t scanState = state;
    for (size_t i = 0; i < bytes.size();) {
        char b = bytes[i];
        if (scanState == 0) {
            if (!Separator.empty() && b == Separator[0]) {
                closed.push_back(segment);
                segment.clear();
                scanState = Separator.size() == 1 ? 0 : 1;
            } else {
                segment += b;
            }
            ++i;
        } else if (b == Separator[scanState]) {
            ++i;
            if (++scanState == Separator.size())
                scanState = 0;
        } else {
            // i stays put, so this byte is read as ordinary text next turn: after a lone CR, a
            // second CR closes another line.
            scanState = 0; // looked at again
        }
    }
    std::string& line = Current();
    if (closed.empty()) {
        // Text that stays in one line reports its refusal and its success whatever notify says;
        // notify governs only the branch that adds lines.
        if (line.size() + segment.size() > MaxLine)
            return Refuse(12, true);
        line.insert(Cursor.Column, segment);
        if (!segment.empty())
            Modified = true;
        Cursor.Column = static_cast<uint16_t>(Cursor.Column + segment.size());
        Codes.push_back(2);
        state = scanState;
        return 0;
    }
    // Both parts are cut from line before it is overwritten. Inserting "x\r\ny" at column 2 of
    // "abcd" gives head "abx" and last "ycd", with the cursor after the "y".
    std::string head = line.substr(0, Cursor.Column) + closed[0];
    std::string last = segment + line.substr(Cursor.Column);
    if (head.size() > MaxLine || last.size() > MaxLine)
        return Refuse(12, notify);
    for (const std::string& s : closed)
        if (s.size() > MaxLine)
            return Refuse(12, notify);
    line = head;
    std::vector<std::string> added(closed.begin() + 1, closed.end());
    added.push_back(last);
    Lines.insert(Lines.begin() + Cursor.Line + 1, added.begin(), added.end());
    Cursor.Line += static_cast<uint32_t>(added.size());
    Cursor.Column = static_cast<uint16_t>(segment.size());
    Modified = true;
    if (notify)
        Codes.push_back(10);
    state = scanState;
    return 0;
}

int TextModel::InsertTextExpandingTabs(const std::string& bytes, bool notify, uint16_t& state,
                                       uint16_t tabWidth) {
    size_t start = 0;
    for (;;) {
        size_t tab = bytes.find('\t', start);
        std::string piece =
            bytes.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (int code = InsertText(piece, notify, state))
            return code;
        if (tab == std::string::npos)
            return 0;
        // Fills up to the next tab stop, counted from where the piece just typed ended: with width
        // 4, column 5 gets 3 spaces and column 8 gets a full 4. tabWidth must not be 0.
        if (int code = InsertBytes(std::string(tabWidth - Cursor.Column % tabWidth, ' ')))
            return code;
        state = 0; // a TAB ends a separator begun before it: an LF after it stays in the line
        start = tab + 1;
    }
}

// Needs no length test, since neither half can be longer than the line it came from.
int TextModel::SplitLine(bool notify) {
    std::string tail = Current().substr(Cursor.Column);
    Current().resize(Cursor.Column);
    Lines.insert(Lines.begin() + Cursor.Line + 1, tail);
    ++Cursor.Line;
    Cursor.Column = GoalColumn = 0;
    Modified = true;
    if (notify)
        Codes.push_back(4);
    return 0;
}

int TextModel::DeleteBack() {
    if (Cursor.Column > 0) {
        Current().erase(Cursor.Column - 1, 1);
        GoalColumn = --Cursor.Column;
        Modified = true;
        Codes.push_back(3);
        return 1;
    }
    if (Cursor.Line == 0)
        return 0;
    std::string& above = Lines[Cursor.Line - 1];
    if (above.size() + Current().size() > MaxLine)
        return Refuse(12, true);
    // Taken before the lines are joined, so the cursor lands on the seam.
    Cursor.Column = GoalColumn = static_cast<uint16_t>(above.size());
    above += Current();
    Lines.erase(Lines.begin() + Cursor.Line);
    --Cursor.Line;
    Modified = true;
    Codes.push_back(5);
    return 1;
}

int TextModel::DeleteForward() {
    if (Cursor.Column < Current().size()) {
        Current().erase(Cursor.Column, 1);
        Modified = true;
        Codes.push_back(3);
        return 1;
    }
    if (Cursor.Line + 1 == Lines.size())
        return 0;
    if (Current().size() + Lines[Cursor.Line + 1].size() > MaxLine)
        return Refuse(12, true);
    Current() += Lines[Cursor.Line + 1];
    Lines.erase(Lines.begin() + Cursor.Line + 1);
    Modified = true;
    Codes.push_back(5);
    return 1;
}

void TextModel::DeleteSelection() {
    if (!SelectionState)
        return;
    ModelPoint s = SelectionStart(), e = SelectionEnd();
    std::string tail = Lines[e.Line].substr(e.Column);
    // Only joining two lines can make one too long. A refusal returns before ClearSelection, so
    // the selection survives it.
    if (s.Line != e.Line && s.Column + tail.size() > MaxLine) {
        Codes.push_back(12);
        return;
    }
    ClearSelection();
    if (s.Line == e.Line) {
        uint16_t from = std::min(s.Column, e.Column), to = std::max(s.Column, e.Column);
        Lines[s.Line].erase(from, to - from);
        if (to > from)
            Modified = true;
        Cursor = {from, s.Line};
        Codes.push_back(3);
        return;
    }
    Lines[s.Line] = Lines[s.Line].substr(0, s.Column) + tail;
    Lines.erase(Lines.begin() + s.Line + 1, Lines.begin() + e.Line + 1);
    Cursor = s;
    Modified = true;
    Codes.push_back(10);
}

int TextModel::MoveTo(uint32_t line, bool vertical) {
    if (line >= Lines.size())
        return 0;
    Cursor.Line = line;
    // GoalColumn itself is not changed by the cut below, so a short line does not lose it: with
    // goal 10, a line of 3 gives column 3 and a longer one after it gives 10 again.
    if (vertical)
        Cursor.Column = GoalColumn;
    Cursor.Column = static_cast<uint16_t>(std::min<size_t>(Cursor.Column, Current().size()));
    Codes.push_back(1);
    return 1;
}

int TextModel::SetColumn(uint16_t c) {
    if (c > Current().size())
        return 0;
    Cursor.Column = GoalColumn = c;
    Codes.push_back(1);
    return 1;
}

// Gives 1 when the anchor comes first and 2 otherwise, equal points included; 0 is left to mean no
// selection.
uint16_t TextModel::Order(ModelPoint a, ModelPoint e) {
    return (a.Line < e.Line || (a.Line == e.Line && a.Column < e.Column)) ? 1 : 2;
}

void TextModel::SetSelection(ModelPoint anchor, ModelPoint extent) {
    Anchor = anchor;
    Extent = extent;
    SelectionState = Order(anchor, extent);
    Codes.push_back(6);
}

void TextModel::ExtendSelection(ModelPoint to) {
    uint16_t previousState = SelectionState;
    ModelPoint previousExtent = Extent;
    if (SelectionState) {
        if (to == Anchor) {
            SelectionState = 0;
            Codes.push_back(9);
            return;
        }
    } else {
        if (to == Cursor)
            return;
        Anchor = Cursor;
    }
    Extent = to;
    SelectionState = Order(Anchor, Extent);
    // Crossing the anchor counts as one selection ending and another starting. Otherwise growth
    // depends on the side: in state 2, an extent going from column 3 to 1 on its line has grown
    // and gives 7.
    if (previousState == 0) {
        Codes.push_back(6);
    } else if (SelectionState != previousState) {
        Codes.push_back(9);
        Codes.push_back(6);
    } else if (!(Extent == previousExtent)) {
        bool grew = SelectionState == 1 ? Extent.Column > previousExtent.Column
                                        : Extent.Column < previousExtent.Column;
        Codes.push_back(grew ? 7 : 8);
    }
}

void TextModel::ClearSelection() {
    if (!SelectionState)
        return;
    SelectionState = 0;
    Codes.push_back(9);
}

// Walks column by column, the plain way.
uint32_t TextModel::SelectionSize(uint16_t separatorLength) const {
    if (!SelectionState)
        return 0;
    ModelPoint p = SelectionStart(), e = SelectionEnd();
    uint32_t size = 0;
    // The end is tested before a separator is counted, so a selection ending at a line's end
    // leaves that separator out. From column 1 of "abc" to column 1 of "de" below, with separator
    // length 2, the size is 2 + 2 + 1 = 5.
    while (!(p == e)) {
        if (p.Column == Lines[p.Line].size()) {
            p = {0, p.Line + 1};
            size += separatorLength;
        } else {
            ++p.Column;
            ++size;
        }
    }
    return size;
}

std::string TextModel::FileText() const {
    std::string text;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i)
            text += Separator;
        text += Lines[i];
    }
    return text;
}

// Works straight from the bytes, without lines or a cursor, so that it can check the model's own
// typing. A CR, with or without an LF after it, becomes CR LF, while an LF elsewhere is ordinary
// text and takes up a column.
std::string TextModel::LoadedAndSaved(const std::string& file, uint16_t tabWidth) {
    std::string saved;
    size_t column = 0;
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r') {
            saved += "\r\n";
            column = 0;
            if (i + 1 < file.size() && file[i + 1] == '\n')
                ++i;
        } else if (file[i] == '\t') {
            size_t spaces = tabWidth - column % tabWidth;
            saved.append(spaces, ' ');
            column += spaces;
        } else {
            saved += file[i];
            ++column;
        }
    }
    return saved;
}
