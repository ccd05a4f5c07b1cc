// Makes every change of a document while it lives one step to undo (Cut, Paste, Replace All).
#pragma once

#include "EditHistory.h"

class EditStep {
public:
    explicit EditStep(EditHistory& history) : History(history) { History.BeginStep(); }
    ~EditStep() { History.EndStep(); }
    EditStep(const EditStep&) = delete;
    EditStep& operator=(const EditStep&) = delete;

private:
    EditHistory& History;
};
