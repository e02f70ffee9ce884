/*
 * Shows the view's row model in a virtual list control, which stores no texts and asks the model
 * for each cell it paints. Menu commands and heading clicks change the model, not the control; the
 * model then reports back through RowsChanging() and RowsChanged(), between which the selection is
 * carried over by record id. Activating a row selects its record in the model and has the view go
 * to that device.
 */
#include "dialogs/list_view_dlg.h"

#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "platform/wx/wx_ui_services.h"

namespace {

struct ColumnHeading {
    const char* text;
    int width;
};

// The position in this table is the column number that OnGetItemText() hands to Cell() and a
// heading click hands to SortByColumn(), so the order must match the model's columns.
constexpr ColumnHeading kHeadings[kListColumnCount] = {
    {"ID", 30},          {"Modified", 105}, {"LS", 20},         {"Priority", 17},    {"Reminder", 105},
    {"To Do", 100},      {"Device", 50},    {"Name", 95},       {"IP Address", 90},  {"Username", 80},
    {"MAC Address", 50}, {"to Jack/#", 50}, {"Comment", 110},   {"/ Text", 110},     {"\\ Text", 110},
    {"- Text", 110},     {"| Text", 110},
};

struct KindItem {
    int kind;
    const char* label;
};

// The Hide menu's order, which is not the order of the kinds.
constexpr KindItem kKindItems[HWTYPE_KIND_COUNT] = {
    {HWTYPE_MARKER, "Location Mar&ker"}, {HWTYPE_JACK, "&Jacks"},      {HWTYPE_COMPUTER, "&Computers"},
    {HWTYPE_PRINTER, "&Printers"},       {HWTYPE_LAPTOP, "Lap&tops"},  {HWTYPE_ROUTER, "&Routers"},
    {HWTYPE_SWITCH, "&Switches"},        {HWTYPE_PHONE, "P&hones"},    {HWTYPE_CAMERA, "Ca&mera"},
    {HWTYPE_CARD, "Car&d Module"},       {HWTYPE_UPS, "&UPS"},         {HWTYPE_WIRELESS, "Wir&eless"},
    {HWTYPE_UNKNOWN, "Unknown"},
};

} // namespace

// A virtual report: the control asks for the texts of the rows it paints.
class CListViewDlg::RowsControl final : public wxListCtrl {
public:
    RowsControl(wxWindow* parent, const ListViewModel& model)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_SUNKEN),
          m_model(model)
    {
        for (const auto& heading : kHeadings)
            AppendColumn(heading.text, wxLIST_FORMAT_LEFT, heading.width);
    }

    wxString OnGetItemText(long item, long column) const override
    {
        // The control's item count is renewed only in RowsChanged(), so a paint in between may ask
        // for a row the model no longer has; it gets an empty text.
        if (item < 0 || std::size_t(item) >= m_model.RowCount() || column < 0 || column >= kListColumnCount)
            return wxString();
        CString line(m_model.Row(std::size_t(item)).Cell(int(column)));
        // GTK would draw a line break across the rows below; a report shows one line per row.
        line.Replace('\r', ' ');
        // Each character is replaced on its own, so "a\r\nb" is shown with two spaces between a
        // and b.
        line.Replace('\n', ' ');
        return platform::ToWx(line);
    }

private:
    const ListViewModel& m_model;
};

CListViewDlg::CListViewDlg(CTarvelloView& view, wxTopLevelWindow* mainWindow)
    : ModelessFrame("List View - Tarvello Zozi!", wxSize(kDefaultWidth, kDefaultHeight)),
      m_view(view), m_model(view.m_listView), m_mainWindow(mainWindow)
{
    SetMenuBar(CreateMenus());
    auto* panel = new wxPanel(this); // owned by the frame
    m_listCtrl = new RowsControl(panel, m_model);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_listCtrl, 1, wxEXPAND | wxALL, kListMargin);
    panel->SetSizer(sizer);

    BindMenuCommands();
    m_listCtrl->Bind(wxEVT_LIST_COL_CLICK, &CListViewDlg::OnColumnClick, this);
    m_listCtrl->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CListViewDlg::OnActivated, this);

    // Observing starts once the list control exists, because both callbacks use it. The call below
    // then loads the rows the model already holds, for which no notice will come.
    m_model.SetObserver(this);
    RowsChanged(true);
}

wxListCtrl& CListViewDlg::ListControl() const
{
    return *m_listCtrl;
}

CListViewDlg::~CListViewDlg()
{
    // The model belongs to the view, not to this window, so it must drop its pointer before the
    // window is gone.
    m_model.SetObserver(nullptr);
}

