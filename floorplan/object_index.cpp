/*
 * Keeps a grid of square cells, each listing the array indices of the objects whose rectangles
 * touch it. Build takes a snapshot of every record on the floor and fills the cells and the marker
 * lists; Query reads the cells and then tests the real rectangles. IsBuiltFrom and StillHolds
 * compare the snapshot with the live records, and a caller checks them before relying on the
 * indices. Update repairs one entry in place, or clears m_built when only a new Build will do.
 */
#include "floorplan/object_index.h"

#include <algorithm>

namespace {

// A cell holds a few objects of a crowded floor at 100 %, and follows the
// floor zoom so that it holds about as many at every zoom.
constexpr std::int64_t kCellAt100 = 128;
constexpr std::int64_t kSmallestCell = 32;
constexpr std::int64_t kLargestCell = 4096;

// Floor division, so that negative coordinates get cells of their own.
std::int64_t CellOf(std::int64_t value, std::int64_t cell)
{
    // Division truncates toward zero, so a negative remainder needs one cell less: with cells of
    // 128, -1 gives 0 and becomes -1, while -128 divides evenly and stays -1.
    const std::int64_t q = value / cell;
    return value % cell < 0 ? q - 1 : q;
}

} // namespace

// The position scales with the floor zoom but the picture with the device zoom. A kind outside the
// table takes a default FloorSize instead of reading past the array.
ZoomedRect ObjectGeometry::RectOf(const CHardware& record) const
{
    const int kind = record.m_nType;
    const FloorSize picture = kind >= 1 && kind <= HWTYPE_KIND_COUNT ? pictures[std::size_t(kind)] : FloorSize{};
    const std::int64_t left = Zoomed(record.m_ptPos.x, zoomPercent);
    const std::int64_t top = Zoomed(record.m_ptPos.y, zoomPercent);
    return {left, top, left + Zoomed(picture.width, zoomDevicesPercent),
            top + Zoomed(picture.height, zoomDevicesPercent)};
}

void ObjectIndex::Build(const RecordArray& records, const ObjectGeometry& geometry, std::uint64_t generation)
{
    m_geometry = geometry;
    m_generation = generation;
    // Kept because a destroyed record can leave the array's address and size as they were.
    m_recordsEnded = RecordLifetime::Ended();
    m_data = records.data();
    m_size = records.size();
    m_built = true;

    // No object covers more than two cells a side, however far the devices are zoomed.
    std::int64_t largestPicture = 0;
    for (const FloorSize& size : geometry.pictures)
        largestPicture = std::max({largestPicture, Zoomed(size.width, geometry.zoomDevicesPercent),
                                   Zoomed(size.height, geometry.zoomDevicesPercent)});
    // The picture size is applied after the clamp and may exceed kLargestCell. A side no longer
    // than a cell can cross one cell border at most, which keeps Insert and Remove to four cells.
    // The lower bound also keeps CellOf from dividing by zero.
    m_cell = std::max(std::clamp(Zoomed(kCellAt100, geometry.zoomPercent), kSmallestCell, kLargestCell),
                      largestPicture);

    m_cells.clear();
    m_areaMarkers.clear();
    m_markersById.clear();
    // Records off the floor keep an empty entry, so that entry and record share the same index.
    m_entries.assign(records.size(), Entry{});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CHardware& record = *records[i];
        if (!IsOnFloor(record.m_nType))
            continue;
        // The entry must be stored before Insert, which takes the rectangle from it.
        m_entries[i] = {&record, record.m_ptPos, record.m_nType, geometry.RectOf(record)};
        Insert(std::uint32_t(i));
        if (record.m_nType != HWTYPE_MARKER)
            continue;
        m_markersById.emplace_back(record.m_nRecID, std::uint32_t(i));
        if (!record.m_strJack.IsEmpty())
            m_areaMarkers.push_back(std::uint32_t(i));
    }
    // Sorted by id and then by index, which lets MarkersWithId search by halves and return
    // ascending indices.
    std::sort(m_markersById.begin(), m_markersById.end());
}

void ObjectIndex::MarkersWithId(int id, std::vector<std::uint32_t>& found) const
{
    found.clear();
    // Index 0 is the lowest possible, so the search lands on the first marker with this id, or
    // where it would stand.
    auto it = std::lower_bound(m_markersById.begin(), m_markersById.end(), std::make_pair(id, std::uint32_t(0)));
    for (; it != m_markersById.end() && it->first == id; ++it)
        found.push_back(it->second);
}

bool ObjectIndex::IsBuiltFrom(const RecordArray& records, const ObjectGeometry& geometry,
                              std::uint64_t generation) const
{
    return m_built && m_data == records.data() && m_size == records.size() && m_generation == generation &&
           m_recordsEnded == RecordLifetime::Ended() && m_geometry == geometry;
}

