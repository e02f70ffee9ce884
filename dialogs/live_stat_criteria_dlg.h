// "Live Stat Information Retrieval Criteria": the criteria of one device kind
// at a time, every change written into the kind's criteria records at once.
// There is no OK or Cancel step; Close only ends the dialog. The controls are
// named ("command0", "argument3", "condition11", ...) after their row.
#pragma once

#include <array>

#include <wx/dialog.h>

#include "dialogs/pending_edit.h"
#include "livestat/criteria_editor.h"

class CTarvelloDoc;
class wxCheckBox;
class wxChoice;
class wxFlexGridSizer;
class wxSizer;
class wxStaticText;
class wxTextCtrl;

class CLiveStatCriteriaDlg final : public wxDialog {
public:
    CLiveStatCriteriaDlg(wxWindow* parent, CTarvelloDoc& document);
    ~CLiveStatCriteriaDlg() override;

    void EndModal(int retCode) override;

private:
    struct RowControls {
        wxChoice* command = nullptr;
        wxTextCtrl* argument = nullptr;
        wxTextCtrl* delimiter = nullptr;
        wxTextCtrl* fieldPosition = nullptr;
        wxTextCtrl* search = nullptr;
        wxCheckBox* check = nullptr;
        wxChoice* condition = nullptr;
    };
    using ExampleCells = std::array<wxStaticText*, 7>;

    wxSizer* CreateGrid();
    void CreateRow(wxFlexGridSizer& grid, int row);
    wxTextCtrl* CreateEdit(int row, CriteriaEdit edit, const char* name, int width);
    wxSizer* CreateExampleArea();
    void CreateExampleLine(wxFlexGridSizer& grid, const wxString& label, const wxString& conditionLabel,
                           ExampleCells& cells);

    void FillCommandList(int row);
    void ShowRows();
    void ShowRow(int row);
    void ShowExample();

    void OnKindChosen();
    void OnCommandChosen(int row);
    void OnConditionChosen(int row);
    void OnCheck(int row);
    void OnReset();

    CriteriaEditor m_editor;
    wxChoice* m_kinds = nullptr;
    wxStaticText* m_hint = nullptr;
    std::array<RowControls, CRITERIA_ROWS> m_rows{};
    ExampleCells m_liveStateExample{};
    ExampleCells m_fieldExample{};
    PendingEdit m_edits;
};
