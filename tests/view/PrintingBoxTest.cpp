// The printing box: it shows the page being printed (at most every RefreshMs) over the main
// window, which takes no input while it is up, and a click on Cancel is seen by the job's loop.
#include "PrintingBox.h"
#include "ViewFixture.h"

namespace {

class PrintingBoxTest : public ViewTest {};

TEST_F(PrintingBoxTest, ShowsThePageAndSeesCancelUntilClosed) {
    HWND main = Main->GetHandle();
    PrintingBox box;
    ASSERT_TRUE(box.Show(main));
    HWND shown = box.Handle();
    EXPECT_TRUE(driver.IsVisible(shown));
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(driver.WindowText(GetDlgItem(shown, PrintingBox::PageTextId)), "Printing page 1");
    box.ShowPage(12);
    EXPECT_EQ(driver.WindowText(GetDlgItem(shown, PrintingBox::PageTextId)), "Printing page 12");
    // Each change is presented, and a present waits for the display's frame: not every page.
    box.ShowPage(13);
    EXPECT_EQ(driver.WindowText(GetDlgItem(shown, PrintingBox::PageTextId)), "Printing page 12");
    driver.AdvanceClock(PrintingBox::RefreshMs);
    box.ShowPage(14);
    EXPECT_EQ(driver.WindowText(GetDlgItem(shown, PrintingBox::PageTextId)), "Printing page 14");

    EXPECT_TRUE(box.HandleMessages()) << "nothing chosen yet";
    driver.Click(GetDlgItem(shown, IDCANCEL), POINT{5, 5});
    EXPECT_FALSE(box.HandleMessages());
    EXPECT_TRUE(box.Cancelled());

    box.Close();
    EXPECT_FALSE(IsWindow(shown));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
}

// A request to end the program stops the job, and is passed on to the program's own loop.
TEST_F(PrintingBoxTest, QuitStopsTheJobAndIsPassedOn) {
    PrintingBox box;
    ASSERT_TRUE(box.Show(Main->GetHandle()));
    PostQuitMessage(3);
    EXPECT_FALSE(box.HandleMessages());
    box.Close();
    driver.RunUntilIdle();
    EXPECT_TRUE(driver.QuitSeen());
    EXPECT_EQ(driver.QuitCode(), 3);
}

} // namespace
