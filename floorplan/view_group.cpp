// Tools > Group by proximity: re-orders the records so that objects standing
// near each other follow each other, for the drawing order and for the order
// in which Live Stat takes them. Contents change places; the record objects
// stay, and workers find their devices again by record id.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "floorplan/view_core.h"

namespace {

// Type 1000 itself counts as waiting here, as in the floor pass.
bool IsWaitingObject(int type) { return type >= HWTYPE_MISC_OFFSET; }

// Half the city-block distance, truncated: 2d and 2d + 1 count as equal.
std::int64_t Distance(const CHardware& a, const CHardware& b)
{
    return (std::llabs(std::int64_t(a.m_ptPos.x) - b.m_ptPos.x) + std::llabs(std::int64_t(a.m_ptPos.y) - b.m_ptPos.y)) /
           2;
}

// After each start i, the nearest of the later objects of the same scope
// moves into the first place after i that such an object holds; on equal
// distances the one met first stays. Other records keep their places.
void ChainNearest(RecordArray& records, bool (*inScope)(int type))
{
    const std::size_t n = records.size();
    for (std::size_t i = 0; i + 2 < n; ++i) {
        if (!inScope(records[i]->m_nType))
            continue;
        std::optional<std::size_t> successor;
        std::int64_t best = 0;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!inScope(records[j]->m_nType))
                continue;
            const std::int64_t distance = Distance(*records[i], *records[j]);
            if (!successor) {
                successor = j;
                best = distance;
            } else if (distance < best) {
                best = distance;
                SwapHardware(*records[*successor], *records[j]);
            }
        }
    }
}

} // namespace

void CTarvelloView::OnToolsGroupByProximity()
{
    if (IsWaitingForLiveStat())
        return;
    auto& records = m_document.m_arrDevices;
    const std::size_t n = records.size();
    // The floor's records go ahead of the Discovered/Misc objects, except
    // that the last two places are never a start.
    for (std::size_t i = 0; i + 2 < n; ++i) {
        if (records[i]->m_nType < HWTYPE_MISC_OFFSET)
            continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (records[j]->m_nType < HWTYPE_MISC_OFFSET) {
                SwapHardware(*records[i], *records[j]);
                break;
            }
        }
    }
    ChainNearest(records, &IsOnFloor);
    ChainNearest(records, &IsWaitingObject);
    m_document.NoteFloorChanged();
}
