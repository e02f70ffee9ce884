// The view's side of the Discovered/Misc window: showing it, and moving its
// selected objects onto the floor.
#include "floorplan/discovered_grid.h"
#include "floorplan/marker_entry.h"
#include "floorplan/view_core.h"

void CTarvelloView::OnViewDiscoveredMisc()
{
    Peers().ShowDiscovered();
}

void CTarvelloView::OnDiscoveredMoveTo()
{
    if (IsWaitingForLiveStat())
        return;
    auto selectedWaiting = [](const CHardware& record) { return DiscoveredGrid::IsShown(record) && record.m_bSelected; };
    int selected = 0;
    for (const auto& record : m_document.m_arrDevices)
        selected += selectedWaiting(*record) ? 1 : 0;
    if (selected == 0)
        return;
    CString question;
    question.Format("Do you want to move %d device(s) to the floor?", selected);
    if (m_ui.ShowMessage(question, platform::MessageButtons::YesNo, platform::MessageIcon::Question) !=
        platform::MessageAnswer::Yes)
        return;

    // Looked up again: the question's modal loop may have let a reload in.
    const FloorPoint position = NewObjectPosition();
    int moved = 0;
    for (auto& record : m_document.m_arrDevices) {
        if (!selectedWaiting(*record))
            continue;
        record->m_nType -= HWTYPE_MISC_OFFSET;
        if (record->m_nType == HWTYPE_MARKER)
            Peers().AddMarkerEntry(MarkerListEntry(*record));
        record->m_ptPos = position;
        ++moved;
    }
    m_document.NoteFloorChanged();
    // Memory only, as the paste: the next save writes the moved objects.
    CString text;
    text.Format("Moved %d device(s) to the floor", moved);
    m_document.AddMessageLog(text);
    m_ui.RequestRedraw();
    Peers().RedrawDiscovered();
}
