// The Live Stat scheduler driven tick by tick: which device and row each tick
// hands to a worker, across priorities and loops, Live Stat Now passes, the
// ">>" rule, slots held and resized, and what the log and the file show.
#include <set>

#include <gtest/gtest.h>

#include "livestat/criteria.h"
#include "support/live_stat_fixture.h"

using testing_support::LiveStatFixture;

namespace {

// Live Stat switched on in an instance whose owner record is its own.
void SwitchOn(LiveStatFixture& t)
{
    t.view->OnToolsLiveStat();
    ASSERT_TRUE(t.doc().m_bLSOwner);
}

std::vector<int> Rows(const LiveStatFixture& t)
{
    std::vector<int> rows;
    for (const auto& job : t.runner->started)
        rows.push_back(job.row);
    return rows;
}

} // namespace

// Printers have one row of work by default (row 0, Ping). With one slot a run
// is two ticks, a loop ends when the walk passes its start, and the threshold
// falls by one per loop, back to 5 below 1. At each loop boundary the
// priority-5 device is taken twice in a row.
TEST(LiveStatScheduler, ThresholdFallsOnePerLoopAndComesBackToFive)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.Add(HWTYPE_PRINTER, 2, 4);
    t.Add(HWTYPE_PRINTER, 3, 1);
    SwitchOn(t);

    while (t.runner->started.size() < 14)
        t.TickAndRun(1);
    // Thresholds:          5  4     3     2     1        5  4     3
    const std::vector<int> expected{1, 1, 2, 1, 2, 1, 2, 1, 2, 3, 1, 1, 2, 1};
    EXPECT_EQ(t.StartedIds(), expected);
    EXPECT_EQ(t.view->m_nLSLoops, 7);
    EXPECT_EQ(t.view->m_nLSPriority, 3);

    const auto log = t.Log();
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Live Stat Priority 5: Processing 1 device(s). Looped 0 times. Last loop took 0 sec"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "Live Stat Priority 4 or higher: Processing 1 device(s). Looped 1 times. Last loop took 0 sec"),
              log.end());
    EXPECT_EQ(t.view->m_strLiveIndicator, "ZOZI!:1");
    EXPECT_TRUE(t.f.ui.statusTexts.empty() || t.f.ui.statusTexts.back().Find("Processing") < 0)
        << "run ends go to the log only";
}

// Live Stat starts as if a run had just ended, so with the device last in the
// array the first walk already completes a loop.
TEST(LiveStatScheduler, LoopSecondsComeFromTheClock)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    SwitchOn(t);
    t.TickAndRun(2);
    EXPECT_EQ(t.Log().back(), "Live Stat Priority 4 or higher: Processing 1 device(s). Looped 1 times. Last loop took 0 sec");
    t.f.clock.Advance(42);
    t.TickAndRun(2);
    EXPECT_EQ(t.Log().back(), "Live Stat Priority 3 or higher: Processing 1 device(s). Looped 2 times. Last loop took 42 sec");
}

TEST(LiveStatScheduler, ZeroSlotsMakeEveryTickARunEnd)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    SwitchOn(t);
    t.doc().m_arrLSWorkers.clear();
    t.doc().m_nLSSlotCount = 0;
    const auto logged = t.Log().size();
    for (int i = 0; i < 5; ++i) {
        t.TickAndRun(1);
        EXPECT_EQ(t.LiveStatPeriod(), t.doc().m_nLSPeriodMs);
    }
    EXPECT_TRUE(t.runner->started.empty());
    EXPECT_EQ(t.Log().size(), logged) << "no run-end line with nothing started";
}

TEST(LiveStatScheduler, ARunOfNSlotsTakesNPlusOneTicks)
{
    LiveStatFixture t(3);
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.Add(HWTYPE_PRINTER, 2, 5);
    t.Add(HWTYPE_PRINTER, 3, 5);
    SwitchOn(t);
    for (int i = 0; i < 3; ++i) {
        t.Tick();
        EXPECT_EQ(t.LiveStatPeriod(), 1);
    }
    EXPECT_EQ(t.StartedIds(), (std::vector<int>{1, 2, 3}));
    t.Tick();
    EXPECT_EQ(t.LiveStatPeriod(), t.doc().m_nLSPeriodMs);
    EXPECT_EQ(t.Log().back(), "Live Stat Priority 4 or higher: Processing 3 device(s). Looped 1 times. Last loop took 0 sec")
        << "the third walk passed the loop start";
    EXPECT_EQ(t.doc().m_nLSSlotIndex, -1);
}

