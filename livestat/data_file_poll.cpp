// Timer 2: the poll of the shared data file, the reload of what another
// instance wrote, and the periodic save of the live results collected here.
#include <algorithm>

#include "floorplan/view_core.h"

namespace {

constexpr int kReloadRetryMs = 100;
constexpr int kReminderAfterReloadMs = 4000;
// Live results are written at most every sixth poll.
constexpr int kPollsBetweenSaves = 5;
// The initial update's mark in m_nPollTicks for a version upgrade to be saved.
constexpr int kUpgradeMarkTicks = 100;
// A reload that has waited this long for Live Stat workers says so, once.
constexpr std::int64_t kReloadWaitNoticeSeconds = 10;

} // namespace

void CTarvelloView::PollDataFile()
{
    auto& doc = m_document;
    // A dialog that edits records holds the poll; whatever re-armed the
    // timer meanwhile, nothing is reloaded under it.
    if (!doc.HasPath() || IsDataFilePollHeld())
        return;
    // The upgrade becomes a flag of its own, so that the count of polls
    // never passes for it.
    if (m_nPollTicks >= kUpgradeMarkTicks) {
        m_bUpgradePending = true;
        m_nPollTicks = 0;
    }
    const auto status = ReadFileStatus(doc.GetPathName());
    if (!status) {
        if (!m_dataFileWatch.statusFailureLogged)
            LogMessage("Error reading/loading from datafile!", true);
        m_dataFileWatch.statusFailureLogged = true;
    } else {
        m_dataFileWatch.statusFailureLogged = false;
        if (status != doc.KnownFileStatus() && status != m_dataFileWatch.failedReload &&
            ReloadDataFile(*status) == ReloadResult::Waiting)
            return;
    }
    SavePendingLiveData();
}

CTarvelloView::ReloadResult CTarvelloView::ReloadDataFile(const FileStatus& status)
{
    auto& doc = m_document;
    m_ui.KillTimer(TIMER_DATAFILE);
    m_ui.KillTimer(TIMER_REMINDER);
    m_bBlinkOn = false;
    const CTime now = doc.Services().clock.Now();
    if (!m_bHoldSave)
        LogMessage("Loading from data file, please wait...", true);
    m_bHoldSave = true;
    if (!m_tReloadWaitStart) {
        m_tReloadWaitStart = now;
        m_bReloadWaitLogged = false;
    }
    // Records are replaced only while no worker runs and every outcome has
    // been applied; the held scheduler starts none meanwhile, and the next
    // tick comes back here.
    if (!IsLiveStatQuiet()) {
        if (!m_bReloadWaitLogged && SecondsBetween(*m_tReloadWaitStart, now) > kReloadWaitNoticeSeconds) {
            m_bReloadWaitLogged = true;
            LogMessage("Still waiting for Live Stat to finish before loading from data file...", true);
        }
        m_ui.SetTimer(TIMER_DATAFILE, kReloadRetryMs);
        return ReloadResult::Waiting;
    }
    m_tReloadWaitStart.reset();

    doc.SetModifiedFlag(false);
    SaveRestoreSelection(true);
    // The document reads into a fresh array and takes it only when the whole
    // read succeeded: a failed read keeps every record and the file status
    // as they were, so that the poll tries again once the file changes.
    const auto path = doc.GetPathName();
    doc.m_bReloading = true;
    const bool loaded = doc.OnOpenDocument(path);
    doc.m_bReloading = false;
    if (loaded) {
        m_dataFileWatch.failedReload.reset();
        SaveRestoreSelection(false);
        RefreshViews();
        m_fsDataFile = doc.KnownFileStatus();
        // What a failed save would have written is gone with the records.
        m_bSaveRetry = false;
        m_peers->RefreshModifiedRows();
        LogMessage("Loaded from data file", true);
        m_peers->AutoExport();
        RecheckOwnershipAfterReload();
    } else {
        // Tried again once the file changes; a file that stays as it is would
        // otherwise be read in full at every poll.
        m_dataFileWatch.failedReload = status;
        m_arrKeepSelected.clear();
        m_arrKeepLSNow.clear();
        LogMessage("Error reading/loading from datafile!", true);
    }
    m_bHoldSave = false;
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
    m_ui.SetTimer(TIMER_REMINDER, kReminderAfterReloadMs);
    return loaded ? ReloadResult::Reloaded : ReloadResult::Failed;
}

void CTarvelloView::SavePendingLiveData()
{
    auto& doc = m_document;
    // Counting stops once a save is due, so the count never reaches the upgrade mark.
    m_nPollTicks = std::min(m_nPollTicks + 1, kPollsBetweenSaves + 1);
    const auto status = ReadFileStatus(doc.GetPathName());
    // A file that has gone (its folder removed) is written again by the retry
    // of a save that failed, once its folder is back.
    if (!status && !m_bSaveRetry) {
        m_nPollTicks = 0;
        if (!m_dataFileWatch.writeCheckFailureLogged)
            LogMessage("Error writing to datafile!", true);
        m_dataFileWatch.writeCheckFailureLogged = true;
        return;
    }
    if (status)
        m_dataFileWatch.writeCheckFailureLogged = false;
    const bool due = (doc.m_bLiveDataDirty && (m_nPollTicks > kPollsBetweenSaves || m_bUpgradePending)) ||
                     m_bSaveRetry;
    // Never over a file another instance wrote meanwhile: the next tick
    // reloads it first.
    if (!due || (status && status != doc.KnownFileStatus()) || m_bHoldSave)
        return;
    if (doc.m_bLiveDataDirty && !m_bUpgradePending)
        m_strChange = "Live Stat ";
    m_nPollTicks = 0;
    m_peers->RefreshModifiedRows();
    m_peers->AutoExport();
    if (!SaveChanges())
        return;
    doc.m_bLiveDataDirty = false;
    m_bUpgradePending = false;
}

bool CTarvelloView::SaveUnlessChangedOnDisk()
{
    auto& doc = m_document;
    if (!doc.HasPath()) {
        SaveChanges();
        return false;
    }
    const auto status = ReadFileStatus(doc.GetPathName());
    if (!status || status != doc.KnownFileStatus())
        return false;
    return SaveChanges();
}
