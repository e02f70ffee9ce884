// Edit > Select on the menu and its keys: each item runs the view's command.
#include <utility>

#include "app/command_ids.h"
#include "app/main_frame.h"

using namespace cmd;

// Selecting is not held back while the view waits for Live Stat: no update handler is given here,
// unlike in HandleRecordCommands.
void CMainFrame::HandleSelectCommands()
{
    using Command = void (CTarvelloView::*)();
    // The 27 rows match the items of Edit > Select one for one: five general ones, then eleven
    // active and eleven inactive kinds. A number with an item but no row would keep the empty
    // entry that AppendItem made. The methods must take nothing, return void and not be const, or
    // their pointers won't convert to Command.
    static constexpr std::pair<int, Command> kCommands[] = {
        {ID_EDIT_SELECT_ALL, &CTarvelloView::OnEditSelectAll},
        {ID_EDIT_SELECT_BOXED, &CTarvelloView::OnEditSelectBoxed},
        {ID_EDIT_SELECT_LOCATIONMARKERS, &CTarvelloView::OnEditSelectLocationMarkers},
        {ID_EDIT_SELECT_MARKEDAREA, &CTarvelloView::OnEditSelectMarkedArea},
        {ID_EDIT_SELECT_JACKS, &CTarvelloView::OnEditSelectJacks},
        {ID_EDIT_SELECT_ACTIVE_COMPUTERS, &CTarvelloView::OnEditSelectActiveComputers},
        {ID_EDIT_SELECT_ACTIVE_PRINTERS, &CTarvelloView::OnEditSelectActivePrinters},
        {ID_EDIT_SELECT_ACTIVE_LAPTOPS, &CTarvelloView::OnEditSelectActiveLaptops},
        {ID_EDIT_SELECT_ACTIVE_ROUTERS, &CTarvelloView::OnEditSelectActiveRouters},
        {ID_EDIT_SELECT_ACTIVE_SWITCHES, &CTarvelloView::OnEditSelectActiveSwitches},
        {ID_EDIT_SELECT_ACTIVE_PHONES, &CTarvelloView::OnEditSelectActivePhones},
        {ID_EDIT_SELECT_ACTIVE_CAMERA, &CTarvelloView::OnEditSelectActiveCamera},
        {ID_EDIT_SELECT_ACTIVE_CARDMODULES, &CTarvelloView::OnEditSelectActiveCardModules},
        {ID_EDIT_SELECT_ACTIVE_UPS, &CTarvelloView::OnEditSelectActiveUPS},
        {ID_EDIT_SELECT_ACTIVE_WIRELESS, &CTarvelloView::OnEditSelectActiveWireless},
        {ID_EDIT_SELECT_ACTIVE_UNKNOWN, &CTarvelloView::OnEditSelectActiveUnknown},
        {ID_EDIT_SELECT_INACTIVE_COMPUTERS, &CTarvelloView::OnEditSelectInactiveComputers},
        {ID_EDIT_SELECT_INACTIVE_PRINTERS, &CTarvelloView::OnEditSelectInactivePrinters},
        {ID_EDIT_SELECT_INACTIVE_LAPTOPS, &CTarvelloView::OnEditSelectInactiveLaptops},
        {ID_EDIT_SELECT_INACTIVE_ROUTERS, &CTarvelloView::OnEditSelectInactiveRouters},
        {ID_EDIT_SELECT_INACTIVE_SWITCHES, &CTarvelloView::OnEditSelectInactiveSwitches},
        {ID_EDIT_SELECT_INACTIVE_PHONES, &CTarvelloView::OnEditSelectInactivePhones},
        {ID_EDIT_SELECT_INACTIVE_CAMERA, &CTarvelloView::OnEditSelectInactiveCamera},
        {ID_EDIT_SELECT_INACTIVE_CARDMODULES, &CTarvelloView::OnEditSelectInactiveCardModules},
        {ID_EDIT_SELECT_INACTIVE_UPS, &CTarvelloView::OnEditSelectInactiveUPS},
        {ID_EDIT_SELECT_INACTIVE_WIRELESS, &CTarvelloView::OnEditSelectInactiveWireless},
        {ID_EDIT_SELECT_INACTIVE_UNKNOWN, &CTarvelloView::OnEditSelectInactiveUnknown},
    };
    // The capture makes a copy under the same name because C++17 doesn't let a lambda capture a
    // structured binding directly. Each handler thus holds its own method pointer:
    // ID_EDIT_SELECT_JACKS, for one, always calls OnEditSelectJacks.
    for (const auto& [number, command] : kCommands)
        Handle(WxId(number), [this, command = command] { (m_view.*command)(); });
}