// Computers run rows 0 (Ping), 2 (NS Lookup into the IP field) and 3 (Who's
// Logon into the user name). An IP field ending in ">>" skips only row 2.
TEST(LiveStatScheduler, ProtectedFieldSkipsOnlyItsRowAndAHeldDeviceIsSkipped)
{
    LiveStatFixture t(2);
    t.Add(HWTYPE_COMPUTER, 1, 5, "10.0.0.5>>");
    t.Add(HWTYPE_PRINTER, 2, 5);
    SwitchOn(t);
    t.TickAndRun(3 * 4);

    std::vector<std::pair<int, int>> checks;
    for (const auto& job : t.runner->started)
        checks.emplace_back(job.recordId, job.row);
    ASSERT_GE(checks.size(), 4u);
    EXPECT_EQ(checks[0], std::make_pair(1, 0)) << "row 0 runs although a field ends in \">>\"";
    EXPECT_EQ(checks[1], std::make_pair(2, 0)) << "the second slot skips the computer the first holds";
    EXPECT_EQ(checks[2], std::make_pair(1, 3)) << "row 2 writes the protected IP field";
    EXPECT_EQ(std::count(checks.begin(), checks.end(), std::make_pair(1, 2)), 0);
    EXPECT_EQ(t.ById(1)->m_strIP, "10.0.0.5>>");
}

TEST(LiveStatScheduler, DevicesWithoutWorkAreLookedAtButNeverCounted)
{
    LiveStatFixture t;
    auto* criteria = t.doc().FindCriteria(HWTYPE_PRINTER, 0);
    criteria->m_strName = kCmdDoNothing;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.Add(HWTYPE_ROUTER, 2, 5);
    SwitchOn(t);
    t.TickAndRun(4);
    EXPECT_EQ(t.StartedIds(), (std::vector<int>{2, 2}));
    for (const auto& line : t.Log()) {
        if (line.find("Processing") != std::string::npos) {
            EXPECT_NE(line.find("Processing 1 device(s)"), std::string::npos) << line;
        }
    }
}

struct EligibilityCase {
    int type;
    bool includeMisc;
    bool nowPass;
    bool taken;
};

class LiveStatEligibility : public testing::TestWithParam<EligibilityCase> {};

TEST_P(LiveStatEligibility, KindsAndTheDiscoveredWindow)
{
    const auto c = GetParam();
    LiveStatFixture t;
    t.doc().m_bLSIncludeMisc = c.includeMisc;
    CHardware& object = t.Add(c.type, 7, 5);
    if (c.nowPass) {
        object.m_bSelected = true;
        t.view->OnToolsLiveStatNow();
    } else {
        t.Add(HWTYPE_PHONE, 1, 1); // keeps Live Stat switchable even when the object is not
        SwitchOn(t);
    }
    t.TickAndRun(12);
    const auto ids = t.StartedIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 7) > 0, c.taken) << "type " << c.type;
}

INSTANTIATE_TEST_SUITE_P(Table, LiveStatEligibility,
                         testing::Values(EligibilityCase{HWTYPE_PRINTER, false, false, true},
                                         EligibilityCase{HWTYPE_MARKER, true, false, false},
                                         EligibilityCase{HWTYPE_MARKER, true, true, false},
                                         EligibilityCase{HWTYPE_MARKER + 1000, true, false, false},
                                         EligibilityCase{HWTYPE_MARKER + 1000, true, true, false},
                                         EligibilityCase{HWTYPE_PRINTER + 1000, false, false, false},
                                         EligibilityCase{HWTYPE_PRINTER + 1000, false, true, false},
                                         EligibilityCase{HWTYPE_PRINTER + 1000, true, false, true},
                                         EligibilityCase{HWTYPE_PRINTER + 1000, true, true, true}));

