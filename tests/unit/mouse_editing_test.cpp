// Editing the floor with the mouse: what a click selects, what a drag moves
// and saves, the rubber-band box, the marking of a marker's area, the hover
// look with the marker it chooses, and the scrolling while a drag is outside.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/fake_view_window.h"
#include "support/live_stat_fixture.h"
#include "support/recording_peers.h"

using testing_support::FakeViewWindow;
using testing_support::LiveStatFixture;
using testing_support::RecordingPeers;

namespace {

// Every device picture is 32 x 32; the fixture's floor is its 800 x 600 client area.
constexpr int kPicture = 32;
// Saves() counts log lines equal to this whole text, so a change of the wording makes every count
// 0.
constexpr const char* kSaved = "Saved changes to data file";

// Drives the view's mouse handlers directly, without a real window. Points passed to them are
// client pixels, before scroll and zoom are applied, while m_ptPos is in floor pixels; the two
// agree only at 100 % with no scroll.
class MouseEditing : public ::testing::Test {
protected:
    MouseEditing()
    {
        // Otherwise a click that selects would start Live Stat Now and add lines to the log, which
        // several tests compare as a whole.
        doc().m_bLSAutoPerform = false;
        t.view->AttachWindow(&window);
        t.view->AttachPeers(&peers);
    }

    CTarvelloDoc& doc() { return t.doc(); }
    CTarvelloView& view() { return *t.view; }
    // Sets the position directly, without undo copy or save. It is the picture's top-left corner,
    // so an object at (100, 100) covers 100 to 131 on both axes.
    CHardware& Object(int type, int id, FloorPoint at)
    {
        CHardware& record = t.Add(type, id, 3);
        record.m_ptPos = at;
        return record;
    }
    // Records change places when a click brings one to the top: find them by id.
    CHardware& Id(int id) { return *t.ById(id); }
    // Zoom and scroll size must change together, since the scroll size is in zoomed pixels: the
    // 800 x 600 floor becomes 1600 x 1200 at 200 %.
    void SetZoom(int percent)
    {
        doc().m_nZoomPercent = percent;
        doc().m_sizeFloorScroll = {int(Zoomed(doc().m_bmFloor.width, percent)),
                                   int(Zoomed(doc().m_bmFloor.height, percent))};
    }

    void Press(FloorPoint at) { view().OnLButtonDown({true, false}, at); }
    // The first flag says that the left button is held. It is what sets a drag apart from Hover,
    // which calls the same handler with no flag set.
    void DragTo(FloorPoint at) { view().OnMouseMove({true, false}, at); }
    void Release(FloorPoint at) { view().OnLButtonUp({}, at); }
    void Click(FloorPoint at)
    {
        Press(at);
        Release(at);
    }
    // The key stays down for both press and release, because the release also acts on it when the
    // object was already selected.
    void CtrlClick(FloorPoint at)
    {
        t.f.ui.controlDown = true;
        Click(at);
        t.f.ui.controlDown = false;
    }
    void Hover(FloorPoint at) { view().OnMouseMove({}, at); }
    long Saves() const
    {
        const auto log = t.Log();
        return long(std::count(log.begin(), log.end(), kSaved));
    }
    // Sorted, because clicks rearrange the records and the tests on the selection should not
    // depend on that. Records without a positive type are left out.
    std::vector<int> SelectedIds()
    {
        std::vector<int> ids;
        for (const auto& record : doc().m_arrDevices)
            if (record->m_nType > 0 && record->m_bSelected)
                ids.push_back(record->m_nRecID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // The ids of the objects in drawing order, bottom first.
    std::vector<int> Order()
    {
        std::vector<int> ids;
        for (const auto& record : doc().m_arrDevices)
            if (record->m_nType > 0)
                ids.push_back(record->m_nRecID);
        return ids;
    }

    LiveStatFixture t;
    FakeViewWindow window;
    RecordingPeers peers;
};

} // namespace

TEST_F(MouseEditing, ClickSelectsTheTopOfOverlappingObjectsAndCtrlClickSelectsEveryOneHit)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Object(HWTYPE_PRINTER, 2, {110, 110}); // drawn over the computer
    Object(HWTYPE_JACK, 3, {400, 400});    // the top of the drawing order

