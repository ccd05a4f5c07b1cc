// The clipboard: one opener at a time, one block per format. CF_TEXT also reaches the host's
// clipboard through the backend, so text travels to and from other programs.
#pragma once

#include "winuser.h"

#include <map>
#include <string>

class Clipboard {
public:
    bool Open(HWND owner);
    bool Close();
    bool Empty();
    HANDLE SetData(UINT format, HANDLE data);
    HANDLE GetData(UINT format);
    bool IsFormatAvailable(UINT format) const;
    bool IsOpen() const { return open_; }
    HWND Opener() const { return opener_; }
    HWND Owner() const { return owner_; }
    void ForgetWindow(HWND hwnd);
    void Reset();

private:
    bool TakeHostText(); // makes a CF_TEXT block from host text newer than ours
    void FreeBlocks();
    std::map<UINT, HANDLE> blocks_;
    bool open_ = false;
    HWND opener_ = nullptr;
    HWND owner_ = nullptr;
    std::string publishedText_; // what we last gave the host, to tell its own changes apart
    bool published_ = false;
};
