// The Open and Save As dialog: a name box, the files of the current directory that the chosen
// pattern admits, the subdirectories with ".." for the parent, the list of patterns the caller
// offers, the current directory, OK and Cancel. It runs modally for one OPENFILENAME record and
// leaves the choice for the caller to store.
#pragma once

#include "DirectoryListing.h"
#include "FileFilters.h"
#include "FileNameRecord.h"
#include "FileNameRequest.h"
#include "FilePattern.h"

#include "CommonDialogBox.h"
#include "windows.h"

#include <string>
#include <vector>

class FileDialog : public CommonDialogBox {
public:
    enum ControlId {
        FileNameLabel = 100,
        FileNameEdit,
        FileList,
        FilterLabel,
        FilterList,
        DirectoryLabel,
        DirectoryText,
        DirectoryList,
        ReadOnlyCheck,
    };
    enum class Mode { Open, Save };

    FileDialog(const OPENFILENAME& record, Mode mode);
    // IDOK when a file was chosen (see Choice), IDCANCEL, or Failed.
    int Run();
    const FileNameRecord::Choice& Choice() const { return choice_; }

private:
    void ChooseStart();
    void BuildTemplate();
    void OnInit() override;
    void OnCommand(int id, int code) override;
    void OnOk();

    void ChooseTyped();
    void Decide(FileNameRequest request);
    void ApplyDefaultExtension(FileNameRequest& request) const;
    bool EnterDirectory(const std::string& directory);
    void EnterSelectedDirectory();
    void UseFilterEntry(int entry);
    void UsePattern(const std::string& patterns);
    void ShowDirectory();
    void ShowDirectoryText();
    void FillList(int id, const std::vector<std::string>& names) const;
    std::string ListText(int id, int index) const;
    std::string NameText() const;
    // The pattern goes into the name box, selected, so typing replaces it.
    void ShowPatternInNameBox() const;
    void SelectNameBox() const;

    void Warn(const std::string& text) const;
    bool Ask(const std::string& text) const;

    const OPENFILENAME& record_;
    Mode mode_;
    FileFilters filters_;
    std::string title_;
    std::string proposedName_;
    std::string directory_;
    FilePattern pattern_;
    int filterEntry_ = -1;
    std::string typedPattern_;
    DirectoryListing listing_;
    FileNameRecord::Choice choice_;
    std::vector<DialogItemTemplate> items_;
};