    // The computer covers 100 to 131 and the printer 110 to 141, so (120, 120) hits both and the
    // one later in the order wins.
    Click({120, 120}); // on the computer and the printer
    EXPECT_EQ(SelectedIds(), std::vector<int>{2});
    EXPECT_TRUE(Id(2).m_bHighlight) << "the clicked object carries the hover look";
    EXPECT_EQ(Order(), (std::vector<int>{1, 3, 2})) << "the clicked object comes to the top";

    Click({105, 105}); // on the computer alone
    EXPECT_EQ(SelectedIds(), std::vector<int>{1});
    // The clicked object trades places with the last one: 1, 3, 2 becomes 2, 3, 1. Moving it to
    // the end and closing the gap would give 3, 2, 1.
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Id(1).m_ptPos, (FloorPoint{100, 100}));
    EXPECT_EQ(Id(2).m_ptPos, (FloorPoint{110, 110}));

    Click({600, 500});
    EXPECT_TRUE(SelectedIds().empty()) << "empty floor deselects";
    CtrlClick({400, 400});
    CtrlClick({120, 120});
    EXPECT_EQ(SelectedIds(), (std::vector<int>{1, 2, 3})) << "Ctrl adds every object hit and deselects nothing";
    EXPECT_EQ(Order(), (std::vector<int>{2, 3, 1})) << "a Ctrl-click leaves the order";
    EXPECT_EQ(t.Log(), std::vector<std::string>{}) << "clicks that move nothing save nothing";
}

class CtrlClickOnSelected : public MouseEditing, public ::testing::WithParamInterface<bool> {};

// A press with Ctrl on a selected object may begin a drag of the whole selection, so whether it is
// taken out can only be settled at the release. The parameter picks between the two endings.
TEST_P(CtrlClickOnSelected, TakesTheObjectOutOnlyWhenReleasedWithoutMoving)
{
    const bool moved = GetParam();
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Object(HWTYPE_PRINTER, 2, {300, 100});
    Click({110, 110});
    CtrlClick({310, 110});
    ASSERT_EQ(SelectedIds(), (std::vector<int>{1, 2}));

    t.f.ui.controlDown = true;
    Press({110, 110});
    if (moved)
        DragTo({130, 140});
    Release(moved ? FloorPoint{130, 140} : FloorPoint{110, 110});
    EXPECT_EQ(SelectedIds(), (moved ? std::vector<int>{1, 2} : std::vector<int>{2}));
    // The pointer went from (110, 110) to (130, 140), so both objects shift by (20, 30).
    EXPECT_EQ(Id(1).m_ptPos, (moved ? FloorPoint{120, 130} : FloorPoint{100, 100}));
    EXPECT_EQ(Id(2).m_ptPos, (moved ? FloorPoint{320, 130} : FloorPoint{300, 100})) << "the whole selection moved";
    EXPECT_EQ(Saves(), moved ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(MovedOrNot, CtrlClickOnSelected, ::testing::Bool());

TEST_F(MouseEditing, PressOnEmptyFloorStartsABoxOnlyWhenDragged)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Press({500, 400});
    // The timer is taken away while the button is down and comes back with its 3000 at the
    // release.
    EXPECT_EQ(t.f.ui.timers.count(TIMER_DATAFILE), 0u) << "no reload during a click";
    EXPECT_TRUE(window.captured);
    EXPECT_FALSE(view().m_bMouseUp);
    Release({500, 400});
    EXPECT_FALSE(view().m_bBoxShown);
    EXPECT_TRUE(SelectedIds().empty());
    EXPECT_EQ(Saves(), 0);
    EXPECT_FALSE(window.captured);
    EXPECT_TRUE(view().m_bMouseUp);
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), 3000);

    // Dragged up and to the left: the box stays, its corners in order.
    window.scroll = {40, 20};
    SetZoom(200);
    Press({500, 400});
    // Counted after the press, so that only the drag can raise it.
    const int redraws = t.f.ui.redraws;
    DragTo({300, 250});
    EXPECT_GT(t.f.ui.redraws, redraws) << "the box follows the pointer";
    Release({300, 250});
    EXPECT_TRUE(view().m_bBoxShown);
    // The box is kept in floor pixels: (500 + 40) / 2 = 270 and (400 + 20) / 2 = 210 for the
    // press, (300 + 40) / 2 = 170 and (250 + 20) / 2 = 135 for the release. The smaller values
    // come first although the drag ended there.
    EXPECT_EQ(view().m_rcBox, (FloorRect{170, 135, 270, 210}));
    EXPECT_EQ(Saves(), 0);

    Click({700, 500});
    EXPECT_FALSE(view().m_bBoxShown) << "the next click that does not drag hides it";
}

