// Timer 4, the Live Stat scheduler: each tick serves one slot, goes on with
// its device or gives it the next eligible device in round-robin order, and
// hands at most one criteria row to a worker. Outcomes come back by record id
// and are applied here, on the user-interface thread.
#include <algorithm>
#include <new>

#include "floorplan/view_core.h"
#include "livestat/criteria.h"
#include "livestat/live_stat_worker.h"

namespace {

constexpr int kTickMs = 1;
constexpr int kStoppingMs = 300;
constexpr int kHighestPriority = 5;
constexpr int kLastRow = CRITERIA_ROWS - 1;

int ServedSlotCount(const CTarvelloDoc& doc)
{
    return std::clamp(doc.m_nLSSlotCount, 0, int(doc.m_arrLSWorkers.size()));
}

} // namespace

void CTarvelloView::ApplyLiveStatOutcomes()
{
    if (!m_pLSWork)
        return;
    auto& doc = m_document;
    auto& slots = doc.m_arrLSWorkers;
    for (const LiveStatOutcome& outcome : m_pLSWork->TakeOutcomes()) {
        for (const LiveStatNotice& notice : outcome.notices)
            if (m_lsNotices.FirstTime(notice))
                LogMessage(notice.text, false);
        if (ApplyLiveStatOutcome(doc.m_arrDevices, outcome))
            doc.m_bLSDataChanged = true;
        // Each busy slot has exactly one check out, and slots are only removed
        // or emptied once every outcome is in, so the index names its slot.
        if (outcome.slotIndex < 0 || outcome.slotIndex >= int(slots.size()))
            continue;
        CLiveStatSlot& slot = slots[std::size_t(outcome.slotIndex)];
        slot.m_bBusy = false;
        if (slot.m_nRecID != outcome.recordId)
            continue;
        const int index = FindObjectIndex(doc.m_arrDevices, outcome.recordId, outcome.recordIndex);
        if (index < 0)
            slot.m_nRow = LS_ROW_VANISHED;
        else
            slot.m_nIndex = index;
    }
}

CHardware* CTarvelloView::SlotRecord(CLiveStatSlot& slot)
{
    auto& records = m_document.m_arrDevices;
    const int index = FindObjectIndex(records, slot.m_nRecID, slot.m_nIndex);
    if (index < 0)
        return nullptr;
    slot.m_nIndex = index;
    return records[std::size_t(index)].get();
}

// A row is work when its command is not "Do Nothing" (a missing criteria
// record counts as "Do Nothing") and, for a field row, the field is not the
// user's: a text ending in ">>" is never overwritten.
bool CTarvelloView::IsWorkRow(const CHardware& device, int row)
{
    const CHardware* criteria = m_criteriaIndex.Find(m_document.m_arrDevices, device.m_nType, row);
    if (!criteria || criteria->m_strName == kCmdDoNothing)
        return false;
    return row == 0 || !IsProtectedRowField(device, row);
}

bool CTarvelloView::TakeNextRow(CLiveStatSlot& slot, const CHardware& device)
{
    while (slot.m_nRow < kLastRow) {
        ++slot.m_nRow;
        if (IsWorkRow(device, slot.m_nRow))
            return true;
    }
    return false;
}

bool CTarvelloView::IsEligibleForSlot(const CHardware& record) const
{
    const auto& doc = m_document;
    const int type = record.m_nType;
    if (type <= 0 || (type >= HWTYPE_MISC_OFFSET && !doc.m_bLSIncludeMisc))
        return false;
    if (type == HWTYPE_MARKER || type == HWTYPE_MARKER + HWTYPE_MISC_OFFSET)
        return false;
    if (doc.m_bLSNow ? !record.m_bLSNowMark : record.m_nPriority < m_nLSPriority)
        return false;
    // A slot holding id 0 or less counts as free, so such a record is never taken.
    if (record.m_nRecID <= 0)
        return false;
    return !m_heldRecordIds.Contains(record.m_nRecID);
}

void CTarvelloView::FreeSlot(CLiveStatSlot& slot)
{
    const auto& slots = m_document.m_arrLSWorkers;
    const bool served = &slot - slots.data() < std::ptrdiff_t(ServedSlotCount(m_document));
    if (served && !slot.IsFree())
        m_heldRecordIds.Release(slot.m_nRecID);
    slot.Free();
}

