// Basic types of the platform layer: integer widths, handles, points and rectangles.
// Handles are opaque values made by the platform's handle tables; they are never dereferenced.
#pragma once

#include <cstdint>

// Gives the platform layer its shared vocabulary: fixed-width integers, a distinct pointer type
// for each handle kind, and macros that pack small values into one integer and split them again.
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint32_t COLORREF;
typedef int HFILE;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Each name points to its own incomplete struct, so the compiler rejects an HPEN where an HFONT is
// expected; crossing kinds takes a reinterpret_cast.
#define TAVRIN_DECLARE_HANDLE(name)                                                                \
    struct name##__;                                                                               \
    typedef struct name##__* name

TAVRIN_DECLARE_HANDLE(HWND);
TAVRIN_DECLARE_HANDLE(HINSTANCE);
TAVRIN_DECLARE_HANDLE(HDC);
TAVRIN_DECLARE_HANDLE(HGDIOBJ);
TAVRIN_DECLARE_HANDLE(HFONT);
TAVRIN_DECLARE_HANDLE(HPEN);
TAVRIN_DECLARE_HANDLE(HBRUSH);
TAVRIN_DECLARE_HANDLE(HBITMAP);
TAVRIN_DECLARE_HANDLE(HRGN);
TAVRIN_DECLARE_HANDLE(HMENU);
TAVRIN_DECLARE_HANDLE(HACCEL);
TAVRIN_DECLARE_HANDLE(HICON);
TAVRIN_DECLARE_HANDLE(HCURSOR);
TAVRIN_DECLARE_HANDLE(HGLOBAL);
TAVRIN_DECLARE_HANDLE(HLOCAL);
TAVRIN_DECLARE_HANDLE(HRSRC);
TAVRIN_DECLARE_HANDLE(HDWP);
typedef HINSTANCE HMODULE;

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

typedef POINT* LPPOINT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// The result is unsigned: a packed -1 comes back as 65535 until cast to a signed 16-bit type.
#define LOWORD(l) ((WORD)((uintptr_t)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
// A high half of 0x8000 or more makes the LONG negative and sign-extends here; HIWORD's mask still
// recovers it.
#define MAKELPARAM(lo, hi) ((LPARAM)MAKELONG(lo, hi))
// Red sits in the lowest byte: RGB(1, 2, 3) is 0x00030201.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