TEST_F(MouseEditing, DragFollowsThePointerPixelByPixelAtEveryZoom)
{
    struct Case {
        int zoom;
        FloorPoint scroll;
    };
    for (const Case c : {Case{50, {0, 0}}, Case{100, {7, 3}}, Case{200, {0, 0}}, Case{200, {33, 11}}}) {
        SCOPED_TRACE(c.zoom);
        // Each row reuses id 1, so the object of the row before has to go first.
        if (t.ById(1))
            doc().m_arrDevices.pop_back();
        SetZoom(c.zoom);
        window.scroll = c.scroll;
        Object(HWTYPE_COMPUTER, 1, {200, 150});
        // Pressed 5 zoomed pixels into the picture.
        const FloorPoint start{int(Zoomed(200, c.zoom)) - c.scroll.x + 5, int(Zoomed(150, c.zoom)) - c.scroll.y + 5};
        Press(start);
        FloorPoint at = start;
        // Steps of one pixel bring out rounding loss: at 200 % one is half a floor pixel, and a
        // drag that rounded each step by itself would drift away from the pointer.
        for (int i = 0; i < 41; ++i)
            DragTo(at = {at.x + 1, at.y});
        for (int i = 0; i < 30; ++i)
            DragTo(at = {at.x, at.y + 1});
        for (int i = 0; i < 13; ++i)
            DragTo(at = {at.x - 1, at.y - 1});
        Release(at);
        // Where the floor point under the pointer went, the object went.
        auto floor = [&](FloorPoint client, FloorPoint scroll) {
            return FloorPoint{int(Unzoomed(scroll.x + client.x, c.zoom)), int(Unzoomed(scroll.y + client.y, c.zoom))};
        };
        const FloorPoint from = floor(start, c.scroll);
        const FloorPoint to = floor(at, c.scroll);
        // Both ends are converted before they are subtracted. The drag adds up to (28, 17) zoomed
        // pixels, and 17 at 200 % is no whole number of floor pixels, so converting the sum could
        // be off by one.
        EXPECT_EQ(Id(1).m_ptPos, (FloorPoint{200 + to.x - from.x, 150 + to.y - from.y}));
        // Guards against a drag that never started.
        EXPECT_NE(Id(1).m_ptPos, (FloorPoint{200, 150}));
    }
}

TEST_F(MouseEditing, DragStopsAtTheFourEdgesOfTheFloor)
{
    struct Case {
        const char* edge;
        int zoom;
        FloorPoint from;
        FloorPoint by; // zoomed pixels
        FloorPoint expected;
    };
    // The floor is 800 x 600 floor pixels; right and bottom stop a picture short.
    const Case cases[] = {
        {"left", 100, {300, 300}, {-500, 0}, {0, 300}},
        {"top", 100, {300, 300}, {0, -500}, {300, 0}},
        {"right", 100, {300, 300}, {700, 0}, {800 - kPicture, 300}},
        {"bottom", 100, {300, 300}, {0, 500}, {300, 600 - kPicture}},
        {"right at 200 %", 200, {300, 300}, {1400, 0}, {800 - kPicture, 300}},
        {"bottom at 50 %", 50, {300, 300}, {0, 400}, {300, 600 - kPicture}},
        // The edge is tested on zoomed values: at 50 % one floor pixel past 0 still zooms to 0.
        {"left at 50 %", 50, {301, 300}, {-151, 0}, {-1, 300}},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        SetZoom(c.zoom);
        window.scroll = {};
        Object(HWTYPE_COMPUTER, id, c.from);
        // One zoomed pixel inside the picture, so that the press hits it at every zoom.
        const FloorPoint start{int(Zoomed(c.from.x, c.zoom)) + 1, int(Zoomed(c.from.y, c.zoom)) + 1};
        Press(start);
        // The whole way in a single move: an object that would jump past an edge must land on it,
        // not stay where it was.
        DragTo({start.x + c.by.x, start.y + c.by.y});
        Release({start.x + c.by.x, start.y + c.by.y});
        // In the last row the press at zoomed x 151 is floor 302 and the end is 0, so the object
        // goes from 301 to -1. At 50 % that still zooms to 0, so the edge test lets it pass.
        EXPECT_EQ(Id(id).m_ptPos, c.expected);
        // Keeps this object out of the next row's presses and selection.
        doc().m_arrDevices.pop_back();
        ++id;
    }
}

