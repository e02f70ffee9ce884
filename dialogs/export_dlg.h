// The Export dialog of File > Export...: the export file's name, the
// separator (a TAB or a text of the user's), the quoting, the header line and
// the automatic export of this data file.
#pragma once

#include <wx/dialog.h>

#include "floorplan/list_export.h"

class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;

class CExportDlg final : public wxDialog {
public:
    // Control ids, as the dialog's fields are known.
    enum : int {
        IDC_FILENAME = 1147,
        IDC_TAB = 1151,
        IDC_CUSTOM = 1152,
        IDC_QUOTE_ALL = 1157,
        IDC_QUOTE_COMMENT = 1158,
        IDC_CUSTOM_TEXT = 1159,
        IDC_INCLUDE_HEADER = 1241,
        IDC_AUTO_EXPORT = 1266,
    };

    explicit CExportDlg(wxWindow* parent);

    // The radio choice is exchanged here, the other fields by their validators.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    bool m_bTab = true;
    wxString m_strFileName;
    // Record text: it goes into the export's bytes.
    CString m_strCustomText;
    bool m_bQuoteAll = false;
    bool m_bQuoteComment = false;
    bool m_bIncludeHeader = false;
    bool m_bAutoExport = false;

private:
    void OnTab();
    void OnCustom();
    // The Comment option means something only while not every field is quoted.
    void OnQuoteAll();

    wxRadioButton* m_radioTab = nullptr;    // owned by the dialog
    wxRadioButton* m_radioCustom = nullptr;
    wxTextCtrl* m_editCustomText = nullptr;
    wxCheckBox* m_btnQuoteAll = nullptr;
    wxCheckBox* m_btnQuoteComment = nullptr;
};

// The export command's dialog on the screen. The file name is a path, kept
// as the file system's UTF-8; the separator is record text.
class WxExportDialog final : public ExportDialog {
public:
    explicit WxExportDialog(wxWindow* parent) : m_parent(parent) {}
    bool Run(ListExportSettings& settings) override;

private:
    wxWindow* m_parent;
};
