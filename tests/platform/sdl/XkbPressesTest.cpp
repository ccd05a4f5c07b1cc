#include "XkbPresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Evdev codes of the keys below.
constexpr uint32_t KeyE = 18, KeyI = 23, KeyU = 22, KeyA = 30, KeyLeftBrace = 26,
                   KeyApostrophe = 40, KeyGrave = 41, KeyLeftShift = 42, KeyRightAlt = 100;

// A step of the compositor's events, in their order on the wire.
struct Step {
    enum { Down, Up, Mods } what;
    uint32_t key;         // Down, Up
    const char* modifier; // Mods: the one held, or null for none
};

struct Sequence {
    const char* name;
    const char* layout;
    std::vector<Step> steps;
    std::string hostText; // SDL's driver's text for the last press
    std::string text;     // what was typed
};

XkbPresses::Press LastPress(XkbPresses& presses, const Sequence& sequence) {
    EXPECT_TRUE(presses.SetKeymapNames(sequence.layout, "")) << sequence.name;
    for (const Step& step : sequence.steps) {
        if (step.what == Step::Down)
            presses.KeyDown(step.key);
        else if (step.what == Step::Up)
            presses.KeyUp(step.key);
        else
            presses.Modifiers(step.modifier ? presses.ModifierMask(step.modifier) : 0, 0, 0, 0);
    }
    XkbPresses::Press last;
    while (auto press = presses.Take())
        last = *press;
    return last;
}
} // namespace

// The compositor's events for a dead key typed with Shift or AltGr, the modifier let go before
// the dead key (as xdotool and quick hands do), then a letter: SDL's driver composes the dead key
// with the unshifted one, as it feeds its compose state again at the modifier's change (the
// letter comes bare, or with no text at all); the letter as typed is composed with the dead key
// alone.
TEST(XkbPresses, ADeadKeyUnderShiftOrAltGrComposesWithTheNextLetterOnly) {
    const Step altGrDown[] = {{Step::Down, KeyRightAlt, nullptr}, {Step::Mods, 0, "Mod5"}};
    const Step altGrUp[] = {{Step::Up, KeyRightAlt, nullptr}, {Step::Mods, 0, nullptr}};
    const Step shiftDown[] = {{Step::Down, KeyLeftShift, nullptr}, {Step::Mods, 0, "Shift"}};
    const Step shiftUp[] = {{Step::Up, KeyLeftShift, nullptr}, {Step::Mods, 0, nullptr}};
    auto join = [](std::initializer_list<std::vector<Step>> parts) {
        std::vector<Step> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    auto of = [](const Step* steps) { return std::vector<Step>(steps, steps + 2); };
    auto tap = [](uint32_t key) {
        return std::vector<Step>{{Step::Down, key, nullptr}, {Step::Up, key, nullptr}};
    };
    auto press = [](uint32_t key) { return std::vector<Step>{{Step::Down, key, nullptr}}; };
    auto release = [](uint32_t key) { return std::vector<Step>{{Step::Up, key, nullptr}}; };
    const Sequence sequences[] = {
        {"de AltGr+\xC3\xA4 (dead ^), AltGr let go first, e", "de",
         join({of(altGrDown), press(KeyApostrophe), of(altGrUp), release(KeyApostrophe),
               press(KeyE)}),
         "e", "\xC3\xAA"},
        {"es Shift+dead \xC2\xB4 (dead \xC2\xA8), Shift let go first, u", "es",
         join({of(shiftDown), press(KeyApostrophe), of(shiftUp), release(KeyApostrophe),
               press(KeyU)}),
         "", "\xC3\xBC"},
        {"fr Shift+dead ^ (dead \xC2\xA8), Shift let go first, i", "fr",
         join(
             {of(shiftDown), press(KeyLeftBrace), of(shiftUp), release(KeyLeftBrace), press(KeyI)}),
         "i", "\xC3\xAF"},
        // Let go in the other order, SDL's driver composes as typed.
        {"de AltGr+\xC3\xA4, the dead key let go first, e", "de",
         join({of(altGrDown), tap(KeyApostrophe), of(altGrUp), press(KeyE)}), "\xC3\xAA",
         "\xC3\xAA"},
        {"de dead ^ alone, e", "de", join({tap(KeyGrave), press(KeyE)}), "\xC3\xAA", "\xC3\xAA"},
        {"de a", "de", press(KeyA), "a", "a"},
    };
    for (const Sequence& sequence : sequences) {
        XkbPresses presses("en_US.UTF-8");
        XkbPresses::Press last = LastPress(presses, sequence);
        EXPECT_EQ(last.hostText, sequence.hostText) << sequence.name;
        EXPECT_EQ(last.text, sequence.text) << sequence.name;
    }
}

// A dead key SDL's driver takes makes no press of its own; every other key makes one, in order,
// with its unshifted character.
TEST(XkbPresses, EachPressSdlReportsIsToldInOrder) {
    XkbPresses presses("en_US.UTF-8");
    ASSERT_TRUE(presses.SetKeymapNames("de", ""));
    presses.KeyDown(KeyA);
    presses.KeyUp(KeyA);
    presses.KeyDown(KeyGrave); // dead ^
    presses.KeyUp(KeyGrave);
    presses.KeyDown(KeyLeftShift);
    presses.Modifiers(presses.ModifierMask("Shift"), 0, 0, 0);
    presses.KeyDown(KeyE);
    auto a = presses.Take();
    auto shift = presses.Take();
    auto e = presses.Take();
    ASSERT_TRUE(a && shift && e);
    EXPECT_EQ(a->baseCharacter, U'a');
    EXPECT_EQ(shift->baseCharacter, 0u);
    EXPECT_EQ(shift->text, "");
    EXPECT_EQ(e->baseCharacter, U'e');
    EXPECT_EQ(e->text, "\xC3\x8A");
    EXPECT_FALSE(presses.Take());
    // Presses SDL never reports (an input method takes them all) are not kept without end.
    for (int i = 0; i < 1000; ++i) {
        presses.KeyDown(KeyA);
        presses.KeyUp(KeyA);
    }
    EXPECT_EQ(presses.Waiting(), XkbPresses::MostWaiting);
}

// The right Alt is AltGr where the layout makes it a level-three shift; on the US layout it is
// an Alt.
TEST(XkbPresses, TheRightAltIsAltGrWhereTheLayoutSaysSo) {
    const std::pair<const char*, bool> layouts[] = {{"de", true}, {"fr", true}, {"us", false}};
    for (const auto& [layout, altGr] : layouts) {
        XkbPresses presses("en_US.UTF-8");
        ASSERT_TRUE(presses.SetKeymapNames(layout, "")) << layout;
        presses.KeyDown(KeyRightAlt);
        auto press = presses.Take();
        ASSERT_TRUE(press) << layout;
        EXPECT_EQ(press->levelThreeShift, altGr) << layout;
    }
}
