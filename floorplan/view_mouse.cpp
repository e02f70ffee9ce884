// Mouse editing on the floor: a click selects the object under the pointer, a
// Ctrl-click adds objects to the selection or takes one out, a press on empty
// floor starts a rubber-band box, a drag moves the selection, and while a
// marker's area is being marked every click adds a point to it.
#include <algorithm>
#include <utility>

#include "floorplan/view_core.h"

FloorPoint CTarvelloView::ZoomedMousePoint(FloorPoint client) const
{
    const FloorPoint scroll = ScrollPosition();
    return {ToCoordinate(std::int64_t(scroll.x) + client.x), ToCoordinate(std::int64_t(scroll.y) + client.y)};
}

FloorPoint CTarvelloView::FloorPointOf(FloorPoint zoomed) const
{
    const int zoom = m_document.m_nZoomPercent;
    return {ToCoordinate(Unzoomed(zoomed.x, zoom)), ToCoordinate(Unzoomed(zoomed.y, zoom))};
}

void CTarvelloView::DisableTrackLiveStat()
{
    if (!m_bTrackLiveStat)
        return;
    m_bTrackLiveStat = false;
    LogMessage("Track Live stat Disabled", true);
}

void CTarvelloView::OnLButtonDown(MouseFlags, FloorPoint point)
{
    // No reload may replace the records while a click or drag works on them.
    m_ui.KillTimer(TIMER_DATAFILE);
    if (m_window && !m_window->HasMouseCapture())
        m_window->SetMouseCapture();
    m_mouse.m_bChangedByMouse = false;
    m_nFoundCount = 0;
    DisableTrackLiveStat();
    if (m_bNewMarking)
        m_nSelMarkerID = 0;
    // While an area is being marked the release adds the point.
    if (m_nMarkingID != 0)
        return;

    const bool ctrl = m_ui.IsControlKeyDown();
    m_bShowFound = false;
    m_bMouseUp = false;
    if (!ctrl && !m_bHoldSave)
        m_bBoxShown = true;
    m_mouse.m_bDragged = false;
    m_mouse.m_bCtrlClickOnSelected = false;
    m_ptMouse = ZoomedMousePoint(point);
    // A delete or reload waiting for Live Stat: nothing is selected or deselected.
    const bool hit = !m_bHoldSave && (ctrl ? SelectEveryHit(point) : SelectTopHit(point));
    if (m_bBoxShown) {
        const FloorPoint corner = FloorPointOf(m_ptMouse);
        m_rcBox.left = corner.x;
        m_rcBox.top = corner.y;
    }
    if (hit && m_document.m_bLSAutoPerform)
        OnToolsLiveStatNow();
}

std::vector<std::uint32_t> CTarvelloView::ObjectsUnderMouse()
{
    std::vector<std::uint32_t> under;
    ObjectsMeeting({m_ptMouse.x, m_ptMouse.y, m_ptMouse.x, m_ptMouse.y}, under);
    return under;
}

bool CTarvelloView::SelectTopHit(FloorPoint point)
{
    CHardware* top = nullptr;
    CHardware* hit = nullptr;
    auto& records = m_document.m_arrDevices;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        CHardware& record = **it;
        if (!IsOnFloor(record.m_nType))
            continue;
        record.m_bSelected = false;
        record.m_bHighlight = false;
        if (!top)
            top = &record;
    }
    const std::vector<std::uint32_t> under = ObjectsUnderMouse();
    for (auto index = under.rbegin(); index != under.rend() && !hit; ++index)
        if (HitsObject(*records[*index], m_ptMouse))
            hit = records[*index].get();
    if (!hit)
        return false;
    hit->m_bSelected = true;
    if (hit->m_nType == HWTYPE_MARKER) {
        m_nSelMarkerID = hit->m_nRecID;
        Peers().SelectMarkerEntry(hit->m_strComment);
    }
    m_bBoxShown = false;
    HoverAfterClick(point);
    // The clicked object comes to the top of the drawing order, unless a Live
    // Stat slot holds the top object, whose record must stay where it is.
    if (hit != top && !m_heldRecordIds.Contains(top->m_nRecID)) {
        SwapHardware(*top, *hit);
        m_document.NoteFloorChanged();
    }
    return true;
}