// A pass running alone takes the marked devices whatever their priority,
// saves its results at each run end, and ends once every slot is free.
TEST(LiveStatNow, PassAloneTakesMarkedDevicesSavesAndEnds)
{
    LiveStatFixture t;
    CHardware& marked = t.Add(HWTYPE_PRINTER, 1, 1, "10.0.0.1");
    t.Add(HWTYPE_PRINTER, 2, 5, "10.0.0.2");
    marked.m_bSelected = true;
    t.runner->probes.answering = {"10.0.0.1"};
    t.f.clock.Advance(100);

    t.view->OnToolsLiveStatNow();
    EXPECT_EQ(t.LiveStatPeriod(), t.doc().m_nLSPeriodMs);
    for (int i = 0; i < 10 && t.LiveStatTimerSet(); ++i)
        t.TickAndRun(1);

    EXPECT_EQ(t.StartedIds(), std::vector<int>{1});
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_FALSE(t.doc().m_bLSNow);
    EXPECT_FALSE(marked.m_bLSNowMark);
    EXPECT_EQ(t.view->m_nLSLoops, 0);
    EXPECT_EQ(t.Log(), (std::vector<std::string>{
                           "Processing Live Stat Now on 1 selected object(s)...",
                           "Live Stat Now: Processing 1 device(s).",
                           "Saved Live Stat changes to data file",
                           "Done processing selected object(s) [LS Now]",
                       }));
    const auto records = t.FileRecords();
    EXPECT_EQ(LiveStatFixture::FindById(records, 1)->m_nLiveStat, LIVESTAT_ON);
    EXPECT_EQ(FindOwnerRecord(records, HWTYPE_LS_OWNER)->m_tModified, t.f.clock.Now())
        << "the heart-beat is stamped also when only a pass runs";
    EXPECT_FALSE(t.doc().m_bLiveDataDirty);
}

// Results that came in while Live Stat was being switched off still count
// as changed until the next run end: a pass that then runs alone saves them
// with its own line, even when its own checks change nothing.
TEST(LiveStatNow, APassAfterSwitchingOffSavesTheResultsThatCameInMeanwhile)
{
    LiveStatFixture t;
    CHardware& printer = t.Add(HWTYPE_PRINTER, 1, 5, "10.0.0.1");
    t.runner->probes.answering = {"10.0.0.1"};
    SwitchOn(t);
    t.TickAndRun(1);
    t.view->OnToolsLiveStat();
    t.Tick(); // applies the outcome, then stops
    ASSERT_TRUE(t.Logged("Live Stat disabled"));
    ASSERT_EQ(printer.m_nLiveStat, LIVESTAT_ON);
    EXPECT_TRUE(t.doc().m_bLSDataChanged) << "kept until the next run end";

    printer.m_bSelected = true;
    t.view->OnToolsLiveStatNow();
    for (int i = 0; i < 10 && t.LiveStatTimerSet(); ++i)
        t.TickAndRun(1);
    EXPECT_TRUE(t.Logged("Saved Live Stat changes to data file"));
    EXPECT_FALSE(t.doc().m_bLSDataChanged);
}

TEST(LiveStatNow, PassAloneEndsOnlyWhenEverySlotIsFree)
{
    LiveStatFixture t(2);
    CHardware& computer = t.Add(HWTYPE_COMPUTER, 1, 1);
    CHardware& printer = t.Add(HWTYPE_PRINTER, 2, 1);
    computer.m_bSelected = printer.m_bSelected = true;
    t.view->OnToolsLiveStatNow();
    // The printer's slot frees after one row while the computer has two more.
    t.TickAndRun(6);
    EXPECT_TRUE(t.doc().m_bLSNow);
    EXPECT_FALSE(t.Logged("Done processing selected object(s) [LS Now]"));
    for (int i = 0; i < 20 && t.LiveStatTimerSet(); ++i)
        t.TickAndRun(1);
    EXPECT_EQ(Rows(t), (std::vector<int>{0, 0, 2, 3}));
    EXPECT_TRUE(t.Logged("Done processing selected object(s) [LS Now]"));
    EXPECT_FALSE(t.doc().m_bLSNow);
}

