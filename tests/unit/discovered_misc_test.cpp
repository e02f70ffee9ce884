// The Discovered/Misc window's grid without a display: columns, content
// height and scroll range, the cells a paint draws with their pictures and
// cut texts, scrolling to the selection, the mouse selection, and Move to the
// floor with what it changes and what it leaves unsaved.
#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "floorplan/discovered_grid.h"
#include "floorplan/marker_entry.h"
#include "support/fake_view_window.h"
#include "support/live_stat_fixture.h"
#include "support/recording_peers.h"
#include "support/temp_dir.h"

using testing_support::LiveStatFixture;
using testing_support::RecordingPeers;

namespace {

// A record waits in this window because its type is the plain kind plus the offset. Moving it to
// the floor is visible in these tests as the type returning to the plain kind.
std::unique_ptr<CHardware> Waiting(int kind, int id)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = kind + HWTYPE_MISC_OFFSET;
    record->m_nRecID = id;
    return record;
}

// `count` waiting computers, with a floor object and a special record among them.
RecordArray WaitingComputers(int count)
{
    // The extra records make array positions differ from cell positions. The first computer is at
    // index 1 and computer n, from the second on, is at index n + 1. The tests below depend on
    // these indexes.
    RecordArray records;
    auto special = std::make_unique<CHardware>();
    special->m_nType = HWTYPE_HEADER;
    records.push_back(std::move(special));
    for (int i = 0; i < count; ++i) {
        records.push_back(Waiting(HWTYPE_COMPUTER, i + 1));
        if (i == 0) {
            auto floor = std::make_unique<CHardware>();
            floor->m_nType = HWTYPE_COMPUTER;
            records.push_back(std::move(floor));
        }
    }
    return records;
}

// The pictures of the program: 32 x 32 each.
const DevicePictures& ProgramPictures()
{
    // Loaded at the first call and then shared by the tests of this process. A test that needs
    // other pictures loads its own set, as the overlap test does.
    static const DevicePictures pictures = [] {
        DevicePictures loaded;
        const std::filesystem::path folder = std::filesystem::path(TARVELLO_SOURCE_DIR) / "res";
        loaded.Load(std::span(&folder, 1));
        return loaded;
    }();
    return pictures;
}

// The first three fields are the input and the last three what a paint must work out from them.
// Sizes are in pixels.
struct LayoutCase {
    int clientWidth;
    int clientHeight;
    int waiting;
    int columns;
    int contentHeight;
    int scrollMax;
};

class DiscoveredLayout : public ::testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(DiscoveredLayout, ColumnsRowsAndScrollRange)
{
    const auto& c = GetParam();
    RecordArray records = WaitingComputers(c.waiting);
    DiscoveredGrid grid;
    grid.SetClientSize(c.clientWidth, c.clientHeight);
    // Set before the paint and far past any range in the table, so that the paint has to pull it
    // back.
    grid.m_nScrollPos = 100000;
    grid.Paint(records, ProgramPictures());
    EXPECT_EQ(grid.Columns(), c.columns) << c.clientWidth;
    EXPECT_EQ(grid.ContentHeight(records), c.contentHeight);
    EXPECT_EQ(grid.m_nScrollMax, c.scrollMax);
    EXPECT_EQ(grid.m_nScrollPos, c.scrollMax) << "a position past the range stops at its end";
}

// Cells are 80 wide and 120 high. The columns are the width divided by 80 and rounded down, but at
// least one, so 50 and 81 both give one. Four computers in three columns need two rows: 240 pixels
// of content, less a 200-pixel window, leave a range of 40. Content that fits gives a range of
// zero.
INSTANTIATE_TEST_SUITE_P(Table, DiscoveredLayout,
                         ::testing::Values(LayoutCase{80, 200, 3, 1, 360, 160}, LayoutCase{50, 200, 2, 1, 240, 40},
                                           LayoutCase{81, 200, 2, 1, 240, 40}, LayoutCase{160, 200, 3, 2, 240, 40},
                                           LayoutCase{240, 200, 4, 3, 240, 40}, LayoutCase{240, 200, 3, 3, 120, 0},
                                           LayoutCase{240, 500, 0, 3, 0, 0}));

