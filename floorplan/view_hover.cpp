// The hover pass: the object under the pointer gets the hover look (the
// drawing then shows all of its texts and the user's photo beside it), and the
// Location Marker in whose marked area the pointer rests becomes the chosen one.
#include "floorplan/marker_area.h"
#include "floorplan/view_core.h"

namespace {

// Sums of horizontal distances from here up never choose a marker.
constexpr std::int64_t kFarthestMarkerDistance = 65000;

} // namespace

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

void CTarvelloView::HoverAfterClick(FloorPoint point)
{
    m_mouse.m_bHoverAfterClick = true;
    OnMouseMove(MouseFlags{.leftButton = false, .middleButton = true}, point);
    m_mouse.m_bHoverAfterClick = false;
}

void CTarvelloView::HoverPass(FloorPoint point)
{
    m_ptMouse = ZoomedMousePoint(point);
    auto& records = m_document.m_arrDevices;
    if (records.empty())
        return;
    const int zoom = m_document.m_nZoomPercent;
    const int keptMarker = m_nSelMarkerID;
    m_nSelMarkerID = 0;
    m_mouse.m_bInMarkerArea = false;
    std::int64_t best = kFarthestMarkerDistance;
    CString bestName;
    bool taken = false;
    bool hit = false;
    bool redraw = false;
    std::vector<const CHardware*> changed;
    // Only the objects under the pointer can be hit, and only markers mark areas.
    std::vector<std::uint32_t> under;
    ObjectsMeeting({m_ptMouse.x, m_ptMouse.y, m_ptMouse.x, m_ptMouse.y}, under);
    const std::vector<std::uint32_t>& markers = MarkersWithAreas();
    auto nextUnder = under.rbegin();
    auto nextMarker = markers.rbegin();
    auto listed = [](auto& next, auto end, std::size_t index) {
        while (next != end && *next > index)
            ++next;
        return next != end && *next == index;
    };
    // From the top of the drawing order down. The selected object nearest the
    // top keeps the highlight, so hovering never takes it from the selection;
    // after a click the highlight goes by position alone.
    for (std::size_t i = records.size(); i-- > 0;) {
        CHardware& record = *records[i];
        if (!IsOnFloor(record.m_nType))
            continue;
        bool lit = false;
        if (!taken && record.m_bSelected && !m_mouse.m_bHoverAfterClick) {
            lit = true;
            taken = true;
            redraw = false;
        } else if (!taken && !hit && listed(nextUnder, under.rend(), i) && HitsObject(record, m_ptMouse)) {
            lit = true;
            hit = true;
            redraw = true;
        }
        if (!taken && listed(nextMarker, markers.rend(), i) && !record.m_strJack.IsEmpty()) {
            const MarkedAreaTest area = TestMarkedArea(MarkedAreaPoints(record.m_strJack), m_ptMouse, zoom);
            if (area.inside) {
                m_mouse.m_bInMarkerArea = true;
                // Ties keep the marker met first, the one nearer the top.
                if (area.horizontalDistance < best) {
                    best = area.horizontalDistance;
                    m_nSelMarkerID = record.m_nRecID;
                    bestName = record.m_strComment;
                }
            }
        }
        // Written only when it changes: the records this pass leaves alone stay untouched.
        if (record.m_bHighlight != lit) {
            record.m_bHighlight = lit;
            changed.push_back(&record);
        }
    }
    if (m_nSelMarkerID != keptMarker && !taken) {
        if (m_mouse.m_bInMarkerArea && m_nSelMarkerID != 0)
            Peers().SelectMarkerEntry(bestName);
        else
            Peers().ClearMarkerSelection();
        m_ui.RequestRedraw();
        return;
    }
    m_nSelMarkerID = keptMarker;
    // After a click the selection changed too, which only a redraw of the
    // whole floor shows; a hover changes the look of the records it lists.
    if (m_mouse.m_bHoverAfterClick) {
        if (redraw)
            m_ui.RequestRedraw();
    } else {
        RepaintRecords(changed);
    }
}