// With Live Stat running, the pass ends at the first full walk that finds no
// untaken marked device, while a slot still works on a marked computer.
TEST(LiveStatNow, PassWithLiveStatEndsWhileSlotsStillFinish)
{
    LiveStatFixture t(2);
    CHardware& computer = t.Add(HWTYPE_COMPUTER, 1, 1);
    CHardware& printer = t.Add(HWTYPE_PRINTER, 2, 1);
    t.Add(HWTYPE_PRINTER, 3, 5); // unmarked, priority 5: not taken during the pass
    SwitchOn(t);
    computer.m_bSelected = printer.m_bSelected = true;
    t.view->OnToolsLiveStatNow();
    const int period = t.LiveStatPeriod();

    t.TickAndRun(3);
    EXPECT_EQ(t.StartedIds(), (std::vector<int>{1, 2}));
    const auto log = t.Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Live Stat Now: Processing 2 device(s).");
    EXPECT_EQ(log.back(), "Saved Live Stat changes to data file") << "run ends of a pass save at once";
    EXPECT_EQ(period, t.doc().m_nLSPeriodMs);

    t.TickAndRun(2);
    EXPECT_EQ(t.Log().back(), "Done processing selected object(s) [LS Now]");
    EXPECT_FALSE(t.doc().m_bLSNow);
    EXPECT_EQ(t.doc().m_arrLSWorkers[0].m_nRecID, 1) << "the computer's slot goes on";
    EXPECT_TRUE(t.doc().m_bLSOwner);
}

TEST(LiveStatSlots, OutcomeLandsOnItsRecordByIdAfterTheArrayChanged)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 4, 5, "10.0.0.4");
    SwitchOn(t);
    t.runner->probes.answering = {"10.0.0.4"};
    t.Tick();
    ASSERT_EQ(t.runner->pending.size(), 1u);
    // Another record now stands where the device stood.
    auto& records = t.doc().m_arrDevices;
    const int oldIndex = t.runner->pending.front().recordIndex;
    auto intruder = std::make_unique<CHardware>();
    intruder->m_nType = HWTYPE_PHONE;
    intruder->m_nRecID = 9;
    records.insert(records.begin() + oldIndex, std::move(intruder));
    t.runner->RunPending();
    t.Tick();
    EXPECT_EQ(t.ById(4)->m_nLiveStat, LIVESTAT_ON);
    EXPECT_EQ(t.ById(9)->m_nLiveStat, LIVESTAT_UNKNOWN);
    EXPECT_FALSE(t.doc().m_arrLSWorkers[0].m_bBusy);
    EXPECT_EQ(t.doc().m_arrLSWorkers[0].m_nIndex, oldIndex + 1);
}

TEST(LiveStatSlots, ADeviceDeletedUnderItsCheckFreesTheSlotAndTouchesNothing)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 4, 5);
    SwitchOn(t);
    t.Tick();
    t.doc().m_arrDevices.pop_back();
    t.runner->RunPending();
    t.Tick(); // run end, applies the outcome: the device is gone
    EXPECT_EQ(t.doc().m_arrLSWorkers[0].m_nRow, LS_ROW_VANISHED);
    t.Tick();
    EXPECT_TRUE(t.doc().m_arrLSWorkers[0].IsFree());
    EXPECT_FALSE(t.doc().m_bLSDataChanged);
}

TEST(LiveStatSlots, AFailedThreadStartKeepsTheRowAndIsLoggedOnce)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    SwitchOn(t);
    t.runner->refuseStarts = true;
    t.TickAndRun(6);
    const auto log = t.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Live Stat could not start a check: Resource temporarily unavailable"),
              1);
    EXPECT_FALSE(t.doc().m_bLSWorkerStarting);
    EXPECT_FALSE(t.doc().m_arrLSWorkers[0].m_bBusy);
    EXPECT_TRUE(t.view->IsLiveStatQuiet()) << "a wait for quiet does not hang on it";

    t.runner->refuseStarts = false;
    t.TickAndRun(2);
    ASSERT_EQ(t.runner->started.size(), 1u);
    EXPECT_EQ(t.runner->started[0].recordId, 1);
    EXPECT_EQ(t.runner->started[0].row, 0);
}

TEST(LiveStatSlots, ABusySlotIsPassedOverUntilItsOutcomeIsApplied)
{
    LiveStatFixture t;
    t.Add(HWTYPE_COMPUTER, 1, 5);
    SwitchOn(t);
    t.Tick(); // row 0 handed out
    for (int i = 0; i < 6; ++i)
        t.Tick();
    EXPECT_EQ(t.runner->started.size(), 1u) << "no second check while the first is out";
    EXPECT_TRUE(t.doc().m_arrLSWorkers[0].m_bBusy);
    t.runner->RunPending();
    t.TickAndRun(2);
    EXPECT_EQ(Rows(t), (std::vector<int>{0, 2}));
}