TEST(DiscoveredGridPaint, CellsInArrayOrderWithTheirPicturesAndCutTexts)
{
    RecordArray records = WaitingComputers(4);
    // The array holds pointers to the records, so these references stay good while the records
    // remain in it.
    CHardware& fourth = *records.back();
    fourth.m_strComment = "only a comment that is long";
    fourth.m_nLiveStat = LIVESTAT_ON;
    CHardware& first = *records[1];
    first.m_strName = "ws-01";
    first.m_strIP = "10.0.0.1";
    first.m_strJack = "J-7";
    DiscoveredGrid grid;
    // Tall enough for both rows, so nothing is left out and the scroll position stays at zero.
    grid.SetClientSize(240, 1000);

    const auto cells = grid.Paint(records, ProgramPictures());
    ASSERT_EQ(cells.size(), 4u) << "floor objects and special records take no cell";
    EXPECT_EQ(cells[0].index, 1u);
    // The picture sits 5 pixels inside its cell on both axes and is 32 pixels square, so it ends
    // at 37. The text starts directly below it, at the same left edge.
    EXPECT_EQ(cells[0].picture, (FloorRect{5, 5, 37, 37}));
    EXPECT_EQ(cells[0].textOrigin, (FloorPoint{5, 37}));
    EXPECT_EQ(cells[0].lines, (std::vector<CString>{"ws-01", "10.0.0.1", "J-7"}));
    EXPECT_EQ(cells[1].picture.left, 85);
    EXPECT_EQ(cells[3].index, records.size() - 1);
    // Cell 3 in three columns is column 0 of row 1, so its top is 120 + 5 = 125.
    EXPECT_EQ(cells[3].picture, (FloorRect{5, 125, 37, 157})) << "the fourth of three columns starts the next row";
    EXPECT_EQ(cells[3].lines, std::vector<CString>{"only a comment "}) << "first line, cut to 15 characters";
    EXPECT_EQ(cells[3].slot, DevicePictures::Slot(HWTYPE_COMPUTER, LIVESTAT_ON));
    EXPECT_EQ(fourth.m_ptMisc, (FloorPoint{5, 125}));

    // With 240 pixels of content and a window of 100 the range is 0 to 140, so position 130 is
    // kept. The window then shows 130 to 230. The first row ends at 120 and is skipped, and the
    // fourth computer's picture starts 5 pixels above the window.
    grid.SetClientSize(240, 100);
    grid.m_nScrollPos = 130;
    const auto scrolled = grid.Paint(records, ProgramPictures());
    ASSERT_EQ(scrolled.size(), 1u) << "only the rows in the window are drawn";
    EXPECT_EQ(scrolled[0].picture.top, 125 - 130);
    // The first computer's cell is not drawn in this paint, yet its stored corner is still the
    // unscrolled one.
    EXPECT_EQ(first.m_ptMisc, (FloorPoint{5, 5})) << "every corner is kept in scrolled coordinates";
}

TEST(DiscoveredGridPaint, TextsInTheirOrderWithEmptyOnesLeftOut)
{
    CHardware record;
    record.m_nType = HWTYPE_MARKER + HWTYPE_MISC_OFFSET;
    record.m_strName = "name";
    // The cut leaves 15 characters, counting the opening bracket. The IP address is empty here and
    // takes no line of its own, and the to-do text is left out although it is set.
    record.m_strUsername = "[user name that is long]";
    record.m_strMAC = "00:11";
    record.m_strJack = "10,20,";
    record.m_strComment = "Lobby";
    record.m_strToDo = "never shown";
    EXPECT_EQ(DiscoveredGrid::TextLines(record),
              (std::vector<CString>{"name", "[user name that", "00:11", "10,20,", "Lobby"}))
        << "a waiting marker shows its area like any jack text";
}

