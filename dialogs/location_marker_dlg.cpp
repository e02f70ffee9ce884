/*
 * Edits one marker's name and picture list against a form the caller owns. Opening the dialog
 * takes the form's pictures into m_pictures; add, view and remove then work on that vector and the
 * list box, whose indexes must stay equal. TransferDataFromWindow hands the vector back, on OK and
 * on Mark Area, so Cancel leaves the form's picture list as it was. A new path must survive the
 * conversion to record bytes and pass the form's own check before it enters either list.
 */
#include "dialogs/location_marker_dlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "dialogs/dialog_parts.h"
#include "dialogs/picture_viewer.h"
#include "floorplan/sorted_list.h"
#include "platform/wx/wx_ui_services.h"

using namespace dialog_parts;

namespace {

constexpr int kGap = 6;
constexpr int kListWidth = 320;
constexpr int kListHeight = 120;

void Refuse(wxWindow* owner, const wxString& text)
{
    // The caption stays empty when no application object exists, since wxTheApp is then null.
    wxMessageBox(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_EXCLAMATION, owner);
}

} // namespace

CLocationMarkerDlg::CLocationMarkerDlg(wxWindow* parent, LocationMarkerForm& form)
    : wxDialog(parent, wxID_ANY, "Location Marker"), m_form(form)
{
    auto* location = new wxStaticBoxSizer(wxVERTICAL, this, "Location"); // owned by the dialog's sizer
    auto* fields = new wxFlexGridSizer(2, kGap, kGap);
    fields->AddGrowableCol(1);
    AddEdit(location->GetStaticBox(), *fields, "Name:", IDC_NAME, m_form.m_strName, wxTE_MULTILINE);
    AddStatic(location->GetStaticBox(), *fields, "Rec ID:", IDC_RECID, m_form.m_strRecID);
    AddStatic(location->GetStaticBox(), *fields, "Modified:", IDC_MODIFIED, m_form.m_strModified);
    location->Add(fields, 1, wxEXPAND | wxALL, kGap);

    auto* pictures = new wxBoxSizer(wxHORIZONTAL);
    // Created without wxLB_SORT: rows stay where they are put, which keeps row n equal to
    // m_pictures[n].
    m_lstPictures = new wxListBox(this, IDC_PICTURES, wxDefaultPosition, wxSize(kListWidth, kListHeight), 0,
                                  nullptr, wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
    auto* pictureButtons = new wxBoxSizer(wxVERTICAL);
    // Spelling out the first std::pair lets the element type be deduced; the braced entries after
    // it convert to that type.
    for (auto [id, label] : {std::pair{int(IDC_ADD), "Add"}, {int(IDC_VIEW), "View"}, {int(IDC_REMOVE), "Remove"}})
        pictureButtons->Add(new wxButton(this, id, label), 0, wxBOTTOM, kGap);
    pictures->Add(m_lstPictures, 1, wxEXPAND | wxRIGHT, kGap);
    pictures->Add(pictureButtons);

    auto* marking = new wxBoxSizer(wxHORIZONTAL);
    m_btnMarkArea = new wxButton(this, IDC_MARK_AREA, "Mark Area");
    marking->Add(m_btnMarkArea, 0, wxRIGHT, kGap);
    marking->Add(new wxStaticText(this, wxID_ANY, "To mark - <left-click>    To finish - <right-click>"), 0,
                 wxALIGN_CENTER_VERTICAL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(location, 0, wxEXPAND | wxALL, kGap);
    top->Add(new wxStaticText(this, wxID_ANY, "Pictures:"), 0, wxLEFT | wxRIGHT, kGap);
    top->Add(pictures, 1, wxEXPAND | wxALL, kGap);
    top->Add(marking, 0, wxALL, kGap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, kGap);
    SetSizerAndFit(top);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddPicture(); }, IDC_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnViewPicture(); }, IDC_VIEW);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemovePicture(); }, IDC_REMOVE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMarkArea(); }, IDC_MARK_AREA);
}

bool CLocationMarkerDlg::TransferDataToWindow()
{
    m_btnMarkArea->Enable(m_form.m_bEnableMarkArea);
    // Reloaded at each transfer to the window, so picture edits not yet handed to the form are
    // replaced by the form's own list.
    m_pictures = m_form.FillPictureList();
    ShowPictures();
    return wxDialog::TransferDataToWindow();
}

bool CLocationMarkerDlg::TransferDataFromWindow()
{
    // The controls' validators go first; if one fails, the form's picture list is not replaced.
    if (!wxDialog::TransferDataFromWindow())
        return false;
    m_form.TakePictureList(m_pictures);
    return true;
}

void CLocationMarkerDlg::ShowPictures()
{
    m_lstPictures->Clear();
    for (const auto& picture : m_pictures)
        m_lstPictures->Append(platform::ToWx(picture));
}

void CLocationMarkerDlg::OnAddPicture()
{
    // GTK's "*.*" would match only names with a dot.
    wxFileDialog dialog(this, "Open", wxString(), wxString(), "All files (*.*)|*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        AddPicture(dialog.GetPath());
}

void CLocationMarkerDlg::AddPicture(const wxString& path)
{
    const CString bytes = platform::FromWx(path);
    // The data file holds Windows-1252 text; a name it cannot carry would
    // come back naming another file.
    if (platform::ToWx(bytes) != path) {
        Refuse(this, "This path cannot be kept in the data file: " + path);
        return;
    }
    if (const CString refusal = LocationMarkerForm::RefusePicturePath(bytes); !refusal.IsEmpty()) {
        Refuse(this, platform::ToWx(refusal));
        return;
    }
    // The bytes and the visible path go in at the same index: if InsertSorted returns 1, the
    // picture is m_pictures[1] and row 1, and the old row 1 moves to 2 in both.
    const std::size_t at = InsertSorted(m_pictures, bytes);
    m_lstPictures->Insert(path, unsigned(at));
    m_lstPictures->SetSelection(int(at));
}

void CLocationMarkerDlg::OnViewPicture()
{
    const int selected = m_lstPictures->GetSelection();
    // With no row selected the index is wxNOT_FOUND, which is negative and must not reach the
    // vector.
    if (selected != wxNOT_FOUND)
        ViewMarkerPicture(this, m_pictures[std::size_t(selected)]);
}

void CLocationMarkerDlg::OnRemovePicture()
{
    const int selected = m_lstPictures->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    // Both removals use the index read before either list changed, so the later entries move up by
    // one in both.
    m_pictures.erase(m_pictures.begin() + selected);
    m_lstPictures->Delete(unsigned(selected));
}

void CLocationMarkerDlg::OnMarkArea()
{
    m_form.m_bMarkArea = true;
    // EndModal neither validates nor transfers, so both steps of a normal OK are run here first; a
    // failure in either keeps the dialog open.
    if (Validate() && TransferDataFromWindow())
        EndModal(wxID_OK);
}
