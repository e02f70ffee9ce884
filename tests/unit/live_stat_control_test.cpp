// The Live Stat commands as users of two instances on one data file see
// them: the owner record's questions and what the file then holds, switching
// off, Live Stat Now, Reset Live Status, Track, the waits of edits, the
// options command, and the document's close and new document.
#include <functional>

#include <gtest/gtest.h>

#include "livestat/criteria.h"
#include "support/live_stat_fixture.h"

using testing_support::LiveStatFixture;
using platform::MessageAnswer;

namespace {

// Compared as a whole text, so the machine and user names of the owner record must appear as
// "DESK-A", one backslash and "jdoe"; the second backslash here is only the C++ escape.
const char* const kQuestionAboutA =
    "Live stat is enabled by DESK-A\\jdoe. Do you want to continue to enable Live stat? "
    "Doing so will prompt the other user to disable Live stat.";

// Two snapshots are equal only when every byte agrees, so the tests use this to show that a
// command left the file's content alone.
std::string Bytes(const std::filesystem::path& path)
{
    auto file = ReadWholeFile(path);
    return {file.bytes.begin(), file.bytes.end()};
}

// Instance A on DESK-A has switched Live Stat on; B on DESK-B opened the
// same file afterwards.
class TwoInstances : public testing::Test {
protected:
    // The order matters: the printer is saved first, then A switches Live Stat on, and B is built
    // last so that it loads a file that already names DESK-A. Built earlier, B would know nothing
    // of the claim and would have no question to ask.
    TwoInstances()
    {
        a.Add(HWTYPE_PRINTER, 1, 5);
        a.view->SaveChanges();
        a.view->OnToolsLiveStat();
        b = std::make_unique<LiveStatFixture>(a.file, "DESK-B");
    }

    LiveStatFixture a{1, "DESK-A"};
    std::unique_ptr<LiveStatFixture> b;
};

} // namespace

TEST_F(TwoInstances, TheFileNamesTheInstanceThatSwitchedLiveStatOn)
{
    EXPECT_TRUE(a.f.ui.messages.empty()) << "its own record is taken without a question";
    const auto records = a.FileRecords();
    // The record is looked up by its type. The array read from the file stays in a local variable
    // because the pointer is used until the end of the test.
    const CHardware* owner = FindOwnerRecord(records, HWTYPE_LS_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_nLiveStat, 1);
    EXPECT_EQ(owner->m_strName, "DESK-A");
    EXPECT_EQ(owner->m_strUsername, "jdoe");
    EXPECT_EQ(a.LiveStatPeriod(), a.doc().m_nLSPeriodMs) << "the first run starts one period later";
}