TEST(DiscoveredGridPaint, ASelectedDeviceShowsTheOtherStatesPictureExceptJacksAndWireless)
{
    struct Case {
        int kind;
        int state;
        bool selected;
        int shownState;
    };
    // Selection swaps On and Off for the computer and the card. Unknown has no opposite and stays
    // as it is. The jack, wireless and marker rows expect the record's own state even when
    // selected.
    const Case cases[] = {
        {HWTYPE_COMPUTER, LIVESTAT_ON, true, LIVESTAT_OFF},  {HWTYPE_COMPUTER, LIVESTAT_OFF, true, LIVESTAT_ON},
        {HWTYPE_COMPUTER, LIVESTAT_ON, false, LIVESTAT_ON},  {HWTYPE_CARD, LIVESTAT_UNKNOWN, true, LIVESTAT_UNKNOWN},
        {HWTYPE_CARD, LIVESTAT_OFF, true, LIVESTAT_ON},      {HWTYPE_JACK, LIVESTAT_ON, true, LIVESTAT_ON},
        {HWTYPE_WIRELESS, LIVESTAT_OFF, true, LIVESTAT_OFF}, {HWTYPE_MARKER, LIVESTAT_ON, true, LIVESTAT_ON},
    };
    for (const auto& c : cases) {
        auto record = Waiting(c.kind, 1);
        record->m_nLiveStat = c.state;
        record->m_bSelected = c.selected;
        EXPECT_EQ(DiscoveredGrid::PictureSlot(*record), DevicePictures::Slot(c.kind, c.shownState))
            << c.kind << " " << c.state << " " << c.selected;
    }
    auto broken = Waiting(HWTYPE_PRINTER, 1);
    broken->m_nLiveStat = 7;
    EXPECT_EQ(DiscoveredGrid::PictureSlot(*broken), -1) << "a live state of no picture draws none";
}

TEST(DiscoveredGridPaint, FindsHitScrollsItsCellToTheTop)
{
    RecordArray records = WaitingComputers(10); // one column, 1200 pixels
    DiscoveredGrid grid;
    grid.SetClientSize(80, 200);
    // This first paint sets the range to 0 to 1000, from 1200 pixels of content less the window's
    // 200.
    grid.Paint(records, ProgramPictures());
    records[8]->m_bSelected = true; // the seventh computer: its cell starts at 720
    grid.m_bScrollToSelection = true;
    grid.Paint(records, ProgramPictures());
    EXPECT_EQ(grid.m_nScrollPos, 720);
    // The request lasts for one paint. If it stayed set, later paints would pull the user's own
    // scrolling back to the selection.
    EXPECT_FALSE(grid.m_bScrollToSelection);

    grid.m_bScrollToSelection = true;
    grid.Paint(records, ProgramPictures());
    EXPECT_EQ(grid.m_nScrollPos, 720) << "a cell already in the window stays where it is";

    records[8]->m_bSelected = false;
    records.back()->m_bSelected = true;
    grid.m_bScrollToSelection = true;
    grid.Paint(records, ProgramPictures());
    // The tenth cell starts at 1080, so the position is held at 1000, where the cell is still
    // fully in view.
    EXPECT_EQ(grid.m_nScrollPos, 1000) << "the last cell's top would pass the range's end";
}

TEST(DiscoveredGridScroll, StepsStopAtTheEnds)
{
    RecordArray records = WaitingComputers(4);
    DiscoveredGrid grid;
    grid.SetClientSize(240, 200);
    grid.Paint(records, ProgramPictures()); // range 0..40
    // The result tells whether the position changed, so a step at the end of the range returns
    // false.
    EXPECT_FALSE(grid.LineUp());
    for (int expected : {10, 20, 30, 40}) {
        EXPECT_TRUE(grid.LineDown());
        EXPECT_EQ(grid.m_nScrollPos, expected);
    }
    EXPECT_FALSE(grid.LineDown());
    // A page step is larger than what is left of the range, so it stops at the end and still
    // counts as a move.
    EXPECT_TRUE(grid.PageUp());
    EXPECT_EQ(grid.m_nScrollPos, 0);
    EXPECT_TRUE(grid.PageDown());
    EXPECT_EQ(grid.m_nScrollPos, 40);
    EXPECT_TRUE(grid.Wheel(120));
    EXPECT_EQ(grid.m_nScrollPos, 30) << "ten pixels up per wheel message, whatever its size";
    // Only the sign of the wheel value matters: -1 moves down by the same ten pixels as a full
    // notch would.
    EXPECT_TRUE(grid.Wheel(-1));
    EXPECT_EQ(grid.m_nScrollPos, 40);
    EXPECT_TRUE(grid.ThumbTo(15));
    EXPECT_EQ(grid.m_nScrollPos, 15);

    // What stays is the special record, one waiting computer and the floor computer. One row of
    // 120 pixels fits the window of 200, so the old position of 15 has to fall back to 0 at the
    // next paint.
    records.resize(3); // another instance deleted one: one row left
    grid.Paint(records, ProgramPictures());
    EXPECT_EQ(grid.m_nScrollMax, 0);
    EXPECT_EQ(grid.m_nScrollPos, 0);
}

