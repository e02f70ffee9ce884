// Waiting for Live Stat to go quiet before records are edited, replaced or
// closed: no slot busy, no worker starting, every outcome applied.
#include <algorithm>
#include <chrono>

#include "floorplan/view_core.h"

namespace {

constexpr std::chrono::milliseconds kRecheck{100};
// Live Discover's ping period, for a close the user cancelled.
constexpr int kDiscoverResumeMs = 5000;
constexpr int kLiveStatResumeMs = 1;

} // namespace

bool CTarvelloView::IsLiveStatQuiet()
{
    ApplyLiveStatOutcomes();
    const auto& doc = m_document;
    if (doc.m_bLSWorkerStarting)
        return false;
    return std::none_of(doc.m_arrLSWorkers.begin(), doc.m_arrLSWorkers.end(),
                        [](const CLiveStatSlot& slot) { return slot.m_bBusy; });
}

void CTarvelloView::WaitUntilLiveStatQuiet()
{
    struct WaitCount {
        int& count;
        explicit WaitCount(int& c) : count(c) { ++count; }
        ~WaitCount() { --count; }
        WaitCount(const WaitCount&) = delete;
        WaitCount& operator=(const WaitCount&) = delete;
    } waiting(m_nLiveStatWaits);
    // Without worker threads no outcome can come, so nothing is left to wait for.
    while (m_pLSWork && !IsLiveStatQuiet()) {
        m_pLSWork->WaitForOutcome(kRecheck);
        m_ui.ProcessPendingEvents();
    }
}

void CTarvelloView::WaitForLiveStat(const CHardware* pRecord)
{
    auto& doc = m_document;
    m_ui.SetBusyCursor(true);
    m_bHoldSave = true;
    const std::size_t served =
        std::min(doc.m_arrLSWorkers.size(), std::size_t(std::max(doc.m_nLSSlotCount, 0)));
    const bool held = !pRecord || std::any_of(doc.m_arrLSWorkers.begin(), doc.m_arrLSWorkers.begin() + long(served),
                                              [&](const CLiveStatSlot& slot) {
                                                  return slot.m_nRecID == pRecord->m_nRecID;
                                              });
    if (held) {
        m_ui.KillTimer(TIMER_DATAFILE);
        LogMessage("Updating item(s)..., waiting for Live Stat to finish with the items.", true);
        WaitUntilLiveStatQuiet();
    }
    LogMessage("Updated Item(s)", true);
    m_ui.SetBusyCursor(false);
}

CTarvelloView::LiveWorkLink::LiveWorkLink(CTarvelloView& view) : m_view(view)
{
    m_view.m_document.m_pLiveWork = this;
}

CTarvelloView::LiveWorkLink::~LiveWorkLink()
{
    if (m_view.m_document.m_pLiveWork == this)
        m_view.m_document.m_pLiveWork = nullptr;
}

// The poll stops too: no reload may replace the records while they are
// being closed or replaced by the document itself.
void CTarvelloView::LiveWorkLink::StopLiveWork()
{
    m_view.m_ui.KillTimer(TIMER_LIVESTAT);
    m_view.m_ui.KillTimer(TIMER_DISCOVER);
    m_view.m_ui.KillTimer(TIMER_DATAFILE);
    m_view.WaitUntilLiveStatQuiet();
}

void CTarvelloView::LiveWorkLink::ResumeLiveWork()
{
    const auto& doc = m_view.m_document;
    m_view.m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
    if (doc.m_bLSOwner || doc.m_bLSNow)
        m_view.m_ui.SetTimer(TIMER_LIVESTAT, kLiveStatResumeMs);
    if (doc.m_bLDOn)
        m_view.m_ui.SetTimer(TIMER_DISCOVER, kDiscoverResumeMs);
}