TEST_F(TwoInstances, AnsweringNoChangesNothingAndSavesNothing)
{
    // Taken after B has opened the file, so a later difference can only come from the command
    // under test.
    const auto before = Bytes(a.file);
    // Answers are queued before the command runs, because the question is asked and answered
    // inside the call.
    b->f.ui.answers.push_back(MessageAnswer::No);
    b->view->OnToolsLiveStat();
    ASSERT_EQ(b->f.ui.messages.size(), 1u);
    EXPECT_EQ(b->f.ui.messages[0].text, kQuestionAboutA);
    EXPECT_EQ(b->f.ui.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(b->f.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_FALSE(b->doc().m_bLSOwner);
    EXPECT_FALSE(b->LiveStatTimerSet());
    EXPECT_EQ(Bytes(a.file), before);
    // at() throws when the timer is missing, so this checks that the poll is set as well as its
    // interval.
    EXPECT_EQ(b->f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs) << "the poll held for the question runs again";
}

TEST_F(TwoInstances, AnsweringYesTakesTheRecordOver)
{
    // Nothing has written the file since B read it, so the claim reaches the file within the
    // command. The next test covers the other case, in which the file has changed in between.
    b->f.ui.answers.push_back(MessageAnswer::Yes);
    b->view->OnToolsLiveStat();
    EXPECT_TRUE(b->doc().m_bLSOwner);
    const auto records = b->FileRecords();
    const CHardware* owner = FindOwnerRecord(records, HWTYPE_LS_OWNER);
    EXPECT_EQ(owner->m_strName, "DESK-B");
    EXPECT_EQ(owner->m_nLiveStat, 1);
}

TEST_F(TwoInstances, ATakeOverNeverWritesOverTheOtherInstancesWrite)
{
    // A saves a user's change after B read the file; B's claim waits for the
    // poll's reload instead of writing B's stale copy over it.
    a.ById(1)->m_strComment = "moved to room 12";
    // Moves the fake clock on, so that A's save happens at a later time than the load from which
    // B's copy stems.
    a.f.clock.Advance(5);
    a.view->SaveChanges();
    b->f.ui.answers.push_back(MessageAnswer::Yes);
    b->view->OnToolsLiveStat();
    EXPECT_TRUE(b->doc().m_bLSOwner);
    // B already counts as owner in memory while the file still names DESK-A. The dirty flag
    // carries that difference until B has reloaded and can save on top of A's change.
    EXPECT_TRUE(b->doc().m_bLiveDataDirty) << "the claim waits for the next save";
    const auto records = a.FileRecords();
    EXPECT_EQ(LiveStatFixture::FindById(records, 1)->m_strComment, "moved to room 12");
    EXPECT_EQ(FindOwnerRecord(records, HWTYPE_LS_OWNER)->m_strName, "DESK-A");
}

TEST_F(TwoInstances, ALateReleaseLeavesAClaimTakenMeanwhile)
{
    // B took Live Stat over; A has not reloaded yet and switches off.
    b->f.ui.answers.push_back(MessageAnswer::Yes);
    b->view->OnToolsLiveStat();
    // The command is a toggle: A still takes itself for the owner, so this second call switches
    // off. The release must look at what the file names now, or it would wipe out B's claim.
    a.view->OnToolsLiveStat();
    a.Tick();
    EXPECT_TRUE(a.Logged("Live Stat disabled"));
    const auto records = a.FileRecords();
    EXPECT_EQ(FindOwnerRecord(records, HWTYPE_LS_OWNER)->m_strName, "DESK-B");
}

TEST(LiveStatControl, SwitchingOffWaitsForTheLastCheckThenReleases)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5, "10.0.0.1");
    t.runner->probes.answering = {"10.0.0.1"};
    t.view->OnToolsLiveStat();
    t.Tick();
    // The runner keeps a started check in pending until RunPending is called, so the test decides
    // when a check ends.
    ASSERT_EQ(t.runner->pending.size(), 1u);

    // Sets the time of the switch off apart from that of the switch on, so the m_tModified
    // compared below can only come from the release.
    t.f.clock.Advance(60);
    t.view->OnToolsLiveStat();
    EXPECT_EQ(t.Log().back(), "Live Stat is being disabled, please wait...");
    // While the check is out, each tick leaves the timer at 300 and the record claimed; several
    // ticks show that waiting does not run out after the first.
    for (int i = 0; i < 3; ++i) {
        t.Tick();
        EXPECT_EQ(t.LiveStatPeriod(), 300);
    }
    EXPECT_FALSE(t.Logged("Live Stat disabled")) << "a check is still out";

    // Ends the check. The next tick takes its result, saves it, frees the slot, releases the
    // record and stops the timer.
    t.runner->RunPending();
    t.Tick();
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_EQ(t.Log().back(), "Live Stat disabled");
    const auto records = t.FileRecords();
    const CHardware* owner = FindOwnerRecord(records, HWTYPE_LS_OWNER);
    EXPECT_EQ(owner->m_nLiveStat, 0);
    // A release empties both names besides setting the state to 0, so no later question can name
    // an instance that has stopped.
    EXPECT_EQ(owner->m_strName, "");
    EXPECT_EQ(owner->m_strUsername, "");
    EXPECT_EQ(owner->m_tModified, t.f.clock.Now());
    EXPECT_EQ(LiveStatFixture::FindById(records, 1)->m_nLiveStat, LIVESTAT_ON) << "the last result is saved too";
    EXPECT_TRUE(t.doc().m_arrLSWorkers[0].IsFree());
}

