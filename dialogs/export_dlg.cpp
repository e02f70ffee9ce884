/*
 * Runs the list export's settings through a modal dialog; it writes no export itself.
 * WxExportDialog::Run copies the settings into the dialog's public members, the validators and
 * TransferDataToWindow carry them to the controls, and OK brings them back the same way before Run
 * stores them. Cancelling leaves the settings as they were, since nothing is written to them until
 * ShowModal returns wxID_OK. While the dialog is open, the radio and check box handlers grey the
 * controls that the current choice makes meaningless.
 */
#include "dialogs/export_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "dialogs/record_text_validator.h"

CExportDlg::CExportDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, "Export")
{
    // The separator's edit sits in the group box: validate below the dialog's children too.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);
    // Every control is owned by the dialog.
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "This exports the content of \"List View\" window to a text file as exactly "
                              "shown/listed."),
             0, wxALL, 8);
    top->Add(new wxStaticText(this, wxID_ANY,
                              "Enter the path/filename (C:\\text.txt or "
                              "\\\\computername\\share\\folder\\text.txt)"),
             0, wxLEFT | wxRIGHT, 8);
    auto* fileName = new wxTextCtrl(this, IDC_FILENAME, wxString(), wxDefaultPosition, wxSize(420, -1), 0,
                                    wxGenericValidator(&m_strFileName));
    top->Add(fileName, 0, wxEXPAND | wxALL, 8);

    auto* delimiter = new wxStaticBoxSizer(wxHORIZONTAL, this, "Delimiter");
    // wxRB_GROUP starts the group, and Custom, created next without the flag, joins it, so picking
    // one clears the other.
    m_radioTab = new wxRadioButton(delimiter->GetStaticBox(), IDC_TAB, "Tab", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP);
    m_radioCustom = new wxRadioButton(delimiter->GetStaticBox(), IDC_CUSTOM, "Custom");
    // The validator works on m_strCustomText, a CString of record bytes, where the file name above
    // is a wxString under wxGenericValidator.
    m_editCustomText = new wxTextCtrl(delimiter->GetStaticBox(), IDC_CUSTOM_TEXT, wxString(), wxDefaultPosition,
                                      wxSize(80, -1), 0, RecordTextValidator(&m_strCustomText));
    delimiter->Add(m_radioTab, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    delimiter->Add(m_radioCustom, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    delimiter->Add(m_editCustomText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    top->Add(delimiter, 0, wxLEFT | wxRIGHT, 8);

    m_btnQuoteAll = new wxCheckBox(this, IDC_QUOTE_ALL, "Place double quote on all fields (\"field\")",
                                   wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&m_bQuoteAll));
    m_btnQuoteComment = new wxCheckBox(this, IDC_QUOTE_COMMENT, "Place double quote on \"Comment\" field",
                                       wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&m_bQuoteComment));
    auto* header = new wxCheckBox(this, IDC_INCLUDE_HEADER, "Include header names", wxDefaultPosition,
                                  wxDefaultSize, 0, wxGenericValidator(&m_bIncludeHeader));
    auto* autoExport = new wxCheckBox(this, IDC_AUTO_EXPORT, "Auto export on changes", wxDefaultPosition,
                                      wxDefaultSize, 0, wxGenericValidator(&m_bAutoExport));
    for (wxCheckBox* box : {m_btnQuoteAll, m_btnQuoteComment, header, autoExport})
        top->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "Export / OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);

    m_radioTab->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnTab(); });
    m_radioCustom->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnCustom(); });
    m_btnQuoteAll->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnQuoteAll(); });
}

bool CExportDlg::TransferDataToWindow()
{
    // The base call runs the validators and has to come first: OnQuoteAll below reads the tick
    // they put in the box.
    if (!wxDialog::TransferDataToWindow())
        return false;
    // The radio buttons have no validator, and SetValue sends no radio event, so OnTab and
    // OnCustom do not run here and the edit's state is set directly. With m_bTab false, Custom is
    // picked and the edit is usable.
    m_radioTab->SetValue(m_bTab);
    m_radioCustom->SetValue(!m_bTab);
    m_editCustomText->Enable(!m_bTab);
    OnQuoteAll();
    return true;
}

bool CExportDlg::TransferDataFromWindow()
{
    if (!wxDialog::TransferDataFromWindow())
        return false;
    // One button is enough to read: the two exclude each other, so Tab not picked means Custom.
    m_bTab = m_radioTab->GetValue();
    return true;
}

void CExportDlg::OnTab()
{
    m_bTab = true;
    m_editCustomText->Enable(false);
}

void CExportDlg::OnCustom()
{
    m_bTab = false;
    m_editCustomText->Enable(true);
}

void CExportDlg::OnQuoteAll()
{
    // Greys the Comment box without clearing its tick, so unticking "all fields" brings the
    // earlier choice back.
    m_btnQuoteComment->Enable(!m_btnQuoteAll->GetValue());
}

bool WxExportDialog::Run(ListExportSettings& settings)
{
    CExportDlg dialog(m_parent);
    dialog.m_strFileName = wxString::FromUTF8(settings.m_strExportFileName.str());
    dialog.m_strCustomText = settings.m_strCustomDelimiter;
    dialog.m_bTab = settings.m_bExportTab;
    dialog.m_bQuoteAll = settings.m_bExportQuoteAll;
    dialog.m_bQuoteComment = settings.m_bExportQuoteComment;
    dialog.m_bIncludeHeader = settings.m_bExportIncludeHeader;
    dialog.m_bAutoExport = settings.m_bExportAuto;
    // wxDialog handles wxID_OK by validating and calling TransferDataFromWindow before it closes,
    // so the members below already hold what the controls showed.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The path goes back as UTF-8, the counterpart of the FromUTF8 above; a field added to the
    // settings needs a line in both lists.
    settings.m_strExportFileName = CString(dialog.m_strFileName.utf8_string());
    settings.m_strCustomDelimiter = dialog.m_strCustomText;
    settings.m_bExportTab = dialog.m_bTab;
    settings.m_bExportQuoteAll = dialog.m_bQuoteAll;
    settings.m_bExportQuoteComment = dialog.m_bQuoteComment;
    settings.m_bExportIncludeHeader = dialog.m_bIncludeHeader;
    settings.m_bExportAuto = dialog.m_bAutoExport;
    return true;
}