wxMenuBar* CListViewDlg::CreateMenus()
{
    auto* hide = new wxMenu; // owned by the view menu
    // The id counts menu positions, not kinds; BindMenuCommands() walks the same table with the
    // same offset to find the kind again.
    for (int i = 0; i < HWTYPE_KIND_COUNT; ++i)
        hide->AppendCheckItem(ID_LV_HIDE_FIRST + i, kKindItems[i].label);
    hide->AppendSeparator();
    hide->Append(ID_LV_HIDE_NONE, "&None");
    hide->Append(ID_LV_HIDE_ALL, "&All");

    auto* view = new wxMenu; // owned by the bar
    view->AppendSubMenu(hide, "&Hide");
    view->AppendCheckItem(ID_LV_DISCOVERED, "&Discovered/Misc Device");
    view->AppendCheckItem(ID_LV_MAIN_FLOOR, "Main Floor Devices");

    // GTK opens a menu from every entry of a menu bar, so Refresh is an item of its own.
    auto* refresh = new wxMenu; // owned by the bar
    refresh->Append(ID_LV_REFRESH, "&Refresh");

    auto* bar = new wxMenuBar; // owned by the frame
    bar->Append(view, "&View");
    bar->Append(refresh, "&Refresh");
    return bar;
}

void CListViewDlg::BindMenuCommands()
{
    for (int i = 0; i < HWTYPE_KIND_COUNT; ++i) {
        // Copied into a local so that the handlers, which run long after the loop, keep their own
        // kind. The first item, for example, has the id ID_LV_HIDE_FIRST and toggles
        // HWTYPE_MARKER.
        const int kind = kKindItems[i].kind;
        Bind(wxEVT_MENU, [this, kind](wxCommandEvent&) { m_model.ToggleKind(kind); }, ID_LV_HIDE_FIRST + i);
        // A tick in the Hide menu means hidden, hence the negation; the two commands further down
        // tick what is shown.
        Bind(wxEVT_UPDATE_UI, [this, kind](wxUpdateUIEvent& event) { event.Check(!m_model.IsTypeShown(kind)); },
             ID_LV_HIDE_FIRST + i);
    }
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_model.ShowAllKinds(); }, ID_LV_HIDE_NONE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_model.HideAllKinds(); }, ID_LV_HIDE_ALL);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_model.ToggleShowDiscovered(); }, ID_LV_DISCOVERED);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(m_model.m_bShowDiscovered); },
         ID_LV_DISCOVERED);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_model.ToggleShowMainFloor(); }, ID_LV_MAIN_FLOOR);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(m_model.m_bShowMainFloor); },
         ID_LV_MAIN_FLOOR);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { m_model.Refresh(); }, ID_LV_REFRESH);
}

void CListViewDlg::RowsChanging()
{
    // This runs before the rows move, while a position in the control still names the record the
    // user selected.
    m_keptSelection.clear();
    if (m_listCtrl->GetSelectedItemCount() == 0)
        return;
    // The search starts before row 0 with -1, continues after the row last found and ends when it
    // returns -1.
    for (long item = m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item >= 0;
         item = m_listCtrl->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        if (std::size_t(item) < m_model.RowCount())
            m_keptSelection.insert(m_model.Row(std::size_t(item)).recId);
}

void CListViewDlg::RowsChanged(bool rebuilt)
{
    // The rows moved under the control's selection, which it keeps by
    // position: it follows the record ids instead, and a full sort drops it.
    if (m_listCtrl->GetSelectedItemCount() > 0)
        m_listCtrl->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    // The count is set after the old selection is cleared and before the new one is made, as a row
    // must be within the count to be selected.
    m_listCtrl->SetItemCount(long(m_model.RowCount()));
    // If record 7 was selected in row 2 and now stands in row 5, row 5 becomes selected. A record
    // that is filtered out matches no row and loses its selection.
    if (!rebuilt && !m_keptSelection.empty())
        for (std::size_t row = 0; row < m_model.RowCount(); ++row)
            if (m_keptSelection.contains(m_model.Row(row).recId))
                m_listCtrl->SetItemState(long(row), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    m_keptSelection.clear();
    // A virtual list does not notice that its texts changed, for instance when a sort leaves the
    // count as it was, so it has to be repainted.
    m_listCtrl->Refresh();
}

void CListViewDlg::OnColumnClick(wxListEvent& event)
{
    m_model.SortByColumn(event.GetColumn());
}

void CListViewDlg::OnActivated(wxListEvent&)
{
    // With several rows selected, the topmost selected row is used, whichever row was activated.
    const long first = m_listCtrl->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (first < 0)
        return;
    const auto target = m_model.SelectRowRecord(std::size_t(first));
    if (!target)
        return;
    // The view is given the id even if the target is not marked as found.
    m_view.GoToDeviceById(target->recId);
    // The weak reference turns null when the main window is destroyed, so this also covers a
    // window that has gone since construction.
    if (!m_mainWindow)
        return;
    // The floor shows the new selection whether or not the object was found.
    m_mainWindow->Refresh();
    // An object that is missing or not on the floor leaves the List View in front.
    if (target->found && target->onFloor)
        m_mainWindow->Raise();
}