TEST(LiveStatControl, APassThatOutlivesTheSwitchOffReleasesTheRecord)
{
    LiveStatFixture t;
    CHardware& computer = t.Add(HWTYPE_COMPUTER, 1, 5);
    t.view->OnToolsLiveStat();
    computer.m_bSelected = true;
    // Live Stat Now marks the computer, and the next line switches Live Stat off before a single
    // tick has run. The marked object must still be finished before the record is released.
    t.view->OnToolsLiveStatNow();
    t.view->OnToolsLiveStat();
    // The bound turns a pass that never ends into a failed expectation instead of a hanging test.
    for (int i = 0; i < 30 && t.LiveStatTimerSet(); ++i)
        t.TickAndRun(1);
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_TRUE(t.Logged("Done processing selected object(s) [LS Now]"));
    EXPECT_EQ(t.Log().back(), "Live Stat disabled");
    const auto records = t.FileRecords();
    EXPECT_EQ(FindOwnerRecord(records, HWTYPE_LS_OWNER)->m_nLiveStat, 0);
}

TEST(LiveStatControl, NothingHappensWithoutObjects)
{
    LiveStatFixture t;
    // With no objects to check, the command must leave before it claims the record, sets a timer
    // or asks anything; the byte comparison covers the claim.
    const auto before = Bytes(t.file);
    t.view->OnToolsLiveStat();
    EXPECT_FALSE(t.doc().m_bLSOwner);
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_TRUE(t.f.ui.messages.empty());
    EXPECT_EQ(Bytes(t.file), before);
}

TEST(LiveStatControl, AFileWithoutAnOwnerRecordGetsOne)
{
    LiveStatFixture t;
    // Removes the record by type, so the one found in the file afterwards must have been created
    // by the command itself.
    std::erase_if(t.doc().m_arrDevices, [](const auto& r) { return r->m_nType == HWTYPE_LS_OWNER; });
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsLiveStat();
    const auto records = t.FileRecords();
    const CHardware* owner = FindOwnerRecord(records, HWTYPE_LS_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_nLiveStat, 1);
    EXPECT_EQ(owner->m_strName, "DESK-17");
}

TEST(LiveStatControl, TimerRefusedShowsTheMessageAndKeepsTheFlags)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.f.ui.refuseTimers = true;
    t.view->OnToolsLiveStat();
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text, "System is out of timer resource!");
    EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::Stop);
    // The claim comes before the timer is requested, and a refused timer does not take it back.
    EXPECT_TRUE(t.doc().m_bLSOwner);
}

TEST(LiveStatControl, LiveStatNowWhileOffStartsTheTimerWithTheFullPeriod)
{
    LiveStatFixture t;
    // Records 1 to 3 are selected and record 4 is not, so the count in the log and the indicator
    // must be 3 and record 4 must stay unmarked.
    for (int id = 1; id <= 3; ++id)
        t.Add(HWTYPE_PRINTER, id, 1).m_bSelected = true;
    t.Add(HWTYPE_PRINTER, 4, 1);
    t.view->OnToolsLiveStatNow();
    EXPECT_EQ(t.Log().back(), "Processing Live Stat Now on 3 selected object(s)...");
    EXPECT_TRUE(t.f.ui.statusTexts.empty()) << "to the log only";
    EXPECT_EQ(t.view->m_strLiveIndicator, "ZOZI!:3");
    // Live Stat was off, so there was no timer to keep: the command starts one with the full
    // period, and the first checks come one period later.
    EXPECT_EQ(t.LiveStatPeriod(), t.doc().m_nLSPeriodMs);
    EXPECT_TRUE(t.doc().m_bLSNow);
    EXPECT_FALSE(t.ById(4)->m_bLSNowMark);
}

