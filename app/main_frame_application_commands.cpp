// The frame's side of the Live Stat/Discover options and the external
// applications: their commands, the "&Applications" menu in the bar and the
// floor's context menu.
#include <wx/menu.h>
#include <wx/utils.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "dialogs/external_apps_dlg.h"
#include "dialogs/insert_text_dlg.h"
#include "dialogs/live_stat_options_dlg.h"
#include "floorplan/gui/floor_canvas.h"
#include "platform/wx/wx_ui_services.h"

using namespace cmd;

static_assert(kApplicationFirst == ID_APPLICATION_FIRST && kApplicationLast == ID_APPLICATION_LAST);

namespace {

// A TAB in a menu text would make the rest of it a key of the menu.
wxString MenuText(const CString& name)
{
    wxString text = platform::ToWx(name);
    text.Replace("\t", " ");
    return text.empty() ? wxString(" ") : text;
}

} // namespace

void CMainFrame::HandleApplicationCommands()
{
    Handle(WxId(ID_TOOLS_LIVESTATOPTIONS), [this] {
        LiveStatOptionsRunner dialog(this);
        m_view.OnToolsLiveStatOptions(dialog);
    });
    Handle(WxId(ID_TOOLS_ADDAPPLICATIONS), [this] {
        ExternalAppsRunner dialog(this);
        m_view.OnToolsAddApplications(dialog);
    });
    Bind(wxEVT_MENU, &CMainFrame::OnApplicationItem, this, WxId(ID_APPLICATION_FIRST), WxId(ID_APPLICATION_LAST));
    // The canvas's context-menu event rises to the frame.
    Bind(wxEVT_CONTEXT_MENU, &CMainFrame::OnFloorContextMenu, this);
}

void CMainFrame::FillApplicationsPopup(wxMenu& menu) const
{
    for (const CDynamicMenuItem& item : m_document.m_menuApps.m_items)
        menu.Append(WxId(ID_APPLICATION_FIRST + item.m_nID), MenuText(item.m_strName));
    // Edit > Properties under its own command.
    menu.Append(WxId(ID_EDIT_PROPERTIES), "P&roperties");
}

void CMainFrame::RebuildApplicationsMenu()
{
    wxMenuBar* bar = GetMenuBar();
    if (!bar)
        return;
    if (m_appsMenu) {
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
            if (bar->GetMenu(i) == m_appsMenu) {
                std::unique_ptr<wxMenu> removed(bar->Remove(i));
                break;
            }
        }
        m_appsMenu = nullptr;
    }
    if (m_document.m_menuApps.m_items.empty())
        return;
    auto menu = std::make_unique<wxMenu>();
    FillApplicationsPopup(*menu);
    const int tools = bar->FindMenu("Tools");
    const std::size_t at = tools == wxNOT_FOUND ? bar->GetMenuCount() : std::size_t(tools) + 1;
    if (bar->Insert(at, menu.get(), "&Applications"))
        m_appsMenu = menu.release(); // owned by the bar
}

std::unique_ptr<wxMenu> CMainFrame::MakeFloorPopup() const
{
    auto menu = std::make_unique<wxMenu>();
    FillApplicationsPopup(*menu);
    return menu;
}

void CMainFrame::OnApplicationItem(wxCommandEvent& event)
{
    InsertTextRunner prompt(this);
    m_view.OnApplicationCommand(ID_APPLICATION_FIRST + (event.GetId() - WxId(ID_APPLICATION_FIRST)), prompt);
}

void CMainFrame::OnFloorContextMenu(wxContextMenuEvent& event)
{
    if (event.GetEventObject() != m_canvas) {
        event.Skip();
        return;
    }
    if (!m_view.OnContextMenu())
        return;
    wxPoint at = event.GetPosition();
    // The keyboard's menu key gives no position: the mouse's, when it is
    // over the floor, else the floor's centre.
    if (at == wxDefaultPosition) {
        const wxRect floor = m_canvas->GetScreenRect();
        at = floor.Contains(wxGetMousePosition()) ? wxGetMousePosition()
                                                   : floor.GetPosition() + floor.GetSize() / 2;
    }
    auto popup = MakeFloorPopup();
    PopupMenu(popup.get(), ScreenToClient(at));
}
