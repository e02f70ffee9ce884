// The commands that add, paste, undo, delete, move and group records. Each
// that changes records is disabled, and refused when its key comes anyway,
// while the view waits for Live Stat to leave the records.
#include "app/command_ids.h"
#include "app/main_frame.h"

using namespace cmd;

// Most commands here differ only in the view's method they call, so they share one table and one
// update handler. Copy and Undo are set apart because their conditions differ.
void CMainFrame::HandleRecordCommands()
{
    // Wraps a method of the view as a handler. The pointer is captured by value, since the handler
    // runs long after this method and its table are gone.
    auto run = [this](void (CTarvelloView::*command)()) {
        return [this, command] { (m_view.*command)(); };
    };
    auto unlessWaiting = [this](wxUpdateUIEvent& event) { event.Enable(!m_view.IsWaitingForLiveStat()); };

    // OnEditDelete also serves the Discovered window, where RunForDiscovered raises
    // m_bOnDiscovered around the call; from here it runs with the flag down. The UNLISTED number
    // has no item in the menus and runs the same grouping as the listed one.
    const std::pair<int, void (CTarvelloView::*)()> commands[] = {
        {ID_TOOLS_ADD_LOCATIONMARKER, &CTarvelloView::OnToolsAddLocationMarker},
        {ID_TOOLS_ADD_JACK, &CTarvelloView::OnToolsAddJack},
        {ID_TOOLS_ADD_COMPUTER, &CTarvelloView::OnToolsAddComputer},
        {ID_TOOLS_ADD_PRINTER, &CTarvelloView::OnToolsAddPrinter},
        {ID_TOOLS_ADD_LAPTOP, &CTarvelloView::OnToolsAddLaptop},
        {ID_TOOLS_ADD_ROUTER, &CTarvelloView::OnToolsAddRouter},
        {ID_TOOLS_ADD_SWITCH, &CTarvelloView::OnToolsAddSwitch},
        {ID_TOOLS_ADD_PHONE, &CTarvelloView::OnToolsAddPhone},
        {ID_TOOLS_ADD_CAMERA, &CTarvelloView::OnToolsAddCamera},
        {ID_TOOLS_ADD_CARDMODULE, &CTarvelloView::OnToolsAddCardModule},
        {ID_TOOLS_ADD_UPS, &CTarvelloView::OnToolsAddUPS},
        {ID_TOOLS_ADD_WIRELESS, &CTarvelloView::OnToolsAddWireless},
        {ID_TOOLS_ADD_UNKNOWN, &CTarvelloView::OnToolsAddUnknown},
        {ID_EDIT_DELETE, &CTarvelloView::OnEditDelete},
        {ID_EDIT_MOVETO, &CTarvelloView::OnEditMoveToDiscovered},
        {ID_TOOLS_GROUPBYPROXIMITY, &CTarvelloView::OnToolsGroupByProximity},
        {ID_TOOLS_GROUPBYPROXIMITY_UNLISTED, &CTarvelloView::OnToolsGroupByProximity},
    };
    for (const auto& [number, command] : commands)
        Handle(WxId(number), run(command), unlessWaiting);

    Handle(wxID_CUT, run(&CTarvelloView::OnEditCut), unlessWaiting);
    Handle(wxID_PASTE, run(&CTarvelloView::OnEditPaste), unlessWaiting);
    // Copy has no waiting check, so it stays available during Live Stat.
    Handle(wxID_COPY, [this] { m_view.OnEditCopy(); });
    // Undo needs both conditions: with a step to undo but Live Stat still awaited, it remains
    // disabled.
    Handle(wxID_UNDO, run(&CTarvelloView::OnEditUndo), [this](wxUpdateUIEvent& event) {
        event.Enable(m_view.OnUpdateEditUndo() && !m_view.IsWaitingForLiveStat());
    });
}