TEST(LiveStatControl, LiveStatNowWhileLiveStatRunsKeepsTimerAndThreshold)
{
    LiveStatFixture t;
    CHardware& printer = t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsLiveStat();
    t.TickAndRun(1);
    // Set by hand to a value that a restart of the pass would overwrite, so that an unwanted reset
    // shows up below.
    t.view->m_nLSPriority = 3;
    // Read after the first tick, since a tick may change the period that the switch on had set.
    const int period = t.LiveStatPeriod();
    printer.m_bSelected = true;
    t.view->OnToolsLiveStatNow();
    EXPECT_EQ(t.LiveStatPeriod(), period);
    EXPECT_EQ(t.view->m_nLSPriority, 3);
    EXPECT_TRUE(printer.m_bLSNowMark);
}

TEST(LiveStatControl, LiveStatNowWithoutSelectionDoesNothing)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 1);
    t.view->OnToolsLiveStatNow();
    EXPECT_FALSE(t.doc().m_bLSNow);
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_TRUE(t.Log().empty());
}

TEST(LiveStatControl, ResetLiveStatusClearsTheStateOfEverySelectedObject)
{
    LiveStatFixture t;
    CHardware& marker = t.Add(HWTYPE_MARKER, 1, 1);
    CHardware& printer = t.Add(HWTYPE_PRINTER, 2, 1);
    CHardware& other = t.Add(HWTYPE_PRINTER, 3, 1);
    // All three start out equal, so the third, which is not selected, shows that the reset keeps
    // to the selection.
    for (CHardware* r : {&marker, &printer, &other}) {
        r->m_nLiveStat = LIVESTAT_ON;
        r->m_tModified = CTime(1000);
    }
    marker.m_tTextSearchBase = CTime(1000);  // searched in its current state
    printer.m_tTextSearchBase = CTime(900);
    marker.m_bSelected = printer.m_bSelected = true;
    // Without this step the new times could not be told from those the records might already
    // carry.
    t.f.clock.Advance(10);

    t.view->OnToolsResetLiveStatus();
    const auto records = t.FileRecords();
    const CHardware* savedMarker = LiveStatFixture::FindById(records, 1);
    const CHardware* savedPrinter = LiveStatFixture::FindById(records, 2);
    EXPECT_EQ(savedMarker->m_nLiveStat, LIVESTAT_UNKNOWN);
    EXPECT_EQ(savedMarker->m_tModified, t.f.clock.Now());
    // The marker's search base equalled its modified time (1000 and 1000), so it moves along to
    // the new time and the marker still counts as searched. The printer's base of 900 lay before
    // 1000, so it stays and the printer still counts as not searched.
    EXPECT_EQ(savedMarker->m_tTextSearchBase, t.f.clock.Now());
    EXPECT_EQ(savedPrinter->m_nLiveStat, LIVESTAT_UNKNOWN);
    EXPECT_EQ(savedPrinter->m_tTextSearchBase, CTime(900));
    EXPECT_EQ(LiveStatFixture::FindById(records, 3)->m_nLiveStat, LIVESTAT_ON);
    // The whole log is compared: the reset of two objects makes one save and no other entry.
    EXPECT_EQ(t.Log(), std::vector<std::string>{"Saved changes to data file"});
}

TEST(LiveStatControl, TrackNeedsLiveStatAndToggles)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsTrackLiveStat();
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text, "Live stat must be enabled first.");
    EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::Stop);
    EXPECT_FALSE(t.view->OnUpdateToolsTrackLiveStat());

    t.view->OnToolsLiveStat();
    t.view->OnToolsTrackLiveStat();
    EXPECT_EQ(t.Log().back(), "Track Live stat Enabled");
    EXPECT_TRUE(t.view->OnUpdateToolsTrackLiveStat());
    t.TickAndRun(1);
    // Tracking selects the device at the moment its first row starts, which is why one tick is
    // enough, and it leaves the record id "1" behind as the last text searched for.
    EXPECT_TRUE(t.ById(1)->m_bSelected) << "the device is found and shown when its row 0 starts";
    EXPECT_EQ(t.view->m_find.m_strLastFindText, "1");
    t.view->OnToolsTrackLiveStat();
    EXPECT_EQ(t.Log().back(), "Track Live stat Disabled");
}

