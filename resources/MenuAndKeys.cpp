// The menu bar YAPPMENU, the accelerator table YAPPKEYS, and YAPPDESKTOPKEYS: the same keys with
// those of today's desktop editors beside them.
#include "MenuAndKeys.h"

#include <array>

namespace {

// Builds the menu bar and two accelerator tables as constant data and registers them under three
// resource names. Menu items and keys meet only in the command id: a key works because its table
// entry carries the same number as the item, whatever the item's text says. The desktop table is
// the basic table with further keys appended, so a change to Keys reaches both.
#define ITEM(id, text)                                                                             \
    { MF_STRING, id, text, nullptr, 0 }
#define SEPARATOR                                                                                  \
    { MF_SEPARATOR, 0, nullptr, nullptr, 0 }
// The id is 0 because a popup opens its items and sends no command itself. `items` must be an
// array, not a pointer, for the count to be right.
#define POPUP(text, items)                                                                         \
    { MF_POPUP, 0, text, items, sizeof items / sizeof *items }

const MenuResourceItem FileItems[] = {
    ITEM(100, "&New"),
    ITEM(101, "&Open..."),
    ITEM(103, "&Save"),
    ITEM(104, "Save &As..."),
    ITEM(105, "Save A&ll"),
    ITEM(102, "&Close"),
    SEPARATOR,
    ITEM(106, "&Print..."),
    SEPARATOR,
    ITEM(108, "E&xit"),
};
// The part after \t is only display text, set apart from the label. A changed shortcut must be
// changed here and in the key tables.
const MenuResourceItem EditItems[] = {
    ITEM(200, "&Undo\tCtrl+Z"),
    ITEM(201, "&Redo\tCtrl+Y"),
    SEPARATOR,
    ITEM(202, "Cu&t\tCtrl+X"),
    ITEM(203, "&Copy\tCtrl+C"),
    ITEM(204, "&Paste\tCtrl+V"),
    ITEM(205, "C&lear\tDel"),
    SEPARATOR,
    ITEM(206, "&Select All"),
};
const MenuResourceItem TextItems[] = {
    ITEM(300, "&Find..."),      ITEM(301, "&Replace..."), ITEM(302, "&Search Again\tF3"), SEPARATOR,
    ITEM(303, "&Goto line..."),
};
const MenuResourceItem OptionItems[] = {
    ITEM(400, "Change &Font..."), ITEM(401, "&Environment..."), ITEM(402, "&Tabs..."), SEPARATOR,
    ITEM(403, "Show &InfoBar"),
};
const MenuResourceItem WindowItems[] = {
    ITEM(500, "Split Window &Width"),
    ITEM(501, "Split Window &Height"),
    SEPARATOR,
    ITEM(502, "&Close Window"),
    SEPARATOR,
    ITEM(503, "&Next Window"),
    ITEM(504, "&Previous Window"),
};
const MenuResourceItem HelpItems[] = {ITEM(600, "&Contents\tF1"), SEPARATOR,
                                      ITEM(602, "&About...")};

const MenuResourceItem MenuBar[] = {
    POPUP("&File", FileItems),      POPUP("&Edit", EditItems),     POPUP("&Text", TextItems),
    POPUP("&Options", OptionItems), POPUP("&Window", WindowItems), POPUP("&Help", HelpItems),
};

#undef ITEM
#undef SEPARATOR
#undef POPUP

// With FVIRTKEY a letter must be a capital, as virtual-key codes match capital ASCII: 'x' is 0x78,
// the code of VK_F9. Modifiers must match exactly, so Ctrl+Z gives 200 and Ctrl+Shift+Z gives 201.
const ACCEL Keys[] = {
    {FVIRTKEY | FSHIFT, VK_DELETE, 202},
    {FVIRTKEY | FCONTROL, VK_INSERT, 203},
    {FVIRTKEY | FSHIFT, VK_INSERT, 204},
    {FVIRTKEY | FCONTROL, 'X', 202},
    {FVIRTKEY | FCONTROL, 'C', 203},
    {FVIRTKEY | FCONTROL, 'V', 204},
    {FVIRTKEY | FCONTROL, 'Z', 200},
    {FVIRTKEY | FALT, VK_BACK, 200},
    {FVIRTKEY | FCONTROL, 'Y', 201},
    {FVIRTKEY | FCONTROL | FSHIFT, 'Z', 201},
    {FVIRTKEY, VK_F3, 302},
    {FVIRTKEY, VK_F1, 600},
};

// No combination here may repeat one in Keys: those stand first in the joined table and would win.
const ACCEL DesktopOnlyKeys[] = {
    {FVIRTKEY | FCONTROL, 'N', 100}, {FVIRTKEY | FCONTROL, 'O', 101},
    {FVIRTKEY | FCONTROL, 'S', 103}, {FVIRTKEY | FCONTROL | FSHIFT, 'S', 104},
    {FVIRTKEY | FCONTROL, 'W', 102}, {FVIRTKEY | FCONTROL, 'Q', 108},
    {FVIRTKEY | FCONTROL, 'P', 106}, {FVIRTKEY | FCONTROL, 'F', 300},
    {FVIRTKEY | FCONTROL, 'H', 301}, {FVIRTKEY | FCONTROL, 'G', 303},
    {FVIRTKEY | FCONTROL, 'A', 206},
};

// Both lengths are deduced from the arrays, so the result always fits: 12 and 11 entries make 23,
// and `second` starts at index 12.
template <size_t N, size_t M>
constexpr std::array<ACCEL, N + M> Joined(const ACCEL (&first)[N], const ACCEL (&second)[M]) {
    std::array<ACCEL, N + M> joined{};
    for (size_t i = 0; i < N; ++i)
        joined[i] = first[i];
    for (size_t i = 0; i < M; ++i)
        joined[N + i] = second[i];
    return joined;
}

const auto DesktopKeys = Joined(Keys, DesktopOnlyKeys);

} // namespace

// Has to be kept in step with DesktopOnlyKeys by hand: the same 11 commands, with the same keys.
const DesktopKeyLabel DesktopKeyLabels[] = {
    {100, "Ctrl+N"}, {101, "Ctrl+O"}, {103, "Ctrl+S"}, {104, "Ctrl+Shift+S"},
    {102, "Ctrl+W"}, {108, "Ctrl+Q"}, {106, "Ctrl+P"}, {300, "Ctrl+F"},
    {301, "Ctrl+H"}, {303, "Ctrl+G"}, {206, "Ctrl+A"},
};
// The header declares the array without a size, so other files need this count to walk it.
const size_t DesktopKeyLabelCount = sizeof DesktopKeyLabels / sizeof *DesktopKeyLabels;

// The && chain stops at the first failure and leaves earlier registrations in place.
bool RegisterMenuAndKeys(HINSTANCE instance) {
    return RegisterResource(instance, RT_MENU, "YAPPMENU", MenuBar,
                            sizeof MenuBar / sizeof *MenuBar) &&
           RegisterResource(instance, RT_ACCELERATOR, "YAPPKEYS", Keys,
                            sizeof Keys / sizeof *Keys) &&
           RegisterResource(instance, RT_ACCELERATOR, "YAPPDESKTOPKEYS", DesktopKeys.data(),
                            static_cast<int>(DesktopKeys.size()));
}
