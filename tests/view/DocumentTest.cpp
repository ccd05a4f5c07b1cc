/*
 * Checks a document buffer on its own: the list of windows attached to it, its name and untitled
 * flag, and what loading, saving and an oversized insertion tell the user. The plain tests use
 * nothing but a buffer on the stack, while those on ViewTest also need the fixture's paths,
 * windows and recorded message boxes. There ExpectBoxes comes before the action it covers, and
 * BoxTexts is read after it.
 */
#include "ViewFixture.h"

#include "TavrinEdit.h"

#include <filesystem>

namespace {

// Stand-ins for windows: attaching only stores and compares addresses.
char Stand[80];
// Must not be dereferenced, since only one char lies behind the pointer. Distinct numbers give
// distinct addresses, and n must stay below 80, the size of Stand.
TavEditWindow* W(int n) {
    return reinterpret_cast<TavEditWindow*>(&Stand[n]);
}

// NextWindow takes no position, so the document itself remembers where the walk stands; two walks
// over one document cannot be interleaved. A null pointer ends the walk, and a document without
// windows gives an empty vector.
std::vector<TavEditWindow*> Walk(DocumentBuffer& document) {
    std::vector<TavEditWindow*> windows;
    for (TavEditWindow* w = document.FirstWindow(); w; w = document.NextWindow())
        windows.push_back(w);
    return windows;
}

} // namespace

TEST(DocumentWindows, AttachKeepsOrderUpToTheLimitAndDetachClosesTheGap) {
    TavEditBuffer document;
    for (int i = 1; i <= 5; ++i)
        document.AttachWindow(W(i));
    document.DetachWindow(W(3));
    document.DetachWindow(W(42)); // never attached: nothing changes
    EXPECT_EQ(Walk(document), (std::vector<TavEditWindow*>{W(1), W(2), W(4), W(5)}));

    // Four windows are attached here, so the loop adds W(6) to W(66), 61 more, and ends at 65.
    for (int i = 6; document.CanAttachWindow(); ++i)
        document.AttachWindow(W(i));
    EXPECT_EQ(document.WindowCount(), DocumentBuffer::MaxWindowsPerDocument);
    // The loop above never uses 79, so this window would show up as a new last entry if it were
    // attached.
    document.AttachWindow(W(79));
    std::vector<TavEditWindow*> all = Walk(document);
    ASSERT_EQ(all.size(), 65u);
    EXPECT_EQ(all.back(), W(66)) << "a 66th window is not attached";
    document.DetachWindow(W(66));
    EXPECT_TRUE(document.CanAttachWindow());
    EXPECT_EQ(Walk(document).size(), 64u);
}

TEST(DocumentWindows, DetachingDuringTheWalkSkipsNoWindow) {
    TavEditBuffer document;
    for (int i = 1; i <= 4; ++i)
        document.AttachWindow(W(i));
    std::vector<TavEditWindow*> seen{document.FirstWindow()};
    document.DetachWindow(W(1)); // the window the walk stands on, in the first slot
    for (TavEditWindow* w = document.NextWindow(); w; w = document.NextWindow()) {
        seen.push_back(w);
        // Detaching the window just visited moves W(4) into its slot. A walk that then simply
        // stepped to the next slot would end without seeing W(4).
        if (w == W(3))
            document.DetachWindow(W(3));
    }
    EXPECT_EQ(seen, (std::vector<TavEditWindow*>{W(1), W(2), W(3), W(4)}));
    EXPECT_EQ(Walk(document), (std::vector<TavEditWindow*>{W(2), W(4)}));
}