TEST_F(MouseEditing, DragOfSeveralObjectsTakesOneUndoCopyAtTheFirstMoveAndSavesOnceAtTheRelease)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Object(HWTYPE_PRINTER, 2, {200, 100});
    Object(HWTYPE_PHONE, 3, {300, 100});
    const CTime modified = Id(1).m_tModified;
    Click({110, 110});
    CtrlClick({210, 110});
    CtrlClick({310, 110});
    // Moves the clock on, so that a time set by the drag differs from the times the records got
    // before.
    t.f.clock.Advance(60);

    // Ctrl at the press keeps the other two selected. It is let go before the first move, so the
    // drag has to carry on without it.
    t.f.ui.controlDown = true;
    Press({210, 110});
    t.f.ui.controlDown = false;
    // The press alone takes no copy, so a plain click leaves the undo list as it was.
    EXPECT_TRUE(doc().m_arrUndo.empty());
    for (int step = 1; step <= 5; ++step) {
        DragTo({210 + 4 * step, 110 + step});
        // Three copies after every step, not three more each time: only the first move takes them,
        // and it clears m_bUndoPending for the rest of the drag.
        ASSERT_EQ(doc().m_arrUndo.size(), 3u);
        for (const auto& copy : doc().m_arrUndo)
            EXPECT_EQ(copy->m_ptPos, (FloorPoint{copy->m_nRecID * 100, 100})) << "copied before anything moved";
    }
    EXPECT_EQ(Saves(), 0) << "nothing is written while the button is held";
    EXPECT_FALSE(view().m_undo.m_bUndoPending);
    Release({230, 115});

    EXPECT_EQ(Saves(), 1);
    EXPECT_TRUE(view().m_undo.m_bUndoPending) << "the next drag takes a copy of its own";
    for (int id : {1, 2, 3}) {
        // The last step ends at (230, 115), 20 and 5 away from the press, and the release at the
        // same point adds nothing.
        EXPECT_EQ(Id(id).m_ptPos, (FloorPoint{id * 100 + 20, 105}));
        EXPECT_TRUE(Id(id).m_bSelected);
        EXPECT_EQ(Id(id).m_tTextSearchBase, t.f.clock.Now());
    }
    EXPECT_EQ(Id(1).m_tModified, modified) << "a move is no edit of the record's texts";
    // Reads the file back, since the log line alone would not prove that the new positions were in
    // what was written.
    const RecordArray saved = t.FileRecords();
    EXPECT_EQ(LiveStatFixture::FindById(saved, 2)->m_ptPos, (FloorPoint{220, 105}));
}

TEST_F(MouseEditing, EveryMoveRepaintsTheMovedObjectsOnly)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Object(HWTYPE_PRINTER, 2, {400, 100});
    // Selects the object beforehand, so that the press below finds it selected already.
    Click({110, 110});
    Press({110, 110});
    // Both records start after the press, so what the press itself painted does not count.
    const int redraws = t.f.ui.redraws;
    window.repainted.clear();
    DragTo({111, 110});
    DragTo({112, 111});
    // One entry for each move, and the printer in neither.
    EXPECT_EQ(window.repainted, (std::vector<const CHardware*>{&Id(1), &Id(1)}));
    EXPECT_EQ(t.f.ui.redraws, redraws) << "no redraw of the whole floor for a move inside the window";
    Release({112, 111});
    EXPECT_EQ(t.f.ui.redraws, redraws + 1) << "the release shows the labels again";
}

TEST_F(MouseEditing, ObjectsOfTheDiscoveredWindowAreNeitherDeselectedNorMoved)
{
    // The offset added to the type is what marks an object of the discovered window. It lies
    // exactly under the computer, so every press here falls on both places.
    CHardware& waiting = Object(HWTYPE_MISC_OFFSET + HWTYPE_COMPUTER, 7, {100, 100});
    waiting.m_bSelected = true;
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Click({110, 110});
    EXPECT_TRUE(Id(7).m_bSelected);
    Press({110, 110});
    DragTo({150, 150});
    Release({150, 150});
    EXPECT_EQ(Id(7).m_ptPos, (FloorPoint{100, 100}));
    EXPECT_EQ(Id(1).m_ptPos, (FloorPoint{140, 140}));
}

