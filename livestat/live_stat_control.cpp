// The Live Stat commands of the Tools menu: switching Live Stat on and off
// under the owner-record protocol, Live Stat Now, Reset Live Status, Track
// Live Stat and the options; and what the view does when its window goes.
#include <algorithm>

#include "floorplan/startup_settings.h"
#include "floorplan/view_core.h"
#include "livestat/ip_address.h"

namespace {

constexpr const char* kOutOfTimers = "System is out of timer resource!";

bool AnyObject(const RecordArray& records)
{
    return std::any_of(records.begin(), records.end(),
                       [](const auto& record) { return IsObject(record->m_nType); });
}

} // namespace

void CTarvelloView::PrepareLiveStatLoop()
{
    auto& doc = m_document;
    m_nLSStarted = 0;
    m_nLSLoops = 0;
    m_bLSRunDone = true;
    m_nLSLoopStart = doc.m_nLSIndex + 1;
    if (m_nLSLoopStart < 0 || m_nLSLoopStart >= int(doc.m_arrDevices.size()))
        m_nLSLoopStart = 0;
    m_tLSLoopStart = doc.Services().clock.Now();
    m_nLSLastLoopSec = 0;
    m_nLSPriority = 5;
    // A pass running alone keeps its place in the run.
    if (!doc.m_bLSNow) {
        doc.m_nLSSlotIndex = -1;
        doc.m_bLSWorkerStarting = false;
    }
}

