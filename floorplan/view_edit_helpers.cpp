// What the commands that add or change objects share: where a new object is
// placed, and the undo copy taken before a change.
#include "floorplan/view_core.h"

namespace {

// One axis of the placement; every division truncates toward zero.
int PlaceOnAxis(int clientExtent, int mapExtent, int scroll, int zoom)
{
    if (clientExtent >= Zoomed(mapExtent, zoom))
        return mapExtent / 2;
    return ToCoordinate(Unzoomed(clientExtent / 2, zoom) + Unzoomed(scroll, zoom));
}

} // namespace

FloorPoint CTarvelloView::NewObjectPosition() const
{
    const auto client = m_ui.GetClientSize();
    const FloorPoint scroll = ScrollPosition();
    const auto& doc = m_document;
    return {PlaceOnAxis(client.width, doc.m_bmFloor.width, scroll.x, doc.m_nZoomPercent),
            PlaceOnAxis(client.height, doc.m_bmFloor.height, scroll.y, doc.m_nZoomPercent)};
}

void CTarvelloView::SaveUndo(bool clearOnly, UndoReason reason)
{
    auto& undo = m_document.m_arrUndo;
    undo.clear();
    m_undo.reason = reason;
    if (clearOnly)
        return;
    for (const auto& record : m_document.m_arrDevices) {
        if (!IsObject(record->m_nType) || !record->m_bSelected)
            continue;
        auto copy = std::make_unique<CHardware>(*record);
        // The copy is of the object, not of how it is shown or listed.
        copy->m_bSelected = false;
        copy->m_bListPending = false;
        copy->m_ptMisc = {};
        undo.push_back(std::move(copy));
    }
}
