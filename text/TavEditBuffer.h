// The editor's document: loads and saves text files and turns every notification of its buffer
// into updates of the windows attached to it, or into one message box for a failure.
#pragma once

#include "DocumentBuffer.h"

class TavEditBuffer : public DocumentBuffer {
public:
    TavEditBuffer();

    // Takes the program's code page as the rules of its characters: UTF-8, or one byte each.
    void FollowProgramCodePage();

    void Notify(uint16_t code) override;
    using DocumentBuffer::Save;
    int Load(const char* path) override;
    // Loads the file the way it was taken before, whatever "Unix (LF) files" says now: as LF
    // lines when it held them and lineFeedLines is true, else as CR LF lines.
    int LoadAsBefore(const char* path, bool lineFeedLines);
    int Save(const char* path, const char* backupPath) override;
    // A document that starts without a file ends its lines as new files do: in LF alone with
    // "Unix (LF) files" on.
    void TakeNewFileLineEnds();

private:
    int LoadFile(const char* path, bool lineFeedLines);
    void UpdateWindow(TavEditWindow& window, uint16_t code);
};
