// Timer 1: objects whose reminder is due, the title that alternates with
// "Reminder Due:%d", and the heart-beat of the Live Stat owner record with
// the automatic take-over once the owner has been silent for four hours.
#include "floorplan/view_core.h"

namespace {

constexpr int kOnPhaseMs = 5000;
constexpr int kOffPhaseMs = 2000;
// A running owner refreshes its heart-beat once it is this old; an instance
// with "LSAutoStart" takes over once it is older than kTakeOverHours.
constexpr std::int64_t kRefreshHours = 2;
constexpr std::int64_t kTakeOverHours = 3;

} // namespace

// A take-over decides on the records as they are in the file: while another
// instance's write waits for the poll to reload it, or while a question or a
// wait of Live Stat is open, the next tick decides.
bool CTarvelloView::CanTakeOverLiveStat() const
{
    return !m_bLiveStatCommandRunning && !IsWaitingForLiveStat() && !m_bHoldSave &&
           !m_document.FileChangedOnDisk();
}

void CTarvelloView::OnReminderTimer()
{
    auto& doc = m_document;
    const CTime now = doc.Services().clock.Now();
    const COleDateTime today(now);
    m_bBlinkOn = !m_bBlinkOn;
    m_bAnyReminderDue = false;
    m_nRemindersDue = 0;

    bool anyObject = false;
    CHardware* owner = nullptr;
    for (auto& record : doc.m_arrDevices) {
        if (IsObject(record->m_nType)) {
            anyObject = true;
            record->m_bReminderDue = record->m_bReminder && record->m_dtReminder <= today;
            if (record->m_bReminderDue) {
                m_bAnyReminderDue = true;
                ++m_nRemindersDue;
            }
        } else if (record->m_nType == HWTYPE_LS_OWNER && !owner) {
            owner = record.get();
        }
    }

    if (m_bAnyReminderDue) {
        const platform::ScreenText title = m_ui.GetWindowTitle();
        if (!title.Utf8().starts_with("Reminder"))
            m_strNormalTitle = title;
        if (m_bBlinkOn) {
            m_bTitleShowsReminder = true;
            if (doc.m_bReminderTitlebarShow) {
                CString due;
                due.Format("Reminder Due:%d", m_nRemindersDue);
                m_ui.SetWindowTitle(due);
                m_ui.FlashWindow();
            }
            m_ui.SetTimer(TIMER_REMINDER, kOnPhaseMs);
        } else {
            m_ui.SetWindowTitle(m_strNormalTitle);
            m_ui.SetTimer(TIMER_REMINDER, kOffPhaseMs);
            m_bTitleShowsReminder = false;
        }
        if (doc.m_bReminderDeviceShow)
            m_ui.RequestRedraw();
    } else if (m_bTitleShowsReminder) {
        // Once only: the title may be changed by other means afterwards.
        m_ui.SetWindowTitle(m_strNormalTitle);
        m_bTitleShowsReminder = false;
    }

    if (!owner)
        return;
    const std::int64_t hours = HeartbeatAgeHours(*owner, now);
    if (hours > kTakeOverHours && !doc.m_bLSOwner && anyObject && doc.m_bLSAutoStart) {
        if (!CanTakeOverLiveStat())
            return;
        owner->m_tModified = now;
        doc.m_bLiveDataDirty = true;
        OnToolsLiveStat();
    } else if (hours > kRefreshHours && doc.m_bLSOwner) {
        owner->m_tModified = now;
        doc.m_bLiveDataDirty = true;
    }
}
