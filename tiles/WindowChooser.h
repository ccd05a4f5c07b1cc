// The dialog that picks one of the editing windows when the Window popup has no room for it.
#pragma once

#include "ListChooser.h"

class WindowChooser : public ListChooser {
public:
    explicit WindowChooser(YWindow* parent);

protected:
    void FillList(YListBox& list) override;
};
