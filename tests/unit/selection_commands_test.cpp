// Edit > Select: which objects each command selects, what it logs (texts kept
// exactly as users and their scripts have always read them), when it adds to
// the selection, and when it starts Live Stat Now by itself.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/live_stat_fixture.h"

using testing_support::LiveStatFixture;

namespace {

using Command = void (CTarvelloView::*)();
using Ids = std::vector<int>;

// Every kind three times, id kind * 10 + live state (0 none yet, 1 On, 2 Off),
// and a computer waiting in the Discovered/Misc window, On.
class FloorOfEveryKind : public ::testing::Test {
protected:
    // Kind and state fix both id and place: kind 2 with state 1 is id 21 at x 80, y 140. The
    // expected ids and boxes in the tests below are worked out from this, so a change to either
    // formula changes them all.
    FloorOfEveryKind()
    {
        for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
            for (int state : {LIVESTAT_UNKNOWN, LIVESTAT_ON, LIVESTAT_OFF})
                Object(kind, kind * 10 + state, state, {kind * 40, state * 40 + 100});
        // The offset added to the type puts this computer in the waiting window instead of on the
        // floor. It is On, so a command for active computers that forgot to check the floor would
        // pick up 999.
        Object(HWTYPE_MISC_OFFSET + HWTYPE_COMPUTER, 999, LIVESTAT_ON, {0, 0});
        // Off by default, so that the selection line stays the last one in the log; a test that
        // wants Live Stat Now turns it on itself.
        doc().m_bLSAutoPerform = false;
    }

