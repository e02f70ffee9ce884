/*
 * Lays out a finished FloorPropertiesForm as fixed text with a Close button. All the work is in
 * the constructor: the helpers turn the form's strings into static texts in grid sizers, and
 * nothing is edited or refreshed afterwards. The form is not kept, so it need not outlive the
 * constructor. Each value text has its own id, by which it can be found.
 */
#include "dialogs/floor_properties_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "platform/wx/wx_ui_services.h"

namespace {

constexpr int kGap = 6;

// Per kind 1..13 (index 0 unused), the id of its count text.
constexpr int kKindCountIds[HWTYPE_KIND_COUNT + 1] = {0,    1067, 1069, 1068, 1072, 1078, 1076,
                                                      1077, 1082, 1117, 1119, 1118, 1116, 1115};

void AddText(wxWindow* parent, wxSizer& grid, const wxString& label, int id, const CString& text)
{
    grid.Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL); // owned by the dialog
    grid.Add(new wxStaticText(parent, id, platform::ToWx(text)), 0, wxALIGN_CENTER_VERTICAL);
}

// One owner's state, owner and heart-beat time in a row.
void AddOwnerRow(wxWindow* parent, wxSizer& grid, const char* label, int stateId, const CString& state,
                 int ownerId, const CString& owner, int timeId, const CString& time)
{
    // The three values share a nested sizer that fills one cell, so the grid stays at two columns.
    grid.Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL); // owned by the dialog
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, stateId, platform::ToWx(state)), 0, wxRIGHT, kGap);
    row->Add(new wxStaticText(parent, ownerId, platform::ToWx(owner)), 0, wxRIGHT, kGap);
    row->Add(new wxStaticText(parent, timeId, platform::ToWx(time)));
    grid.Add(row);
}

} // namespace

int CFloorPropertiesDlg::KindCountId(int kind)
{
    // The ids do not follow the kinds' order (kind 2 has 1069, kind 3 has 1068), so they are
    // looked up, not computed. A kind outside the range gives wxID_ANY.
    return kind >= 1 && kind <= HWTYPE_KIND_COUNT ? kKindCountIds[kind] : wxID_ANY;
}

CFloorPropertiesDlg::CFloorPropertiesDlg(wxWindow* parent, const FloorPropertiesForm& form)
    : wxDialog(parent, wxID_ANY, "Tarvello - Floor Properties")
{
    auto* texts = new wxFlexGridSizer(2, kGap, 2 * kGap); // owned by the dialog's sizer
    AddOwnerRow(this, *texts, "Live Stat:", IDC_LIVESTAT_STATE, form.m_strLiveStatState, IDC_LIVESTAT_OWNER,
                form.m_strLiveStatOwner, IDC_LIVESTAT_TIME, form.m_strLiveStatTime);
    AddOwnerRow(this, *texts, "Live Discover:", IDC_DISCOVER_STATE, form.m_strDiscoverState, IDC_DISCOVER_OWNER,
                form.m_strDiscoverOwner, IDC_DISCOVER_TIME, form.m_strDiscoverTime);
    AddText(this, *texts, "Floor Map:", IDC_FLOORMAP_PATH, form.m_strFloorMapPath);
    // The empty label holds the first column, which puts the size under the path.
    AddText(this, *texts, "", IDC_FLOORMAP_SIZE, form.m_strFloorMapSize);
    AddText(this, *texts, "Data File:", IDC_DATAFILE_PATH, form.m_strDataFilePath);
    AddText(this, *texts, "External Applications:", IDC_APPLICATIONS, form.m_strApplications);

    auto* counts = new wxStaticBoxSizer(wxVERTICAL, this, "Objects");
    // A kind takes two cells, label and count, so four columns hold two kinds a row; 13 kinds make
    // seven rows, the last half filled.
    auto* kinds = new wxFlexGridSizer(4, kGap, 2 * kGap);
    // Kinds start at 1 and index m_astrKindCounts directly, so its element 0 is not shown.
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
        AddText(counts->GetStaticBox(), *kinds, platform::ToWx(GetDeviceTypeName(kind)) + ":", KindCountId(kind),
                form.m_astrKindCounts[std::size_t(kind)]);
    counts->Add(kinds, 0, wxALL, kGap);
    counts->Add(new wxStaticText(counts->GetStaticBox(), wxID_ANY, "Note: Total [Main Floor] [Discovered/Misc]"),
                0, wxALL, kGap);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Pushes the button to the right edge, which works because the row is added with wxEXPAND
    // below.
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Close"));
    // Escape acts as a click on Close, and wxDialog handles wxID_CANCEL itself, so no handler is
    // bound.
    SetEscapeId(wxID_CANCEL);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(texts, 0, wxALL, kGap);
    top->Add(counts, 0, wxEXPAND | wxLEFT | wxRIGHT, kGap);
    top->Add(buttons, 0, wxEXPAND | wxALL, kGap);
    SetSizerAndFit(top);
}
