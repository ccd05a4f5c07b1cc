// A deliberately simple model of the text buffer for the fuzzer: a vector of byte strings with a
// cursor and a selection, written straight from the rules with no care for speed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModelPoint {
    uint16_t Column = 0;
    uint32_t Line = 0;
    bool operator==(const ModelPoint&) const = default;
};

class TextModel {
public:
    static constexpr size_t MaxLine = 65000;

    std::vector<std::string> Lines{""};
    ModelPoint Cursor;
    uint16_t GoalColumn = 0;
    ModelPoint Anchor, Extent;
    uint16_t SelectionState = 0;
    bool Modified = false;
    std::string Separator = "\r\n";
    std::vector<uint16_t> Codes; // what the last operation notified

    std::string& Current() { return Lines[Cursor.Line]; }

    int InsertBytes(const std::string& bytes);
    int InsertText(const std::string& bytes, bool notify, uint16_t& state);
    int InsertTextExpandingTabs(const std::string& bytes, bool notify, uint16_t& state,
                                uint16_t tabWidth);
    int SplitLine(bool notify);
    int DeleteBack();
    int DeleteForward();
    void DeleteSelection();

    int MoveTo(uint32_t line, bool vertical); // vertical moves keep the goal column
    int SetColumn(uint16_t c);
    void SetSelection(ModelPoint anchor, ModelPoint extent);
    void ExtendSelection(ModelPoint to);
    void ClearSelection();
    uint32_t SelectionSize(uint16_t separatorLength) const;
    std::string FileText() const;
    // A file's bytes as saved after loading, by the rules alone: CR LF and a lone CR end a line,
    // a TAB becomes spaces to the next stop of its line, every other byte stays.
    static std::string LoadedAndSaved(const std::string& file, uint16_t tabWidth);

    ModelPoint SelectionStart() const { return SelectionState == 1 ? Anchor : Extent; }
    ModelPoint SelectionEnd() const { return SelectionState == 1 ? Extent : Anchor; }

private:
    static uint16_t Order(ModelPoint a, ModelPoint e);
    int Refuse(uint16_t code, bool notify);
};
