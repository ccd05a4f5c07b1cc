// The Font dialog driven as a person would: typing into its boxes, clicking its lists, reading
// the refusals; and the records it will not work with.
#include "commdlg/FontDialog.h"
#include "TestDriver.h"
#include "dialog/MessageBoxDialog.h"
#include "gdi/FontCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Id = FontDialog::ControlId;
using Names = std::vector<std::string>;

// CF_INITTOLOGFONTSTRUCT makes the dialog start from the LOGFONT, the fixed-pitch and ANSI flags
// narrow the list of faces, and CF_FORCEFONTEXIST has a name that is not listed refused.
// CF_EFFECTS is left out, so the strike-out and underline boxes should be missing.
constexpr DWORD EditorFlags =
    CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_FIXEDPITCHONLY | CF_FORCEFONTEXIST;

// ChooseFont does not return until its dialog closes, so a test hands its steps to SetIdleScript
// before the call. The steps copy what they see into locals of the test, which are checked
// afterwards, when the dialog's windows are gone. Each test starts with a fresh owner, font and
// record.
class FontDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = DefWindowProc;
        // A class background may be a system colour index plus one in place of a brush; the one
        // keeps index 0 from looking like a null brush.
        ownerClass.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_APPWORKSPACE) + 1);
        ownerClass.lpszClassName = "FontDialogOwner";
        // The result is not looked at, because the check on the window made next already shows
        // whether the class can be used.
        RegisterClass(&ownerClass);
        owner = CreateWindowEx(0, "FontDialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                               0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        driver.RunUntilIdle();
        // The editor's font as its settings describe it.
        font = LOGFONT{};
        // A negative height asks for a character height in pixels. At 96 dots per inch, 12 pixels
        // are 12 * 72 / 96 = 9 points, the size the dialog opens on.
        font.lfHeight = -12;
        strcpy(font.lfFaceName, "Fixedsys");
        record = CHOOSEFONT{};
        record.lStructSize = sizeof record;
        record.hwndOwner = owner;
        record.lpLogFont = &font;
        record.Flags = EditorFlags;
    }

    // This is whichever window is active, so while a refusal is showing, Item and Text look inside
    // the message box. A step must dismiss the box before it reads the Font dialog's controls.
    HWND Dialog() const { return driver.ActiveWindow(); }
    HWND Item(int id) const { return GetDlgItem(Dialog(), id); }
    std::string Text(int id) const { return driver.WindowText(Item(id)); }

    Names ListItems(int id) const {
        Names items;
        HWND list = Item(id);
        int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            // LB_GETTEXT is given no buffer size, so the longest item and its terminator must fit
            // in the 256 bytes.
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            items.push_back(text);
        }
        return items;
    }

    // One click on the list item that shows `text`, scrolled into view first.
    void ClickItem(int id, const std::string& text) {
        Names items = ListItems(id);
        auto found = std::find(items.begin(), items.end(), text);
        // A failed ASSERT returns from this helper only; the step that called it, and the rest of
        // the script, still run.
        ASSERT_NE(found, items.end()) << text << " is not listed";
        int index = static_cast<int>(found - items.begin());
        SendMessage(Item(id), LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        // Near its end a list may refuse to scroll as far as asked, so the real top item is read
        // back. With item 18 wanted, item 12 on top and rows 16 pixels high, the click lands at 6
        // * 16 + 8 = 104, the middle of the row.
        int top = static_cast<int>(SendMessage(Item(id), LB_GETTOPINDEX, 0, 0));
        int height = SystemFontHeight();
        driver.Click(Item(id), POINT{8, (index - top) * height + height / 2});
    }

    // The contents of a box replaced as a person does: Alt and the label's letter, then typing
    // over the selected text.
    void TypeInto(UINT mnemonic, const std::string& text) {
        driver.PressKey(mnemonic, TestDriver::Alt);
        driver.TypeText(text);
    }

    std::string MessageText() const {
        // With no message box up the result is an empty string, so a refusal that did not come
        // shows as a text mismatch.
        HWND text = GetDlgItem(driver.ActiveWindow(), MessageBoxDialog::MessageTextId);
        return text ? driver.WindowText(text) : std::string();
    }

    LOGFONT SampleFont() const {
        LOGFONT shown{};
        // The sample control only lends its font handle, so it is read while the dialog is up and
        // not deleted here. GetObject copies out the LOGFONT the font was made from, which gives
        // the requested height, not a measured one.
        auto sample = reinterpret_cast<HFONT>(SendMessage(Item(Id::SampleText), WM_GETFONT, 0, 0));
        GetObject(sample, sizeof shown, &shown);
        return shown;
    }

    static int SystemFontHeight() {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return metrics.tmHeight;
    }

    // Expected heights and sizes are worked out from this value, so the tests do not depend on one
    // screen resolution.
    static int ScreenDpi() {
        HDC dc = GetDC(nullptr);
        int dpi = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        return dpi;
    }

    TestDriver driver;
    HWND owner = nullptr;
    LOGFONT font{};
    CHOOSEFONT record{};
};