bool ObjectIndex::StillHolds(const RecordArray& records, std::size_t index) const
{
    if (index >= m_entries.size() || index >= records.size())
        return false;
    const Entry& entry = m_entries[index];
    const CHardware& record = *records[index];
    // The stored pointer is only compared, not followed. An entry that was off the floor holds
    // nullptr and gives false.
    return entry.record == &record && entry.position == record.m_ptPos && entry.type == record.m_nType;
}

ObjectIndex::CellRange ObjectIndex::CellsOf(const ZoomedRect& rect) const
{
    return {CellOf(rect.left, m_cell), CellOf(rect.top, m_cell), CellOf(rect.right, m_cell),
            CellOf(rect.bottom, m_cell)};
}

std::uint64_t ObjectIndex::Key(std::int64_t column, std::int64_t row)
{
    // The casts to 32 bits stop a negative row from spreading its sign into the column half. Cells
    // 2^32 apart share a key, which Query tolerates because it tests each rectangle.
    return (std::uint64_t(std::uint32_t(column)) << 32) | std::uint32_t(row);
}

void ObjectIndex::Insert(std::uint32_t index)
{
    const CellRange cells = CellsOf(m_entries[index].rect);
    for (std::int64_t row = cells.top; row <= cells.bottom; ++row)
        for (std::int64_t column = cells.left; column <= cells.right; ++column)
            m_cells[Key(column, row)].push_back(index);
}

// Needs the entry's rectangle and m_cell as they were at Insert, or the index would stay behind in
// its old cells. Emptied cells are erased, since Query weighs its work by the number of cells in
// the map.
void ObjectIndex::Remove(std::uint32_t index)
{
    const CellRange cells = CellsOf(m_entries[index].rect);
    for (std::int64_t row = cells.top; row <= cells.bottom; ++row)
        for (std::int64_t column = cells.left; column <= cells.right; ++column) {
            auto it = m_cells.find(Key(column, row));
            if (it == m_cells.end())
                continue;
            auto& bucket = it->second;
            bucket.erase(std::remove(bucket.begin(), bucket.end(), index), bucket.end());
            if (bucket.empty())
                m_cells.erase(it);
        }
}

void ObjectIndex::Update(const RecordArray& records, std::size_t index)
{
    if (index >= m_entries.size() || index >= records.size())
        return;
    const CHardware& record = *records[index];
    Entry& entry = m_entries[index];
    // A record that became or stopped being a marker changes the marker
    // lists too: the index is built again at its next use.
    if ((entry.type == HWTYPE_MARKER) != (record.m_nType == HWTYPE_MARKER)) {
        m_built = false;
        return;
    }
    // The old rectangle leads to the cells to clear, so this comes before the entry is
    // overwritten.
    if (entry.record)
        Remove(std::uint32_t(index));
    entry = {};
    if (!IsOnFloor(record.m_nType))
        return;
    entry = {&record, record.m_ptPos, record.m_nType, m_geometry.RectOf(record)};
    Insert(std::uint32_t(index));
}

void ObjectIndex::Query(const ZoomedRect& area, std::vector<std::uint32_t>& found) const
{
    found.clear();
    // A reversed area could still pass Meets: 10 to 5 lies within an object reaching from 0 to 20.
    if (area.right < area.left || area.bottom < area.top)
        return;
    auto take = [&](const std::vector<std::uint32_t>& bucket) {
        for (std::uint32_t index : bucket)
            if (m_entries[index].rect.Meets(area))
                found.push_back(index);
    };
    const CellRange cells = CellsOf(area);
    // An area of more cells than hold anything visits the cells that do.
    const auto occupied = std::uint64_t(m_cells.size());
    const auto columns = std::uint64_t(cells.right - cells.left) + 1;
    const auto rows = std::uint64_t(cells.bottom - cells.top) + 1;
    // Dividing instead of multiplying avoids overflow, and columns is at least 1. With 10 occupied
    // cells and an area of 3 by 4, 4 exceeds 10 / 3 = 3, so the 10 occupied cells are visited
    // rather than 12 looked up.
    if (columns > occupied || rows > occupied / columns) {
        for (const auto& cell : m_cells)
            take(cell.second);
    } else {
        for (std::int64_t row = cells.top; row <= cells.bottom; ++row)
            for (std::int64_t column = cells.left; column <= cells.right; ++column)
                if (auto it = m_cells.find(Key(column, row)); it != m_cells.end())
                    take(it->second);
    }
    // An object on a cell corner is found up to four times, and the map has no useful order.
    // unique drops only neighbours, so the sort must come first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}