TEST(LiveStatSlots, ShrinkingWaitsForChecksDeletesFromTheFrontAndFreesTheRest)
{
    LiveStatFixture t(30);
    t.Add(HWTYPE_PRINTER, 1, 5, "10.0.0.1");
    SwitchOn(t);
    t.runner->probes.answering = {"10.0.0.1"};
    t.Tick();
    ASSERT_TRUE(t.doc().m_arrLSWorkers[0].m_bBusy);
    for (int i = 1; i < 30; ++i)
        t.doc().m_arrLSWorkers[std::size_t(i)].m_nRecID = 100 + i;

    t.doc().m_nLSNumPerRun = 10;
    t.view->ResizeLiveStatSlots();
    EXPECT_GT(t.runner->waits, 0);
    EXPECT_EQ(t.ById(1)->m_nLiveStat, LIVESTAT_ON) << "the check out was waited for and applied";
    ASSERT_EQ(t.doc().m_arrLSWorkers.size(), 10u);
    EXPECT_EQ(t.doc().m_nLSSlotCount, 10);
    for (const auto& slot : t.doc().m_arrLSWorkers) {
        EXPECT_TRUE(slot.IsFree());
        EXPECT_FALSE(slot.m_bBusy);
    }
    EXPECT_EQ(t.Log().back(), "Removing 20 device checks per run");
    EXPECT_EQ(t.f.ui.statusTexts.back().Find("Removing 20 device checks per run") > 0, true);
    EXPECT_EQ(t.LiveStatPeriod(), t.doc().m_nLSPeriodMs);

    t.doc().m_nLSNumPerRun = 12;
    t.view->ResizeLiveStatSlots();
    EXPECT_EQ(t.Log().back(), "adding 2 more device checks per run");
    EXPECT_EQ(t.doc().m_arrLSWorkers.size(), 12u);
    EXPECT_EQ(t.doc().m_nLSSlotCount, 12);
}

TEST(LiveStatSlots, HoldStartsNothingButOutcomesStillComeIn)
{
    LiveStatFixture t(2);
    t.Add(HWTYPE_PRINTER, 1, 5, "10.0.0.1");
    t.Add(HWTYPE_PRINTER, 2, 5);
    SwitchOn(t);
    t.runner->probes.answering = {"10.0.0.1"};
    t.Tick();
    t.runner->RunPending();
    t.view->m_bHoldSave = true;
    t.TickAndRun(4);
    EXPECT_EQ(t.runner->started.size(), 1u);
    EXPECT_EQ(t.ById(1)->m_nLiveStat, LIVESTAT_ON);
    EXPECT_TRUE(t.view->IsLiveStatQuiet());
}

TEST(LiveStatSlots, LoopStartBeyondAShrunkenArrayComesBack)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    SwitchOn(t);
    t.view->m_nLSLoopStart = int(t.doc().m_arrDevices.size()) + 50;
    t.TickAndRun(6);
    EXPECT_EQ(t.view->m_nLSLoops > 0, true) << "loops still complete and lower priorities get their turn";
}

// The program's worker threads behind the same scheduler: the wait for quiet
// blocks on the outcome queue, never on a clock.
TEST(LiveStatSlots, WorkerThreadsHandTheirOutcomesBackToTheUserInterfaceThread)
{
    LiveStatFixture t(3);
    for (int id = 1; id <= 3; ++id)
        t.Add(HWTYPE_PRINTER, id, 5, id == 2 ? "10.0.0.2" : "10.0.0.9");
    auto probes = std::make_unique<testing_support::FakeLiveProbes>();
    probes->answering = {"10.0.0.2"};
    auto& doc = t.doc();
    t.view->AttachLiveStatRunner(std::make_unique<ThreadedLiveStatRunner>(
        std::move(probes), LiveStatRunFlags{doc.m_bLSOwner, doc.m_bLSNow}, t.f.clock));
    t.runner = nullptr;
    SwitchOn(t);
    for (int i = 0; i < 3; ++i)
        t.Tick();
    t.view->WaitUntilLiveStatQuiet();
    EXPECT_EQ(t.ById(1)->m_nLiveStat, LIVESTAT_OFF);
    EXPECT_EQ(t.ById(2)->m_nLiveStat, LIVESTAT_ON);
    EXPECT_EQ(t.ById(3)->m_nLiveStat, LIVESTAT_OFF);
    EXPECT_TRUE(doc.m_bLSDataChanged);
}