bool CTarvelloView::SelectEveryHit(FloorPoint point)
{
    bool hit = false;
    auto& records = m_document.m_arrDevices;
    for (auto& record : records)
        if (IsOnFloor(record->m_nType) && IsTypeShown(record->m_nType))
            record->m_bHighlight = false;
    const std::vector<std::uint32_t> under = ObjectsUnderMouse();
    for (auto index = under.rbegin(); index != under.rend(); ++index) {
        CHardware& record = *records[*index];
        if (!HitsObject(record, m_ptMouse))
            continue;
        if (record.m_bSelected)
            m_mouse.m_bCtrlClickOnSelected = true;
        record.m_bSelected = true;
        m_bBoxShown = false;
        hit = true;
    }
    if (hit)
        HoverAfterClick(point);
    return hit;
}

void CTarvelloView::OnMouseMove(MouseFlags flags, FloorPoint point)
{
    if (flags.leftButton && m_nMarkingID == 0) {
        if (m_window && m_window->HasMouseCapture())
            DragTo(point);
    } else {
        HoverPass(point);
    }
    // The last side of an area being marked follows the pointer.
    if (m_nMarkingID != 0) {
        m_ptMouse = ZoomedMousePoint(point);
        m_ui.RequestRedraw();
    }
}

void CTarvelloView::DragTo(FloorPoint point)
{
    const FloorPoint now = ZoomedMousePoint(point);
    // A message without motion (the toolkit sends some) is no drag: it must
    // not keep a Ctrl-click from taking its object out of the selection.
    if (now == m_ptMouse)
        return;
    m_mouse.m_bDragged = true;
    // The difference of the floor points, not the zoomed difference divided:
    // above 100 % one-pixel moves would otherwise never move anything.
    const int zoom = m_document.m_nZoomPercent;
    const std::int64_t dx = Unzoomed(now.x, zoom) - Unzoomed(m_ptMouse.x, zoom);
    const std::int64_t dy = Unzoomed(now.y, zoom) - Unzoomed(m_ptMouse.y, zoom);
    std::vector<const CHardware*> moved;
    if (!m_bHoldSave) {
        const CTime movedAt = m_document.Services().clock.Now();
        auto& records = m_document.m_arrDevices;
        for (std::size_t i = 0; i < records.size(); ++i) {
            CHardware& record = *records[i];
            if (!record.m_bSelected || !IsOnFloor(record.m_nType))
                continue;
            if (m_undo.m_bUndoPending) {
                SaveUndo(false);
                m_undo.m_bUndoPending = false;
            }
            MoveWithinFloor(record, dx, dy);
            ObjectMoved(i);
            record.m_tTextSearchBase = movedAt;
            m_mouse.m_bChangedByMouse = true;
            moved.push_back(&record);
        }
    }
    m_ptMouse = now;
    if (m_bBoxShown) {
        const FloorPoint corner = FloorPointOf(now);
        m_rcBox.right = corner.x;
        m_rcBox.bottom = corner.y;
    }
    const FloorPoint scrolledFrom = ScrollPosition();
    ScrollToKeepVisible(point.x, point.y);
    // Only the moved objects change on the screen, unless the box or the
    // scroll position changed too.
    if (m_bBoxShown || ScrollPosition() != scrolledFrom)
        m_ui.RequestRedraw();
    else
        RepaintRecords(moved);
}