TEST(DocumentName, IsKeptAsGivenAndNewDocumentsAreNamedAndTitled) {
    TavEditBuffer document;
    EXPECT_STREQ(document.GetName(), "");
    EXPECT_FALSE(document.IsUntitled());
    EXPECT_EQ(document.Kind, DocumentBuffer::TextKind);
    // Long and in mixed case, so a name that was cut short or changed to one case would not
    // compare equal.
    std::string path = "/Tmp/Some Folder With A Long Name/" + std::string(200, 'N') + "/ReadMe.TXT";
    EXPECT_TRUE(document.SetName(path.c_str()));
    EXPECT_EQ(document.GetName(), path);
    EXPECT_FALSE(document.SetName(std::string(PATH_MAX, 'x').c_str()));
    EXPECT_EQ(document.GetName(), path) << "a path that does not fit leaves the name alone";
    document.SetUntitled();
    EXPECT_TRUE(document.IsUntitled());
    document.ClearUntitled();
    EXPECT_FALSE(document.IsUntitled());
    document.SetName(nullptr);
    EXPECT_STREQ(document.GetName(), "");
}

TEST_F(ViewTest, SavingUnderTheNameWritesThatVeryFile) {
    std::string dir = PathFor("Mixed Case " + std::string(120, 'd'));
    std::filesystem::create_directories(dir);
    std::string path = dir + "/Notes.TXT";
    WriteFile(path, "a\r\nb\r\n");
    TavEditBuffer document;
    ASSERT_EQ(document.Load(path.c_str()), 1);
    // Two line ends make three lines, the last of them empty; saving must bring back both line
    // ends and add none.
    EXPECT_EQ(document.LineCount, 3u);
    document.SetName(path.c_str());
    // Replaces the content after loading, so the old bytes can be found below only if Save wrote
    // them.
    WriteFile(path, "changed on disk");
    ASSERT_EQ(document.Save(document.GetName()), 1);
    EXPECT_EQ(ReadFile(path), "a\r\nb\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir + "/notes.txt"));
}

TEST_F(ViewTest, LoadAndSaveFailuresTellTheUserOnce) {
    std::string missing = PathFor("Not There.txt");
    std::string longLine = PathFor("long.txt");
    // One character over the limit, behind a line that fits.
    WriteFile(longLine, "short\r\n" + std::string(65001, 'x') + "\r\nend");
    std::string noDirectory = PathFor("no such dir/out.txt");
    struct Case {
        std::function<int(TavEditBuffer&)> action;
        std::string text;
    } cases[] = {
        {[&](TavEditBuffer& d) { return d.Load(missing.c_str()); },
         "Unable to open file '" + missing + "'."},
        {[&](TavEditBuffer& d) { return d.Load(longLine.c_str()); },
         "The file '" + longLine +
             "' has a line longer than 65000 characters and cannot be opened."},
        {[&](TavEditBuffer& d) { return d.Save(noDirectory.c_str()); },
         "Unable to create file '" + noDirectory + "'."},
    };
    for (const Case& c : cases) {
        TavEditBuffer document;
        ExpectBoxes(1);
        EXPECT_EQ(c.action(document), 0) << c.text;
        ASSERT_EQ(BoxTexts.size(), 1u) << c.text;
        EXPECT_EQ(BoxTexts[0], c.text);
    }
    EXPECT_FALSE(std::filesystem::exists(noDirectory));
}

TEST_F(ViewTest, ALineTooLongWithTwoWindowsShowsOneMessage) {
    TavEditBuffer* document = Document(std::string(65000, 'a') + "\r\nb");
    // Two windows show the same document, so a message raised once per window would give two
    // boxes.
    Show(document, {0, 0, 300, 200});
    Show(document, {300, 0, 600, 200});
    ExpectBoxes(1);
    EXPECT_EQ(document->InsertBytes("x", 1), LineTooLong);
    ASSERT_EQ(BoxTexts.size(), 1u);
    EXPECT_EQ(BoxTexts[0], "The requested action would result in a line longer than the\n"
                           "maximum line length of 65000.");
    EXPECT_EQ(document->FirstLine->Length, 65000);
}

TEST_F(ViewTest, NotificationsWithoutWindowsShowNothing) {
    TavEditBuffer* document = Document(std::string(65000, 'a'));
    ExpectBoxes(0);
    EXPECT_EQ(document->InsertBytes("x", 1), LineTooLong);
    driver.RunUntilIdle();
    EXPECT_TRUE(BoxTexts.empty());
}