namespace {

// Three columns fit, so the waiting computers' pictures start at x = 5, 85 and 165 in one row. The
// floor computer starts out selected to show that clicks in this window leave it alone.
class DiscoveredClicks : public ::testing::Test {
protected:
    DiscoveredClicks() : records(WaitingComputers(3))
    {
        grid.SetClientSize(240, 300);
        records[2]->m_bSelected = true; // the floor computer
    }
    bool Selected(std::size_t index) const { return records[index]->m_bSelected; }
    // Sends the press and the release at the same point with the same Ctrl state. Tests that need
    // something to happen in between call the two handlers themselves.
    void Click(FloorPoint at, bool ctrl)
    {
        grid.OnLButtonDown(records, ProgramPictures(), at, ctrl);
        grid.OnLButtonUp(records, ProgramPictures(), at, ctrl);
    }

    RecordArray records; // header, waiting 1, floor, waiting 2, waiting 3
    DiscoveredGrid grid;
};

} // namespace

TEST_F(DiscoveredClicks, ClickSelectsOneCtrlClickAddsAndTakesOut)
{
    // No paint yet, as right after a reload: the cells come from the layout.
    Click({85, 5}, false);
    EXPECT_TRUE(Selected(3));
    EXPECT_FALSE(Selected(1));
    Click({5 + 32, 5 + 32}, true); // the picture's far corner counts
    EXPECT_TRUE(Selected(1));
    EXPECT_TRUE(Selected(3));

    // Press and release are split here because the removal waits for the release. Until then the
    // device must still count as selected.
    grid.OnLButtonDown(records, ProgramPictures(), {90, 10}, true);
    EXPECT_TRUE(Selected(3)) << "a Ctrl-click on a selected device takes it out at the release";
    grid.OnLButtonUp(records, ProgramPictures(), {90, 10}, true);
    EXPECT_FALSE(Selected(3));
    EXPECT_TRUE(Selected(1));

    // Taking a device out needs Ctrl at the press and again at the release. Here the second is
    // missing, so the pending removal is dropped.
    grid.OnLButtonDown(records, ProgramPictures(), {10, 10}, true);
    grid.OnLButtonUp(records, ProgramPictures(), {10, 10}, false);
    EXPECT_TRUE(Selected(1)) << "Ctrl let go before the release keeps it";

    Click({60, 60}, false); // between the pictures
    EXPECT_FALSE(Selected(1));
    EXPECT_FALSE(Selected(3));
    EXPECT_TRUE(Selected(2)) << "the floor's selection is not the window's";
}

TEST_F(DiscoveredClicks, ARecordDeletedByAnotherInstanceBetweenPressAndReleaseIsNoLongerThere)
{
    records[4]->m_bSelected = true;
    grid.OnLButtonDown(records, ProgramPictures(), {165 + 10, 10}, true); // the third, selected
    // Makes sure a removal is really pending. Without it the release would have nothing to do and
    // the checks below would prove nothing.
    ASSERT_TRUE(grid.m_bDeselectOnUp);
    // This destroys the record that was pressed. The release must find its target anew in the
    // current array, because a pointer kept from the press would now dangle.
    records.pop_back(); // the reload no longer holds it
    grid.OnLButtonUp(records, ProgramPictures(), {165 + 10, 10}, true);
    EXPECT_FALSE(Selected(3)) << "nothing else is taken out in its place";
    EXPECT_EQ(grid.Paint(records, ProgramPictures()).size(), 2u);
}

