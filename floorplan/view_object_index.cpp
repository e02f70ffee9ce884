// The view's index of the floor's objects: kept in step with the records
// lazily, by what the document's records, counts of changes and zooms show,
// and by the moves of a drag one object at a time.
#include <algorithm>

#include "floorplan/view_core.h"

ObjectGeometry CTarvelloView::CurrentObjectGeometry() const
{
    ObjectGeometry geometry{m_document.m_nZoomPercent, m_document.m_nZoomDevicesPercent, {}};
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
        geometry.pictures[std::size_t(kind)] = {GetTypeBitmapWidth(kind), GetTypeBitmapHeight(kind)};
    return geometry;
}

void CTarvelloView::KeepObjectIndexCurrent()
{
    const auto& records = m_document.m_arrDevices;
    const ObjectGeometry geometry = CurrentObjectGeometry();
    if (!m_objectIndex.IsBuiltFrom(records, geometry, m_document.m_nFloorChanges))
        m_objectIndex.Build(records, geometry, m_document.m_nFloorChanges);
}

void CTarvelloView::ObjectsMeeting(const ZoomedRect& area, std::vector<std::uint32_t>& found)
{
    KeepObjectIndexCurrent();
    const auto& records = m_document.m_arrDevices;
    m_objectIndex.Query(area, found);
    // A change that passed the document's count by shows on the records
    // found: the index is built again, once.
    for (std::uint32_t index : found) {
        if (m_objectIndex.StillHolds(records, index))
            continue;
        m_objectIndex.Build(records, CurrentObjectGeometry(), m_document.m_nFloorChanges);
        m_objectIndex.Query(area, found);
        return;
    }
}

const std::vector<std::uint32_t>& CTarvelloView::MarkersWithAreas()
{
    KeepObjectIndexCurrent();
    const auto& records = m_document.m_arrDevices;
    for (std::uint32_t index : m_objectIndex.MarkersWithAreas()) {
        if (m_objectIndex.StillHolds(records, index))
            continue;
        m_objectIndex.Build(records, CurrentObjectGeometry(), m_document.m_nFloorChanges);
        break;
    }
    return m_objectIndex.MarkersWithAreas();
}

void CTarvelloView::ChosenMarkers(std::vector<std::uint32_t>& found)
{
    found.clear();
    KeepObjectIndexCurrent();
    const auto& records = m_document.m_arrDevices;
    std::vector<std::uint32_t> withId;
    for (int id : {m_nSelMarkerID, m_nMarkingID}) {
        if (id == 0)
            continue;
        m_objectIndex.MarkersWithId(id, withId);
        for (std::uint32_t index : withId) {
            if (!m_objectIndex.StillHolds(records, index) || records[index]->m_nRecID != id) {
                m_objectIndex.Build(records, CurrentObjectGeometry(), m_document.m_nFloorChanges);
                ChosenMarkers(found);
                return;
            }
            found.push_back(index);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

void CTarvelloView::ObjectMoved(std::size_t index)
{
    const auto& records = m_document.m_arrDevices;
    // An index out of step is built again at its next use anyway.
    if (m_objectIndex.IsBuiltFrom(records, CurrentObjectGeometry(), m_document.m_nFloorChanges))
        m_objectIndex.Update(records, index);
}
