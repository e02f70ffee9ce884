// Delete, Move to and Group by proximity: what they ask, which objects they
// take, how Delete waits for Live Stat and leaves its slots, and the order in
// which grouping leaves the records.
#include <gtest/gtest.h>

#include "floorplan/clipboard_text.h"
#include "support/editing_fixture.h"

using testing_support::EditingFixture;

namespace {

using Row = std::pair<std::size_t, ViewPeers::RowUpdate>;
using platform::MessageAnswer;

// A failed ASSERT_TRUE returns from this helper alone, so the calling test would carry on with
// Live Stat off and fail again further down.
void SwitchOn(EditingFixture& t)
{
    t.view->OnToolsLiveStat();
    ASSERT_TRUE(t.doc().m_bLSOwner);
}

// Returns the log lines written after a point the caller marked by taking t.Log().size() before
// the command. The mark may equal the present size, which gives an empty list, but must not exceed
// it.
std::vector<std::string> LogSince(const EditingFixture& t, std::size_t from)
{
    // The log is held in one local so that begin and end belong to the same container.
    const auto log = t.Log();
    return {log.begin() + long(from), log.end()};
}

// Finds the slot by record id, since indexes shift when records are deleted. The pointer leads
// into m_arrLSWorkers and is null when no slot holds the id, which is how a test sees that a
// deleted object's slot was freed.
const CLiveStatSlot* SlotHolding(const CTarvelloDoc& doc, int id)
{
    for (const auto& slot : doc.m_arrLSWorkers)
        if (slot.m_nRecID == id)
            return &slot;
    return nullptr;
}

// The result counts places in m_arrDevices with special records included, so it can be compared
// with row numbers and with a slot's m_nIndex. Special records are passed over as matches, because
// one of them could carry the same id. An unknown id gives -1.
int IndexOf(const CTarvelloDoc& doc, int id)
{
    for (std::size_t i = 0; i < doc.m_arrDevices.size(); ++i)
        if (IsObject(doc.m_arrDevices[i]->m_nType) && doc.m_arrDevices[i]->m_nRecID == id)
            return int(i);
    return -1;
}

} // namespace