TEST_F(DiscoveredClicks, OverlappingPicturesSelectTheLaterRecord)
{
    testing_support::TempDir folder;
    // Saving a bitmap needs this handler, and another test in the same process may have added it
    // already.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler); // wx owns its handlers
    // At 100 pixels wide, the first computer's picture reaches from x = 5 to 105 and covers part
    // of the second's, which starts at 85. A point at x = 95 therefore lies on both.
    wxImage wide(100, 40);
    ASSERT_TRUE(wide.SaveFile(wxString::FromUTF8((folder.path() / "PCDef.bmp").string()), wxBITMAP_TYPE_BMP));
    DevicePictures pictures;
    // The temporary folder comes first so that its wide picture is taken before the program's own
    // file of the same name. The second folder supplies the others.
    const std::filesystem::path folders[] = {folder.path(), std::filesystem::path(TARVELLO_SOURCE_DIR) / "res"};
    pictures.Load(folders);

    grid.OnLButtonDown(records, pictures, {95, 20}, false); // on the first's wide picture and the second's
    EXPECT_TRUE(Selected(3));
    EXPECT_FALSE(Selected(1));
    grid.m_nScrollPos = 0;
    // At x = 50 the point is past the usual 32-pixel picture but still on the wide one, and left
    // of the second computer. The hit area therefore follows the size of the loaded picture.
    grid.OnLButtonDown(records, pictures, {50, 20}, false);
    EXPECT_TRUE(Selected(1));
}

TEST_F(DiscoveredClicks, TheScrollPositionCountsInTheHit)
{
    grid.SetClientSize(80, 100); // one column: the third waiting computer starts at 240
    // Painting first gives the range 0 to 260, so the position of 200 set next is a valid one.
    grid.Paint(records, ProgramPictures());
    grid.m_nScrollPos = 200;
    // Window height 50 plus the position of 200 is 250 in the content, inside the third picture,
    // which runs from 245 to 277.
    Click({10, 50}, false);
    EXPECT_TRUE(Selected(4));
    EXPECT_EQ(grid.m_ptClick, (FloorPoint{10, 250}));
}

namespace {

class MoveToTheFloor : public ::testing::Test {
protected:
    MoveToTheFloor()
    {
        t.view->AttachPeers(&peers);
        t.view->AttachWindow(&window);
        // Half of this floor size is the (300, 200) that the moved objects are expected to land
        // on.
        t.doc().m_bmFloor = {600, 400};
        // Writes the file before a test adds its records, so there is a saved state to compare
        // with after the move.
        t.view->SaveChanges();
    }
    // The position (7, 9) and the old modification time are marks: a record that still has them
    // was not placed or stamped by the move.
    CHardware& Add(int type, int id, bool selected)
    {
        CHardware& record = t.Add(type, id, 3);
        record.m_bSelected = selected;
        record.m_ptPos = {7, 9};
        record.m_tModified = CTime(1000);
        return record;
    }
    std::string FileBytes() const
    {
        std::ifstream in(t.file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    LiveStatFixture t;
    RecordingPeers peers;
    testing_support::FakeViewWindow window;
};

} // namespace

TEST_F(MoveToTheFloor, TheSelectedWaitingObjectsLandOnTheFloorInMemoryOnly)
{
    // Two of the four records qualify. The printer waits but is not selected, and the laptop is
    // selected but already on the floor, so the question must say 2.
    CHardware& pc = Add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 4, true);
    CHardware& marker = Add(HWTYPE_MARKER + HWTYPE_MISC_OFFSET, 5, true);
    marker.m_strComment = "Lobby";
    CHardware& left = Add(HWTYPE_PRINTER + HWTYPE_MISC_OFFSET, 6, false);
    Add(HWTYPE_LAPTOP, 7, true);
    // Taken after the records are added in memory and just before the move, so a save made by the
    // move would show up as a difference.
    const std::string before = FileBytes();
    t.f.ui.answers = {platform::MessageAnswer::Yes};
    const int redraws = t.f.ui.redraws;

