// Edit > Delete and Edit > Move to: removing the selected objects once no
// Live Stat worker runs on any of them, and sending floor objects to the
// Discovered/Misc window.
#include <algorithm>

#include "floorplan/marker_entry.h"
#include "floorplan/view_core.h"
#include "livestat/live_stat_worker.h"

namespace {

int CountSelected(const RecordArray& records, bool (*inScope)(int type))
{
    return int(std::count_if(records.begin(), records.end(), [inScope](const auto& record) {
        return record->m_bSelected && inScope(record->m_nType);
    }));
}

} // namespace

void CTarvelloView::FreeSlotsOf(int recordId)
{
    for (CLiveStatSlot& slot : m_document.m_arrLSWorkers)
        if (slot.m_nRecID == recordId)
            FreeSlot(slot);
}

// The records behind a deleted one have moved: each slot finds its device
// again by record id, or is freed when it is gone.
void CTarvelloView::RemapSlotsAfterDelete()
{
    auto& doc = m_document;
    const int served = std::clamp(doc.m_nLSSlotCount, 0, int(doc.m_arrLSWorkers.size()));
    for (int i = 0; i < served; ++i) {
        CLiveStatSlot& slot = doc.m_arrLSWorkers[std::size_t(i)];
        if (slot.m_nRecID <= 0)
            continue;
        const int index = FindObjectIndex(doc.m_arrDevices, slot.m_nRecID, -1);
        if (index < 0)
            FreeSlot(slot);
        else
            slot.m_nIndex = index;
    }
}

void CTarvelloView::OnEditDelete()
{
    auto& doc = m_document;
    if (IsWaitingForLiveStat())
        return;
    const bool discovered = m_delete.m_bOnDiscovered;
    auto* const inScope = discovered ? &IsInMisc : &IsOnFloor;
    const int count = CountSelected(doc.m_arrDevices, inScope);
    if (count == 0)
        return;
    if (m_delete.m_bConfirmDelete) {
        CString question;
        question.Format("Do you want to delete the %d selected item(s)%s?", count,
                        discovered ? " in Discover/Misc window" : "");
        if (m_ui.ShowMessage(question, platform::MessageButtons::YesNo, platform::MessageIcon::Question) !=
            platform::MessageAnswer::Yes)
            return;
    }
    m_ui.SetBusyCursor(true);
    m_ui.KillTimer(TIMER_DATAFILE);
    m_ui.KillTimer(TIMER_LIVESTAT);
    LogMessage("Deleting item(s)..., waiting for Live Stat to finish with the item.", true);
    // A running Live Stat Now pass ends here, and the file searches of running
    // workers stop early.
    const bool liveStatHere = doc.m_bLSOwner;
    doc.m_bLSNow = false;
    doc.m_bLSOwner = false;
    m_bHoldSave = true;
    WaitUntilLiveStatQuiet();

    SaveUndo(false, UndoReason::Delete);
    // Undo makes again what was deleted, and only that.
    auto& undo = doc.m_arrUndo;
    std::erase_if(undo, [inScope](const auto& copy) { return !inScope(copy->m_nType); });

    auto& records = doc.m_arrDevices;
    for (std::size_t i = 0; i < records.size();) {
        const CHardware& record = *records[i];
        if (!record.m_bSelected || !inScope(record.m_nType)) {
            ++i;
            continue;
        }
        FreeSlotsOf(record.m_nRecID);
        if (DeviceKind(record.m_nType) == HWTYPE_MARKER)
            m_peers->RemoveMarkerEntry(MarkerListEntry(record));
        m_peers->UpdateDeviceRow(i, ViewPeers::RowUpdate::Remove);
        records.erase(records.begin() + long(i));
    }
    LogMessage("Deleted item(s).", true);
    doc.m_bLSOwner = liveStatHere;

    if (liveStatHere) {
        if (std::none_of(records.begin(), records.end(), [](const auto& r) { return IsObject(r->m_nType); })) {
            // Nothing is left to check: the scheduler's stopping step releases the owner record.
            OnToolsLiveStat();
        } else {
            RemapSlotsAfterDelete();
        }
        m_ui.SetTimer(TIMER_LIVESTAT, doc.m_nLSPeriodMs);
    }
    m_bHoldSave = false;
    SaveChanges();
    doc.RecountObjects();
    m_peers->AutoExport();
    m_ui.RequestRedraw();
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
    m_ui.SetBusyCursor(false);
}

void CTarvelloView::OnEditMoveToDiscovered()
{
    auto& doc = m_document;
    if (IsWaitingForLiveStat())
        return;
    const int count = CountSelected(doc.m_arrDevices, &IsOnFloor);
    if (count == 0)
        return;
    CString question;
    question.Format("Do you want to move %d device(s) to the Discovered/Misc window?", count);
    if (m_ui.ShowMessage(question, platform::MessageButtons::YesNo, platform::MessageIcon::Question) !=
        platform::MessageAnswer::Yes)
        return;
    const CTime now = doc.Services().clock.Now();
    int moved = 0;
    for (auto& record : doc.m_arrDevices) {
        if (!record->m_bSelected || !IsOnFloor(record->m_nType))
            continue;
        ++moved;
        // Only markers on the floor are listed; the record keeps its area and pictures.
        if (record->m_nType == HWTYPE_MARKER)
            m_peers->RemoveMarkerEntry(MarkerListEntry(*record));
        record->m_bSelected = false;
        record->m_nType += HWTYPE_MISC_OFFSET;
        record->m_tModified = now;
    }
    CString text;
    text.Format("Moved %d device(s) to the Discovered/Misc window", moved);
    LogMessage(text, true);
    m_ui.RequestRedraw();
    m_peers->RedrawDiscovered();
    m_peers->RefreshModifiedRows();
    SaveChanges();
}