// Delete works on one side at a time: with m_bOnDiscovered false the question counts objects 1 and
// 2, with it true just object 3. No answer is queued, and the test relies on the fake dialog then
// not answering Yes.
TEST(EditDelete, AsksFirstAndNoKeepsEverything)
{
    EditingFixture t;
    t.Object(HWTYPE_JACK, 1, true);
    t.Object(HWTYPE_PHONE, 2, true);
    t.Object(HWTYPE_PHONE + HWTYPE_MISC_OFFSET, 3, true);
    const auto bytes = t.FileBytes();
    t.view->OnEditDelete();
    t.view->m_delete.m_bOnDiscovered = true;
    t.view->OnEditDelete();
    ASSERT_EQ(t.f.ui.messages.size(), 2u);
    EXPECT_EQ(t.f.ui.messages[0].text, "Do you want to delete the 2 selected item(s)?");
    EXPECT_EQ(t.f.ui.messages[1].text, "Do you want to delete the 1 selected item(s) in Discover/Misc window?");
    EXPECT_EQ(t.f.ui.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(t.ObjectIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.FileBytes(), bytes);
    // The data file timer must still be set after a refusal, or the view would stop noticing
    // changes to the file.
    EXPECT_EQ(t.f.ui.timers.count(TIMER_DATAFILE), 1u);

    for (auto& record : t.doc().m_arrDevices)
        record->m_bSelected = false;
    t.view->OnEditDelete();
    EXPECT_EQ(t.f.ui.messages.size(), 2u) << "nothing selected: no question";
}

// Both passes use the same five records, with 1 and 3 selected on the floor and 4 selected in the
// discovered window. A selection on the side that Delete is not working on must survive, so each
// pass checks the other's objects too.
TEST(EditDelete, RemovesTheFloorsOrTheDiscoveredWindowsSelectedObjects)
{
    for (const bool discovered : {false, true}) {
        EditingFixture t;
        CHardware& marker = t.Object(HWTYPE_MARKER, 1, true);
        marker.m_strComment = "Lobby";
        t.Object(HWTYPE_JACK, 2, false);
        t.Object(HWTYPE_PRINTER, 3, true);
        t.Object(HWTYPE_PRINTER + HWTYPE_MISC_OFFSET, 4, true);
        t.Object(HWTYPE_MARKER + HWTYPE_MISC_OFFSET, 5, false);
        // Taken before the delete, because the expected rows are counted from here and special
        // records may stand ahead of the objects.
        const int first = IndexOf(t.doc(), 1);
        t.view->m_delete.m_bOnDiscovered = discovered;
        t.f.ui.answers = {MessageAnswer::Yes};
        const auto logged = t.Log().size();

        t.view->OnEditDelete();

        const std::vector<int> left = discovered ? std::vector<int>{1, 2, 3, 5} : std::vector<int>{2, 4, 5};
        EXPECT_EQ(t.ObjectIds(), left);
        EXPECT_EQ(LogSince(t, logged), (std::vector<std::string>{
                                           "Deleting item(s)..., waiting for Live Stat to finish with the item.",
                                           "Deleted item(s).", "Saved changes to data file"}));
        EXPECT_EQ(t.FileBytes(), WriteDataFile(t.doc().m_arrDevices));
        // Rows are numbered as they stand at the moment of each removal. Object 3 starts at first
        // + 2, but once object 1 is gone it sits at first + 1. In the discovered pass nothing
        // ahead of object 4 is removed, so it is still at first + 3.
        const std::vector<Row> floorRows{{std::size_t(first), ViewPeers::RowUpdate::Remove},
                                         {std::size_t(first + 1), ViewPeers::RowUpdate::Remove}};
        const std::vector<Row> waitingRows{{std::size_t(first + 3), ViewPeers::RowUpdate::Remove}};
        EXPECT_EQ(t.peers.rowUpdates, discovered ? waitingRows : floorRows) << "each row while its record stands";
        // The marker has an entry to remove while the printer adds no call. "Lobby" and 75 spaces
        // make 80 characters ahead of the final 1. In the discovered pass the one marker on that
        // side, object 5, is not selected, so AutoExport stands alone.
        const std::vector<std::string> floorCalls{"RemoveMarkerEntry Lobby" + std::string(75, ' ') + "1",
                                                  "AutoExport"};
        EXPECT_EQ(t.peers.calls, discovered ? std::vector<std::string>{"AutoExport"} : floorCalls);
        std::vector<int> undone;
        for (const auto& copy : t.doc().m_arrUndo)
            undone.push_back(copy->m_nRecID);
        const std::vector<int> deleted = discovered ? std::vector<int>{4} : std::vector<int>{1, 3};
        EXPECT_EQ(undone, deleted) << "the undo copy holds what was deleted and nothing else";
        // The poll timer must be running again at its normal period once the delete has saved.
        EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
        // The busy cursor goes on once and off once, so the wait leaves no cursor behind.
        EXPECT_EQ(t.f.ui.busyCursor, (std::vector<bool>{true, false}));
    }
}

// A slot refers to its record by index, so deleting a record has two effects on the slots: its own
// slot must be let go, and slots for later records must follow them to their new places. Object 2
// is in the middle so that one neighbour keeps its index and the other loses one.
TEST(EditDelete, WaitsForTheChecksThenFreesTheSlotsOfTheDeletedAndRemapsTheOthers)
{
    EditingFixture t(3);
    for (int id : {1, 2, 3})
        t.Add(HWTYPE_PRINTER, id, 5, id == 2 ? "10.0.0.2" : "10.0.0.9");
    // Object 2 has the one address that answers. Its state can therefore become LIVESTAT_ON just
    // by its pending check finishing, which is what the undo copy is tested for below.
    t.runner->probes.answering = {"10.0.0.2"};
    SwitchOn(t);
    for (int i = 0; i < 3; ++i)
        t.Tick();
    ASSERT_EQ(t.runner->pending.size(), 3u) << "every slot has a check out";
    t.ById(2)->m_bSelected = true;

    // Cut takes the same waiting path as Delete but needs no Yes queued, so the tests about
    // waiting use it.
    t.view->OnEditCut();

    EXPECT_EQ(t.ObjectIds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(SlotHolding(t.doc(), 2), nullptr);
    ASSERT_NE(SlotHolding(t.doc(), 1), nullptr);
    ASSERT_NE(SlotHolding(t.doc(), 3), nullptr);
    EXPECT_EQ(SlotHolding(t.doc(), 1)->m_nIndex, IndexOf(t.doc(), 1));
    EXPECT_EQ(SlotHolding(t.doc(), 3)->m_nIndex, IndexOf(t.doc(), 3)) << "its record moved up by one";
    EXPECT_TRUE(t.doc().m_bLSOwner);
    // With objects left, Live Stat resumes at the document's own period after the delete.
    EXPECT_EQ(t.LiveStatPeriod(), t.doc().m_nLSPeriodMs);
    ASSERT_EQ(t.doc().m_arrUndo.size(), 1u);
    EXPECT_EQ(t.doc().m_arrUndo[0]->m_nLiveStat, LIVESTAT_ON) << "the copy is taken once the check has ended";

    const std::size_t before = t.runner->started.size();
    t.TickAndRun(12);
    // Without new checks the loop below would have nothing to look at and would pass without
    // proving anything.
    ASSERT_GT(t.runner->started.size(), before);
    for (std::size_t i = before; i < t.runner->started.size(); ++i)
        EXPECT_NE(t.runner->started[i].recordId, 2);
}

// With no object left, Live Stat is switched off in two steps. The cut clears m_bLSOwner and logs
// that disabling has begun, and the next tick logs the end, stops the timer and leaves 0 in the
// owner record of the file. Stopping the timer during the cut would lose that second step.
TEST(EditDelete, DeletingTheLastObjectWhileLiveStatRunsSwitchesItOff)
{
    EditingFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5).m_bSelected = true;
    SwitchOn(t);
    t.Tick();
    // A busy slot makes sure the cut really has a check to wait for.
    ASSERT_TRUE(t.doc().m_arrLSWorkers[0].m_bBusy);

    t.view->OnEditCut();

    EXPECT_FALSE(t.doc().m_bLSOwner);
    EXPECT_TRUE(t.Logged("Live Stat is being disabled, please wait..."));
    ASSERT_TRUE(t.LiveStatTimerSet()) << "the scheduler's stopping step still has to come";
    t.Tick();
    EXPECT_EQ(t.Log().back(), "Live Stat disabled");
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_EQ(FindOwnerRecord(t.FileRecords(), HWTYPE_LS_OWNER)->m_nLiveStat, 0);
}

// Object 1 stays behind, so the pass does not end for want of objects. A single pass is dropped by
// a delete, whereas Live Stat that was switched on resumes when objects remain.
TEST(EditDelete, ALiveStatNowPassEndsAndIsNotResumed)
{
    EditingFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5).m_bSelected = true;
    t.Add(HWTYPE_PRINTER, 2, 5);
    t.view->OnToolsLiveStatNow();
    t.Tick();
    // The selection is moved to object 2 after the pass has started, so what is deleted differs
    // from what was selected at the start.
    t.ById(1)->m_bSelected = false;
    t.ById(2)->m_bSelected = true;
    t.view->OnEditCut();
    EXPECT_FALSE(t.doc().m_bLSNow);
    EXPECT_FALSE(t.LiveStatTimerSet());
}

