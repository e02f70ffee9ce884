// The List View window: every listed object as a 17-column report over the
// view's row model, sorted by a click on a heading, filtered through its own
// menu; a double-click shows the object on the floor. It lives hidden from
// start-up; closing it only hides it.
#pragma once

#include <unordered_set>

#include <wx/weakref.h>

#include "dialogs/modeless_frame.h"
#include "floorplan/view_core.h"

class wxListCtrl;
class wxListEvent;

// The window's own menu commands.
enum ListViewMenuId : int {
    ID_LV_HIDE_FIRST = wxID_HIGHEST + 1, // one per kind, in the order of the Hide menu
    ID_LV_HIDE_NONE = ID_LV_HIDE_FIRST + HWTYPE_KIND_COUNT,
    ID_LV_HIDE_ALL,
    ID_LV_DISCOVERED,
    ID_LV_MAIN_FLOOR,
    ID_LV_REFRESH,
};

class CListViewDlg final : public ModelessFrame, private ListViewObserver {
public:
    static constexpr int kDefaultWidth = 800;
    static constexpr int kDefaultHeight = 400;
    // Between the list and the window's edges.
    static constexpr int kListMargin = 10;

    // `mainWindow` comes to the top when a double-click shows a floor object.
    CListViewDlg(CTarvelloView& view, wxTopLevelWindow* mainWindow);
    ~CListViewDlg() override;

    wxListCtrl& ListControl() const;

private:
    class RowsControl;

    void RowsChanging() override;
    void RowsChanged(bool rebuilt) override;

    wxMenuBar* CreateMenus();
    void BindMenuCommands();
    void OnColumnClick(wxListEvent& event);
    void OnActivated(wxListEvent& event);

    CTarvelloView& m_view;
    ListViewModel& m_model;
    wxWeakRef<wxTopLevelWindow> m_mainWindow;
    RowsControl* m_listCtrl = nullptr; // owned by wx
    // Record ids of the rows selected before a change of the rows.
    std::unordered_set<int> m_keptSelection;
};
