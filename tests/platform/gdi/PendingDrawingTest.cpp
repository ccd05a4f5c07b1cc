// Drawing kept on a window's image until its pixels are needed ends exactly as drawing at once:
// fills that cover earlier drawing, inversions, lines, text and moves of pixels in between.
#include "SurfaceFixture.h"

#include "gdi/PendingDrawing.h"
#include "gdi/SurfacePainter.h"

#include <functional>
#include <string>

namespace {

// Runs a scene on a fresh image, either drawn at once or through PendingDrawing, so that the two
// results can be compared pixel by pixel. While a scene runs, the fixture's surface and dc are
// replaced by the scene's own, and the small drawing helpers below work on whichever pair is
// current.
class PendingDrawingTest : public SurfaceFixture {
public:
    using Scene = std::function<void(PendingDrawingTest&)>;

    // The pixels after `scene`, drawn at once or kept and carried out, on an image of its own.
    std::vector<uint32_t> Draw(const Scene& scene, bool kept) {
        cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        // After the swap, own holds the fixture's surface, and Fill and Snapshot act on the new
        // image.
        std::swap(own, surface);
        Fill(White);
        HDC fixtureDC = dc;
        dc = CreateSurfaceDC(surface, POINT{0, 0}, Region(RECT{0, 0, Width, Height}));
        SelectObject(dc, font);
        // A tinted background makes each text box cover what lies beneath it, spaces included, so
        // the order of text and fills shows in the pixels.
        SetBkColor(dc, RGB(200, 220, 255));
        if (kept) {
            // Attached only after the white fill, so the image starts out white in both runs and
            // only the scene's drawing is kept.
            EXPECT_TRUE(PendingDrawing::Attach(surface));
        }
        scene(*this);
        if (kept) {
            // Taken before the drawing is carried out: the image must still be all white here, or
            // something reached the pixels early.
            pendingLeftPixelsAlone = Snapshot() == std::vector<uint32_t>(Width * Height, White);
            PendingDrawing::CarryOutWithOverlay(surface);
        }
        std::vector<uint32_t> pixels = Snapshot();
        // The DC goes before the surface it draws on; then the fixture's pair is put back and the
        // scene's image is released.
        DeleteSurfaceDC(dc);
        dc = fixtureDC;
        std::swap(own, surface);
        cairo_surface_destroy(own);
        return pixels;
    }