// Waiting for a check processes events, so a user can start another command in the middle of a
// delete. Each such command has to return without touching the records, or the waiting delete
// would go on with a list that changed under it.
TEST(EditDelete, EveryCommandThatChangesRecordsIsIgnoredDuringTheWait)
{
    EditingFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5).m_bSelected = true;
    t.Add(HWTYPE_PRINTER, 2, 5);
    SwitchOn(t);
    t.Tick();
    std::string line;
    clipboard_text::AppendObjectLine(*t.ById(2), line);
    // The clipboard gets a valid object line, so that paste has something to add if it is not held
    // back.
    t.f.ui.clipboard = line;
    bool waiting = false;
    t.f.ui.onProcessEvents = [&] {
        waiting = t.view->IsWaitingForLiveStat();
        // Object 2 is selected during the nested commands to give delete, cut and move something
        // to act on. It is deselected again at the end, so the outer cut finds the selection it
        // began with.
        t.ById(2)->m_bSelected = true;
        t.view->OnEditDelete();
        t.view->OnEditCut();
        t.view->OnEditPaste();
        t.view->OnEditUndo();
        t.view->OnToolsAddJack();
        t.view->OnEditMoveToDiscovered();
        t.view->OnToolsGroupByProximity();
        t.ById(2)->m_bSelected = false;
    };

    t.view->OnEditCut();

    EXPECT_TRUE(waiting);
    EXPECT_FALSE(t.view->IsWaitingForLiveStat());
    // A single id left rules out a nested delete, paste or added jack. The unchanged type on the
    // next line rules out the move, which would have added HWTYPE_MISC_OFFSET.
    EXPECT_EQ(t.ObjectIds(), std::vector<int>{2});
    EXPECT_EQ(t.ById(2)->m_nType, HWTYPE_PRINTER);
    EXPECT_EQ(testing_support::CountLogged(t.doc(), "Deleted item(s)."), 1);
    ASSERT_EQ(t.doc().m_arrUndo.size(), 1u);
    EXPECT_EQ(t.doc().m_arrUndo[0]->m_nRecID, 1) << "the delete can still be undone";
}