void CTarvelloView::RebuildHeldRecordIds()
{
    m_heldRecordIds.Rebuild(m_document.m_arrLSWorkers, std::size_t(ServedSlotCount(m_document)));
}

// Step 6: the slot goes on with its device, or is freed when the device is
// done, gone, or has no further row that is work.
bool CTarvelloView::ContinueSlot(CLiveStatSlot& slot)
{
    if (slot.m_nRow > kLastRow - 1) {
        if (CHardware* record = SlotRecord(slot))
            record->m_bLSNowMark = false;
        FreeSlot(slot);
        return false;
    }
    if (slot.IsFree())
        return false;
    CHardware* record = SlotRecord(slot);
    if (!record) {
        FreeSlot(slot);
        return false;
    }
    if (TakeNextRow(slot, *record))
        return true;
    record->m_bLSNowMark = false;
    FreeSlot(slot);
    return false;
}

void CTarvelloView::CompleteLoop()
{
    const CTime now = m_document.Services().clock.Now();
    ++m_nLSLoops;
    m_nLSLastLoopSec = int(SecondsBetween(m_tLSLoopStart, now));
    m_tLSLoopStart = now;
    m_bLSRunDone = false;
    if (--m_nLSPriority < 1)
        m_nLSPriority = kHighestPriority;
}

// A full walk found no untaken marked device. True when the pass, running
// alone, has ended and the tick must end without re-arming the timer.
bool CTarvelloView::EndLiveStatNowPass()
{
    auto& doc = m_document;
    if (doc.m_bLSOwner) {
        doc.m_bLSNow = false;
        LogMessage("Done processing selected object(s) [LS Now]", false);
        return false;
    }
    if (doc.m_bLSDataChanged) {
        SaveLiveStatResults();
        m_ui.RequestRedraw();
        doc.m_bLSDataChanged = false;
    }
    const bool anyHeld = std::any_of(doc.m_arrLSWorkers.begin(), doc.m_arrLSWorkers.end(),
                                     [](const CLiveStatSlot& slot) { return !slot.IsFree(); });
    if (anyHeld)
        return false;
    m_ui.KillTimer(TIMER_LIVESTAT);
    doc.m_bLSNow = false;
    LogMessage("Done processing selected object(s) [LS Now]", false);
    // Live Stat switched off while the pass ran: the stopping step never came,
    // so the pass releases the owner record that still names this instance.
    const CHardware* owner = FindOwnerRecord(doc.m_arrDevices, HWTYPE_LS_OWNER);
    if (owner && owner->m_nLiveStat > 0 && NamesInstance(*owner, OwnerIdentity())) {
        ReleaseLiveStatOwner();
        LogMessage("Live Stat disabled", true);
    }
    return true;
}

// Step 7: the round-robin walk for the next eligible device.
CTarvelloView::WalkEnd CTarvelloView::WalkToNextDevice(CLiveStatSlot& slot)
{
    auto& doc = m_document;
    const auto& records = doc.m_arrDevices;
    const int count = int(records.size());
    if (count == 0)
        return WalkEnd::NoWork;
    // The array may have shrunk since Live Stat started: a loop must still complete.
    if (m_nLSLoopStart >= count)
        m_nLSLoopStart = 0;

    auto advance = [&] {
        if (++doc.m_nLSIndex >= count || doc.m_nLSIndex < 0)
            doc.m_nLSIndex = 0;
    };
    advance();
    const int walkStart = doc.m_nLSIndex;
    bool taken = false;
    bool walked = false;
    while (!taken && !walked) {
        const int index = doc.m_nLSIndex;
        const CHardware& record = *records[std::size_t(index)];
        if (IsEligibleForSlot(record)) {
            slot.m_nRow = -1;
            if (TakeNextRow(slot, record)) {
                slot.m_nIndex = index;
                slot.m_nRecID = record.m_nRecID;
                m_heldRecordIds.Hold(record.m_nRecID);
                ++m_nLSStarted;
                taken = true;
            } else {
                slot.Free();
            }
        }
        advance();
        if (doc.m_nLSIndex == m_nLSLoopStart && m_bLSRunDone && !doc.m_bLSNow)
            CompleteLoop();
        if (doc.m_nLSIndex == walkStart) {
            walked = true;
            if (doc.m_bLSNow && EndLiveStatNowPass())
                return WalkEnd::PassEnded;
        }
    }
    // The next walk starts after the record just taken.
    --doc.m_nLSIndex;
    return taken ? WalkEnd::Taken : WalkEnd::NoWork;
}

