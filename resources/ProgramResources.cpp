/*
 * Registers the menu and keys, then the dialog templates, then the icon, stopping at the first
 * that fails.
 */
#include "ProgramResources.h"

#include "DialogTemplates.h"
#include "MenuAndKeys.h"
#include "ProgramIcon.h"

bool ProgramResources::Register(HINSTANCE instance) {
    return RegisterMenuAndKeys(instance) && RegisterDialogTemplates(instance) &&
           RegisterProgramIcon(instance);
}

const DialogTemplate* ProgramResources::Dialog(const char* name) {
    return FindDialogTemplate(name);
}
