// The line printer: pages filled line by line, a page ended when full or by a line that starts
// with a form feed; and the assertion boxes of a printer that cannot be used.
#include "PrintEnvironment.h"
#include "TestDriver.h"
#include "YLinePrinter.h"
#include "dialog/MessageBoxDialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Pages = std::vector<Lines>;

// Prints to a PDF file in a temporary environment and reads the pages back. Message boxes are
// gathered in boxes, so a test can also require that none appeared.
class LinePrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.Ok());
        pdf = env.Path("lines.pdf");
        // The port field of the default printer is the output file, which is how the tests know
        // where to look.
        env.WriteProfile("[windows]\ndevice=PDF file,PDF," + pdf + "\n");
        // Every message box is read and answered with OK.
        driver.SetIdleScript({}, [this] {
            // With no steps scripted this runs at each idle moment; when no box is open it does
            // nothing. The text must be read before Enter closes the box.
            if (HWND box = driver.ActiveWindow()) {
                boxes.push_back(
                    driver.WindowText(GetDlgItem(box, MessageBoxDialog::MessageTextId)));
                driver.PressKey(VK_RETURN);
            }
        });
    }

    // Prints the lines as File Print does.
    void Print(const Lines& lines) {
        // The final NewPage ejects the page being filled, so a document that ends in a form feed
        // gets an empty last page.
        YLinePrinter printer;
        printer.StartDoc("lines.txt");
        for (const std::string& line : lines)
            printer.PrintLine(line.data(), static_cast<int>(line.size()));
        printer.NewPage();
        printer.EndDoc();
    }

    PrintEnvironment env;
    TestDriver driver;
    std::string pdf;
    std::vector<std::string> boxes;
};

TEST_F(LinePrinterTest, MeasuresThePrintersDefaultFont) {
    YLinePrinter printer;
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(printer.Handle(), &tm));
    EXPECT_EQ(printer.LineHeight, tm.tmHeight + tm.tmExternalLeading);
    EXPECT_EQ(printer.LinesPerPage, printer.PageHeight() / printer.LineHeight);
    EXPECT_GT(printer.LinesPerPage, 40);
    EXPECT_EQ(printer.LineOnPage, 0);
}

TEST_F(LinePrinterTest, PagesEndWhenFullAndAtFormFeeds) {
    // A temporary printer is made just to learn the page length, so the cases fit whatever font
    // and paper are in use.
    int perPage = YLinePrinter().LinesPerPage;
    ASSERT_GT(perPage, 0);
    auto numbered = [](int from, int count) {
        Lines lines;
        for (int i = from; i < from + count; ++i)
            lines.push_back("line " + std::to_string(i));
        return lines;
    };
    Lines full = numbered(1, perPage);
    Lines overfull = numbered(1, perPage + 1);
    struct Case {
        const char* what;
        Lines document;
        Pages pages;
    } cases[] = {
        {"exactly a page", full, {full}},
        {"a page and a line", overfull, {full, {overfull.back()}}},
        {"a form feed starts a line", {"one", "\f not printed", "two"}, {{"one"}, {"two"}}},
        {"a form feed last", {"one", "\f"}, {{"one"}, {}}},
        {"an empty document", {""}, {{}}},
        {"two form feeds", {"one", "\f", "\f", "two"}, {{"one"}, {}, {"two"}}},
    };
    // Each round writes the same PDF file again, so it has to be read before the next Print.
    for (const Case& c : cases) {
        Print(c.document);
        EXPECT_EQ(env.PdfPages(pdf), c.pages) << c.what;
        EXPECT_EQ(env.PdfInfo(pdf, "Pages"), std::to_string(c.pages.size())) << c.what;
    }
    Print({"a form feed at the end\f"});
    EXPECT_EQ(env.PdfInfo(pdf, "Pages"), "1") << "only a leading form feed ends a page";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(LinePrinterTest, EndDocEjectsAPageStillBeingFilled) {
    {
        YLinePrinter printer;
        printer.StartDoc("unfinished.txt");
        // 16 is the length of the text. No NewPage follows, so EndDoc alone has to bring the page
        // out.
        printer.PrintLine("left on the page", 16);
        printer.EndDoc();
    }
    EXPECT_EQ(env.PdfPages(pdf), Pages{{"left on the page"}});
}

// No printer named: the "TheDC" box; OK goes on, and the job does nothing anywhere.
TEST_F(LinePrinterTest, NoDefaultPrinterGivesTheDCAssertion) {
    // This replaces the profile from SetUp with one that has no device entry.
    env.WriteProfile("[devices]\n");
    {
        YLinePrinter printer;
        EXPECT_EQ(printer.Handle(), nullptr);
        EXPECT_EQ(printer.LineHeight, 0);
        EXPECT_EQ(printer.LinesPerPage, 0);
        printer.StartDoc("nothing.txt");
        printer.PrintLine("x", 1);
        printer.NewPage();
        printer.EndDoc();
    }
    // Exactly one box for the printer's whole life: the four calls on the missing context must not
    // add their own.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("at line ", 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(" in file YGDI: \"TheDC\""), std::string::npos) << boxes[0];
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(LinePrinterTest, AFailedDeleteDCGivesTheRetAssertion) {
    {
        YDC context;
        // The handle is made up, so deleting it fails when context leaves the block. The box must
        // be there by the time the block ends.
        context.SetHandle(reinterpret_cast<HDC>(0x5EED));
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(" in file YGDI: \"Ret\""), std::string::npos) << boxes[0];
}

} // namespace
