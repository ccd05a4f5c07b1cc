// Tiles for the editor's benchmarks: the main window split into a grid, and a walk over its tiles.
#pragma once

#include "TavEditWindow.h"
#include "TavrinEdit.h"

#include <vector>

// Every tile of the main window, in window order.
inline std::vector<TavEditWindow*> AllTiles(TavrinEdit& main) {
    std::vector<TavEditWindow*> all;
    for (TavEditWindow* w = main.FirstBufferWin(); w;) {
        all.push_back(w);
        w = main.NextBufferWin(w);
        if (w == main.FirstBufferWin())
            break;
    }
    return all;
}

// Rounds of splits, each halving every tile the other way than the round before: 64 tiles make
// an 8 x 8 grid.
inline void SplitIntoGrid(TavrinEdit& main, int tiles) {
    constexpr int SideBySide = 3, OneAboveTheOther = 1;
    for (int round = 0; main.WindowCount < tiles; ++round)
        for (TavEditWindow* w : AllTiles(main))
            if (main.WindowCount < tiles)
                main.SplitWindow(w, round % 2 ? OneAboveTheOther : SideBySide);
}
