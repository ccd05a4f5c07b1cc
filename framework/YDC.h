// The base of the device-context classes: owns one device-context handle and deletes it when
// destroyed.
#pragma once

#include <windows.h>

class YDC {
public:
    YDC() = default;
    virtual ~YDC();
    YDC(const YDC&) = delete;
    YDC& operator=(const YDC&) = delete;

    HDC Handle() const { return TheDC; }
    // Takes ownership of dc.
    void SetHandle(HDC dc) { TheDC = dc; }
    int DeviceCaps(int index) const { return GetDeviceCaps(TheDC, index); }
    // The printable height, in device pixels.
    int PageHeight() const { return DeviceCaps(VERTRES); }

protected:
    HDC TheDC = nullptr;
};