TEST(LiveStatWait, ARecordNoSlotHoldsIsNotWaitedFor)
{
    LiveStatFixture t;
    CHardware& printer = t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->WaitForLiveStat(&printer);
    // The closing line stands alone: the waiting message appears only when a slot holds the
    // record, as the next test shows.
    EXPECT_EQ(t.Log(), std::vector<std::string>{"Updated Item(s)"});
    EXPECT_TRUE(t.view->m_bHoldSave);
    EXPECT_EQ(t.f.ui.timers.count(TIMER_DATAFILE), 1u);
    // The busy cursor goes on and off once each. The extra parentheses are needed because the
    // preprocessor splits macro arguments at commas inside braces.
    EXPECT_EQ(t.f.ui.busyCursor, (std::vector<bool>{true, false}));
}

TEST(LiveStatWait, ARecordInABusySlotIsWaitedForAndItsOutcomeApplied)
{
    LiveStatFixture t;
    CHardware& printer = t.Add(HWTYPE_PRINTER, 1, 5, "10.0.0.1");
    t.runner->probes.answering = {"10.0.0.1"};
    t.view->OnToolsLiveStat();
    t.Tick();
    ASSERT_TRUE(t.doc().m_arrLSWorkers[0].m_bBusy);
    // Remembers how much was logged before the wait, so that only the lines added by it are
    // compared.
    const auto logged = t.Log().size();
    t.view->WaitForLiveStat(&printer);
    // Fetched once, because begin() and end() below have to come from the same vector.
    const auto log = t.Log();
    EXPECT_EQ(std::vector<std::string>(log.begin() + long(logged), log.end()),
              (std::vector<std::string>{
                  "Updating item(s)..., waiting for Live Stat to finish with the items.",
                  "Updated Item(s)",
              }));
    EXPECT_EQ(printer.m_nLiveStat, LIVESTAT_ON) << "the check ended before the edit goes on";
    EXPECT_TRUE(t.view->IsLiveStatQuiet());
    EXPECT_EQ(t.f.ui.timers.count(TIMER_DATAFILE), 0u) << "the caller sets the poll again";
    EXPECT_GT(t.f.ui.eventPumps, 0) << "the screen kept working meanwhile";
}

TEST(LiveStatWait, CommandsThatChangeRecordsAreRefusedDuringTheWait)
{
    LiveStatFixture t;
    CHardware& printer = t.Add(HWTYPE_PRINTER, 1, 5);
    printer.m_bSelected = true;
    t.view->OnToolsLiveStat();
    t.Tick();
    // Runs from inside the wait whenever it lets the screen process events, which is where a
    // user's click would arrive.
    t.f.ui.onProcessEvents = [&] {
        t.view->OnToolsLiveStatNow();
        t.view->OnToolsLiveStat();
    };
    t.view->WaitForLiveStat(nullptr);
    EXPECT_FALSE(t.doc().m_bLSNow);
    // The command toggles, so a call that got through would have switched Live Stat off.
    EXPECT_TRUE(t.doc().m_bLSOwner);
}

TEST(LiveStatWait, ResetSlotsForDeviceStartsItAgainFromRowZero)
{
    // The argument is the number of devices checked per run, here two slots for one computer.
    LiveStatFixture t(2);
    t.Add(HWTYPE_COMPUTER, 1, 5);
    t.view->OnToolsLiveStat();
    t.TickAndRun(4);
    ASSERT_EQ(t.doc().m_arrLSWorkers[0].m_nRow, 2);
    t.view->ResetSlotsForDevice(1);
    // -1 stands before row 0, so the slot's next step starts the device from its first row; the
    // last check started below confirms it.
    EXPECT_EQ(t.doc().m_arrLSWorkers[0].m_nRow, -1);
    t.TickAndRun(3);
    EXPECT_EQ(t.runner->started.back().row, 0);
}

