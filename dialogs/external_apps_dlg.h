// "External Applications": five rows onto the application records (on the
// menu, name, command line), each written through as the user leaves it;
// Add, Delete and a scroll bar. There is no OK step; the command saves when
// the dialog closes. Controls are named ("onMenu0", "name0", "command0",
// "delete0", "add", "applications").
#pragma once

#include <array>

#include <wx/dialog.h>

#include "dialogs/pending_edit.h"
#include "floorplan/external_apps.h"
#include "floorplan/external_apps_form.h"

class wxButton;
class wxCheckBox;
class wxScrollBar;
class wxScrollEvent;
class wxTextCtrl;

class CExternalAppsDlg final : public wxDialog {
public:
    CExternalAppsDlg(wxWindow* parent, CTarvelloDoc& document);
    ~CExternalAppsDlg() override;

    void EndModal(int retCode) override;

private:
    struct RowControls {
        wxCheckBox* onMenu = nullptr;
        wxTextCtrl* name = nullptr;
        wxTextCtrl* command = nullptr;
        wxButton* remove = nullptr;
    };

    wxSizer* CreateRows();
    void RefreshRows();
    void UpdateRecord(int row);
    void OnScroll(wxScrollEvent& event);
    void OnAdd();
    void OnDelete(int row);

    ExternalAppsForm m_form;
    std::array<RowControls, ExternalAppsForm::kRows> m_rows{};
    wxScrollBar* m_scroll = nullptr;
    PendingEdit m_edits;
};

class ExternalAppsRunner final : public ExternalAppsDialog {
public:
    explicit ExternalAppsRunner(wxWindow* parent) : m_parent(parent) {}
    void Run(CTarvelloDoc& document) override;

private:
    wxWindow* m_parent;
};