TEST_F(MouseEditing, WhileSavingIsHeldPressesSelectNothingAndDragsMoveNothing)
{
    // Selected directly, because no press selects anything during the hold and the drag needs
    // something that it could move.
    Object(HWTYPE_COMPUTER, 1, {100, 100}).m_bSelected = true;
    Object(HWTYPE_PRINTER, 2, {300, 100});
    view().m_bHoldSave = true;
    Press({310, 110});
    EXPECT_FALSE(Id(2).m_bSelected);
    EXPECT_TRUE(Id(1).m_bSelected);
    // The press does not fall back to starting a box either.
    EXPECT_FALSE(view().m_bBoxShown);
    DragTo({350, 150});
    Release({350, 150});
    EXPECT_EQ(Id(1).m_ptPos, (FloorPoint{100, 100}));
    EXPECT_TRUE(doc().m_arrUndo.empty());
    view().m_bHoldSave = false;
    EXPECT_EQ(Saves(), 0);
}

TEST_F(MouseEditing, PressLeavesTheDrawingOrderWhenALiveStatSlotHoldsTheTopObject)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Object(HWTYPE_PRINTER, 2, {300, 100}).m_bSelected = true;
    // The check is started on the printer, the last in the order, and the tick lets it begin, so a
    // slot is in use when the click comes.
    view().OnToolsLiveStatNow();
    t.Tick();
    ASSERT_EQ(t.StartedIds(), std::vector<int>{2});
    Click({110, 110});
    // Without the running check this click would have swapped the two records, as in the first
    // test. The selection changes all the same.
    EXPECT_EQ(doc().m_arrDevices.back()->m_nRecID, 2) << "the checked record stays where it is";
    EXPECT_TRUE(Id(1).m_bSelected);
}

TEST_F(MouseEditing, ClickThatSelectsStartsLiveStatNowWhenAutoPerformIsOn)
{
    doc().m_bLSAutoPerform = true;
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    // A click that selects nothing must not start a run, even with the setting on.
    Click({600, 500});
    EXPECT_FALSE(t.Logged("Processing Live Stat Now on 1 selected object(s)..."));
    Click({110, 110});
    EXPECT_TRUE(t.Logged("Processing Live Stat Now on 1 selected object(s)..."));
}

TEST_F(MouseEditing, PressAndDoubleClickEndTrackLiveStatAndTheFindMarks)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    // Set directly, so that the click has something to end without a search or a tracking run.
    view().m_bTrackLiveStat = true;
    view().m_nFoundCount = 3;
    view().m_bShowFound = true;
    Click({110, 110});
    EXPECT_FALSE(view().m_bTrackLiveStat);
    EXPECT_EQ(view().m_nFoundCount, 0);
    EXPECT_FALSE(view().m_bShowFound);
    EXPECT_EQ(t.Log(), std::vector<std::string>{"Track Live stat Disabled"});

    // Stands in for the properties dialog: it counts the requests and returns at once, so the
    // double-click cannot wait for a user.
    struct AskedDialogs final : PropertiesDialogs {
        bool RunProperties(PropertiesForm&) override
        {
            ++asked;
            return false;
        }
        int asked = 0;
    } dialogs;
    view().AttachPropertiesDialogs(&dialogs);
    view().m_bTrackLiveStat = true;
    view().m_nFoundCount = 2;
    view().m_bShowFound = true;
    view().OnLButtonDblClk({true, false}, {110, 110});
    EXPECT_EQ(dialogs.asked, 1) << "the double-click opens the properties of the selection";
    EXPECT_FALSE(view().m_bTrackLiveStat);
    EXPECT_EQ(view().m_nFoundCount, 0);
    EXPECT_FALSE(view().m_bShowFound);
    // One line from the click and one from the double-click, so opening the properties logged
    // nothing of its own.
    EXPECT_EQ(t.Log().size(), 2u);
    EXPECT_TRUE(Id(1).m_bSelected) << "the double-click works on the selection its first click made";
}