// The first step reads the opening state and types last, because typing changes the size box. The
// sample is read in a second step, once the dialog has had a chance to handle the typed
// characters.
TEST_F(FontDialogTest, OpensOnTheEditorsFontAndTypingALargerSizeChoosesIt) {
    std::string face, style, size, sampleFace;
    Names faces;
    bool effectsOffered = true, ownerDisabled = false;
    int sampleHeight = 0;
    driver.SetIdleScript({
        [&] {
            face = Text(Id::FaceEdit);
            style = Text(Id::StyleEdit);
            size = Text(Id::SizeEdit);
            faces = ListItems(Id::FaceList);
            // The two handles are joined with "or", so one box present without the other also
            // fails the test.
            effectsOffered = Item(Id::StrikeOutCheck) || Item(Id::UnderlineCheck);
            ownerDisabled = !IsWindowEnabled(owner);
            EXPECT_NE(driver.SavePng(Dialog(), "font-dialog.png"), "");
            TypeInto('S', "14");
        },
        [&] {
            sampleFace = SampleFont().lfFaceName;
            sampleHeight = SampleFont().lfHeight;
            EXPECT_NE(driver.SavePng(Dialog(), "font-dialog-14pt.png"), "");
            driver.PressKey(VK_RETURN);
        },
    });
    ASSERT_TRUE(ChooseFont(&record));
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    EXPECT_EQ(face, "DejaVu Sans Mono") << "the face the settings' name stands for";
    EXPECT_EQ(size, std::to_string(12 * 72 / ScreenDpi()));
    EXPECT_FALSE(style.empty());
    EXPECT_FALSE(effectsOffered);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    ASSERT_FALSE(faces.empty());
    // Comparing in both directions catches a suitable face that is missing as well as an
    // unsuitable one that slipped in.
    for (const FontCatalog::Family& family : FontCatalog::Families()) {
        bool listed = std::find(faces.begin(), faces.end(), family.name) != faces.end();
        EXPECT_EQ(listed, family.fixedPitch && family.ansi) << family.name;
    }
    EXPECT_EQ(sampleFace, "DejaVu Sans Mono");
    // Adding 36, half of 72, rounds to the nearest pixel. At 96 dots per inch, 14 points give
    // (1344 + 36) / 72 = 19, so the height is -19.
    EXPECT_EQ(sampleHeight, -(14 * ScreenDpi() + 36) / 72) << "the sample follows the typing";

    EXPECT_STREQ(font.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(font.lfHeight, -(14 * ScreenDpi() + 36) / 72);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfPitchAndFamily & 0x03, FIXED_PITCH);
    // iPointSize counts tenths of a point, so 14 points are 140.
    EXPECT_EQ(record.iPointSize, 140);
    EXPECT_EQ(record.nFontType, SCREEN_FONTTYPE | REGULAR_FONTTYPE);
}

TEST_F(FontDialogTest, ClickingTheListsChoosesStyleAndSize) {
    std::string styleBox, sizeBox;
    std::string bold;
    // The style's name is taken from the catalogue because the list shows the font's own wording.
    // The weight and slant pick it out, so a bold italic is not mistaken for plain bold.
    for (const FontCatalog::Style& style : FontCatalog::Styles("DejaVu Sans Mono"))
        if (style.weight == FW_BOLD && !style.italic)
            bold = style.name;
    ASSERT_FALSE(bold.empty());
    driver.SetIdleScript({
        [&] { ClickItem(Id::StyleList, bold); },
        [&] { ClickItem(Id::SizeList, "20"); },
        [&] {
            styleBox = Text(Id::StyleEdit);
            sizeBox = Text(Id::SizeEdit);
            driver.PressKey(VK_RETURN);
        },
    });
    ASSERT_TRUE(ChooseFont(&record));
    EXPECT_EQ(styleBox, bold);
    EXPECT_EQ(sizeBox, "20");
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(record.iPointSize, 200);
    EXPECT_EQ(record.nFontType, SCREEN_FONTTYPE | BOLD_FONTTYPE);
}

