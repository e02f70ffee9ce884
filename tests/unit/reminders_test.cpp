// Timer 1 against a fake clock: which reminders are due, what the title bar
// shows in each phase of the blink, and when the owner's heart-beat is
// refreshed or Live Stat is taken over.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/live_stat_fixture.h"

using testing_support::LiveStatFixture;

namespace {

constexpr const char* kTitle = "floor.tl - Tarvello Zozi!";
constexpr std::int32_t kHour = 3600;

// Every test starts with one printer whose reminder is already past, so the first Tick finds
// exactly one due. Nothing moves the fake clock unless a test advances it, so ticks alone drive
// the blink.
class Reminders : public testing::Test {
protected:
    Reminders() : printer(t.Add(HWTYPE_PRINTER, 1, 3))
    {
        printer.m_bReminder = true;
        // One second in the past is enough to be due at the first tick without advancing the
        // clock.
        printer.m_dtReminder = COleDateTime(CTime(t.f.clock.Now().GetTime() - 1));
    }
    void Tick() { t.view->OnTimer(TIMER_REMINDER); }
    int ReminderPeriod() const { return t.f.ui.timers.at(TIMER_REMINDER); }

    // Must stay declared before printer: members are initialised in declaration order, and the
    // reference is bound to the record that t.Add returns.
    LiveStatFixture t;
    CHardware& printer;
};

} // namespace

// The blink has two phases: the count stays up for 5000 ms, the normal title for 2000 ms. The
// window flashes only on entering the count phase, so three ticks give flash totals of 1, 1 and 2.
TEST_F(Reminders, TitleAlternatesWithTheDueCountAndFlashes)
{
    t.Add(HWTYPE_PRINTER, 2, 3); // no reminder
    Tick();
    EXPECT_EQ(t.f.ui.windowTitle, "Reminder Due:1");
    EXPECT_EQ(t.f.ui.flashes, 1);
    EXPECT_EQ(ReminderPeriod(), 5000);
    EXPECT_TRUE(printer.m_bReminderDue);
    EXPECT_FALSE(t.ById(2)->m_bReminderDue);
    EXPECT_EQ(t.view->m_nRemindersDue, 1);
    EXPECT_TRUE(t.view->m_bAnyReminderDue);
    // Taken after the first tick, so the comparison below measures only what the second tick
    // redraws.
    const int redraws = t.f.ui.redraws;

    Tick();
    EXPECT_EQ(t.f.ui.windowTitle, kTitle);
    EXPECT_EQ(ReminderPeriod(), 2000);
    EXPECT_EQ(t.f.ui.flashes, 1);
    EXPECT_GT(t.f.ui.redraws, redraws) << "the due marks blink on the floor";

    Tick();
    EXPECT_EQ(t.f.ui.windowTitle, "Reminder Due:1");
    EXPECT_EQ(t.f.ui.flashes, 2);
}

TEST_F(Reminders, RemovingTheLastDueReminderRestoresTheTitleOnce)
{
    Tick();
    ASSERT_EQ(t.f.ui.windowTitle, "Reminder Due:1");
    // Cleared while the count is in the title, the phase in which a tick has something to restore.
    printer.m_bReminder = false;
    Tick();
    EXPECT_EQ(t.f.ui.windowTitle, kTitle);
    EXPECT_FALSE(t.view->m_bAnyReminderDue);
    EXPECT_FALSE(printer.m_bReminderDue);
    // The title is the frame's again: another file's name is not replaced.
    t.f.ui.SetWindowTitle("other.tl - Tarvello Zozi!");
    // Two ticks, because a single one could fall in a phase that leaves the title alone anyway.
    Tick();
    Tick();
    EXPECT_EQ(t.f.ui.windowTitle, "other.tl - Tarvello Zozi!");
}