    void Box(RECT r, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    void Text(int x, int y, const std::string& text) {
        TextOut(dc, x, y, text.data(), static_cast<int>(text.size()));
    }
    void TextIn(HFONT face, int x, int y, const std::string& text) {
        HGDIOBJ old = SelectObject(dc, face);
        Text(x, y, text);
        SelectObject(dc, old);
    }
    void Invert(RECT r) { InvertRect(dc, &r); }
    void Line(POINT from, POINT to) {
        MoveToEx(dc, from.x, from.y, nullptr);
        LineTo(dc, to.x, to.y);
    }
    // The destination less (dx, dy) is where the pixels come from: {0, 20, ...} moved by 20 down
    // reads from y = 0.
    void Move(RECT destination, int dx, int dy) {
        Region none;
        SurfacePainter(nullptr, surface, none).MovePixels(Region(destination), dx, dy);
    }

    // Written only by a kept run, so it is to be read after one.
    bool pendingLeftPixelsAlone = false;
    // Draw selects this font into each DC it makes, so a test has to create it first.
    HFONT font = nullptr;
    HFONT proportional = nullptr;
};

TEST_F(PendingDrawingTest, KeptDrawingEndsAsDrawingAtOnce) {
    font = MakeFont(-13, "Courier");
    ASSERT_NE(font, nullptr);
    proportional = MakeFont(-13, "Sans");
    ASSERT_NE(proportional, nullptr);
    const struct {
        const char* name;
        Scene scene;
    } scenes[] = {
        {"rows, then an erase over all, then rows again",
         [](PendingDrawingTest& t) {
             for (int row = 0; row < 6; ++row)
                 t.Text(2, row * 16, "line " + std::to_string(row) + " of text");
             t.Invert({10, 20, 90, 36});
             // Covers the six rows and the inversion; none of them may show through, though they
             // were kept first.
             t.Box({0, 0, Width, Height}, RGB(250, 250, 240));
             t.Text(4, 40, "after the erase");
             t.Invert({0, 40, 50, 56});
         }},
        {"a fill over part of an inverted text",
         [](PendingDrawingTest& t) {
             t.Text(5, 5, "partly covered");
             t.Invert({0, 0, 120, 30});
             // Only the left half of the inverted area is covered, so x 60 to 119 must still show
             // the text and its inversion.
             t.Box({0, 0, 60, 30}, RGB(10, 120, 10));
         }},
        {"a move reads what was drawn before it",
         [](PendingDrawingTest& t) {
             t.Box({0, 0, Width, 20}, RGB(255, 0, 0));
             t.Text(3, 2, "scrolled");
             t.Move({0, 20, Width, Height}, 0, 20); // down by 20: the band is copied
             t.Box({0, 0, Width, 20}, RGB(0, 0, 255));
             t.Invert({30, 10, 60, 50});
         }},
        {"a fill over a move's destination, and what came before it",
         [](PendingDrawingTest& t) {
             t.Box({0, 0, 100, 30}, RGB(255, 0, 0));
             // Copies the red from y 0 to 29 into y 40 to 69. The green fill then hides the copy,
             // but the red source stays visible and must not be dropped with it.
             t.Move({0, 40, 100, 70}, 0, 40);
             t.Box({0, 35, 120, 80}, RGB(0, 160, 0)); // covers the move, not the red
             t.Text(0, 50, "over");
         }},
        {"rows repainted over and over, with a scroll among them",
         [](PendingDrawingTest& t) {
             // Enough covered drawing that the list closes up its gaps more than once.
             for (int pass = 0; pass < 40; ++pass) {
                 for (int row = 0; row < 7; ++row) {
                     // The colour changes with row and pass, so a row left over from an earlier
                     // pass would show. The components stay in range: at most 230 for red, and 255
                     // - 39 x 3 = 138 at the least for green.
                     t.Box({0, row * 16, Width, row * 16 + 16},
                           RGB(200 + row * 5, 255 - pass * 3, 230));
                     // The start moves from x = 2 to -26 over five passes, so the texts are cut at
                     // the left edge at different places.
                     t.Text(2 - (pass % 5) * 7, row * 16,
                            "    pass " + std::to_string(pass) + " row " + std::to_string(row) +
                                " runs on past the right edge of the image");
                 }
                 if (pass == 20)
                     t.Move({0, 16, Width, Height}, 0, 16);
                 // The strip covers the lower half of row 2 (y 32 to 47) and the upper half of row
                 // 3 (y 48 to 63), so each row's next fill covers only part of it.
                 t.Invert({pass * 5, 40, pass * 5 + 8, 56});
             }
         }},
        {"texts cut at both edges, in a fixed and a proportional font",
         [](PendingDrawingTest& t) {
             std::string line = "  leading spaces, then words that run far past the edge";
             for (int i = 0; i < 6; ++i) {
                 t.Text(-40 + i * 9, i * 16, line);
                 // Set half a row lower than the fixed-font line, so the two texts overlap and
                 // their order matters.
                 t.TextIn(t.proportional, -35 + i * 11, 8 + i * 16, line);
             }
         }},
        {"lines and inversions crossing",
         [](PendingDrawingTest& t) {
             t.Line({5, 5}, {200, 100});
             t.Line({5, 100}, {200, 5});
             t.Invert({50, 20, 150, 80});
             // Where the two rectangles overlap, x 100 to 149 and y 50 to 79, the double inversion
             // gives back the crossing lines as drawn.
             t.Invert({100, 50, 220, 110});
         }},
    };
    for (const auto& s : scenes) {
        std::vector<uint32_t> atOnce = Draw(s.scene, false);
        std::vector<uint32_t> kept = Draw(s.scene, true);
        EXPECT_TRUE(pendingLeftPixelsAlone) << s.name << ": nothing is drawn until needed";
        EXPECT_TRUE(kept == atOnce) << s.name;
        // A scene that draws nothing would make both runs agree without testing anything.
        EXPECT_NE(atOnce, std::vector<uint32_t>(Width * Height, White)) << s.name;
    }
    DeleteObject(font);
    DeleteObject(proportional);
}

// What the list does beyond a constant an operation must not grow with what it already holds: a
// window scrolled and repainted line by line (Replace All showing each match) or repainted row by
// row keeps its cost an operation however long it goes on.
TEST_F(PendingDrawingTest, WorkAnOperationDoesNotGrowWithTheList) {
    font = MakeFont(-13, "Courier");
    ASSERT_NE(font, nullptr);
    constexpr int Row = 16;
    constexpr size_t MostWorkAStep = 16;
    const struct {
        const char* name;
        std::function<void(PendingDrawingTest&, int)> step;
    } patterns[] = {
        {"scrolled a row, the new row and a changed row painted",
         [](PendingDrawingTest& t, int) {
             // Row 1 moves to row 0 and so on; the bottom row keeps its old pixels until the next
             // fill replaces them.
             t.Move({0, 0, Width, Height - Row}, 0, -Row);
             t.Box({0, Height - Row, Width, Height}, White);
             t.Text(0, Height - Row, "the quick brown fox");
             t.Box({0, 2 * Row, Width, 3 * Row}, White);
             t.Text(0, 2 * Row, "THE quick brown fox");
         }},
        {"rows repainted one after another, an inversion between",
         [](PendingDrawingTest& t, int i) {
             // Goes through the full rows in turn, so each fill covers the text put there one
             // round earlier, along with the inversion just made.
             int top = (i % (Height / Row)) * Row;
             t.Invert({i % Width, top, i % Width + 2, top + Row});
             t.Box({0, top, Width, top + Row}, White);
             t.Text(0, top, "jumps over the lazy dog");
         }},
    };
    // Sets up an image as Draw does, but never carries the drawing out, so the count holds only
    // the work of keeping it.
    auto work = [&](const auto& pattern, int steps) {
        cairo_surface_t* own = cairo_image_surface_create(CAIRO_FORMAT_RGB24, Width, Height);
        std::swap(own, surface);
        HDC fixtureDC = dc;
        dc = CreateSurfaceDC(surface, POINT{0, 0}, Region(RECT{0, 0, Width, Height}));
        SelectObject(dc, font);
        EXPECT_TRUE(PendingDrawing::Attach(surface));
        for (int i = 0; i < steps; ++i)
            pattern.step(*this, i);
        // Read while the surface still exists, since the list is found through it.
        size_t done = PendingDrawing::Of(surface)->WorkDone();
        DeleteSurfaceDC(dc);
        dc = fixtureDC;
        std::swap(own, surface);
        cairo_surface_destroy(own);
        return done;
    };
    for (const auto& pattern : patterns) {
        size_t small = work(pattern, 10000), large = work(pattern, 100000);
        EXPECT_GT(small, 0u) << pattern.name;
        // Ten times the steps may cost ten times the work, with a fifth to spare. Work that grew
        // with the length of the list would come nearer to a hundred times.
        EXPECT_LE(double(large), 1.2 * 10 * double(small))
            << pattern.name << ": " << small << " for 10,000 steps, " << large << " for 100,000";
        // Beyond a bound on the list, growth would hide in a constant: a step is a few operations.
        EXPECT_LE(large, 100000u * MostWorkAStep)
            << pattern.name << ": " << large << " for 100,000 steps";
    }
    DeleteObject(font);
}

} // namespace
