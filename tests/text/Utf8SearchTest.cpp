// Finding text in UTF-8 lines: folded letters of several scripts, whole words beside letters
// beyond ASCII, and matches that never begin or end inside a character.
#include "BufferFixture.h"
#include "ProgramCharacterBounds.h"
#include "TextSearch.h"
#include "Utf8Character.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// These bits are or-ed into one options byte. AllHits adds FromTop itself, so the cases pass 0,
// MatchCase or WholeWords.
constexpr uint8_t MatchCase = 0x80, WholeWords = 0x40, FromTop = 0x20;

// Columns are byte offsets and the end is exclusive. In "L'été, ÉTÉ" the first word is 2-7,
// because each é takes two bytes and t takes one.
struct Hit {
    LineNumber line;
    uint16_t start, end;
    bool operator==(const Hit& other) const {
        return line == other.line && start == other.start && end == other.end;
    }
    friend std::ostream& operator<<(std::ostream& out, const Hit& hit) {
        return out << hit.line << ":" << hit.start << "-" << hit.end;
    }
};

class Utf8SearchTest : public ::testing::Test {
protected:
    // The code page is shared by the whole program, so TearDown puts 1252 back for whatever test
    // runs next.
    void SetUp() override { ASSERT_TRUE(SetProgramCodePage(CP_UTF8)); }
    void TearDown() override { SetProgramCodePage(CP_WINDOWS_1252); }

    // Every hit from the top, each search going on after the one before.
    static std::vector<Hit> AllHits(const std::vector<std::string>& lines, const char* text,
                                    uint8_t options) {
        RecordingBuffer buffer;
        Fill(buffer, lines);
        std::vector<Hit> hits;
        options |= FromTop;
        // A successful search leaves the match selected with the cursor at its end. The next
        // search goes on from there, and the loop stops at the first search that finds nothing.
        while (TextSearch::FindNext(buffer, text, options, ProgramCharacterBounds::ForSearch())) {
            // The hit has to be recorded before the selection is cleared, since its start column
            // is read from the selection.
            hits.push_back({buffer.LineNo, buffer.SelectionStart().Column, buffer.Column});
            buffer.ClearSelection();
            // With FromTop left set, each search would begin at the top again and find the same
            // hit without end.
            options &= ~FromTop;
        }
        return hits;
    }
};