namespace {

// Answers the options dialog from a script of value changes, one per opening.
class ScriptedOptionsDialog final : public LiveStatOptionsDialog {
public:
    struct Opening {
        bool warned; // the document asked the dialog to warn about the ranges
        LiveStatOptionValues shown;
    };
    std::vector<std::function<void(LiveStatOptionValues&, CTarvelloDoc&)>> script;
    std::vector<Opening> openings;

    void Run(LiveStatOptionValues& values, CTarvelloDoc& doc) override
    {
        // Both values are copied before the script runs, so an opening records what the user would
        // have seen, not what the script then changed.
        openings.push_back({!doc.m_bIPRangesValid, values});
        // The new opening is already counted, hence the index of size minus one. Openings beyond
        // the script change nothing.
        if (openings.size() <= script.size())
            script[openings.size() - 1](values, doc);
    }
};

// A range keeps its first address in m_strName and its last in m_strIP. Nothing is checked here,
// so tests can build invalid ranges. The reference outlives growth of the array, which holds
// pointers, but not removal of the record.
CHardware& AddRange(CTarvelloDoc& doc, const char* first, const char* last)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = HWTYPE_LD_RANGE;
    record->m_strName = first;
    record->m_strIP = last;
    doc.m_arrDevices.push_back(std::move(record));
    return *doc.m_arrDevices.back();
}

} // namespace

TEST(LiveStatOptions, InvalidRangesOpenTheDialogAgainThenSettingsAreWritten)
{
    LiveStatFixture t(30);
    CHardware& range = AddRange(t.doc(), "", "");
    ScriptedOptionsDialog dialog;
    dialog.script.push_back([](LiveStatOptionValues& v, CTarvelloDoc&) {
        v.runSeconds = 20;
        v.devicesPerRun = 40;
        v.autoStart = false;
    });
    dialog.script.push_back([&](LiveStatOptionValues&, CTarvelloDoc&) {
        range.m_strName = "10.0.0.1";
        range.m_strIP = "10.0.0.20";
    });

    t.view->OnToolsLiveStatOptions(dialog);
    ASSERT_EQ(dialog.openings.size(), 2u);
    // The range is empty from the start, yet the first opening carries no warning: the ranges are
    // judged once the dialog has closed, and the flag shows at the next opening.
    EXPECT_FALSE(dialog.openings[0].warned);
    EXPECT_EQ(dialog.openings[0].shown.runSeconds, 3);
    EXPECT_EQ(dialog.openings[0].shown.devicesPerRun, 30);
    EXPECT_TRUE(dialog.openings[1].warned);
    EXPECT_EQ(dialog.openings[1].shown.runSeconds, 20) << "opened again with what was entered";

    auto& profile = t.f.profile;
    EXPECT_EQ(profile.ReadInt("Settings", "LSRunSec"), 20);
    EXPECT_EQ(profile.ReadInt("Settings", "LSNumPerRun"), 40);
    EXPECT_EQ(profile.ReadInt("Settings", "LSAutoStart"), 0);
    EXPECT_EQ(profile.ReadInt("Settings", "LSAutoPerform"), 1);
    // 20 seconds times 1000 gives the period in milliseconds. The slots likewise follow at once,
    // from 30 to 40, which is the 10 named in the log.
    EXPECT_EQ(t.doc().m_nLSPeriodMs, 20000);
    EXPECT_EQ(t.doc().m_arrLSWorkers.size(), 40u);
    const auto log = t.Log();
    // Guards the index below: with fewer than two lines, size minus 2 would wrap round, as the
    // type is unsigned.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "adding 10 more device checks per run");
    EXPECT_EQ(log.back(), "Saved changes to data file");
    const auto records = t.FileRecords();
    EXPECT_EQ(FindOwnerRecord(records, HWTYPE_LD_RANGE)->m_strIP, "10.0.0.20");
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
}

