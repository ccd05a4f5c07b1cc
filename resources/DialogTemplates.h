// The dialog templates ABOUT_DLG, FIND_DLG, REPLACE_DLG, GOTO_DLG, PRINT_DLG, ENV_DLG, TAB_DLG, FILE_DLG and
// WINDOW_DLG.
#pragma once

#include <windows.h>

bool RegisterDialogTemplates(HINSTANCE instance);
const DialogTemplate* FindDialogTemplate(const char* name);