namespace {

// Ticks, each followed by running its check, and fails when any tick leaves
// one device held by two served slots. Returns the ids of the checks started.
std::set<int> TickHoldingEachDeviceOnce(LiveStatFixture& t, int ticks, const char* stage)
{
    const std::size_t before = t.runner->started.size();
    for (int i = 0; i < ticks; ++i) {
        t.TickAndRun(1);
        const auto& slots = t.doc().m_arrLSWorkers;
        const std::size_t served = std::min(slots.size(), std::size_t(t.doc().m_nLSSlotCount));
        std::multiset<int> held;
        for (std::size_t s = 0; s < served; ++s)
            if (!slots[s].IsFree())
                held.insert(slots[s].m_nRecID);
        for (int id : held)
            EXPECT_EQ(held.count(id), 1u) << stage << ", tick " << i << ": device " << id << " held twice";
    }
    std::set<int> ids;
    for (std::size_t j = before; j < t.runner->started.size(); ++j)
        ids.insert(t.runner->started[j].recordId);
    return ids;
}

} // namespace

// Whatever changes the slots wholesale (growing, a reload that re-maps them
// or frees the slot of a vanished device, shrinking, a new document), a
// device held by one slot is never taken by another, and a device that no
// slot holds any more is taken again.
TEST(LiveStatSlots, AHeldDeviceIsSkippedByOtherSlotsAcrossResizesReloadsAndResets)
{
    LiveStatFixture a(1, "DESK-A");
    // Fewer devices than slots to come, so that walks keep meeting held ones;
    // a computer has three rows, so its slot keeps it for three turns.
    a.Add(HWTYPE_COMPUTER, 1, 5);
    a.Add(HWTYPE_COMPUTER, 2, 5);
    a.Add(HWTYPE_PRINTER, 3, 5);
    SwitchOn(a);
    LiveStatFixture b(a.file, "DESK-B");
    const std::set<int> all{1, 2, 3};

    TickHoldingEachDeviceOnce(a, 1, "one slot");
    ASSERT_EQ(a.doc().m_arrLSWorkers[0].m_nRecID, 1);
    a.doc().m_nLSNumPerRun = 4;
    a.view->ResizeLiveStatSlots();
    EXPECT_EQ(TickHoldingEachDeviceOnce(a, 24, "grown to four"), all);

    const auto& first = a.doc().m_arrLSWorkers[0];
    for (int i = 0; i < 20 && (first.IsFree() || first.m_nRow != 0); ++i)
        a.TickAndRun(1);
    ASSERT_FALSE(first.IsFree());
    const int vanishing = a.doc().m_arrLSWorkers[0].m_nRecID;
    auto& other = b.doc().m_arrDevices;
    auto gone = std::find_if(other.begin(), other.end(), [&](const auto& r) { return r->m_nRecID == vanishing; });
    ASSERT_NE(gone, other.end());
    auto kept = std::move(*gone);
    other.erase(gone);
    b.view->SaveChanges();
    a.view->OnTimer(TIMER_DATAFILE);
    ASSERT_EQ(a.ById(vanishing), nullptr) << "the reload took the other instance's delete";
    EXPECT_TRUE(a.doc().m_arrLSWorkers[0].IsFree());
    TickHoldingEachDeviceOnce(a, 12, "after the reload");

    other.push_back(std::move(kept)); // undone there, with its record id
    b.view->SaveChanges();
    a.view->OnTimer(TIMER_DATAFILE);
    ASSERT_NE(a.ById(vanishing), nullptr);
    EXPECT_EQ(TickHoldingEachDeviceOnce(a, 24, "the device is back").count(vanishing), 1u);

    a.doc().m_nLSNumPerRun = 3;
    a.view->ResizeLiveStatSlots();
    EXPECT_EQ(TickHoldingEachDeviceOnce(a, 24, "shrunk to three"), all);

    a.TickAndRun(1);
    ASSERT_FALSE(a.doc().m_arrLSWorkers[0].IsFree() && a.doc().m_arrLSWorkers[1].IsFree());
    a.view->SaveChanges();
    ASSERT_TRUE(a.doc().OnOpenDocument(a.file));
    a.view->OnInitialUpdate();
    SwitchOn(a);
    EXPECT_EQ(TickHoldingEachDeviceOnce(a, 24, "the file opened again"), all);
}
