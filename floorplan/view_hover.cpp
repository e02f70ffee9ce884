// The hover look: the object under the mouse is highlighted, so the drawing
// shows all of its texts and the user's photo beside it.
#include "floorplan/view_core.h"

bool CTarvelloView::HitsObject(const CHardware& record, FloorPoint point) const
{
    if (!IsOnFloor(record.m_nType) || !IsTypeShown(record.m_nType))
        return false;
    const auto& doc = m_document;
    const std::int64_t left = Zoomed(record.m_ptPos.x, doc.m_nZoomPercent);
    const std::int64_t top = Zoomed(record.m_ptPos.y, doc.m_nZoomPercent);
    const std::int64_t right = left + Zoomed(GetTypeBitmapWidth(record.m_nType), doc.m_nZoomDevicesPercent);
    const std::int64_t bottom = top + Zoomed(GetTypeBitmapHeight(record.m_nType), doc.m_nZoomDevicesPercent);
    return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

std::vector<const CHardware*> CTarvelloView::HoverAt(FloorPoint point)
{
    const FloorPoint scroll = ScrollPosition();
    m_ptMouse = {scroll.x + point.x, scroll.y + point.y};
    std::vector<const CHardware*> changed;
    bool taken = false;
    bool hit = false;
    auto& records = m_document.m_arrDevices;
    // From the top of the drawing order down; a selected object keeps the
    // highlight, so hovering never takes it from the selection.
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        CHardware& record = **it;
        if (!IsOnFloor(record.m_nType))
            continue;
        bool highlight = false;
        if (!taken && record.m_bSelected) {
            highlight = true;
            taken = true;
        } else if (!taken && !hit && HitsObject(record, m_ptMouse)) {
            highlight = true;
            hit = true;
        }
        if (record.m_bHighlight != highlight) {
            record.m_bHighlight = highlight;
            changed.push_back(&record);
        }
    }
    return changed;
}
