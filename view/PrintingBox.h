// The small box a long print job shows: the page being printed and a Cancel button. It is
// modeless: the job's own loop passes it its messages, and asks whether Cancel was chosen.
#pragma once

#include <windows.h>

#include <cstdint>

class PrintingBox {
public:
    static constexpr int PageTextId = 100;
    // The page shown changes at most this often: each change is presented, and presenting
    // waits for the display's next frame, which the job should not.
    static constexpr uint32_t RefreshMs = 100;

    PrintingBox() = default;
    ~PrintingBox() { Close(); }
    PrintingBox(const PrintingBox&) = delete;
    PrintingBox& operator=(const PrintingBox&) = delete;

    // Shows the box over `owner`, which takes no input while it is up. False when it could not
    // be made: the job goes on without it.
    bool Show(HWND owner);
    bool IsShown() const { return Box != nullptr; }
    // Closes the box and gives the owner back its input.
    void Close();
    // Shows the page being printed, unless the page shown changed less than RefreshMs ago.
    void ShowPage(int32_t page);
    // Handles what waits in the queue, so that windows stay drawn and Cancel is seen. False
    // once Cancel was chosen or the program was asked to end.
    bool HandleMessages();
    bool Cancelled() const { return CancelChosen; }
    HWND Handle() const { return Box; }

private:
    static BOOL CALLBACK Procedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam);

    HWND Box = nullptr;
    HWND Owner = nullptr;
    bool OwnerWasEnabled = false;
    bool CancelChosen = false;
    int32_t PageShown = 0;
    uint32_t ShownAt = 0;
};