// Here the wait belongs to a reload and spans two timer calls, with control back at the caller in
// between. Commands must stay blocked for that whole time, since the reload replaces the records.
TEST(EditDelete, CommandsThatChangeRecordsWaitForAReloadThatWaitsForLiveStat)
{
    EditingFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5).m_bSelected = true;
    SwitchOn(t);
    t.Tick();
    // Another instance writes the file while a check is out.
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(t.file, WriteDataFile(t.FileRecords()), error));
    // The timer finds the changed file but a check is still out, so the reload is put off and the
    // view stays in its waiting state.
    t.view->OnTimer(TIMER_DATAFILE);
    ASSERT_TRUE(t.view->IsWaitingForLiveStat());

    t.view->OnToolsAddJack();
    t.view->OnEditCut();
    EXPECT_EQ(t.ObjectIds(), std::vector<int>{1}) << "what they changed would have been lost to the reload";

    // Ending the check is not enough by itself: the next data file timer call carries out the
    // reload and lifts the block. The last cut then shows that commands work again.
    t.runner->RunPending();
    t.view->OnTimer(TIMER_DATAFILE);
    EXPECT_FALSE(t.view->IsWaitingForLiveStat());
    EXPECT_TRUE(t.Logged("Loaded from data file"));
    t.view->OnEditCut();
    EXPECT_TRUE(t.ObjectIds().empty());
}

// A move changes the type by HWTYPE_MISC_OFFSET and keeps the record, its id and its other data.
// Object 4 is selected too but is already in the discovered window, so the question counts 2, not
// 3.
TEST(EditMoveTo, AsksThenSendsTheSelectedFloorObjectsToTheDiscoveredWindow)
{
    EditingFixture t;
    CHardware& marker = t.Object(HWTYPE_MARKER, 1, true);
    marker.m_strComment = "Lobby";
    marker.m_strJack = "1,2,3,4,";
    t.Object(HWTYPE_CAMERA, 2, true);
    t.Object(HWTYPE_CAMERA, 3, false);
    t.Object(HWTYPE_CAMERA + HWTYPE_MISC_OFFSET, 4, true);
    t.view->OnEditMoveToDiscovered();
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text, "Do you want to move 2 device(s) to the Discovered/Misc window?");
    EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(t.ById(1)->m_nType, HWTYPE_MARKER) << "No moves nothing";

    // The clock moves on so that the stamp expected in m_tModified belongs to the move and not to
    // the setup.
    t.f.clock.Advance(90);
    t.f.ui.answers = {MessageAnswer::Yes};
    const auto logged = t.Log().size();
    t.view->OnEditMoveToDiscovered();

    EXPECT_EQ(t.ById(1)->m_nType, HWTYPE_MARKER + HWTYPE_MISC_OFFSET);
    EXPECT_EQ(t.ById(1)->m_strJack, "1,2,3,4,") << "the marker keeps its area";
    EXPECT_EQ(t.ById(2)->m_nType, HWTYPE_CAMERA + HWTYPE_MISC_OFFSET);
    EXPECT_EQ(t.ById(2)->m_tModified, t.f.clock.Now());
    EXPECT_EQ(t.ById(3)->m_nType, HWTYPE_CAMERA);
    // The moved objects lose their selection, while object 4, which the command did not handle,
    // keeps its own.
    EXPECT_EQ(t.SelectedIds(), std::vector<int>{4});
    EXPECT_EQ(LogSince(t, logged), (std::vector<std::string>{"Moved 2 device(s) to the Discovered/Misc window",
                                                             "Saved changes to data file"}));
    // The marker has an entry to take away although its record lives on; the camera has none.
    EXPECT_EQ(t.peers.calls, (std::vector<std::string>{"RemoveMarkerEntry Lobby" + std::string(75, ' ') + "1",
                                                       "RedrawDiscovered", "RefreshModifiedRows"}));
    EXPECT_EQ(t.FileBytes(), WriteDataFile(t.doc().m_arrDevices));
    EXPECT_TRUE(t.doc().m_arrUndo.empty()) << "no undo copy";
}

