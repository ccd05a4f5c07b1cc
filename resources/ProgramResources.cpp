#include "ProgramResources.h"

#include "DialogTemplates.h"
#include "MenuAndKeys.h"

bool ProgramResources::Register(HINSTANCE instance) {
    return RegisterMenuAndKeys(instance) && RegisterDialogTemplates(instance);
}

const DialogTemplate* ProgramResources::Dialog(const char* name) {
    return FindDialogTemplate(name);
}