void CTarvelloView::MoveWithinFloor(CHardware& record, std::int64_t dx, std::int64_t dy)
{
    const auto& doc = m_document;
    const int zoom = doc.m_nZoomPercent;
    // The test is on zoomed values, so below 100 % a position of -1 stays.
    auto clamp = [&](std::int64_t value, int floorExtent, int pictureExtent) {
        if (Zoomed(value, zoom) < 0)
            value = 0;
        if (Zoomed(value, zoom) > floorExtent - Zoomed(pictureExtent, doc.m_nZoomDevicesPercent))
            value = Unzoomed(floorExtent, zoom) - pictureExtent;
        return ToCoordinate(value);
    };
    record.m_ptPos.x = clamp(record.m_ptPos.x + dx, doc.m_sizeFloorScroll.width, GetTypeBitmapWidth(record.m_nType));
    record.m_ptPos.y = clamp(record.m_ptPos.y + dy, doc.m_sizeFloorScroll.height, GetTypeBitmapHeight(record.m_nType));
}

void CTarvelloView::RepaintRecords(const std::vector<const CHardware*>& records)
{
    if (m_window && !records.empty())
        m_window->RepaintObjects(records);
}

void CTarvelloView::OnLButtonUp(MouseFlags, FloorPoint point)
{
    m_undo.m_bUndoPending = true;
    m_ptMouse = ZoomedMousePoint(point);
    if (m_nMarkingID != 0) {
        AddMarkingPoint();
    } else {
        if (m_mouse.m_bCtrlClickOnSelected && !m_mouse.m_bDragged && m_ui.IsControlKeyDown())
            DeselectTopHit();
        m_bMouseUp = true;
        KeepOrHideBox();
    }
    EndPress();
}

void CTarvelloView::OnMouseCaptureLost()
{
    m_undo.m_bUndoPending = true;
    if (m_nMarkingID == 0) {
        m_bMouseUp = true;
        KeepOrHideBox();
    }
    EndPress();
}

void CTarvelloView::AddMarkingPoint()
{
    auto& records = m_document.m_arrDevices;
    auto marker = std::find_if(records.rbegin(), records.rend(), [&](const auto& record) {
        return IsObject(record->m_nType) && record->m_nRecID == m_nMarkingID;
    });
    if (marker == records.rend())
        return;
    CHardware& record = **marker;
    const FloorPoint at = FloorPointOf(m_ptMouse);
    CString point;
    point.Format("%d,%d,", at.x, at.y);
    if (m_bNewMarking) {
        record.m_strJack.Empty();
        m_bNewMarking = false;
    }
    record.m_strJack += point;
    m_document.NoteFloorChanged(); // the hover tests the markers with areas
    record.m_tModified = record.m_tTextSearchBase = m_document.Services().clock.Now();
    m_mouse.m_bChangedByMouse = true;
}

void CTarvelloView::DeselectTopHit()
{
    auto& records = m_document.m_arrDevices;
    const std::vector<std::uint32_t> under = ObjectsUnderMouse();
    for (auto index = under.rbegin(); index != under.rend(); ++index) {
        CHardware& record = *records[*index];
        if (IsOnFloor(record.m_nType) && HitsObject(record, m_ptMouse)) {
            record.m_bSelected = false;
            return;
        }
    }
}

void CTarvelloView::KeepOrHideBox()
{
    // A box drawn by dragging stays for Select Boxed and printing.
    if (!m_bBoxShown || !m_mouse.m_bDragged) {
        m_bBoxShown = false;
        return;
    }
    if (m_rcBox.right < m_rcBox.left)
        std::swap(m_rcBox.left, m_rcBox.right);
    if (m_rcBox.bottom < m_rcBox.top)
        std::swap(m_rcBox.top, m_rcBox.bottom);
}

void CTarvelloView::EndPress()
{
    if (m_window && m_window->HasMouseCapture())
        m_window->ReleaseMouseCapture();
    m_ui.RequestRedraw();
    // One save per click or drag, however many objects or moves it had.
    if (m_mouse.m_bChangedByMouse)
        SaveChanges();
    m_mouse.m_bChangedByMouse = false;
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
}

void CTarvelloView::OnLButtonDblClk(MouseFlags, FloorPoint)
{
    m_bShowFound = false;
    m_nFoundCount = 0;
    DisableTrackLiveStat();
    // The first click of the double-click has made the selection.
    OnEditProperties();
}
