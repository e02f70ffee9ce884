/*
 * Edits the Live Stat numbers and switches and a scrolling list of address ranges, both kept in a
 * LiveStatOptionsForm. The numbers and switches move through validators, into the controls when
 * the dialog opens and back on OK. The ranges go by hand: WriteRange() copies a row into the form
 * and ShowRanges() copies the visible part back, so each handler writes what was typed before it
 * changes the list and shows it afterwards. The runner opens the dialog and lets it give the
 * values back.
 */
#include "dialogs/live_stat_options_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include "dialogs/live_stat_criteria_dlg.h"
#include "dialogs/range_validator.h"
#include "dialogs/windowed_rows_scroll.h"
#include "platform/wx/wx_ui_services.h"

using platform::FromWx;
using platform::ToWx;

namespace {

constexpr int kGap = 4;
constexpr int kNumberWidth = 70;
constexpr int kAddressWidth = 130;

wxString RowName(const char* what, int row)
{
    return wxString::Format("%s%d", what, row);
}

} // namespace

CLiveStatOptionsDlg::CLiveStatOptionsDlg(wxWindow* parent, CTarvelloDoc& document,
                                         const LiveStatOptionValues& values)
    : wxDialog(parent, wxID_ANY, "Live Stat/Discover options"), m_document(document), m_form(document, values)
{
    auto* top = new wxBoxSizer(wxVERTICAL); // owned by the dialog, its controls by wx
    top->Add(CreateLiveStatGroup(), 0, wxEXPAND | wxALL, kGap * 2);
    top->Add(CreateDiscoverGroup(), 0, wxEXPAND | wxLEFT | wxRIGHT, kGap * 2);
    top->Add(new wxButton(this, wxID_OK, "Close"), 0, wxALIGN_RIGHT | wxALL, kGap * 2);
    SetSizerAndFit(top);
    // Both groups must exist by now, because this uses the row controls and the scroll bar that
    // CreateDiscoverGroup() sets up.
    ShowRanges();
    // Escape cancels, as the close box does; without a Cancel button wx
    // would take it for "Close" and exchange the numbers.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Escape with a modifier is passed on like any other key; without Skip() the controls
        // would receive no typing.
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            EndModal(wxID_CANCEL);
        else
            event.Skip();
    });
}

CLiveStatOptionsDlg::~CLiveStatOptionsDlg()
{
    // The edits go while the handlers' state still stands.
    DestroyChildren();
}

wxSizer* CLiveStatOptionsDlg::CreateLiveStatGroup()
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Live Stat Options");
    wxWindow* box = group->GetStaticBox();
    // Taken by reference, since the validators keep pointers to these fields: they must stay in
    // place for as long as the dialog lives.
    auto& values = m_form.Values();
    auto* numbers = new wxFlexGridSizer(2, kGap, kGap * 2);
    // The edit starts empty; the validator fills it when the dialog opens and writes the number
    // back on OK, within kMinCount to kMaxCount.
    auto addNumber = [&](const char* label, int* value, const char* name) {
        numbers->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        numbers->Add(new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(kNumberWidth, -1), 0,
                                    IntegerRangeValidator(value, LiveStatOptionsForm::kMinCount,
                                                          LiveStatOptionsForm::kMaxCount),
                                    name));
    };
    addNumber("Runs every (second)", &values.runSeconds, "runSeconds");
    addNumber("# of devices to check per run", &values.devicesPerRun, "devicesPerRun");
    group->Add(numbers, 0, wxALL, kGap);
    auto addSwitch = [&](const char* label, bool* value, const char* name) {
        // The generic validator ties the box to the bool, so no handler is needed and the field
        // changes only on OK.
        group->Add(new wxCheckBox(box, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                                  wxGenericValidator(value), name),
                   0, wxALL, kGap);
    };
    addSwitch("Auto start Live Stat", &values.autoStart, "autoStart");
    addSwitch("Perform Live Stat Now on selection of device(s) (include Find, exclude Select->All)",
              &values.autoPerform, "autoPerform");
    addSwitch("Include device(s) in Discover/Misc window", &values.includeMisc, "includeMisc");
    auto* criteria = new wxButton(box, wxID_ANY, "Live Stat Criteria settings..", wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, "criteria");
    criteria->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCriteria(); });
    group->Add(criteria, 0, wxALL, kGap);
    return group;
}