TEST_F(Reminders, WithoutTheTitleBarOptionOnlyTheCountAndMarksShow)
{
    t.doc().m_bReminderTitlebarShow = false;
    // Four ticks pass through both phases twice, so a title written in either one would be seen.
    for (int i = 0; i < 4; ++i)
        Tick();
    // Writing the normal title again is tolerated; what may not appear, even briefly, is the
    // count. The final title alone would not show that.
    EXPECT_TRUE(t.f.ui.titles.empty() ||
                std::all_of(t.f.ui.titles.begin(), t.f.ui.titles.end(),
                            [](const platform::ScreenText& title) { return title == kTitle; }));
    EXPECT_EQ(t.f.ui.windowTitle, kTitle);
    EXPECT_EQ(t.f.ui.flashes, 0);
    EXPECT_EQ(t.view->m_nRemindersDue, 1);
    EXPECT_TRUE(printer.m_bReminderDue);
}

TEST_F(Reminders, ATitleThatAlreadyShowsTheReminderIsNotTakenForTheNormalOne)
{
    // The window already shows a count when the first tick comes. If the tick remembered that text
    // as the normal title, the second tick would put "Reminder Due:4" back instead of the file's
    // title.
    t.view->m_strNormalTitle = kTitle;
    t.f.ui.windowTitle = "Reminder Due:4";
    Tick();
    EXPECT_EQ(t.view->m_strNormalTitle, kTitle);
    Tick();
    EXPECT_EQ(t.f.ui.windowTitle, kTitle);
}

TEST_F(Reminders, AReminderOneSecondAheadIsCountedAtTheNextTickAfterItsTime)
{
    printer.m_dtReminder = COleDateTime(CTime(t.f.clock.Now().GetTime() + 1));
    Tick();
    EXPECT_FALSE(t.view->m_bAnyReminderDue);
    EXPECT_FALSE(printer.m_bReminderDue);
    // The reminder was 1 s ahead, so after 5 s it is 4 s past. The due state changes only when a
    // tick looks at it.
    t.f.clock.Advance(5);
    Tick();
    EXPECT_EQ(t.view->m_nRemindersDue, 1);
}

TEST_F(Reminders, LocationMarkersAndDiscoveredObjectsAreCountedToo)
{
    CHardware& marker = t.Add(HWTYPE_MARKER, 2, 1);
    CHardware& misc = t.Add(HWTYPE_PRINTER + 1000, 3, 1);
    // Both get the printer's past time below, so the expected 3 is the printer, the marker and the
    // discovered object.
    marker.m_bReminder = misc.m_bReminder = true;
    marker.m_dtReminder = misc.m_dtReminder = printer.m_dtReminder;
    Tick();
    EXPECT_EQ(t.f.ui.windowTitle, "Reminder Due:3");
}

struct TakeOverCase {
    // Negative means a stamp in the future, as when another machine's clock runs ahead.
    std::int32_t heartbeatAge; // seconds before now
    bool autoStart;
    bool taken;
};

class TakeOver : public testing::TestWithParam<TakeOverCase> {};

TEST_P(TakeOver, AfterFourWholeHoursWithAutoStart)
{
    const auto c = GetParam();
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.doc().m_bLSAutoStart = c.autoStart;
    const CTime now = t.f.clock.Now();
    t.Owner()->m_tModified = CTime(now.GetTime() - c.heartbeatAge);
    t.view->OnTimer(TIMER_REMINDER);
    EXPECT_EQ(t.doc().m_bLSOwner.load(), c.taken) << "heart-beat " << c.heartbeatAge << " s old";
    EXPECT_EQ(t.LiveStatTimerSet(), c.taken);
    if (c.taken) {
        // Read back from the file, which shows that the take-over was saved and not just set in
        // memory.
        const auto records = t.FileRecords();
        const CHardware* owner = FindOwnerRecord(records, HWTYPE_LS_OWNER);
        EXPECT_EQ(owner->m_nLiveStat, 1);
        EXPECT_EQ(owner->m_strName, "DESK-17");
        EXPECT_EQ(owner->m_tModified, now) << "stamped before the take-over";
        EXPECT_TRUE(t.f.ui.messages.empty()) << "a free record is taken without a question";
    }
}

