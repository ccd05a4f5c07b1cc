// Three-dimensional borders: raised, flat and sunken frames n pixels thick.
#pragma once

#include <windows.h>

void DrawRaisedFrame(HDC dc, int x, int y, int width, int height, int n);
void DrawFlatFrame(HDC dc, int x, int y, int width, int height, int n);
void DrawSunkenFrame(HDC dc, int x, int y, int width, int height, int n);