wxSizer* CLiveStatOptionsDlg::CreateDiscoverGroup()
{
    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, "Discover device");
    wxWindow* box = group->GetStaticBox();
    group->Add(new wxStaticText(box, wxID_ANY, "Enter the IP Address ranges to discover:"), 0, wxALL, kGap);
    group->Add(new wxStaticText(box, wxID_ANY, "(Note: IP ranges must be from a low value to a high value."),
               0, wxLEFT | wxRIGHT, kGap);
    group->Add(new wxStaticText(box, wxID_ANY, "(Do not enter the first and last IP addresses of your subnet.)"),
               0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);

    auto* rows = new wxFlexGridSizer(4, kGap, kGap);
    rows->Add(new wxStaticText(box, wxID_ANY, "From"));
    rows->AddSpacer(0);
    rows->Add(new wxStaticText(box, wxID_ANY, "To"));
    rows->AddSpacer(0);
    // There is a fixed number of rows on screen, and each shows whichever range the scrolled
    // window puts there; row is therefore a screen position, not an index into the whole list.
    for (int row = 0; row < LiveStatOptionsForm::kRangeRows; ++row) {
        RangeControls& controls = m_rows[std::size_t(row)];
        auto address = [&](const char* name) {
            auto* edit = new wxTextCtrl(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(kAddressWidth, -1),
                                        0, wxDefaultValidator, RowName(name, row));
            edit->SetMaxLength(LiveStatOptionsForm::kMaxAddressLength);
            // The first callback is empty, so a range is not written on the first of the two
            // events. Either edit writes both ends of its row.
            m_edits.Watch(edit, {}, [this, row] { WriteRange(row); });
            return edit;
        };
        controls.first = address("from");
        controls.separator = new wxStaticText(box, wxID_ANY, "_");
        controls.last = address("to");
        controls.remove = RowDeleteButton(box, row, [this, row] { OnDelete(row); });
        rows->Add(controls.first, 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(controls.separator, 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(controls.last, 0, wxALIGN_CENTER_VERTICAL);
        rows->Add(controls.remove, 0, wxALIGN_CENTER_VERTICAL);
    }
    group->Add(WithRowsScrollBar(box, rows, "ranges", [this](wxScrollEvent& event) { OnScroll(event); }, m_scroll),
               0, wxALL, kGap);

    auto* add = new wxButton(box, wxID_ANY, "Add", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "add");
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    group->Add(add, 0, wxALL, kGap);
    return group;
}

void CLiveStatOptionsDlg::InitDialog()
{
    // The base class moves the values into the controls first, so the warning appears over a
    // dialog that is already filled.
    wxDialog::InitDialog();
    if (m_form.WarnsOfInvalidRanges())
        wxMessageBox(LiveStatOptionsForm::kInvalidRanges, GetTitle(), wxOK | wxICON_ERROR, this);
}

void CLiveStatOptionsDlg::ShowRanges()
{
    auto& ranges = m_form.Ranges();
    for (int row = 0; row < LiveStatOptionsForm::kRangeRows; ++row) {
        RangeControls& controls = m_rows[std::size_t(row)];
        // ChangeValue() sends no text event, so showing a range does not count as an edit of it.
        controls.first->ChangeValue(ToWx(ranges.At(row).first));
        controls.last->ChangeValue(ToWx(ranges.At(row).last));
        ShowRowControls({controls.first, controls.separator, controls.last, controls.remove}, ranges.Shown(row));
    }
    ShowRowsScrollBar(*m_scroll, ranges.Window());
    // Rows may have appeared or vanished, so the sizers have to place the controls again.
    Layout();
}

void CLiveStatOptionsDlg::WriteRange(int row)
{
    const RangeControls& controls = m_rows[std::size_t(row)];
    // The row is resolved against the current scroll position, so this must run before the list
    // moves or shrinks; later the text would land in another range.
    m_form.Ranges().Update(row, {FromWx(controls.first->GetValue()), FromWx(controls.last->GetValue())});
}

void CLiveStatOptionsDlg::OnScroll(wxScrollEvent& event)
{
    // Scroll events that stand for no step are ignored and leave the edits alone.
    const auto step = ScrollStepOf(event);
    if (!step)
        return;
    m_edits.Flush();
    // All rows are written before scrolling, because ShowRanges() then reuses the same edits for
    // other ranges.
    for (int row = 0; row < LiveStatOptionsForm::kRangeRows; ++row)
        WriteRange(row);
    m_form.Ranges().Scroll(*step, event.GetPosition());
    ShowRanges();
}

void CLiveStatOptionsDlg::OnAdd()
{
    m_edits.Flush();
    // Even when adding fails, the rows are shown again below, so the screen agrees with the list.
    if (!m_form.Ranges().Add())
        wxMessageBox("Out of memory", GetTitle(), wxOK | wxICON_ERROR, this);
    ShowRanges();
}

void CLiveStatOptionsDlg::OnDelete(int row)
{
    // Pending text must be written while the row still means the same range. If row 1 were deleted
    // first, text typed there would go into the range that moved up to take its place.
    m_edits.Flush();
    m_form.Ranges().Delete(row);
    ShowRanges();
}

void CLiveStatOptionsDlg::OnCriteria()
{
    m_edits.Flush();
    // The criteria are written to the document as they are edited, so cancelling this options
    // dialog afterwards does not take them back.
    CLiveStatCriteriaDlg criteria(this, m_document);
    criteria.ShowModal();
}

void CLiveStatOptionsDlg::EndModal(int retCode)
{
    // Pending range text is written on cancel too, as the return code is not looked at here.
    m_edits.Flush();
    m_edits.Stop();
    wxDialog::EndModal(retCode);
}

void LiveStatOptionsRunner::Run(LiveStatOptionValues& values, CTarvelloDoc& document)
{
    CLiveStatOptionsDlg dialog(m_parent, document, values);
    const int result = dialog.ShowModal();
    // Called for both outcomes, with a flag for OK, and before the dialog and the form inside it
    // go out of scope.
    dialog.GiveBackValues(result == wxID_OK, values);
}
