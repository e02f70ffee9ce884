// The thirteen Add commands: each makes one object of its kind with its
// priority under the smallest free id, selected, where the user looks; the
// data file holds it at once, the List View and the marker list learn of it.
#include <gtest/gtest.h>

#include "support/editing_fixture.h"

using testing_support::EditingFixture;

namespace {

// One row per command: the member function to call, and the kind, priority and log line its object
// must come out with.
struct AddCase {
    void (CTarvelloView::*command)();
    int kind;
    int priority;
    const char* logText;
};

class AddCommand : public ::testing::TestWithParam<AddCase> {};

} // namespace

// Ids 1, 2 and 4 are taken beforehand, so the free id is a gap in the middle and not simply the
// highest plus one. Two of the three objects start out selected, to show that adding replaces the
// selection.
TEST_P(AddCommand, AddsOneSelectedObjectSavedAtOnce)
{
    const AddCase& c = GetParam();
    EditingFixture t;
    auto& doc = t.doc();
    t.Object(HWTYPE_PRINTER, 1, true);
    t.Object(HWTYPE_JACK, 2, false);
    // The offset marks a waiting object, which is selected here like one on the floor and must
    // lose its selection too.
    t.Object(HWTYPE_PHONE + HWTYPE_MISC_OFFSET, 4, true);
    doc.m_bmFloor = {600, 400};
    // The scroll position is set away from zero to show that it has no effect here: the new object
    // lands at 600 / 2, 400 / 2 and not at a point shifted by 50, 70.
    t.window.scroll = {50, 70};
    // Any value but 0 will do; the command must reset it along with the old selection.
    t.view->m_nSelMarkerID = 7;
    // Moves the clock on from its start, so that a modification time taken too early would not
    // equal Now() below.
    t.f.clock.Advance(60);
    // Taken before the call and compared as a difference, because the printer, jack and phone
    // cases may already have objects of their kind.
    const int countBefore = doc.m_anCount.total[std::size_t(c.kind)];
    const std::size_t size = doc.m_arrDevices.size();

    (t.view.get()->*c.command)();

    ASSERT_EQ(doc.m_arrDevices.size(), size + 1);
    const CHardware& added = *doc.m_arrDevices.back();
    EXPECT_EQ(added.m_nType, c.kind);
    EXPECT_EQ(added.m_nPriority, c.priority);
    EXPECT_EQ(added.m_nRecID, 3) << "the smallest id no object holds";
    EXPECT_EQ(added.m_tModified, t.f.clock.Now());
    EXPECT_EQ(added.m_nLiveStat, LIVESTAT_UNKNOWN);
    EXPECT_EQ(added.m_ptPos, (FloorPoint{300, 200})) << "the map fits the client area: its centre";
    EXPECT_EQ(t.SelectedIds(), std::vector<int>{3});
    EXPECT_EQ(t.view->m_nSelMarkerID, 0);
    EXPECT_EQ(doc.m_anCount.total[std::size_t(c.kind)], countBefore + 1);

    const auto log = t.Log();
    ASSERT_GE(log.size(), 2u);
    // The order matters: the line for the object comes first, then the one for the save it caused.
    EXPECT_EQ(log[log.size() - 2], c.logText);
    EXPECT_EQ(log.back(), "Saved changes to data file");
    EXPECT_EQ(t.FileBytes(), WriteDataFile(doc.m_arrDevices)) << "the file holds every record as it now is";

    using Row = std::pair<std::size_t, ViewPeers::RowUpdate>;
    // The old size is the index of the appended record, so the List View is told to insert exactly
    // that row, once.
    EXPECT_EQ(t.peers.rowUpdates, (std::vector<Row>{{size, ViewPeers::RowUpdate::Insert}}));
    // A marker's list entry is its name, 75 spaces and the id. The new marker has no name, so the
    // entry starts with the spaces. For the other kinds only the export is called, and for a
    // marker the entry comes before it.
    const std::vector<std::string> marker{"AddMarkerEntry " + std::string(75, ' ') + "3", "AutoExport"};
    EXPECT_EQ(t.peers.calls, c.kind == HWTYPE_MARKER ? marker : std::vector<std::string>{"AutoExport"});
    // The command must leave the data file poll running at its normal interval.
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
}

