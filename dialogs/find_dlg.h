// The Find dialog: the search text and the boxes of the fields and modes to
// search, laid out as the dialog has always been, with the boxes a mode does
// not use greyed. "Find Next" takes what it shows into the form; any other
// close keeps only the text typed, for the next showing.
#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "floorplan/find_form.h"

class wxTextCtrl;

class CFindDlg final : public wxDialog {
public:
    enum : int {
        IDC_FINDTEXT = 1058,
        IDC_WHOLEWORD = 1120,
        IDC_RECID = 1122,
        IDC_NAME = 1124,
        IDC_IP = 1125,
        IDC_USERNAME = 1126,
        IDC_MAC = 1127,
        IDC_JACK = 1128,
        IDC_COMMENT = 1129,
        IDC_MATCHCASE = 1145,
        IDC_SLASHTEXT = 1233,
        IDC_DASHTEXT = 1234,
        IDC_BACKSLASHTEXT = 1235,
        IDC_PIPETEXT = 1236,
        IDC_REMINDER = 1238,
        IDC_REMINDERDUE = 1239,
        IDC_TODO = 1274,
        IDC_INCLUDEDISCOVERED = 1275,
    };

    // `form` must outlive the dialog.
    CFindDlg(wxWindow* parent, FindForm& form);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    // After a close other than "Find Next": the edit's text is kept for the
    // next showing, the members stay as they were.
    void KeepTypedText();

private:
    void ApplyEnablingRules();

    FindForm& m_form;
    // The edit's text as record bytes.
    CString m_strText;
    wxTextCtrl* m_editFindText = nullptr; // owned by the dialog
};

// Edit > Find's dialog on wx, made for each showing over `parent`.
class WxFindDialog final : public FindDialog {
public:
    explicit WxFindDialog(wxWindow* parent) : m_parent(parent) {}
    bool Run(FindForm& form) override;

private:
    wxWeakRef<wxWindow> m_parent;
};