TEST_F(FontDialogTest, WhatIsNotOnOfferIsRefusedAndTheDialogStays) {
    // "DejaVu Sans" is a real face, refused because the editor's flags ask for fixed pitch;
    // another test finds it listed without that flag. The sizes 0 and 1000 lie just outside the
    // range of 1 to 999.
    const struct {
        UINT mnemonic;
        const char* typed;
        const char* message;
    } cases[] = {
        {'F', "No Such Face",
         "There is no font with that name.\nChoose a font from the list of fonts."},
        {'F', "DejaVu Sans",
         "There is no font with that name.\nChoose a font from the list of fonts."},
        {'Y', "Wobbly",
         "There is no style of this font by that name.\nChoose a style from the list "
         "of styles."},
        {'S', "big", "Size must be a number."},
        {'S', "1000", "Size must be between 1 and 999 points."},
        {'S', "0", "Size must be between 1 and 999 points."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        LOGFONT before = font;
        std::string message;
        bool stillOpen = false;
        driver.SetIdleScript({
            [&] {
                // Enter here should bring up the refusal instead of closing the dialog. The next
                // step reads the message and dismisses it with Enter, and only then can the last
                // step find the face list in the active window and cancel with Escape.
                TypeInto(c.mnemonic, c.typed);
                driver.PressKey(VK_RETURN);
            },
            [&] {
                message = MessageText();
                driver.PressKey(VK_RETURN);
            },
            [&] {
                stillOpen = Item(Id::FaceList) != nullptr;
                driver.PressKey(VK_ESCAPE);
            },
        });
        EXPECT_FALSE(ChooseFont(&record));
        EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled, not failed";
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(memcmp(&before, &font, sizeof font), 0) << "Cancel leaves the font alone";
    }
}

TEST_F(FontDialogTest, WithoutForceFontExistATypedFaceIsTakenAsItStands) {
    // Dropping CF_FORCEFONTEXIST is what lets an unlisted face through. The typed style is still
    // understood: "Bold Italic" has to come back as a weight and an italic flag although the face
    // has no styles to look up.
    record.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    driver.SetIdleScript({[&] {
        TypeInto('F', "Some Face");
        TypeInto('Y', "Bold Italic");
        driver.PressKey(VK_RETURN);
    }});
    ASSERT_TRUE(ChooseFont(&record));
    EXPECT_STREQ(font.lfFaceName, "Some Face");
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
}

TEST_F(FontDialogTest, LimitsEffectsAndTheStyleNameFollowTheirFlags) {
    // With CF_USESTYLE the dialog takes its first style from this buffer and puts the chosen one
    // back, so it must be writable and LF_FACESIZE long.
    char styleName[LF_FACESIZE] = "Oblique";
    record.Flags =
        CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_LIMITSIZE | CF_EFFECTS | CF_USESTYLE;
    record.nSizeMin = 10;
    record.nSizeMax = 12;
    record.lpszStyle = styleName;
    Names sizes, faces;
    std::string styleAtStart, sizeAtStart, refusal;
    driver.SetIdleScript({
        [&] {
            sizes = ListItems(Id::SizeList);
            faces = ListItems(Id::FaceList);
            styleAtStart = Text(Id::StyleEdit);
            sizeAtStart = Text(Id::SizeEdit);
            // 14 is a valid size in general but above the limit of 12, so the refusal must quote
            // the record's limits, not 1 and 999.
            TypeInto('S', "14");
            driver.PressKey(VK_RETURN);
        },
        [&] {
            refusal = MessageText();
            driver.PressKey(VK_RETURN);
        },
        [&] {
            TypeInto('S', "11");
            driver.PressKey('U', TestDriver::Alt); // Underline
            driver.PressKey(VK_RETURN);
        },
    });
    ASSERT_TRUE(ChooseFont(&record));
    EXPECT_EQ(sizes, (Names{"10", "11", "12"}));
    EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end())
        << "proportional faces are offered unless fixed pitch is asked for";
    // The LOGFONT itself is not italic, so seeing "Oblique" shows that the style name wins over
    // the font's own fields. The same style is why lfItalic comes back as 1 below.
    EXPECT_EQ(styleAtStart, "Oblique");
    EXPECT_EQ(sizeAtStart, "10") << "the editor's 9 points brought into the limits";
    EXPECT_EQ(refusal, "Size must be between 10 and 12 points.");
    EXPECT_EQ(record.iPointSize, 110);
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_STREQ(styleName, "Oblique");
}

TEST_F(FontDialogTest, RecordsItCannotWorkWithFailWithoutADialog) {
    const struct {
        const char* what;
        void (*spoil)(CHOOSEFONT&);
        DWORD error;
    } cases[] = {
        {"size", [](CHOOSEFONT& r) { r.lStructSize = 46; }, CDERR_STRUCTSIZE},
        {"no LOGFONT", [](CHOOSEFONT& r) { r.lpLogFont = nullptr; }, CDERR_INITIALIZATION},
        {"hook", [](CHOOSEFONT& r) { r.Flags |= CF_ENABLEHOOK; }, CDERR_NOHOOK},
        {"template", [](CHOOSEFONT& r) { r.Flags |= CF_ENABLETEMPLATE; }, CDERR_NOTEMPLATE},
        {"no kind of font", [](CHOOSEFONT& r) { r.Flags &= ~CF_BOTH; }, CFERR_NOFONTS},
        {"limits upside down",
         [](CHOOSEFONT& r) {
             // The flag has to be set along with the sizes, since without it the limits do not
             // count and 20 above 10 would be no error.
             r.Flags |= CF_LIMITSIZE;
             r.nSizeMin = 20;
             r.nSizeMax = 10;
         },
         CFERR_MAXLESSTHANMIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy, so one fault cannot hide behind the fault of an earlier
        // case.
        CHOOSEFONT spoilt = record;
        c.spoil(spoilt);
        EXPECT_FALSE(ChooseFont(&spoilt));
        EXPECT_EQ(CommDlgExtendedError(), c.error);
        EXPECT_EQ(driver.ActiveWindow(), owner) << "no dialog came up";
    }
    // A null record cannot be spoilt by a function that takes a reference, so it is tried outside
    // the table.
    EXPECT_FALSE(ChooseFont(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
}

} // namespace