TEST_F(MouseEditing, LostCaptureEndsTheDragAsItsReleaseWould)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Press({110, 110});
    DragTo({150, 130});
    // The capture is already gone when the handler runs, so the handler cannot count on holding it
    // while it finishes the drag.
    window.captured = false; // another window took the mouse
    view().OnMouseCaptureLost();
    EXPECT_EQ(Saves(), 1);
    EXPECT_TRUE(view().m_bMouseUp);
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), 3000);
    // The move still reports the button as held. Only the missing capture tells the view that the
    // drag is over, so the object stays at its start plus (40, 20).
    DragTo({200, 200});
    EXPECT_EQ(Id(1).m_ptPos, (FloorPoint{140, 120})) << "without the capture a move drags nothing";
}

TEST_F(MouseEditing, EachClickWhileMarkingAddsOneSavedPointAndTheFirstReplacesTheOldArea)
{
    CHardware& marker = Object(HWTYPE_MARKER, 5, {10, 10});
    marker.m_strJack = "1,2,3,4,";
    SetZoom(200);
    window.scroll = {20, 40};
    view().m_nMarkingID = 5;
    // Makes the next point replace the stored area. The first click clears the flag, so later
    // points are appended.
    view().m_bNewMarking = true;
    Click({80, 60}); // floor (50, 50)
    DragTo({180, 60}); // the button is held: the rubber line follows, nothing moves
    // Scroll plus client, 180 + 20 and 60 + 40, left in zoomed pixels, unlike the points stored in
    // the area.
    EXPECT_EQ(view().m_ptMouse, (FloorPoint{200, 100}));
    Click({180, 160});
    // The second click is at zoomed (200, 200), which is floor (100, 100). The old text is gone,
    // and each point ends with a comma.
    EXPECT_EQ(Id(5).m_strJack, "50,50,100,100,");
    EXPECT_FALSE(view().m_bNewMarking);
    EXPECT_EQ(Id(5).m_ptPos, (FloorPoint{10, 10}));
    // Unlike a move, a new area does count as an edit of the record.
    EXPECT_EQ(Id(5).m_tModified, t.f.clock.Now());
    EXPECT_EQ(Saves(), 2);

    // The view goes on marking for id 5, which no longer exists, so the click has to look the
    // marker up again and cope with finding none.
    doc().m_arrDevices.pop_back();
    Click({100, 100});
    EXPECT_EQ(Saves(), 2) << "a marker that is gone takes no point";
}

TEST_F(MouseEditing, HoverHighlightsTheObjectUnderThePointerAndKeepsTheSelectedOne)
{
    Object(HWTYPE_COMPUTER, 1, {100, 100});
    Object(HWTYPE_PRINTER, 2, {300, 100});
    Hover({110, 110});
    EXPECT_TRUE(Id(1).m_bHighlight);
    EXPECT_EQ(window.repainted, std::vector<const CHardware*>{&Id(1)}) << "only what changed is painted";
    Hover({500, 500});
    EXPECT_FALSE(Id(1).m_bHighlight);

    // After a click the hover pass takes the selected object again.
    Click({310, 110});
    // The click has already run its own hover pass, so nothing is left waiting for the next move.
    EXPECT_FALSE(view().m_mouse.m_bHoverAfterClick);
    Hover({110, 110});
    // The pointer is over the computer, yet the selected printer keeps the look and the computer
    // gets none.
    EXPECT_TRUE(Id(2).m_bHighlight) << "the selected object at the top keeps the look";
    EXPECT_FALSE(Id(1).m_bHighlight);
    Hover({500, 500});
    EXPECT_TRUE(Id(2).m_bHighlight);
}

