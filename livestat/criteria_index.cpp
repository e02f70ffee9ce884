/*
 * Turns a device type and row into a fixed table position, so a look-up costs one array access
 * once the table is filled. Find checks the table against the array, fills it by one walk where
 * needed, and checks a hit again before returning it. The pointers belong to the array, not to the
 * index.
 */
#include "livestat/criteria_index.h"

namespace {

// Kind 1..13 and row 0..11 of a criteria type; -1 for any other type.
int Slot(int type)
{
    if (!IsCriteriaType(type))
        return -1;
    const int code = -type - 80;
    // Kind 3, row 5 is type -145: code 65 gives (3 - 1) * 12 + 5 = 29.
    return (code / 20 - 1) * CRITERIA_ROWS + code % 20;
}

} // namespace

const CHardware* CriteriaIndex::Find(const RecordArray& records, int deviceType, int row)
{
    const int kind = deviceType > HWTYPE_MISC_OFFSET ? deviceType - HWTYPE_MISC_OFFSET : deviceType;
    if (kind < 1 || kind > HWTYPE_KIND_COUNT || row < 0 || row >= CRITERIA_ROWS)
        return nullptr;
    const int type = CriteriaType(kind, row);
    if (!Current(records))
        Build(records);
    const Entry* entry = &m_entries[std::size_t(Slot(type))];
    const auto stands = [&] {
        return entry->index < records.size() && records[entry->index].get() == entry->record &&
               entry->record->m_nType == type;
    };
    // Pointers are compared before the record is read, so one already freed is never dereferenced.
    // An empty entry is not checked again.
    if (entry->record && !stands()) {
        Build(records);
        entry = &m_entries[std::size_t(Slot(type))];
    }
    return entry->record;
}

bool CriteriaIndex::Current(const RecordArray& records) const
{
    return m_built && m_data == records.data() && m_size == records.size();
}

void CriteriaIndex::Build(const RecordArray& records)
{
    m_entries.fill({});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int slot = Slot(records[i]->m_nType);
        if (slot >= 0 && !m_entries[std::size_t(slot)].record)
            m_entries[std::size_t(slot)] = {i, records[i].get()};
    }
    m_data = records.data();
    m_size = records.size();
    m_built = true;
}
