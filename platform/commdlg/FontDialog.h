// The Font dialog: the families on offer with a box to type a name, the chosen family's styles,
// the sizes in points, underline and strike-out when asked for, and a sample drawn in the font
// as it stands. It runs modally for one CHOOSEFONT record and leaves the choice for the caller to
// store.
#pragma once

#include "gdi/FontCatalog.h"

#include "CommonDialogBox.h"
#include "windows.h"

#include <string>
#include <vector>

class FontDialog : public CommonDialogBox {
public:
    enum ControlId {
        FaceLabel = 1088,
        FaceEdit,
        FaceList,
        StyleLabel,
        StyleEdit,
        StyleList,
        SizeLabel,
        SizeEdit,
        SizeList,
        EffectsGroup,
        StrikeOutCheck,
        UnderlineCheck,
        SampleGroup,
        SampleText,
    };
    static constexpr int MinPointSize = 1;
    static constexpr int MaxPointSize = 999;
    static constexpr const char* SampleString = "AaBbYyZz";

    struct Choice {
        std::string face;
        FontCatalog::Style style;
        int tenthsOfPoint = 100;
        bool underline = false;
        bool strikeOut = false;
        bool fixedPitch = false;
    };

    // The families the record's flags admit; the dialog cannot run without one.
    explicit FontDialog(const CHOOSEFONT& record);
    ~FontDialog();
    FontDialog(const FontDialog&) = delete;
    FontDialog& operator=(const FontDialog&) = delete;

    bool HasFaces() const { return !families_.empty(); }
    // IDOK when a font was chosen (see Chosen), IDCANCEL, or Failed.
    int Run();
    const Choice& Chosen() const { return choice_; }

    // Screen pixels of a character height and points (tenths), both ways, at the screen's
    // LOGPIXELSY.
    static int PixelsFromTenths(int tenths);
    static int TenthsFromPixels(int pixels);

private:
    void BuildTemplate();
    void ChooseStart();
    void OnInit() override;
    void OnCommand(int id, int code) override;
    void OnOk();

    int FamilyIndex(const std::string& name) const; // -1 when not listed
    int StyleIndex(const std::string& name) const;
    void UseFace(const std::string& face);
    void FillStyles();
    void FillSizes();
    void ListChosen(int listId, int editId);
    void TypedFace();
    void TypedStyle();
    void TypedSize();
    bool ReadSize(int& tenths) const;
    void ShowSample();
    void CentreSample();
    LOGFONT SampleFont() const;

    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    void Refuse(const std::string& message, int editId) const;

    const CHOOSEFONT& record_;
    std::vector<FontCatalog::Family> families_;
    std::vector<FontCatalog::Style> styles_;
    std::vector<int> sizes_;
    Choice choice_;
    std::vector<DialogItemTemplate> items_;
    HFONT sampleFont_ = nullptr;
    RECT sampleArea_{};
    bool filling_ = false; // the dialog itself is changing a box: its notifications are ours
};