TEST_F(Utf8SearchTest, FindsCharactersNotBytes) {
    // Expected columns follow from the encoded lengths. For the long line, 30 one-byte letters and
    // 32 two-byte letters make 94 bytes, the space is byte 94, and the match begins at 95. A lone
    // \xE9, \xC9, \xC3 or \xA9 is a byte that forms no valid character, which is how the stray
    // byte cases are built.
    const struct {
        const char* name;
        std::vector<std::string> lines;
        const char* text;
        uint8_t options;
        std::vector<Hit> hits;
    } cases[] = {
        {"accented Latin", {"L'été, ÉTÉ"}, "ÉTÉ", 0, {{0, 2, 7}, {0, 9, 14}}},
        {"with case", {"L'été, ÉTÉ"}, "ÉTÉ", MatchCase, {{0, 9, 14}}},
        {"Greek with accents", {"Αθήνα"}, "ΑΘΉΝΑ", 0, {{0, 0, 10}}},
        {"final sigma", {"ὁ σοφός, ΣΟΦΌΣ"}, "σοφόσ", 0, {{0, 4, 14}, {0, 16, 26}}},
        {"an accent is not folded away", {"σοφός"}, "ΣΟΦΟΣ", 0, {}},
        {"Cyrillic", {"Москва, ёлка"}, "МОСКВА", 0, {{0, 0, 12}}},
        {"Cyrillic leads differ", {"Москва, ёлка"}, "ЁЛКА", 0, {{0, 14, 22}}},
        {"y with diaeresis", {"ÿ Ÿ"}, "Ÿ", 0, {{0, 0, 2}, {0, 3, 5}}},
        {"Latin Extended-A", {"łódź ŁÓDŹ"}, "ŁÓDŹ", 0, {{0, 0, 7}, {0, 8, 15}}},
        {"ASCII still folds", {"xABcx"}, "abc", 0, {{0, 1, 4}}},
        {"dotless i has no pair", {"ı İ i I"}, "I", 0, {{0, 6, 7}, {0, 8, 9}}},
        {"far into a long line",
         {std::string(30, 'x') + "жжжжжжжжжжжжжжжжжжжжжжжжжжжжжжжж Жук жук"},
         "ЖУК",
         0,
         {{0, 95, 101}, {0, 102, 108}}},
        {"whole word after a letter beyond ASCII",
         {"écafe cafe"},
         "cafe",
         WholeWords,
         {{0, 7, 11}}},
        {"whole word before one", {"cafeé cafe—"}, "cafe", WholeWords, {{0, 7, 11}}},
        {"whole word in Greek", {"Αθήναι Αθήνα."}, "αθήνα", WholeWords, {{0, 13, 23}}},
        {"ideographs are letters", {"日本語 日本"}, "日本", WholeWords, {{0, 10, 16}}},
        {"a stray byte is no letter",
         {"\xE9"
          "cafe\xE9"},
         "cafe",
         WholeWords,
         {{0, 1, 5}}},
        {"not inside a character", {"é \xA9"}, "\xA9", 0, {{0, 3, 4}}},
        {"not the lead of a character", {"é \xC3"}, "\xC3", 0, {{0, 3, 4}}},
        {"not before a joining mark", {"e\xCC\x81 e"}, "e", 0, {{0, 4, 5}}},
        {"stray bytes match themselves folded",
         {"\xE9t\xC9 \xE9T\xE9"},
         "\xE9t\xE9",
         0,
         {{0, 4, 7}}},
        {"no match across a line end", {"ét", "é"}, "té", 0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllHits(c.lines, c.text, c.options), c.hits) << c.name;
}

// Windows-1252 text is searched as before: only ASCII letters fold, every byte is a character.
TEST_F(Utf8SearchTest, Windows1252TextIsSearchedByTheBytesRules) {
    // This overrides the code page chosen by SetUp. The null bounds checked next are what AllHits
    // then hands to FindNext.
    SetProgramCodePage(CP_WINDOWS_1252);
    EXPECT_EQ(ProgramCharacterBounds::ForSearch(), nullptr);
    // The bytes of é and É differ in their second byte, which is not an ASCII letter, so the
    // lower-case word in bytes 0-5 is no hit.
    EXPECT_EQ(AllHits({"été ÉTÉ"}, "ÉTÉ", 0), (std::vector<Hit>{{0, 6, 11}}));
    // The byte \xA9 is also the second byte of é, so it is found at column 1 here, while the UTF-8
    // case above with the same line reports column 3 alone.
    EXPECT_EQ(AllHits({"é \xA9"}, "\xA9", 0), (std::vector<Hit>{{0, 1, 2}, {0, 3, 4}}));
}

TEST(Utf8Character, EveryFoldedLetterHasFormsOfItsOwnLength) {
    int pairs = 0;
    // Code points below 0x800 are those that UTF-8 encodes in one or two bytes.
    for (char32_t c = 0; c < 0x800; ++c) {
        char32_t folded = Utf8Character::FoldCase(c);
        if (folded == c)
            continue;
        ++pairs;
        unsigned char a[4], b[4];
        // The lengths are compared, not the bytes: É and é differ but take two bytes each.
        EXPECT_EQ(Utf8Character::Encode(c, a), Utf8Character::Encode(folded, b))
            << std::hex << unsigned(c);
        char32_t forms[Utf8Character::MaxForms];
        int count = Utf8Character::FormsOf(folded, forms);
        // Folding and listing forms must agree in both directions, so a letter that folds to
        // another has to appear among the forms of that other letter.
        EXPECT_NE(std::find(forms, forms + count, c), forms + count) << std::hex << unsigned(c);
        EXPECT_TRUE(Utf8Character::IsLetter(c)) << std::hex << unsigned(c);
    }
    // Without this count a FoldCase that returned its argument would skip each round of the loop
    // and pass.
    EXPECT_GT(pairs, 200);
    EXPECT_EQ(Utf8Character::FoldCase(U'ς'), U'σ');
    // İ takes two bytes and i takes one, so folding one to the other would break the equal lengths
    // checked above.
    EXPECT_EQ(Utf8Character::FoldCase(U'İ'), U'İ');
    EXPECT_FALSE(Utf8Character::IsLetter(U'—'));
    EXPECT_FALSE(Utf8Character::IsLetter(U'٣')); // a digit of another script
    EXPECT_TRUE(Utf8Character::IsLetter(U'語'));
}

} // namespace
