/*
 * Keeps a use count for each record id, raised by Hold and lowered by Release, with Rebuild
 * counting afresh from the slots.
 */
#include "livestat/held_record_ids.h"

#include <algorithm>

void HeldRecordIds::Rebuild(const std::vector<CLiveStatSlot>& slots, std::size_t served)
{
    m_counts.clear();
    const std::size_t count = std::min(served, slots.size());
    m_counts.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        if (!slots[i].IsFree())
            Hold(slots[i].m_nRecID);
}

void HeldRecordIds::Hold(int recordId)
{
    // Ids of 0 or less are never counted.
    if (recordId > 0)
        ++m_counts[recordId];
}

void HeldRecordIds::Release(int recordId)
{
    const auto found = m_counts.find(recordId);
    // The entry goes at zero because Contains tests only for its presence.
    if (found != m_counts.end() && --found->second <= 0)
        m_counts.erase(found);
}