// The limit is inclusive: 14399 s is too young, 14400 s is taken. Without auto-start even 30 hours
// do not count, and a stamp 5 hours ahead is not treated as old.
INSTANTIATE_TEST_SUITE_P(Table, TakeOver,
                         testing::Values(TakeOverCase{4 * kHour - 1, true, false},
                                         TakeOverCase{4 * kHour, true, true},
                                         TakeOverCase{30 * kHour, false, false},
                                         TakeOverCase{-5 * kHour, true, false}));

TEST(TakeOverEdges, ANeverStampedRecordIsTakenOnceTheFileHoldsAnObject)
{
    LiveStatFixture t;
    // A zero stamp counts as older than any limit. The second tick still succeeds, so the first
    // one, refused for lack of an object, must leave the record free to take.
    t.Owner()->m_tModified = CTime(0);
    t.view->OnTimer(TIMER_REMINDER);
    EXPECT_FALSE(t.doc().m_bLSOwner) << "no object yet";
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnTimer(TIMER_REMINDER);
    EXPECT_TRUE(t.doc().m_bLSOwner);
}

TEST(TakeOverEdges, AnOwnerStillShownRunningIsAskedAbout)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    CHardware* owner = t.Owner();
    owner->m_nLiveStat = 1;
    owner->m_strName = "DESK-A";
    owner->m_tModified = CTime(t.f.clock.Now().GetTime() - 5 * kHour);
    // Queued before the tick because the question is asked and answered inside OnTimer.
    t.f.ui.answers.push_back(platform::MessageAnswer::No);
    t.view->OnTimer(TIMER_REMINDER);
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text,
              "Live stat is enabled by DESK-A\\jdoe. Do you want to continue to enable Live stat? "
              "Doing so will prompt the other user to disable Live stat.");
    EXPECT_FALSE(t.doc().m_bLSOwner);
    // The stamp is renewed even though the answer is No. The heart-beat is then 0 s old, below the
    // four-hour limit.
    EXPECT_EQ(owner->m_tModified, t.f.clock.Now()) << "stamped before the question";
    EXPECT_TRUE(t.doc().m_bLiveDataDirty);
}

TEST(TakeOverEdges, AFileAnotherInstanceWroteIsReloadedBeforeTheDecision)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->SaveChanges();
    // Changed in memory only, after the save, so that a take-over would be due if the tick decided
    // before reading the file that the other instance writes next.
    t.Owner()->m_tModified = CTime(0);
    LiveStatFixture other(t.file, "DESK-B");
    other.view->SaveChanges();
    t.view->OnTimer(TIMER_REMINDER);
    EXPECT_FALSE(t.doc().m_bLSOwner) << "the poll's reload comes first";
    EXPECT_TRUE(t.f.ui.messages.empty());
}

TEST(Heartbeat, ARunningOwnerRefreshesItOnceThreeHoursOld)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsLiveStat();
    // Switching on may leave the flag set, so it is cleared to make the checks below depend on the
    // timer alone.
    t.doc().m_bLiveDataDirty = false;
    const CTime now = t.f.clock.Now();
    // One second short of the limit, 10799 s, leaves the stamp alone; exactly 10800 s refreshes
    // it. That is an hour before the record reaches the age at which another instance may take it
    // over.
    t.Owner()->m_tModified = CTime(now.GetTime() - 3 * kHour + 1);
    t.view->OnTimer(TIMER_REMINDER);
    EXPECT_FALSE(t.doc().m_bLiveDataDirty);
    t.Owner()->m_tModified = CTime(now.GetTime() - 3 * kHour);
    t.view->OnTimer(TIMER_REMINDER);
    EXPECT_EQ(t.Owner()->m_tModified, now);
    EXPECT_TRUE(t.doc().m_bLiveDataDirty) << "the periodic save writes it";
}
