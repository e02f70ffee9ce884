// The Discovered/Misc window: made hidden with the frame, its place kept, its
// own menu and keys, View > Discover/Misc, and the view's calls that repaint
// and show it.
#include <wx/accel.h>
#include <wx/menu.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/window_place_keeper.h"

using namespace cmd;

void CMainFrame::CreateDiscoveredWindow(platform::ProfileStore& profile, const wxIcon& icon)
{
    m_discovered = new CDiscoveredMiscDlg(m_document); // a parentless top-level window
    m_discovered->SetIcon(icon);
    RestoreAndKeepPlace(*m_discovered, profile, "WindowDiscover");

    auto* edit = new wxMenu; // owned by the menu bar
    edit->Append(WxId(ID_DISCOVERED_DELETE), "&Delete\tDel");
    edit->Append(WxId(ID_DISCOVERED_MOVETO), "&Move to");
    edit->AppendSeparator();
    edit->Append(WxId(ID_DISCOVERED_FIND), "&Find...\tCtrl+F");
    edit->Append(WxId(ID_DISCOVERED_FINDNEXT), "Find &Next\tF3");
    edit->Append(WxId(ID_DISCOVERED_FINDREMINDERDUE), "Find Reminder Due\tF4");
    auto* bar = new wxMenuBar; // owned by the window
    bar->Append(edit, "&Edit");
    m_discovered->SetMenuBar(bar);
    // GTK fires a menu text's key only with a modifier.
    const wxAcceleratorEntry keys[] = {
        {wxACCEL_NORMAL, WXK_DELETE, WxId(ID_DISCOVERED_DELETE)},
        {wxACCEL_CTRL, 'F', WxId(ID_DISCOVERED_FIND)},
        {wxACCEL_NORMAL, WXK_F3, WxId(ID_DISCOVERED_FINDNEXT)},
        {wxACCEL_NORMAL, WXK_F4, WxId(ID_DISCOVERED_FINDREMINDERDUE)},
    };
    m_discovered->SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
    // The window's commands run from the frame's table, as the frame's own do.
    m_discovered->Bind(wxEVT_MENU, &CMainFrame::OnMenuCommand, this);
    m_discovered->Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
}

void CMainFrame::RunForDiscovered(void (CTarvelloView::*command)())
{
    m_view.m_delete.m_bOnDiscovered = true;
    (m_view.*command)();
    m_view.m_delete.m_bOnDiscovered = false;
    if (m_discovered)
        m_discovered->Repaint();
}

void CMainFrame::HandleDiscoveredCommands()
{
    auto unlessWaiting = [this](wxUpdateUIEvent& event) { event.Enable(!m_view.IsWaitingForLiveStat()); };
    Handle(WxId(ID_VIEW_DISCOVERED), [this] { m_view.OnViewDiscoveredMisc(); });
    Handle(WxId(ID_DISCOVERED_DELETE), [this] { RunForDiscovered(&CTarvelloView::OnEditDelete); }, unlessWaiting);
    Handle(WxId(ID_DISCOVERED_MOVETO), [this] { m_view.OnDiscoveredMoveTo(); }, unlessWaiting);
    Handle(WxId(ID_DISCOVERED_FIND), [this] { RunForDiscovered(&CTarvelloView::OnEditFind); });
    Handle(WxId(ID_DISCOVERED_FINDNEXT), [this] { RunForDiscovered(&CTarvelloView::OnEditFindNext); });
    Handle(WxId(ID_DISCOVERED_FINDREMINDERDUE), [this] { RunForDiscovered(&CTarvelloView::OnEditFindReminderDue); });
}

void CMainFrame::RedrawDiscovered()
{
    if (m_discovered)
        m_discovered->Repaint();
}

void CMainFrame::ScrollDiscoveredToSelection()
{
    if (m_discovered)
        m_discovered->ScrollToSelection();
}

void CMainFrame::ShowDiscovered()
{
    if (m_discovered)
        m_discovered->ShowModeless();
}