    t.view->OnDiscoveredMoveTo();
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text, "Do you want to move 2 device(s) to the floor?");
    EXPECT_EQ(t.f.ui.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_EQ(pc.m_nType, HWTYPE_COMPUTER);
    EXPECT_EQ(marker.m_nType, HWTYPE_MARKER);
    EXPECT_EQ(left.m_nType, HWTYPE_PRINTER + HWTYPE_MISC_OFFSET);
    EXPECT_EQ(pc.m_ptPos, (FloorPoint{300, 200})) << "the map fits the client area: its centre";
    EXPECT_EQ(marker.m_ptPos, (FloorPoint{300, 200}));
    EXPECT_EQ(left.m_ptPos, (FloorPoint{7, 9}));
    EXPECT_EQ(t.Log().back(), "Moved 2 device(s) to the floor");
    // The whole list is compared, so an extra call or another order fails as well. The marker gets
    // a list entry, the computer gets none, and one repaint of the window follows.
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"AddMarkerEntry " + MarkerListEntry(marker).str(), "RedrawDiscovered"}))
        << "no List View row, no export";
    EXPECT_GT(t.f.ui.redraws, redraws);
    EXPECT_EQ(FileBytes(), before) << "the next save writes them";
    EXPECT_EQ(pc.m_tModified, CTime(1000));
}

TEST_F(MoveToTheFloor, NoAnswerNothingSelectedOrAWaitForLiveStatMovesNothing)
{
    CHardware& pc = Add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 4, false);
    t.view->OnDiscoveredMoveTo();
    EXPECT_TRUE(t.f.ui.messages.empty()) << "nothing selected: no question";

    pc.m_bSelected = true;
    t.view->OnDiscoveredMoveTo(); // the script answers No
    EXPECT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(pc.m_nType, HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET);

    // The printer on the floor gives the Live Stat run something to check, which keeps a worker
    // busy for the wait below.
    Add(HWTYPE_PRINTER, 8, false).m_nPriority = 5;
    t.view->OnToolsLiveStat();
    t.Tick();
    ASSERT_TRUE(t.doc().m_arrLSWorkers[0].m_bBusy);
    t.f.ui.answers = {platform::MessageAnswer::Yes};
    // Calls the move from inside the wait, as a menu command handled during event processing
    // would. The Yes is ready in advance, so only a refusal before the question can keep the
    // message count at one.
    t.f.ui.onProcessEvents = [&] { t.view->OnDiscoveredMoveTo(); };
    t.view->WaitForLiveStat(nullptr);
    // Shows that the wait did process events and so ran the attempt. Otherwise the two checks
    // after it would pass without testing anything.
    EXPECT_GT(t.f.ui.eventPumps, 0);
    EXPECT_EQ(t.f.ui.messages.size(), 1u) << "refused while a wait for Live Stat runs";
    EXPECT_EQ(pc.m_nType, HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET);
}

TEST(DiscoveredRepaint, AfterReloadsNewDocumentsDiscoverAdditionsAndRunsThatCheckIt)
{
    LiveStatFixture t;
    RecordingPeers peers;
    t.view->AttachPeers(&peers);
    // Counts from the start of the test, so the numbers expected below are running totals.
    auto repaints = [&] { return std::count(peers.calls.begin(), peers.calls.end(), "RedrawDiscovered"); };

    t.view->RefreshViews();
    EXPECT_EQ(repaints(), 1) << "after a reload";
    t.view->AddDiscoveredDevice("10.0.0.9");
    EXPECT_EQ(repaints(), 2) << "after a Live Discover addition";

    ASSERT_TRUE(t.doc().OnNewDocument());
    FloorScene scene;
    t.view->PlanFloor({false, {}, {800, 600}}, scene);
    // The second paint of the same document must add nothing, since the first one has already used
    // up the pending repaint.
    t.view->PlanFloor({false, {}, {800, 600}}, scene);
    EXPECT_EQ(repaints(), 3) << "once, with the first paint of a new document";

    t.Add(HWTYPE_PRINTER, 1, 5);
    // With this off, a run leaves the waiting objects unchecked, so their pictures cannot have
    // changed and no repaint is due.
    t.doc().m_bLSIncludeMisc = false;
    t.view->OnToolsLiveStat();
    t.TickAndRun(3);
    EXPECT_EQ(repaints(), 3) << "a run without the waiting objects";
    t.doc().m_bLSIncludeMisc = true;
    t.TickAndRun(3);
    // The exact number depends on how many runs end within these ticks, so the check asks only for
    // an increase.
    EXPECT_GT(repaints(), 3) << "each run end that checked them";
}