void CTarvelloView::StampLiveStatHeartbeat()
{
    if (CHardware* owner = FindOwnerRecord(m_document.m_arrDevices, HWTYPE_LS_OWNER))
        owner->m_tModified = m_document.Services().clock.Now();
}

// The results of a Live Stat Now pass are written at once. Only a save that
// reached the file counts; otherwise the data-file poll writes them later.
bool CTarvelloView::SaveLiveStatResults()
{
    auto& doc = m_document;
    m_peers->RefreshModifiedRows();
    m_peers->AutoExport();
    doc.m_bLiveDataDirty = true;
    m_strChange = "Live Stat ";
    const bool saved = SaveUnlessChangedOnDisk();
    m_strChange.Empty();
    if (saved)
        doc.m_bLiveDataDirty = false;
    return saved;
}

void CTarvelloView::EndLiveStatRun()
{
    auto& doc = m_document;
    if (m_nLSStarted > 0) {
        CString text;
        if (doc.m_bLSOwner && !doc.m_bLSNow) {
            if (m_nLSPriority == kHighestPriority)
                text.Format("Live Stat Priority 5: Processing %d device(s). Looped %d times. Last loop took %d sec",
                            m_nLSStarted, m_nLSLoops, m_nLSLastLoopSec);
            else
                text.Format("Live Stat Priority %d or higher: Processing %d device(s). Looped %d times. "
                            "Last loop took %d sec",
                            m_nLSPriority, m_nLSStarted, m_nLSLoops, m_nLSLastLoopSec);
            m_strLiveIndicator.Format("ZOZI!:%d", m_nLSStarted);
        } else {
            text.Format("Live Stat Now: Processing %d device(s).", m_nLSStarted);
        }
        LogMessage(text, false);
        m_nLSStarted = 0;
    }
    doc.m_nLSSlotIndex = -1;
    if (doc.m_bLSDataChanged) {
        doc.m_bLiveDataDirty = true;
        StampLiveStatHeartbeat();
        if (doc.m_bLSNow)
            SaveLiveStatResults();
        m_ui.RequestRedraw();
        doc.m_bLSDataChanged = false;
    } else if (doc.m_bLSStatusDeviceShow) {
        m_ui.RequestRedraw();
    }
    // The waiting objects were checked too: their window shows the results.
    if (doc.m_bLSIncludeMisc)
        m_peers->RedrawDiscovered();
    m_bLSRunDone = true;
    m_ui.SetTimer(TIMER_LIVESTAT, doc.m_nLSPeriodMs);
}

// Step 8: a copy of the device and its criteria row goes to a worker; the
// slot stays busy until the outcome has been applied.
void CTarvelloView::StartLiveStatCheck(CLiveStatSlot& slot)
{
    auto& doc = m_document;
    const int row = slot.m_nRow;
    if (m_bTrackLiveStat && row == 0)
        GoToDeviceById(slot.m_nRecID);
    doc.m_bLSWorkerStarting = true;
    LiveStatStartResult started{false, "no worker threads"};
    try {
        auto job = MakeLiveStatJob(doc.m_arrDevices, m_criteriaIndex, slot.m_nRecID, slot.m_nIndex, row,
                                   doc.m_strHostName);
        if (!job) {
            doc.m_bLSWorkerStarting = false;
            slot.m_nRow = LS_ROW_VANISHED;
            return;
        }
        job->slotIndex = doc.m_nLSSlotIndex;
        slot.m_nIndex = job->recordIndex;
        if (m_pLSWork)
            started = m_pLSWork->Start(std::move(*job));
    } catch (const std::bad_alloc&) {
        started = {false, "out of memory"};
    }
    doc.m_bLSWorkerStarting = false;
    if (started.started) {
        slot.m_bBusy = true;
        m_bLSStartFailureLogged = false;
        return;
    }
    // The row is tried again at the slot's next turn.
    slot.m_nRow = row - 1;
    if (!m_bLSStartFailureLogged) {
        m_bLSStartFailureLogged = true;
        LogMessage("Live Stat could not start a check: " + CString(started.error), false);
    }
}

