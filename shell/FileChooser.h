// The dialog that picks one of the open documents when the File popup has no room for it.
#pragma once

#include "ListChooser.h"

class FileChooser : public ListChooser {
public:
    explicit FileChooser(YWindow* parent);

protected:
    void FillList(YListBox& list) override;
};
