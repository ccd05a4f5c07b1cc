/*
 * Holds one memory block per format and mirrors CF_TEXT with the host. Our text goes out when the
 * clipboard closes; host text comes in when text is asked for. publishedText_ remembers the last
 * text exchanged, which keeps the same text from going back and forth. Stored blocks belong to the
 * clipboard, which frees them when they are replaced or emptied.
 */
#include "Clipboard.h"
#include "backend/Backend.h"
#include "winkernel.h"

#include <cstring>

namespace {
HGLOBAL AsBlock(HANDLE h) {
    return static_cast<HGLOBAL>(h);
}

// The text of a CF_TEXT block: its bytes up to the first zero or its end.
bool ReadText(HANDLE block, std::string& text) {
    DWORD size = GlobalSize(AsBlock(block));
    auto* bytes = static_cast<const char*>(GlobalLock(AsBlock(block)));
    if (!bytes)
        return false;
    try {
        // The block's size bounds the search, so text without a closing zero is still read
        // correctly.
        text.assign(bytes, strnlen(bytes, size));
    } catch (...) {
        GlobalUnlock(AsBlock(block));
        return false;
    }
    GlobalUnlock(AsBlock(block));
    return true;
}

// At most MaxHostTextBytes, and never a CR without the LF that follows it.
void CapHostText(std::string& text) {
    if (text.size() <= MaxHostTextBytes)
        return;
    size_t keep = MaxHostTextBytes;
    if (GetProgramCodePage() == CP_UTF8) // never inside a character
        while (keep > 1 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80)
            --keep;
    if (text[keep - 1] == '\r' && text[keep] == '\n')
        --keep;
    text.resize(keep);
}

HANDLE MakeTextBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
    if (!block)
        return nullptr;
    auto* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = 0;
    GlobalUnlock(block);
    return block;
}
} // namespace

bool Clipboard::Open(HWND owner) {
    if (open_)
        return false;
    open_ = true;
    opener_ = owner;
    return true;
}

bool Clipboard::Close() {
    if (!open_)
        return false;
    open_ = false;
    opener_ = nullptr;
    auto text = blocks_.find(CF_TEXT);
    if (text != blocks_.end()) {
        std::string bytes;
        // Text the host already has is not sent again. A failed send leaves published_ as it was,
        // so a later Close can try again.
        if (ReadText(text->second, bytes) && (!published_ || bytes != publishedText_)) {
            if (CurrentBackend().SetClipboardText(bytes)) {
                publishedText_ = std::move(bytes);
                published_ = true;
            }
        }
    }
    return true;
}

bool Clipboard::Empty() {
    if (!open_)
        return false;
    HWND previous = owner_;
    FreeBlocks();
    // Ownership changes before the message goes out, so the previous owner's handler already sees
    // the new owner.
    owner_ = opener_;
    if (previous && previous != owner_ && IsWindow(previous))
        SendMessage(previous, WM_DESTROYCLIPBOARD, 0, 0);
    return true;
}

HANDLE Clipboard::SetData(UINT format, HANDLE data) {
    if (!open_ || !data)
        return nullptr;
    try {
        auto it = blocks_.find(format);
        if (it != blocks_.end()) {
            // Setting the same handle again must not free the block that is about to be kept.
            if (it->second != data)
                GlobalFree(AsBlock(it->second));
            it->second = data;
        } else {
            blocks_.emplace(format, data);
        }
    } catch (...) {
        return nullptr;
    }
    if (format == CF_TEXT)
        published_ = false; // ours is newer than anything the host holds
    return data;
}

bool Clipboard::TakeHostText() {
    Backend& host = CurrentBackend();
    if (!host.HasClipboardText())
        return false;
    std::string text;
    if (!host.GetClipboardText(text))
        return false;
    CapHostText(text);
    if (published_ && text == publishedText_)
        return false; // the host still holds what we gave it
    HANDLE block = MakeTextBlock(text);
    if (!block)
        return false;
    // The old blocks go only once the new one exists, so a failed allocation leaves the contents
    // intact.
    FreeBlocks();
    try {
        blocks_.emplace(CF_TEXT, block);
        publishedText_ = std::move(text);
        published_ = true;
    } catch (...) {
        GlobalFree(AsBlock(block));
        return false;
    }
    // The text came from outside, so no window here owns it.
    owner_ = nullptr;
    return true;
}

HANDLE Clipboard::GetData(UINT format) {
    if (!open_)
        return nullptr;
    if (format == CF_TEXT || format == CF_OEMTEXT)
        TakeHostText();
    // CF_OEMTEXT gets the CF_TEXT block itself, with no conversion. The handle stays the
    // clipboard's, and a later change may free it.
    auto it = blocks_.find(format == CF_OEMTEXT ? CF_TEXT : format);
    return it == blocks_.end() ? nullptr : it->second;
}

bool Clipboard::IsFormatAvailable(UINT format) const {
    if (format == CF_OEMTEXT)
        format = CF_TEXT;
    if (blocks_.count(format))
        return true;
    return format == CF_TEXT && CurrentBackend().HasClipboardText();
}

void Clipboard::ForgetWindow(HWND hwnd) {
    // Closing for a vanished opener keeps the clipboard from staying locked, and still publishes
    // its text.
    if (opener_ == hwnd && open_)
        Close();
    if (owner_ == hwnd)
        owner_ = nullptr;
}

void Clipboard::FreeBlocks() {
    for (auto& [format, block] : blocks_)
        GlobalFree(AsBlock(block));
    blocks_.clear();
}

void Clipboard::Reset() {
    FreeBlocks();
    open_ = false;
    opener_ = owner_ = nullptr;
    publishedText_.clear();
    published_ = false;
}
