/*
 * Fills the list with the names of the main window's open documents, walking Buffers from head to
 * tail when SetupDialog calls FillList.
 */
#include "FileChooser.h"

#include "PtrListIter.h"
#include "TavEditBuffer.h"
#include "TavrinEdit.h"
#include "YListBox.h"

FileChooser::FileChooser(YWindow* parent) : ListChooser("FILE_DLG", parent, 0) {}

void FileChooser::FillList(YListBox& list) {
    PtrListIter documents(TheMainWindow->Buffers);
    for (void* item = documents.FirstItem(); item; item = documents.NextItem())
        list.AddString(static_cast<TavEditBuffer*>(item)->GetName());
}