    CTarvelloDoc& doc() { return t.doc(); }
    CTarvelloView& view() { return *t.view; }
    CHardware& Object(int type, int id, int state, FloorPoint at)
    {
        CHardware& record = t.Add(type, id, 3);
        record.m_nLiveStat = state;
        record.m_ptPos = at;
        return record;
    }
    // Sorted, so that the tests do not depend on the order of the records. It covers every record,
    // 999 included.
    Ids Selected()
    {
        Ids ids;
        for (const auto& record : doc().m_arrDevices)
            if (record->m_bSelected)
                ids.push_back(record->m_nRecID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Ctrl is held for this one command only and released afterwards, so a later Run in the same
    // test is not additive by accident.
    void Run(Command command, bool ctrl = false)
    {
        t.f.ui.controlDown = ctrl;
        (view().*command)();
        t.f.ui.controlDown = false;
    }
    std::string LastLog() { return t.Log().empty() ? std::string() : t.Log().back(); }
    // Searches the whole log, not just the last command's lines: once Live Stat Now has started,
    // this stays true for the rest of the test. A check that it did not start must therefore come
    // before a command that starts it.
    bool StartedLiveStatNow()
    {
        const auto log = t.Log();
        return std::any_of(log.begin(), log.end(),
                           [](const std::string& line) { return line.rfind("Processing Live Stat Now", 0) == 0; });
    }
    // Kind n has bit n - 1: hiding printers, kind 3, clears the bit of value 4. Nothing here sets
    // it again within a test.
    void Hide(int kind) { doc().m_nShowFlags &= ~(1 << (kind - 1)); }

    LiveStatFixture t;
};

struct KindCase {
    Command command;
    Ids selected;
    const char* log;
    bool startsWhileTracking; // Live Stat Now with "LSAutoPerform" while Track Live Stat is on
};

// Active means state 1 alone, while In-active takes states 0 and 2, so a router with no live state
// yet (60) goes with the one that is Off (62). Location markers and jacks are selected whatever
// their state. The texts are compared letter for letter, uneven plurals included.
const KindCase kKindCases[] = {
    {&CTarvelloView::OnEditSelectLocationMarkers, {130, 131, 132}, "Selected 3 visible Location Marker(s)", false},
    {&CTarvelloView::OnEditSelectJacks, {10, 11, 12}, "Selected 3 visible Jack(s)", true},
    {&CTarvelloView::OnEditSelectActiveComputers, {21}, "Selected 1 visible Active Computer(s)", true},
    {&CTarvelloView::OnEditSelectActivePrinters, {31}, "Selected 1 visible Active Printer(s)", true},
    {&CTarvelloView::OnEditSelectActiveLaptops, {41}, "Selected 1 visible Active Laptop(s)", true},
    {&CTarvelloView::OnEditSelectActiveRouters, {61}, "Selected 1 visible Active Router(s)", true},
    {&CTarvelloView::OnEditSelectActiveSwitches, {51}, "Selected 1 visible Active Switch(es)", true},
    {&CTarvelloView::OnEditSelectActivePhones, {71}, "Selected 1 visible Active Phone(s)", true},
    {&CTarvelloView::OnEditSelectActiveCamera, {81}, "Selected 1 visible Active Camera(s)", false},
    {&CTarvelloView::OnEditSelectActiveCardModules, {111}, "Selected 1 visible Active Card Module(s)", false},
    {&CTarvelloView::OnEditSelectActiveUPS, {101}, "Selected 1 visible Active UPS", false},
    {&CTarvelloView::OnEditSelectActiveWireless, {121}, "Selected 1 visible Active Wireless", false},
    {&CTarvelloView::OnEditSelectActiveUnknown, {91}, "Selected 1 visible Active Unknown", false},
    {&CTarvelloView::OnEditSelectInactiveComputers, {20, 22}, "Selected 2 visible In-active Computer(s)", true},
    {&CTarvelloView::OnEditSelectInactivePrinters, {30, 32}, "Selected 2 visible In-active Printer(s)", true},
    {&CTarvelloView::OnEditSelectInactiveLaptops, {40, 42}, "Selected 2 visible In-active Laptops(s)", true},
    {&CTarvelloView::OnEditSelectInactiveRouters, {60, 62}, "Selected 2 visible In-active Router(s)", true},
    {&CTarvelloView::OnEditSelectInactiveSwitches, {50, 52}, "Selected 2 visible In-active Switch(es)", true},
    {&CTarvelloView::OnEditSelectInactivePhones, {70, 72}, "Selected 2 visible In-active Phone(s)", true},
    {&CTarvelloView::OnEditSelectInactiveCamera, {80, 82}, "Selected 2 visible In-active Camera(s)", false},
    {&CTarvelloView::OnEditSelectInactiveCardModules, {110, 112}, "Selected 2 visible In-active Card Module(s)", false},
    {&CTarvelloView::OnEditSelectInactiveUPS, {100, 102}, "Selected 2 visible In-active UPS", false},
    {&CTarvelloView::OnEditSelectInactiveWireless, {120, 122}, "Selected 2 visible In-active Wireless", false},
    {&CTarvelloView::OnEditSelectInactiveUnknown, {90, 92}, "Selected 2 visible In-active Unknown", false},
};

class SelectByKind : public FloorOfEveryKind, public ::testing::WithParamInterface<KindCase> {};

} // namespace

// With everything selected beforehand, the result matches only if the command first clears the old
// selection, even on kinds it does not deal with.
TEST_P(SelectByKind, SelectsOnlyThatKindAndStateOnTheFloorAndLogsTheCount)
{
    const KindCase& c = GetParam();
    for (auto& record : doc().m_arrDevices)
        record->m_bSelected = true; // special records and the waiting computer too
    // Both flags must be on for the last column to decide: without the first, no row would start
    // Live Stat Now.
    doc().m_bLSAutoPerform = true;
    view().m_bTrackLiveStat = true;
    Run(c.command);
    EXPECT_EQ(Selected(), c.selected);
    // Looked for anywhere in the log, because Live Stat Now may write its own lines after this
    // one.
    EXPECT_EQ(t.Logged(c.log), true) << c.log;
    EXPECT_EQ(StartedLiveStatNow(), c.startsWhileTracking);
}

TEST_P(SelectByKind, WithCtrlAddsToTheSelectionAndCountsOnlyItsOwn)
{
    const KindCase& c = GetParam();
    // The waiting computer stands for an earlier selection. For active computers the result is 21
    // and 999, yet the logged count stays 1.
    t.ById(999)->m_bSelected = true;
    Run(c.command, true);
    Ids expected = c.selected;
    expected.push_back(999);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Selected(), expected);
    EXPECT_EQ(LastLog(), std::string(c.log) + "  [additive select]");
}

// Both tests above run once per row, and the number at the end of a test's name is the row's index
// from 0: /8 is the active cameras.
INSTANTIATE_TEST_SUITE_P(EveryKindCommand, SelectByKind, ::testing::ValuesIn(kKindCases));

TEST_F(FloorOfEveryKind, HiddenKindSelectsNothingAndLiveStatNowNeedsASelection)
{
    doc().m_bLSAutoPerform = true;
    Hide(HWTYPE_PRINTER);
    Run(&CTarvelloView::OnEditSelectActivePrinters);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(LastLog(), "Selected 0 visible Active Printer(s)");
    // An empty selection starts nothing even with the automatic start switched on.
    EXPECT_FALSE(StartedLiveStatNow());
    // Cameras do not start it while tracking is on, as their row says; tracking was not turned on
    // here, so they do.
    Run(&CTarvelloView::OnEditSelectActiveCamera);
    EXPECT_TRUE(StartedLiveStatNow()) << "while Track Live Stat is off";
}

TEST_F(FloorOfEveryKind, SelectAllAddsEveryVisibleFloorObjectAndNeverStartsLiveStatNow)
{
    doc().m_bLSAutoPerform = true;
    t.ById(30)->m_bSelected = true;
    Hide(HWTYPE_PRINTER);
    Run(&CTarvelloView::OnEditSelectAll, true);
    // 13 kinds of three make 39 floor objects, less the three hidden printers. The selection holds
    // one more, printer 30, which was selected before and is not counted.
    EXPECT_EQ(LastLog(), "Selected all visible hardware: 36") << "no additive text, whatever the keys";
    const Ids selected = Selected();
    EXPECT_EQ(selected.size(), 37u);
    EXPECT_TRUE(std::binary_search(selected.begin(), selected.end(), 30)) << "a hidden kind keeps its selection";
    EXPECT_FALSE(std::binary_search(selected.begin(), selected.end(), 31));
    EXPECT_FALSE(std::binary_search(selected.begin(), selected.end(), 999));
    EXPECT_FALSE(StartedLiveStatNow());
}

TEST_F(FloorOfEveryKind, BoxedSelectsWhatLiesStrictlyInsideTheBox)
{
    // Jacks stand at x 40, computers at 80, printers at 120; states at y 100, 140, 180.
    struct Case {
        const char* what;
        bool shown;
        FloorRect box;
        Ids selected;
    };
    // In the second box jacks and printers lie on the left and right edges and states 0 and 2 on
    // the top and bottom ones, which leaves 21 at (80, 140). The last case has a box around
    // everything, but it must be ignored, and the nine objects of the case before must be
    // deselected.
    const Case cases[] = {
        {"around the computers", true, {60, 90, 100, 190}, {20, 21, 22}},
        {"corners on the edges are not boxed", true, {40, 100, 120, 180}, {21}},
        {"one pixel more takes them in", true, {39, 99, 121, 181}, {10, 11, 12, 20, 21, 22, 30, 31, 32}},
        {"no box shown", false, {0, 0, 2000, 2000}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view().m_bBoxShown = c.shown;
        view().m_rcBox = c.box;
        Run(&CTarvelloView::OnEditSelectBoxed);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(LastLog(), "Selected " + std::to_string(c.selected.size()) + " visible boxed item(s)");
    }
}

TEST_F(FloorOfEveryKind, MarkedAreaSelectsWhatLiesInsideTheChosenMarkersAreas)
{
    // Around the computers' column, and a second area around the jacks and computers.
    CHardware& office = *t.ById(130);
    office.m_strComment = "Office";
    // The marker's area is kept as x,y pairs, each number followed by a comma: here the corners
    // (60,90), (100,90), (100,190) and (60,190).
    office.m_strJack = "60,90,100,90,100,190,60,190,";
    CHardware& wing = *t.ById(131);
    wing.m_strComment = "Wing";
    wing.m_strJack = "30,90,90,90,90,190,30,190,";

    // Nothing selected, the pointer resting in the office's area.
    doc().m_bLSAutoPerform = true;
    // With no marker selected, the one under the pointer is used, which takes both this id and the
    // flag on the next line.
    view().m_nSelMarkerID = 130;
    view().m_mouse.m_bInMarkerArea = true;
    Run(&CTarvelloView::OnEditSelectMarkedArea);
    EXPECT_EQ(Selected(), (Ids{20, 21, 22}));
    // Live Stat Now has logged after the selection, so the selection's line is the last but one.
    EXPECT_EQ(t.Log().end()[-2], "Selected 3 visible devices on Office (Location marker's marked area).");
    EXPECT_EQ(LastLog(), "Processing Live Stat Now on 3 selected object(s)...");
    doc().m_bLSAutoPerform = false;

    // Both markers selected: each is deselected, and objects in both areas count twice.
    view().m_mouse.m_bInMarkerArea = false;
    // Three objects in the office and six in the wing give the logged 9, though only six different
    // ones are selected. Object 120 lies in neither area and shows that this command adds without
    // Ctrl.
    office.m_bSelected = wing.m_bSelected = true;
    t.ById(120)->m_bSelected = true;
    t.ById(21)->m_bHighlight = true;
    Run(&CTarvelloView::OnEditSelectMarkedArea);
    EXPECT_EQ(Selected(), (Ids{10, 11, 12, 20, 21, 22, 120})) << "nothing else is deselected";
    EXPECT_EQ(LastLog(), "Selected 9 visible devices on Office, Wing (Location marker's marked area).");
    EXPECT_FALSE(t.ById(21)->m_bHighlight);

    // Hidden kinds are left out; a pointer outside every area chooses nothing.
    Hide(HWTYPE_JACK);
    // The run before deselected the marker, so it has to be selected again.
    wing.m_bSelected = true;
    Run(&CTarvelloView::OnEditSelectMarkedArea);
    EXPECT_EQ(LastLog(), "Selected 3 visible devices on Wing (Location marker's marked area).");
    // That run deselected the wing too, so no marker is left to name: the list between the two
    // spaces is empty.
    Run(&CTarvelloView::OnEditSelectMarkedArea);
    EXPECT_EQ(LastLog(), "Selected 0 visible devices on  (Location marker's marked area).");
}

TEST_F(FloorOfEveryKind, MarkedAreaIsTestedOnTheZoomedFloor)
{
    // At 50 % the computer at x 80 and a point at x 81 both zoom to 40: the
    // computer counts as right of that point.
    CHardware& marker = *t.ById(130);
    marker.m_strJack = "81,90,100,90,100,190,60,190,";
    marker.m_bSelected = true;
    doc().m_nZoomPercent = 50;
    Run(&CTarvelloView::OnEditSelectMarkedArea);
    EXPECT_EQ(Selected(), (Ids{20, 21, 22}));
    marker.m_bSelected = true;
    doc().m_nZoomPercent = 100;
    // The command leaves other objects selected, so the computers from the first run must be
    // cleared by hand; otherwise the second result could not be empty.
    for (int id : {20, 21, 22})
        t.ById(id)->m_bSelected = false;
    Run(&CTarvelloView::OnEditSelectMarkedArea);
    EXPECT_TRUE(Selected().empty());
}