void CTarvelloView::OnToolsLiveStat()
{
    auto& doc = m_document;
    if (IsWaitingForLiveStat() || m_bLiveStatCommandRunning)
        return;
    if (doc.m_bLSOwner) {
        // The scheduler's stopping step frees the slots as their checks end
        // and then releases the owner record.
        doc.m_bLSOwner = false;
        LogMessage("Live Stat is being disabled, please wait...", true);
        return;
    }
    if (!AnyObject(doc.m_arrDevices))
        return;

    m_bLiveStatCommandRunning = true;
    const bool confirmed = ConfirmOwnerTakeOver(HWTYPE_LS_OWNER);
    m_bLiveStatCommandRunning = false;
    if (!confirmed)
        return;
    // Looked up after the answer: the records may have been replaced meanwhile.
    CHardware* owner = OwnerRecordOrNew(HWTYPE_LS_OWNER);
    if (!owner)
        return;
    TakeOwnership(*owner, OwnerIdentity());
    doc.m_bLSOwner = true;
    m_bLSReleasePending = false;
    // When another instance wrote the file meanwhile, the poll reloads it
    // first and its check after the reload claims the record again.
    if (!SaveUnlessChangedOnDisk())
        doc.m_bLiveDataDirty = true;

    PrepareLiveStatLoop();
    if (!m_ui.SetTimer(TIMER_LIVESTAT, doc.m_nLSPeriodMs))
        m_ui.ShowMessage(kOutOfTimers, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
}

void CTarvelloView::OnToolsLiveStatNow()
{
    auto& doc = m_document;
    if (IsWaitingForLiveStat())
        return;
    int marked = 0;
    for (auto& record : doc.m_arrDevices) {
        if (IsObject(record->m_nType) && record->m_bSelected) {
            record->m_bLSNowMark = true;
            ++marked;
        }
    }
    if (marked == 0)
        return;
    CString text;
    text.Format("Processing Live Stat Now on %d selected object(s)...", marked);
    m_strLiveIndicator.Format("ZOZI!:%d", marked);
    if (doc.m_bLSOwner || doc.m_bLSNow) {
        // The running scheduler picks the marks up.
        doc.m_bLSNow = true;
        LogMessage(text, false);
        return;
    }
    LogMessage(text, false);
    doc.m_bLSNow = true;
    m_nLSStarted = 0;
    doc.m_nLSSlotIndex = -1;
    doc.m_bLSWorkerStarting = false;
    if (!m_ui.SetTimer(TIMER_LIVESTAT, doc.m_nLSPeriodMs))
        m_ui.ShowMessage(kOutOfTimers, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
}

void CTarvelloView::OnToolsResetLiveStatus()
{
    auto& doc = m_document;
    if (IsWaitingForLiveStat())
        return;
    const CTime now = doc.Services().clock.Now();
    for (auto& record : doc.m_arrDevices) {
        if (!IsObject(record->m_nType) || !record->m_bSelected)
            continue;
        record->m_nLiveStat = LIVESTAT_UNKNOWN;
        // A record whose text files were searched in its current state keeps
        // them searched: only a change of its texts searches them again.
        if (record->m_tModified == record->m_tTextSearchBase)
            record->m_tTextSearchBase = now;
        record->m_tModified = now;
    }
    m_peers->RefreshModifiedRows();
    m_peers->AutoExport();
    SaveChanges();
    m_ui.RequestRedraw();
}

void CTarvelloView::OnToolsTrackLiveStat()
{
    if (!m_document.m_bLSOwner) {
        m_ui.ShowMessage("Live stat must be enabled first.", platform::MessageButtons::Ok,
                         platform::MessageIcon::Stop);
        return;
    }
    m_bTrackLiveStat = !m_bTrackLiveStat;
    LogMessage(m_bTrackLiveStat ? "Track Live stat Enabled" : "Track Live stat Disabled", true);
}

void CTarvelloView::OnToolsLiveStatOptions(LiveStatOptionsDialog& dialog)
{
    auto& doc = m_document;
    if (IsWaitingForLiveStat())
        return;
    auto& profile = doc.Services().profile;
    doc.m_bIPRangesValid = true;
    LiveStatOptionValues values;
    values.runSeconds = doc.m_nLSPeriodMs / 1000;
    values.devicesPerRun = int(doc.m_arrLSWorkers.size());
    values.autoStart = doc.m_bLSAutoStart;
    values.autoPerform = doc.m_bLSAutoPerform;
    values.includeMisc = doc.m_bLSIncludeMisc;

    // The dialog edits the range records: no reload may replace them meanwhile.
    m_ui.KillTimer(TIMER_DATAFILE);
    do {
        dialog.Run(values, doc);
        values.runSeconds = ClampLiveStatCount(values.runSeconds);
        values.devicesPerRun = ClampLiveStatCount(values.devicesPerRun);
        doc.m_nLSPeriodMs = values.runSeconds * 1000;
        doc.m_nLSNumPerRun = values.devicesPerRun;
        doc.m_bLSAutoStart = values.autoStart;
        doc.m_bLSAutoPerform = values.autoPerform;
        doc.m_bLSIncludeMisc = values.includeMisc;
        profile.WriteProfileInt(kSettingsSection, "LSRunSec", doc.m_nLSPeriodMs / 1000);
        profile.WriteProfileInt(kSettingsSection, "LSNumPerRun", doc.m_nLSNumPerRun);
        profile.WriteProfileInt(kSettingsSection, "LSAutoStart", doc.m_bLSAutoStart ? 1 : 0);
        profile.WriteProfileInt(kSettingsSection, "LSAutoPerform", doc.m_bLSAutoPerform ? 1 : 0);
        profile.WriteProfileInt(kSettingsSection, "LSIncludeMisc", doc.m_bLSIncludeMisc ? 1 : 0);
        doc.m_bIPRangesValid = ValidateIPRanges(doc.m_arrDevices);
    } while (!doc.m_bIPRangesValid);
    ResizeLiveStatSlots();
    SaveChanges();
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
}

void CTarvelloView::ResetSlotsForDevice(int recID)
{
    auto& slots = m_document.m_arrLSWorkers;
    const std::size_t served = std::min(slots.size(), std::size_t(std::max(m_document.m_nLSSlotCount, 0)));
    for (std::size_t i = 0; i < served; ++i)
        if (slots[i].m_nRecID == recID && slots[i].m_nRow != -1)
            slots[i].m_nRow = -1;
}

// Gives the owner record back when it still names this instance, and saves.
// A release that could not be written is made again after the next reload.
bool CTarvelloView::ReleaseLiveStatOwner()
{
    auto& doc = m_document;
    CHardware* owner = FindOwnerRecord(doc.m_arrDevices, HWTYPE_LS_OWNER);
    const bool released = owner && ReleaseOwnership(*owner, OwnerIdentity(), doc.Services().clock.Now());
    if (SaveUnlessChangedOnDisk()) {
        doc.m_bLiveDataDirty = false;
        m_bLSReleasePending = false;
    } else {
        doc.m_bLiveDataDirty = true;
        m_bLSReleasePending = released;
    }
    return released;
}

void CTarvelloView::ReapplyLiveStatRelease()
{
    const bool pending = m_bLSReleasePending;
    m_bLSReleasePending = false;
    if (!pending || m_document.m_bLSOwner)
        return;
    const CHardware* owner = FindOwnerRecord(m_document.m_arrDevices, HWTYPE_LS_OWNER);
    if (owner && owner->m_nLiveStat > 0 && NamesInstance(*owner, OwnerIdentity()))
        ReleaseLiveStatOwner();
}

void CTarvelloView::OnDestroy()
{
    auto& doc = m_document;
    if (doc.m_bLSOwner) {
        OnToolsLiveStat();
        SaveUnlessChangedOnDisk();
    }
    if (doc.m_bLDOn) {
        OnToolsLiveDiscover();
        SaveUnlessChangedOnDisk();
    }
    m_ui.KillTimer(TIMER_LIVESTAT);
    // Every worker ends before the view and the document go; checks that no
    // thread has begun are dropped.
    m_pLSWork.reset();
}
