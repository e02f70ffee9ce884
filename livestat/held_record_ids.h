// The record ids that the served Live Stat slots hold, counted, so that the
// walk asks "held by a slot?" in one look-up however many slots there are.
// The scheduler keeps it in step with every slot it takes or frees; whoever
// changes slots wholesale (resizing, a new document, a reload) rebuilds it.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "livestat/live_stat_slot.h"

class HeldRecordIds {
public:
    // The ids of the first `served` slots that are not free.
    void Rebuild(const std::vector<CLiveStatSlot>& slots, std::size_t served);
    void Hold(int recordId);
    void Release(int recordId);
    bool Contains(int recordId) const { return m_counts.find(recordId) != m_counts.end(); }

private:
    // A count, not a flag: a reload may hand two slots records with one id.
    std::unordered_map<int, int> m_counts;
};
