/*
 * Numbers the waiting records in array order and turns each number into a cell corner, which
 * painting and hit testing both start from. A paint first brings the scroll range up to date, then
 * serves a pending request to show the selection, and last collects the visible cells. Scroll
 * steps use the range of the last paint, so a new window size or changed records affect them only
 * after the next one. Clicks are kept in scrolled coordinates, the same as the corners.
 */
#include "floorplan/discovered_grid.h"

#include <algorithm>

namespace {

bool SwapsWhenSelected(int kind)
{
    return kind >= HWTYPE_COMPUTER && kind <= HWTYPE_CARD;
}

} // namespace

// The height, the paint and the hit test all count cells by this one test. If one of them used
// another, clicks would land on a different object than the one drawn.
bool DiscoveredGrid::IsShown(const CHardware& record)
{
    return IsInMisc(record.m_nType) && DeviceKind(record.m_nType) != 0;
}

int DiscoveredGrid::PictureSlot(const CHardware& record)
{
    const int kind = DeviceKind(record.m_nType);
    int state = record.m_nLiveStat;
    if (record.m_bSelected && SwapsWhenSelected(kind)) {
        if (state == LIVESTAT_ON)
            state = LIVESTAT_OFF;
        else if (state == LIVESTAT_OFF)
            state = LIVESTAT_ON;
    }
    return DevicePictures::Slot(kind, state);
}

std::vector<CString> DiscoveredGrid::TextLines(const CHardware& record)
{
    std::vector<CString> lines;
    auto add = [&](const CString& text) {
        if (!text.IsEmpty())
            lines.push_back(text.Left(kTextLength));
    };
    add(record.m_strName);
    add(record.m_strIP);
    add(record.m_strUsername);
    add(record.m_strMAC);
    // Literally type 13 only, which never waits here: a waiting marker shows its area.
    if (record.m_nType != HWTYPE_MARKER)
        add(record.m_strJack);
    add(record.m_strComment);
    return lines;
}

void DiscoveredGrid::SetClientSize(int width, int height)
{
    m_nClientWidth = width;
    m_nClientHeight = height;
}

// At least 1, because the corner and the height divide by it: 250 pixels give 3 columns, a width
// of 0 still gives 1.
int DiscoveredGrid::Columns() const
{
    return m_nClientWidth > kCellWidth ? m_nClientWidth / kCellWidth : 1;
}

FloorPoint DiscoveredGrid::CellCorner(int ordinal) const
{
    // With 3 columns, ordinal 4 is column 1 of row 1, so its corner is (80, 120).
    const int columns = Columns();
    return {ordinal % columns * kCellWidth, ordinal / columns * kCellHeight};
}

int DiscoveredGrid::ContentHeight(const RecordArray& records) const
{
    const auto waiting = std::count_if(records.begin(), records.end(), [](const auto& r) { return IsShown(*r); });
    const int columns = Columns();
    // Rounds up to whole rows: 7 objects in 3 columns give (7 + 2) / 3 = 3 rows, 360 pixels; no
    // objects give 0.
    return int((waiting + columns - 1) / columns) * kCellHeight;
}

void DiscoveredGrid::ClampToRange(const RecordArray& records)
{
    // The floor of 0 keeps the bounds of std::clamp in order when the content is shorter than the
    // window.
    m_nScrollMax = std::max(ContentHeight(records) - m_nClientHeight, 0);
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nScrollMax);
}

