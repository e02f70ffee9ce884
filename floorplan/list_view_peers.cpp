/*
 * Forwards row upkeep to the view's row model and the export to the view itself, keeping no state
 * of its own.
 */
#include "floorplan/list_view_peers.h"

void ListViewPeers::UpdateDeviceRow(std::size_t index, RowUpdate mode)
{
    m_view.m_listView.UpdateDeviceRow(index, mode);
}

void ListViewPeers::RefreshModifiedRows()
{
    auto& ui = m_view.GetDocument().Services().ui;
    // The destructor clears the busy cursor even when the refresh throws.
    struct WaitCursor {
        explicit WaitCursor(platform::UiServices& ui) : ui(ui) { ui.SetBusyCursor(true); }
        ~WaitCursor() { ui.SetBusyCursor(false); }
        platform::UiServices& ui;
    } wait(ui);
    m_view.m_listView.RefreshModifiedRows();
}

void ListViewPeers::AutoExport()
{
    m_view.AutoExport();
}
