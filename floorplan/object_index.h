// Where the objects of the floor lie: each record on the floor by its hit
// rectangle on the zoomed floor (its kind's Default picture at the device
// zoom), in square cells, so that a paint, a hover or a click looks at the
// objects of the area it touches instead of at every record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "floorplan/data_file.h"
#include "floorplan/floor_geometry.h"

// A rectangle on the zoomed floor, all four edges inside.
struct ZoomedRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
    bool Meets(const ZoomedRect& other) const
    {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
};

// Everything besides the records that the rectangles follow from.
struct ObjectGeometry {
    int zoomPercent = 100;
    int zoomDevicesPercent = 100;
    // Size of the Default picture of kind 1..13 (index 0 unused).
    std::array<FloorSize, HWTYPE_KIND_COUNT + 1> pictures{};
    friend bool operator==(const ObjectGeometry&, const ObjectGeometry&) = default;

    // The hit rectangle of a record on the floor.
    ZoomedRect RectOf(const CHardware& record) const;
};

class ObjectIndex {
public:
    // Indexes every record on the floor of `records`; `generation` is the
    // document's count of changes the array's shape does not show. A record
    // destroyed anywhere since also makes the index out of step.
    void Build(const RecordArray& records, const ObjectGeometry& geometry, std::uint64_t generation);
    // Whether the index was built from these records as they are now, as far
    // as can be seen without visiting them.
    bool IsBuiltFrom(const RecordArray& records, const ObjectGeometry& geometry, std::uint64_t generation) const;
    // Whether the entry of record `index` still holds that record where it
    // was indexed; false means the index is out of step with the records.
    bool StillHolds(const RecordArray& records, std::size_t index) const;

    // The indices of the records whose rectangles meet `area`, ascending
    // (the drawing order), each once.
    void Query(const ZoomedRect& area, std::vector<std::uint32_t>& found) const;
    // Record `index` moved or changed kind: its rectangle is taken again, in
    // time proportional to the cells it covers.
    void Update(const RecordArray& records, std::size_t index);
    // The indices of the Location Markers on the floor that had a marked
    // area when indexed, ascending: an area reaches anywhere and is tested
    // one by one. A change of an area is a change the document counts.
    const std::vector<std::uint32_t>& MarkersWithAreas() const { return m_areaMarkers; }
    // The indices of the Location Markers with record id `id`, ascending.
    void MarkersWithId(int id, std::vector<std::uint32_t>& found) const;

private:
    struct Entry {
        const CHardware* record = nullptr; // nullptr: not on the floor when indexed
        FloorPoint position;
        int type = 0;
        ZoomedRect rect;
    };
    struct CellRange {
        std::int64_t left, top, right, bottom;
    };
    CellRange CellsOf(const ZoomedRect& rect) const;
    static std::uint64_t Key(std::int64_t column, std::int64_t row);
    void Insert(std::uint32_t index);
    void Remove(std::uint32_t index);

    ObjectGeometry m_geometry;
    std::uint64_t m_generation = 0;
    std::uint64_t m_recordsEnded = 0;
    const void* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_built = false;

    std::int64_t m_cell = 128; // cell side in zoomed pixels
    std::vector<Entry> m_entries; // one per record, by array index
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> m_cells;
    std::vector<std::uint32_t> m_areaMarkers;
    std::vector<std::pair<int, std::uint32_t>> m_markersById; // sorted
};