std::vector<DiscoveredCell> DiscoveredGrid::Paint(RecordArray& records, const DevicePictures& pictures)
{
    ClampToRange(records);
    if (m_bScrollToSelection) {
        m_bScrollToSelection = false;
        std::optional<int> selectedTop;
        int ordinal = 0;
        for (const auto& record : records) {
            if (!IsShown(*record))
                continue;
            if (record->m_bSelected)
                selectedTop = CellCorner(ordinal).y - m_nScrollPos;
            ++ordinal;
        }
        // The cell's top comes to the window's top; the range then has the last word.
        if (selectedTop && (*selectedTop < 0 || *selectedTop >= m_nClientHeight)) {
            // From position 0 in a window 300 high with content of 480, a cell at 360 asks for
            // 360; the clamp leaves 180, and the cell shows at 180.
            m_nScrollPos += *selectedTop;
            ClampToRange(records);
        }
    }

    std::vector<DiscoveredCell> cells;
    int ordinal = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        CHardware& record = *records[i];
        if (!IsShown(record))
            continue;
        // Cells out of view must be counted and get their m_ptMisc too, so this comes before the
        // visibility test; the stored point is independent of scrolling.
        const FloorPoint corner = CellCorner(ordinal++);
        record.m_ptMisc = {corner.x + kInset, corner.y + kInset};
        const int top = corner.y - m_nScrollPos;
        if (top + kCellHeight <= 0 || top >= m_nClientHeight)
            continue;
        DiscoveredCell cell;
        cell.index = i;
        cell.slot = PictureSlot(record);
        // Without a picture the rectangle is empty and the texts start right at the inset.
        const int width = cell.slot < 0 ? 0 : pictures.Width(cell.slot);
        const int height = cell.slot < 0 ? 0 : pictures.Height(cell.slot);
        cell.picture = {corner.x + kInset, top + kInset, corner.x + kInset + width, top + kInset + height};
        cell.selected = record.m_bSelected;
        cell.textOrigin = {corner.x + kInset, top + kInset + height};
        cell.lines = TextLines(record);
        cells.push_back(std::move(cell));
    }
    return cells;
}

bool DiscoveredGrid::StepBy(int pixels)
{
    // A step at its end of the range reports no move. From 175 with a maximum of 180, a step of 10
    // stops at 180 and still counts as one.
    if ((pixels > 0 && m_nScrollPos >= m_nScrollMax) || (pixels < 0 && m_nScrollPos <= 0) || pixels == 0)
        return false;
    m_nScrollPos = std::clamp(m_nScrollPos + pixels, 0, m_nScrollMax);
    return true;
}

bool DiscoveredGrid::LineDown()
{
    return StepBy(kScrollLine);
}

bool DiscoveredGrid::LineUp()
{
    return StepBy(-kScrollLine);
}

bool DiscoveredGrid::PageDown()
{
    return StepBy(m_nClientHeight);
}

bool DiscoveredGrid::PageUp()
{
    return StepBy(-m_nClientHeight);
}

bool DiscoveredGrid::ThumbTo(int position)
{
    const int before = m_nScrollPos;
    m_nScrollPos = std::clamp(position, 0, m_nScrollMax);
    return m_nScrollPos != before;
}

bool DiscoveredGrid::Wheel(int delta)
{
    if (delta < 0)
        return LineDown();
    if (delta > 0)
        return LineUp();
    return false;
}

std::optional<std::size_t> DiscoveredGrid::LatestHit(const RecordArray& records, const DevicePictures& pictures) const
{
    // Corners from the layout now, not from the last paint, which a reload
    // may have outdated.
    std::vector<std::pair<std::size_t, FloorPoint>> corners;
    int ordinal = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (IsShown(*records[i]))
            corners.emplace_back(i, CellCorner(ordinal++));
    // Backwards, so that where a large picture reaches into another cell, the later object wins.
    for (auto it = corners.rbegin(); it != corners.rend(); ++it) {
        const int slot = DevicePictures::Slot(DeviceKind(records[it->first]->m_nType), LIVESTAT_UNKNOWN);
        const int left = it->second.x + kInset;
        const int top = it->second.y + kInset;
        if (left <= m_ptClick.x && m_ptClick.x <= left + pictures.Width(slot) && top <= m_ptClick.y &&
            m_ptClick.y <= top + pictures.Height(slot))
            return it->first;
    }
    return std::nullopt;
}

void DiscoveredGrid::OnLButtonDown(RecordArray& records, const DevicePictures& pictures, FloorPoint point, bool ctrl)
{
    m_bDeselectOnUp = false;
    m_ptClick = {point.x, point.y + m_nScrollPos};
    const auto hit = LatestHit(records, pictures);
    if (!ctrl) {
        for (auto& record : records)
            if (IsShown(*record))
                record->m_bSelected = false;
    } else if (hit && records[*hit]->m_bSelected) {
        // The object stays selected until the release, which takes it out only if Ctrl is still
        // held.
        m_bDeselectOnUp = true;
    }
    if (hit)
        records[*hit]->m_bSelected = true;
}

void DiscoveredGrid::OnLButtonUp(RecordArray& records, const DevicePictures& pictures, FloorPoint point, bool ctrl)
{
    m_ptClick = {point.x, point.y + m_nScrollPos};
    if (!m_bDeselectOnUp || !ctrl)
        return;
    if (const auto hit = LatestHit(records, pictures))
        records[*hit]->m_bSelected = false;
}
