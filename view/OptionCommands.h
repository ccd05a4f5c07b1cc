// The Options popup's commands: the editor font, the environment (scroll bars and backups), the
// tab width and the information bar. Each changes the settings or the main window's font and
// makes the view follow; the settings reach the settings file at Exit.
#pragma once

class TavrinEdit;

void ChangeFont(TavrinEdit& mainWindow);
void EnvironmentOptions(TavrinEdit& mainWindow);
// Sets the program's code page from the UTF-8 text setting and shows every document by it.
void ApplyTextCodePage(TavrinEdit& mainWindow);
void TabOptions(TavrinEdit& mainWindow);
void ToggleInfoBar(TavrinEdit& mainWindow);
