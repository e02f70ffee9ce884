// "Insert text to Command": the text that "$TLW" stands for in an
// application's command line, asked once per run of the application.
#pragma once

#include <wx/dialog.h>

#include "floorplan/external_apps.h"

class wxTextCtrl;

class CInsertTextDlg final : public wxDialog {
public:
    // `command` is the command line as typed; the edit starts with `text`.
    CInsertTextDlg(wxWindow* parent, const CString& command, const CString& text);
    CString Text() const;

private:
    wxTextCtrl* m_text = nullptr;
};

class InsertTextRunner final : public InsertTextPrompt {
public:
    explicit InsertTextRunner(wxWindow* parent) : m_parent(parent) {}
    std::optional<CString> Ask(const CString& command, const CString& lastText) override;

private:
    wxWindow* m_parent;
};
