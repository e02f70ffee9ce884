// The criteria records by device kind and row in one look-up: what
// FindCriteria gives (the first record of the type in the array) without a
// walk over the array for every row of every device checked. The index is
// built by one walk and built again when the array was replaced, grew or
// shrank, or when a record found is no longer where it stood; the owner
// invalidates it when the records were reloaded or a document opened.
#pragma once

#include <array>
#include <cstddef>

#include "floorplan/data_file.h"
#include "livestat/criteria.h"

class CriteriaIndex {
public:
    const CHardware* Find(const RecordArray& records, int deviceType, int row);
    void Invalidate() { m_built = false; }

private:
    struct Entry {
        std::size_t index = 0;
        const CHardware* record = nullptr;  // none: no record of the type
    };
    void Build(const RecordArray& records);
    bool Current(const RecordArray& records) const;

    std::array<Entry, HWTYPE_KIND_COUNT * CRITERIA_ROWS> m_entries{};
    const void* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_built = false;
};