namespace {

struct Placed {
    const char* name;
    int type;
    FloorPoint pos;
};

// The records go in as listed, and order names them as they should stand afterwards. At least one
// record is needed, because the test takes the front one.
struct GroupCase {
    const char* what;
    std::vector<Placed> records;
    std::vector<std::string> order;
};

class GroupByProximity : public ::testing::TestWithParam<GroupCase> {};

// F is an object on the floor, M the same type in the discovered window, and S a special record. F
// and M differ just by the offset, so the type itself cannot influence the order.
constexpr int F = HWTYPE_COMPUTER;
constexpr int M = HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET;
constexpr int S = HWTYPE_APPLICATION;

} // namespace

TEST_P(GroupByProximity, OrdersTheRecords)
{
    const GroupCase& c = GetParam();
    EditingFixture t;
    auto& records = t.doc().m_arrDevices;
    // The fixture's own records are removed so that the case alone decides positions and the
    // number of records, both of which matter to the grouping.
    records.clear();
    for (const auto& placed : c.records) {
        auto record = std::make_unique<CHardware>();
        record->m_nType = placed.type;
        record->m_strName = placed.name;
        record->m_ptPos = placed.pos;
        record->m_bListPending = true;
        records.push_back(std::move(record));
    }
    // Remembers the object, not its contents. In the case that starts with "m", the front record
    // must hold "F1" afterwards and still be the same object, so pointers to records stay valid
    // while what they show changes.
    const CHardware* first = records.front().get();
    // The new records have not been saved, so the bytes stay equal just if grouping writes
    // nothing.
    const auto bytes = t.FileBytes();
    const auto logged = t.Log().size();

    t.view->OnToolsGroupByProximity();

    std::vector<std::string> order;
    for (const auto& record : records)
        order.push_back(record->m_strName.str());
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(records.front().get(), first) << "contents change places, the record objects stay";
    EXPECT_EQ(t.FileBytes(), bytes) << "the next save writes the new order";
    EXPECT_EQ(t.Log().size(), logged);
}

// In the first case C is 10 from A and B is 100, so C moves up behind A. In the truncation case 11
// / 2 and 10 / 2 both give 5, and B stays ahead because a tie does not displace the one met first.
// With s1 at the second place, B and C change places around it. In the last case F, s1 and s2 go
// ahead, then the waiting objects follow as mB, mC, mA: mC at 10 is the nearest neighbour of both
// others.
INSTANTIATE_TEST_SUITE_P(
    SmallFloors, GroupByProximity,
    ::testing::Values(
        GroupCase{"the nearest follows",
                  {{"A", F, {0, 0}}, {"B", F, {100, 0}}, {"C", F, {10, 0}}, {"s1", S, {}}, {"s2", S, {}}},
                  {"A", "C", "B", "s1", "s2"}},
        GroupCase{"two records are never a start", {{"B", F, {100, 0}}, {"A", F, {0, 0}}}, {"B", "A"}},
        GroupCase{"special records keep their places in the chains",
                  {{"A", F, {0, 0}}, {"s1", S, {}}, {"B", F, {100, 0}}, {"C", F, {10, 0}}, {"s2", S, {}}},
                  {"A", "s1", "C", "B", "s2"}},
        GroupCase{"halves truncate: 10 and 11 away count as equal, the first met stays",
                  {{"A", F, {0, 0}}, {"B", F, {11, 0}}, {"C", F, {10, 0}}, {"s1", S, {}}},
                  {"A", "B", "C", "s1"}},
        GroupCase{"floor records go ahead of waiting objects",
                  {{"m", M, {0, 0}}, {"F1", F, {0, 0}}, {"F2", F, {5, 5}}, {"s1", S, {}}},
                  {"F1", "F2", "m", "s1"}},
        GroupCase{"a waiting object second to last stays behind the last floor object",
                  {{"F1", F, {0, 0}}, {"F2", F, {10, 0}}, {"m", M, {0, 0}}, {"F3", F, {500, 0}}},
                  {"F1", "F2", "m", "F3"}},
        GroupCase{"waiting objects form chains of their own",
                  {{"F", F, {0, 0}}, {"s1", S, {}}, {"mA", M, {0, 0}}, {"mB", M, {100, 0}}, {"mC", M, {10, 0}},
                   {"s2", S, {}}},
                  {"F", "s1", "s2", "mB", "mC", "mA"}}));
