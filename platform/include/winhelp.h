// The help viewer: WinHelp shows a program's help file in a window of its own.
//
// The help file is plain text in the Windows-1252 character set, lines ended by LF or CR LF:
//   - a line that starts with "# " is a heading, drawn bold;
//   - other lines are text: lines that follow each other form a paragraph, wrapped to the
//     window's width;
//   - a line that starts with a space or a tab is kept as a line of its own (for lists and tables
//     of keys); in kept lines that follow each other, tabs separate cells that line up in
//     columns, each as wide as its widest cell;
//   - blank lines separate paragraphs.
#pragma once

#include "windef.h"

#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003

// HELP_CONTENTS (or HELP_INDEX) opens a top-level window showing the file from its start; when
// the file is already shown, that window comes to the front instead. A file that cannot be read
// is reported in a message box owned by `owner`, and FALSE returned. HELP_QUIT closes the window
// showing the file (every help window when helpFile is null) and returns TRUE. Other commands
// return FALSE.
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, uintptr_t data);