// Step 1 found every slot idle: Live Stat has stopped here. Results that
// came in meanwhile keep their mark until the next run end; the release's
// save writes them, and one that fails leaves them to the poll.
void CTarvelloView::FinishLiveStatStop()
{
    ReleaseLiveStatOwner();
    m_ui.KillTimer(TIMER_LIVESTAT);
    LogMessage("Live Stat disabled", true);
}

void CTarvelloView::OnLiveStatTimer()
{
    auto& doc = m_document;
    ApplyLiveStatOutcomes();

    // 1. Stopping: free the slots as their checks end, then release.
    if (!doc.m_bLSOwner && !doc.m_bLSNow && !m_bHoldSave) {
        m_ui.SetTimer(TIMER_LIVESTAT, kStoppingMs);
        if (doc.m_bLSWorkerStarting)
            return;
        for (CLiveStatSlot& slot : doc.m_arrLSWorkers) {
            if (slot.m_bBusy)
                return;
            FreeSlot(slot);
        }
        FinishLiveStatStop();
        return;
    }
    // 2. Held by a reload or an edit: nothing starts.
    if (m_bHoldSave || (!doc.m_bLSOwner && !doc.m_bLSNow))
        return;
    // 3.
    m_ui.KillTimer(TIMER_LIVESTAT);
    if (doc.m_bLSWorkerStarting) {
        m_ui.SetTimer(TIMER_LIVESTAT, kTickMs);
        return;
    }
    // 4. Run end.
    const int served = ServedSlotCount(doc);
    if (doc.m_nLSSlotIndex >= served - 1) {
        EndLiveStatRun();
        return;
    }
    // 5.
    CLiveStatSlot& slot = doc.m_arrLSWorkers[std::size_t(++doc.m_nLSSlotIndex)];
    if (slot.m_bBusy) {
        m_ui.SetTimer(TIMER_LIVESTAT, kTickMs);
        return;
    }
    // 6. and 7.
    bool work = ContinueSlot(slot);
    if (!work) {
        const WalkEnd end = WalkToNextDevice(slot);
        if (end == WalkEnd::PassEnded)
            return;
        work = end == WalkEnd::Taken;
    }
    // 8. and 9.
    if (work)
        StartLiveStatCheck(slot);
    m_ui.SetTimer(TIMER_LIVESTAT, kTickMs);
}

void CTarvelloView::ResizeLiveStatSlots()
{
    auto& doc = m_document;
    auto& slots = doc.m_arrLSWorkers;
    const int have = int(slots.size());
    const int want = std::max(doc.m_nLSNumPerRun, 0);
    CString text;
    if (have < want) {
        text.Format("adding %d more device checks per run", want - have);
        LogMessage(text, true);
        try {
            slots.resize(std::size_t(want));
        } catch (const std::bad_alloc&) {
            m_ui.ShowMessage("Out of memory", platform::MessageButtons::Ok, platform::MessageIcon::Stop);
            return;
        }
        doc.m_nLSSlotCount = want;
        RebuildHeldRecordIds();
    } else if (have > want) {
        m_ui.KillTimer(TIMER_LIVESTAT);
        text.Format("Removing %d device checks per run", have - want);
        LogMessage(text, true);
        WaitUntilLiveStatQuiet();
        slots.erase(slots.begin(), slots.begin() + (have - want));
        for (CLiveStatSlot& slot : slots) {
            slot.Free();
            slot.m_bBusy = false;
        }
        doc.m_nLSSlotCount = want;
        RebuildHeldRecordIds();
        // A Live Stat Now pass running alone goes on as well.
        if (doc.m_bLSOwner || doc.m_bLSNow)
            m_ui.SetTimer(TIMER_LIVESTAT, doc.m_nLSPeriodMs);
    }
}

void CTarvelloView::ResetLiveStatScheduler()
{
    auto& doc = m_document;
    m_criteriaIndex.Invalidate();
    doc.m_nLSIndex = -1;
    doc.m_nLSSlotIndex = -1;
    doc.m_bLSWorkerStarting = false;
    m_bTrackLiveStat = false;
    m_bAnyReminderDue = false;
    m_nRemindersDue = 0;
    m_bLSReleasePending = false;
}