TEST(LiveStatOptions, CancelWithInvalidRangesDoesNotLeaveTheLoop)
{
    LiveStatFixture t;
    // The first address lies above the last, which makes the range invalid. Two closings without a
    // change must therefore reopen the dialog, until the third moves the end to 10.0.0.10.
    CHardware& range = AddRange(t.doc(), "10.0.0.9", "10.0.0.1");
    ScriptedOptionsDialog dialog;
    auto cancel = [](LiveStatOptionValues&, CTarvelloDoc&) {};
    dialog.script = {cancel, cancel, [&](LiveStatOptionValues&, CTarvelloDoc&) { range.m_strIP = "10.0.0.10"; }};
    t.view->OnToolsLiveStatOptions(dialog);
    EXPECT_EQ(dialog.openings.size(), 3u);
    EXPECT_TRUE(t.doc().m_bIPRangesValid);
}

TEST(LiveStatDocument, CloseWaitsForTheCheckOutAndReleasesTheRecord)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5, "10.0.0.1");
    t.runner->probes.answering = {"10.0.0.1"};
    t.view->OnToolsLiveStat();
    t.Tick();
    ASSERT_EQ(t.runner->pending.size(), 1u);

    // The whole shutdown happens inside this one call, without ticks from the test: the pending
    // check ends, its result is saved and the record is released.
    EXPECT_TRUE(t.doc().SaveModified());
    EXPECT_TRUE(t.runner->pending.empty()) << "the close waited for the worker";
    EXPECT_FALSE(t.LiveStatTimerSet());
    const auto records = t.FileRecords();
    EXPECT_EQ(FindOwnerRecord(records, HWTYPE_LS_OWNER)->m_nLiveStat, 0);
    EXPECT_EQ(LiveStatFixture::FindById(records, 1)->m_nLiveStat, LIVESTAT_ON);
}

TEST(LiveStatDocument, NewDocumentStopsTheTimersAndWaitsBeforeTheRecordsGo)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsLiveStat();
    t.Tick();
    // Planted directly in the fake UI, so the test need not start a discovery to see that its
    // timer is stopped.
    t.f.ui.timers[TIMER_DISCOVER] = 5000;
    ASSERT_TRUE(t.doc().OnNewDocument());
    EXPECT_TRUE(t.runner->pending.empty());
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_EQ(t.f.ui.timers.count(TIMER_DISCOVER), 0u);
    EXPECT_EQ(t.f.ui.timers.count(TIMER_DATAFILE), 0u) << "no reload while the records go";
    EXPECT_FALSE(t.doc().m_arrLSWorkers[0].m_bBusy);
}

TEST(LiveStatDocument, ACancelledCloseLetsLiveStatGoOn)
{
    LiveStatFixture t;
    // An unnamed document: the close asks whether to save it.
    t.doc().OnNewDocument();
    // A new document stops the timers, so the view is set up again before Live Stat is switched
    // on.
    t.view->OnInitialUpdate();
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsLiveStat();
    // An unmodified document would give the close nothing to ask about, and the Cancel would not
    // be used.
    t.doc().SetModifiedFlag();
    t.f.ui.answers.push_back(MessageAnswer::Cancel);
    EXPECT_FALSE(t.doc().SaveModified());
    EXPECT_TRUE(t.doc().m_bLSOwner);
    // The timer is set to 1, so work resumes almost at once instead of after a full period.
    EXPECT_EQ(t.LiveStatPeriod(), 1);
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
}

TEST(LiveStatDocument, DestroyStopsLiveStatAndJoinsTheWorkers)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsLiveStat();
    t.Tick();
    t.view->OnDestroy();
    // The view has let go of its worker object, as the null m_pLSWork below shows, so the
    // fixture's own pointer is cleared before anything could use it.
    t.runner = nullptr;
    EXPECT_FALSE(t.doc().m_bLSOwner);
    EXPECT_EQ(t.view->m_pLSWork, nullptr);
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_TRUE(t.Logged("Live Stat is being disabled, please wait..."));
}