TEST_F(MouseEditing, HoverChoosesTheMarkerOfTheHorizontallyNearestAreaAndTheListFollows)
{
    // Two squares around (200, 200): the second's points lie nearer on the x axis.
    CHardware& far = Object(HWTYPE_MARKER, 1, {600, 500});
    far.m_strComment = "Wing A";
    far.m_strJack = "100,100,300,100,300,300,100,300,";
    CHardware& near = Object(HWTYPE_MARKER, 2, {650, 500});
    near.m_strComment = "Room 12";
    near.m_strJack = "150,150,250,150,250,250,150,250,";
    // Inside both squares the sum of the horizontal distances decides: 4 x 100 = 400 for the
    // first, 4 x 50 = 200 for the second, so marker 2 wins.
    Hover({200, 200});
    EXPECT_EQ(view().m_nSelMarkerID, 2);
    EXPECT_TRUE(view().m_mouse.m_bInMarkerArea);
    // Outside the second square, which begins at 150, but still inside the first.
    Hover({120, 120});
    EXPECT_EQ(view().m_nSelMarkerID, 1);
    // The same choice again, which must not reach the list a second time; the calls compared below
    // would show it.
    Hover({120, 121});
    Hover({50, 50});
    EXPECT_EQ(view().m_nSelMarkerID, 0);
    EXPECT_FALSE(view().m_mouse.m_bInMarkerArea);
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"SelectMarkerEntry Room 12", "SelectMarkerEntry Wing A",
                                                     "ClearMarkerSelection"}))
        << "the list changes only when the choice does";

    // With an object selected the chosen marker stays wherever the pointer rests.
    Object(HWTYPE_COMPUTER, 3, {400, 400});
    Click({410, 410});
    // Set by hand to the marker that a free hover at (200, 200) would not choose, so a hover that
    // chose anew would be noticed.
    view().m_nSelMarkerID = 1;
    Hover({200, 200});
    EXPECT_EQ(view().m_nSelMarkerID, 1);
    EXPECT_TRUE(Id(3).m_bHighlight);

    // A click on a marker outside every area chooses it, and its own hover pass lets go again.
    peers.calls.clear();
    // On the picture of marker 1, far from both areas. The choice is dropped again, but the object
    // stays selected, since the two are kept apart.
    Click({610, 510});
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"SelectMarkerEntry Wing A", "ClearMarkerSelection"}));
    EXPECT_EQ(view().m_nSelMarkerID, 0);
    EXPECT_TRUE(Id(1).m_bSelected);
}

TEST(ScrollToKeepVisible, ScrollsTowardsAPointerOutsideByAtMost15PixelsPerAxis)
{
    struct Case {
        const char* what;
        FloorPoint scroll;
        FloorPoint pointer;
        // A step is 15 pixels, cut off at the limits: from 7 to the left it ends at 0, not -8. On
        // the far side the limit is the full 2000 of the floor, not 2000 less the 800 of the
        // client area.
        FloorPoint expected;
    };
    // Client area 800 x 600 on a floor of 2000 x 1500 zoomed pixels.
    const Case cases[] = {
        {"inside: nothing", {100, 100}, {400, 300}, {100, 100}},
        {"left", {100, 100}, {-3, 300}, {85, 100}},
        {"left, less than a step to go", {7, 100}, {-3, 300}, {0, 100}},
        {"left at the start already", {0, 100}, {-3, 300}, {0, 100}},
        {"up", {100, 100}, {400, -40}, {100, 85}},
        {"right", {100, 100}, {801, 300}, {115, 100}},
        {"on the right edge is inside", {100, 100}, {800, 300}, {100, 100}},
        {"down", {100, 100}, {400, 601}, {100, 115}},
        {"past the floor's width it goes to the width", {2000, 100}, {900, 300}, {2000, 100}},
        {"both axes at once", {100, 100}, {-1, 700}, {85, 115}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A document and window for each row, so that no scroll carries over. The view works on
        // both, so they are made before it.
        testing_support::DocumentFixture f;
        auto& doc = f.MakeDocument();
        doc.m_sizeFloorScroll = {2000, 1500};
        FakeViewWindow window;
        window.scroll = c.scroll;
        CTarvelloView view(doc, f.ui);
        view.AttachWindow(&window);
        view.ScrollToKeepVisible(c.pointer.x, c.pointer.y);
        EXPECT_EQ(window.scroll, c.expected);
    }
}

TEST_F(MouseEditing, DragOutsideTheWindowScrollsAndTheObjectKeepsUnderThePointer)
{
    // A floor larger than the client area, or there would be little room to scroll. The object's
    // right edge stays well short of 2000.
    doc().m_sizeFloorScroll = {2000, 1500};
    Object(HWTYPE_COMPUTER, 1, {700, 100});
    Press({710, 110});
    // Each x from 820 to 823 is past the client's 800, so every move scrolls by 15, which makes 60
    // in all.
    for (int i = 0; i < 4; ++i)
        DragTo({820 + i, 110});
    Release({823, 110});
    EXPECT_EQ(window.scroll, (FloorPoint{60, 0}));
    // Each move adds the pointer's motion and the scroll made by the move before.
    EXPECT_EQ(Id(1).m_ptPos, (FloorPoint{700 + 113 + 45, 100}));
}