// A new Add command needs a row here, with the priority its kind starts with; the test body takes
// everything else from the row.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, AddCommand,
    ::testing::Values(AddCase{&CTarvelloView::OnToolsAddLocationMarker, HWTYPE_MARKER, 1, "Added Location Marker"},
                      AddCase{&CTarvelloView::OnToolsAddJack, HWTYPE_JACK, 1, "Added Jack"},
                      AddCase{&CTarvelloView::OnToolsAddComputer, HWTYPE_COMPUTER, 5, "Added Computer"},
                      AddCase{&CTarvelloView::OnToolsAddPrinter, HWTYPE_PRINTER, 4, "Added Printer"},
                      AddCase{&CTarvelloView::OnToolsAddLaptop, HWTYPE_LAPTOP, 5, "Added Laptop"},
                      AddCase{&CTarvelloView::OnToolsAddRouter, HWTYPE_ROUTER, 2, "Added Router"},
                      AddCase{&CTarvelloView::OnToolsAddSwitch, HWTYPE_SWITCH, 2, "Added Switch"},
                      AddCase{&CTarvelloView::OnToolsAddPhone, HWTYPE_PHONE, 4, "Added Phone"},
                      AddCase{&CTarvelloView::OnToolsAddCamera, HWTYPE_CAMERA, 3, "Added Camera"},
                      AddCase{&CTarvelloView::OnToolsAddCardModule, HWTYPE_CARD, 3, "Added Card Module"},
                      AddCase{&CTarvelloView::OnToolsAddUPS, HWTYPE_UPS, 2, "Added UPS"},
                      AddCase{&CTarvelloView::OnToolsAddWireless, HWTYPE_WIRELESS, 3, "Added Wireless"},
                      AddCase{&CTarvelloView::OnToolsAddUnknown, HWTYPE_UNKNOWN, 1, "Added Generic device"}));

// The map is larger than the client area here, so the scroll offset counts: 1000 + 800 / 2 = 1400
// across and 500 + 600 / 2 = 800 down. With no objects present the ids start at 1, not 0.
TEST(AddCommands, FirstObjectGetsIdOneAndTheStatusBarShowsTheLine)
{
    EditingFixture t;
    t.f.ui.clientSize = {800, 600};
    t.doc().m_bmFloor = {4000, 3000};
    t.window.scroll = {1000, 500};
    t.view->OnToolsAddRouter();
    const CHardware& added = *t.doc().m_arrDevices.back();
    EXPECT_EQ(added.m_nRecID, 1);
    EXPECT_EQ(added.m_ptPos, (FloorPoint{1400, 800})) << "under the centre of the scrolled client area";
    // back() on an empty list is undefined, so the test stops here if nothing reached the status
    // bar.
    ASSERT_FALSE(t.f.ui.statusTexts.empty());
    EXPECT_EQ(t.f.ui.statusTexts.back(), t.doc().m_messageLog.Entries().back());
}

// The refusal has to come before any other step, since the old selection, the file, the log and
// the List View must all be as they were.
TEST(AddCommands, AHiddenKindIsRefusedAndNothingChanges)
{
    EditingFixture t;
    auto& doc = t.doc();
    t.Object(HWTYPE_PRINTER, 1, true);
    // Kinds count from 1 and bits from 0, so a kind's show flag is bit kind - 1. Clearing it hides
    // the phones and leaves the other kinds visible.
    doc.m_nShowFlags &= ~(1 << (HWTYPE_PHONE - 1));
    const auto bytes = t.FileBytes();
    const auto records = doc.m_arrDevices.size();
    const auto logged = t.Log().size();

    t.view->OnToolsAddPhone();

    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text, "The device is hidden. Un-hide device and repeat the Add.");
    EXPECT_EQ(t.f.ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(doc.m_arrDevices.size(), records);
    EXPECT_EQ(t.SelectedIds(), std::vector<int>{1}) << "the selection stays";
    EXPECT_EQ(t.FileBytes(), bytes);
    EXPECT_EQ(t.Log().size(), logged);
    EXPECT_TRUE(t.peers.rowUpdates.empty());
}
