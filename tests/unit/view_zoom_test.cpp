// The zoom commands as the user meets them: which zoom each one changes under
// the two zoom switches, the label font each one sets from its own step
// table, what is written to the settings file, the fits, the scroll size that
// widens to hold every object, and the Custom dialog with its clamped values.
#include <fstream>

#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/fake_view_window.h"

using testing_support::AddObject;
using testing_support::DocumentFixture;
using testing_support::FakeViewWindow;
using Table = CTarvelloView::LabelFontTable;

namespace {

// Plays the Custom zoom dialog: it keeps a copy of what the command offered, then acts as OK with
// the prepared answer, or as Cancel, leaving the values untouched, when there is none.
class ScriptedCustomZoom final : public CustomZoomDialog {
public:
    bool Run(CustomZoomValues& values) override
    {
        shown.push_back(values);
        if (!answer)
            return false;
        values = *answer;
        return true;
    }
    std::optional<CustomZoomValues> answer;
    std::vector<CustomZoomValues> shown;
};

// A document and view of their own, for one row of a table.
struct Fresh {
    // The document is made from f and the view from both, so the members must stay in this order.
    // It is also the order in which the tests unpack them with a structured binding.
    DocumentFixture f;
    CTarvelloDoc& doc = f.MakeDocument();
    CTarvelloView view{doc, f.ui};
};

class Zoom : public ::testing::Test {
protected:
    // The window is attached in the constructor's body, when all members have been built, because
    // window is declared after view.
    Zoom() : doc(f.MakeDocument()), view(doc, f.ui) { view.AttachWindow(&window); }

    std::optional<int> Setting(const char* key) const { return f.profile.ReadInt("Settings", key); }

    DocumentFixture f;
    CTarvelloDoc& doc;
    CTarvelloView view;
    // Records each scroll size the view sets, so tests can compare the last one with the
    // document's.
    FakeViewWindow window;
};

} // namespace

// Three tables, each boundary the first zoom of the next step. From 800 %
// the step commands leave the height alone (nullopt) and Custom gives 32.
TEST(LabelFontSteps, ThreeTablesAtEveryBoundary)
{
    struct Row {
        int zoom;
        // Optional because a step may give no height at all, which is different from a height of
        // 0.
        std::optional<int> stepsAndFitWidth, fitHeight, customAndPrint;
    };
    // The rows go in pairs, the last zoom of one step and the first of the next: 29 still gives 2
    // and 30 gives 5. Fit to height leaves the other tables at 120, where it gives 16 against 13.
    const Row rows[] = {
        {1, 2, 2, 2},       {29, 2, 2, 2},      {30, 5, 5, 5},      {69, 5, 5, 5},
        {70, 12, 12, 12},   {119, 12, 12, 12},  {120, 13, 16, 13},  {169, 13, 16, 13},
        {170, 14, 16, 14},  {199, 14, 16, 14},  {200, 14, 18, 14},  {299, 14, 18, 14},
        {300, 16, 18, 16},  {349, 16, 18, 16},  {350, 16, 24, 16},  {499, 16, 24, 16},
        {500, 18, 28, 18},  {799, 18, 28, 18},  {800, {}, {}, 32},  {2000, {}, {}, 32},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CTarvelloView::LabelFontStep(row.zoom, Table::StepAndFitWidth), row.stepsAndFitWidth) << row.zoom;
        EXPECT_EQ(CTarvelloView::LabelFontStep(row.zoom, Table::FitHeight), row.fitHeight) << row.zoom;
        EXPECT_EQ(CTarvelloView::LabelFontStep(row.zoom, Table::CustomAndPrint), row.customAndPrint) << row.zoom;
    }
}

TEST_F(Zoom, StepsAndFixedLevelsFollowTheTwoSwitches)
{
    enum Command { In, Out, Fixed25, Fixed50, Fixed100, Fixed200, Fixed300 };
    // A row sets the switches and both zooms, runs one command and lists the result. In "in, floor
    // only" the floor goes from 115 to 120 while the devices stay at 165, and the font step is
    // looked up for 165: 13, plus the font scale 3, makes 16.
    struct Case {
        const char* what;
        bool floormap, devices;
        int zf, zd;
        Command command;
        int wantZf, wantZd, wantFont;
        // Whether each key is written. The step commands write both zooms even when a switch is
        // off; the fixed levels write just the zooms they are allowed to change.
        bool writesFloor, writesDevices;
    };
    // The font scale is 3 and the label height 99 before each command, so a
    // height left as it was shows as 99.
    const Case cases[] = {
        {"in, both", true, true, 100, 100, In, 105, 105, 3 + 12, true, true},
        {"in, floor only: the font follows the unchanged device zoom", true, false, 115, 165, In, 120, 165, 3 + 13, true, true},
        {"in, devices only", false, true, 100, 115, In, 100, 120, 3 + 13, true, true},
        {"in at the top stays at 2000", true, true, 2000, 1998, In, 2000, 2000, 99, true, true},
        {"in at a device zoom of 800 leaves the font", true, true, 100, 795, In, 105, 800, 99, true, true},
        {"out from 7 gives 2", true, true, 7, 7, Out, 2, 2, 3 + 2, true, true},
        {"out from 5 or less changes nothing", true, true, 5, 2, Out, 5, 2, 3 + 2, true, true},
        {"out, neither switch on, writes both anyway", false, false, 100, 100, Out, 100, 100, 3 + 12, true, true},
        {"out at 805 leaves the font", true, true, 805, 805, Out, 800, 800, 99, true, true},
        {"25 %", true, true, 100, 100, Fixed25, 25, 25, 3 + 2, true, true},
        {"50 %, floor only", true, false, 100, 100, Fixed50, 50, 100, 3 + 5, true, false},
        {"100 % with both off resets only the font", false, false, 40, 300, Fixed100, 40, 300, 3 + 12, false, false},
        {"200 %, devices only", false, true, 100, 100, Fixed200, 100, 200, 3 + 14, false, true},
        {"300 %", true, true, 100, 100, Fixed300, 300, 300, 3 + 16, true, true},
    };
    for (const auto& c : cases) {
        // A new settings file for each row, so that a key written by an earlier row cannot hide
        // one that this row should have left out.
        Fresh row;
        auto& [fixture, d, v] = row;
        d.m_bZoomFloormap = c.floormap;
        d.m_bZoomDevices = c.devices;
        // Zooming in adds 5 and stops at 2000, so 1998 gives 2000 and not 2003. Zooming out takes
        // 5 off, but a zoom of 5 or less stays as it is.
        d.m_nZoomPercent = c.zf;
        d.m_nZoomDevicesPercent = c.zd;
        v.m_nFontScale = 3;
        v.m_nLabelFontHeight = 99;
        switch (c.command) {
        case In: v.OnViewZoomIn(); break;
        case Out: v.OnViewZoomOut(); break;
        case Fixed25: v.OnViewZoomFixed(25); break;
        case Fixed50: v.OnViewZoomFixed(50); break;
        case Fixed100: v.OnViewZoomFixed(100); break;
        case Fixed200: v.OnViewZoomFixed(200); break;
        case Fixed300: v.OnViewZoomFixed(300); break;
        }
        EXPECT_EQ(d.m_nZoomPercent, c.wantZf) << c.what;
        EXPECT_EQ(d.m_nZoomDevicesPercent, c.wantZd) << c.what;
        // From 805, zooming out gives 800, for which the table has no height, so the 99 set above
        // must still be there.
        EXPECT_EQ(v.m_nLabelFontHeight, c.wantFont) << c.what;
        const auto& profile = fixture.profile;
        // nullopt here means that the key must be absent, not that it holds an old value.
        EXPECT_EQ(profile.ReadInt("Settings", "ZoomPercent"), c.writesFloor ? std::optional(c.wantZf) : std::nullopt)
            << c.what;
        EXPECT_EQ(profile.ReadInt("Settings", "ZoomDevicesPercent"),
                  c.writesDevices ? std::optional(c.wantZd) : std::nullopt)
            << c.what;
        // At least one, since the exact number of redraws is not part of what this test fixes.
        EXPECT_GE(fixture.ui.redraws, 1) << c.what;
    }
}

TEST_F(Zoom, OutFromSevenTwiceStaysAtTwo)
{
    doc.m_nZoomPercent = doc.m_nZoomDevicesPercent = 7;
    // The first call gives 7 - 5 = 2. The second finds a zoom of 5 or less and must leave it, as
    // another step would give -3.
    view.OnViewZoomOut();
    view.OnViewZoomOut();
    EXPECT_EQ(doc.m_nZoomPercent, 2);
    EXPECT_EQ(doc.m_nZoomDevicesPercent, 2);
}

// Fits set the floor zoom alone, from the floor's size against the client area.
TEST_F(Zoom, FitsToWidthAndHeight)
{
    enum Fit { Width, Height, All };
    // The zoom is the difference between client and floor in percent, cut to a whole number, plus
    // 100. For 333 of 1000 that is -66.7, cut to -66, so 34 and not 33. A floor 10 wide in a
    // client of 800 would need 8000 and is held at 2000.
    struct Case {
        const char* what;
        FloorSize floor;
        platform::ClientSize client;
        Fit fit;
        int wantZoom, wantFont;
    };
    const Case cases[] = {
        {"taller map: 500 of 1000 gives 50", {800, 1000}, {900, 500}, Height, 50, 5},
        {"333 of 1000: truncated before adding 100", {800, 1000}, {900, 333}, Height, 34, 5},
        {"wider map", {1600, 600}, {800, 700}, Width, 50, 5},
        {"smaller map, by width", {400, 300}, {800, 700}, Width, 200, 14},
        {"smaller map, by height: its own table", {400, 300}, {800, 450}, Height, 150, 16},
        {"fit all on a wide window fits the height", {1000, 1000}, {900, 500}, All, 50, 5},
        {"fit all on a tall window fits the width", {1000, 1000}, {400, 900}, All, 40, 5},
        {"a tiny map stops at 2000, where the height stays", {10, 10}, {800, 600}, Width, 2000, 99},
    };
    for (const auto& c : cases) {
        Fresh row;
        auto& [fixture, d, v] = row;
        d.m_bmFloor = c.floor;
        // Differs from each floor zoom expected above, so a fit that also set the device zoom
        // would show. It also tells the fonts apart: at a floor zoom of 50 the height is 5, while
        // a lookup by 130 would give 13.
        d.m_nZoomDevicesPercent = 130;
        v.m_nLabelFontHeight = 99;
        fixture.ui.clientSize = c.client;
        switch (c.fit) {
        case Width: v.OnViewZoomFitWidth(); break;
        case Height: v.OnViewZoomFitHeight(); break;
        case All: v.OnViewZoomFitAll(); break;
        }
        EXPECT_EQ(d.m_nZoomPercent, c.wantZoom) << c.what;
        EXPECT_EQ(fixture.profile.ReadInt("Settings", "ZoomPercent"), c.wantZoom) << c.what;
        EXPECT_EQ(fixture.profile.ReadInt("Settings", "ZoomDevicesPercent"), std::nullopt) << c.what;
        EXPECT_EQ(d.m_nZoomDevicesPercent, 130) << c.what;
        EXPECT_EQ(v.m_nLabelFontHeight, c.wantFont) << c.what;
    }
}

TEST_F(Zoom, FitsWithoutAFloorOrAClientAreaChangeNothing)
{
    // The floor's size is what a fit divides by, so 0 must be caught before the calculation; an
    // empty client area and a negative floor give no usable zoom either.
    struct Case {
        const char* what;
        FloorSize floor;
        platform::ClientSize client;
    };
    const Case cases[] = {
        {"no floor size yet", {0, 0}, {800, 600}},
        {"a minimised window", {1000, 800}, {0, 0}},
        {"a floor of negative size", {-5, -5}, {800, 600}},
    };
    for (const auto& c : cases) {
        Fresh row;
        auto& [fixture, d, v] = row;
        d.m_bmFloor = c.floor;
        d.m_nZoomPercent = 80;
        fixture.ui.clientSize = c.client;
        // The three fits run one after the other on the same view, and none may move the zoom away
        // from 80 or write it.
        v.OnViewZoomFitWidth();
        v.OnViewZoomFitHeight();
        v.OnViewZoomFitAll();
        EXPECT_EQ(d.m_nZoomPercent, 80) << c.what;
        EXPECT_EQ(fixture.profile.ReadInt("Settings", "ZoomPercent"), std::nullopt) << c.what;
    }
}

TEST_F(Zoom, ScrollSizeWidensToHoldObjectsBeyondTheMap)
{
    doc.m_bmFloor = {1000, 800};
    // The two objects each reach past the 1000 by 800 map in one direction, so the width must come
    // from the computer and the height from the printer.
    AddObject(doc, HWTYPE_COMPUTER, {2000, 100});
    AddObject(doc, HWTYPE_PRINTER, {10, 900});
    // Measured before the zoom commands; the expected sizes below add these bitmap sizes to the
    // objects' positions.
    const int width = view.GetTypeBitmapWidth(HWTYPE_COMPUTER);
    const int height = view.GetTypeBitmapHeight(HWTYPE_PRINTER);
    ASSERT_GT(width, 0);
    view.OnViewZoomFixed(100);
    EXPECT_EQ(doc.m_sizeFloorScroll, (FloorSize{2000 + width, 900 + height}));
    // Calling back() on an empty vector is undefined, so the test has to stop here if the window
    // was never given a size.
    ASSERT_FALSE(window.scrollSizes.empty());
    EXPECT_EQ(window.scrollSizes.back(), doc.m_sizeFloorScroll) << "the window scrolls over all of it";
    view.OnViewZoomFixed(50);
    // Positions and bitmaps shrink together at 50 %: 2000 becomes 1000 and 900 becomes 450, each
    // with half the bitmap added.
    EXPECT_EQ(doc.m_sizeFloorScroll, (FloorSize{1000 + width / 2, 450 + height / 2}));
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{1000, 800})) << "the floor itself stays the map's";
}

TEST_F(Zoom, CustomStartsFromTheSettingsFileAndWritesAllThreeOnOk)
{
    // Another instance of this user stored these since.
    f.profile.WriteProfileInt("Settings", "ZoomPercent", 150);
    f.profile.WriteProfileInt("Settings", "ZoomDevicesPercent", 120);
    f.profile.WriteProfileInt("Settings", "ZoomFontScale", -4);
    ScriptedCustomZoom dialog;
    dialog.answer = CustomZoomValues{900, 300, 5};
    view.OnViewZoomCustom(dialog);
    ASSERT_EQ(dialog.shown.size(), 1u);
    // The fixture made the document before these values were stored, so the dialog can show them
    // just because the command reads the settings file again.
    EXPECT_EQ(dialog.shown[0].zoomFloormap, 150);
    EXPECT_EQ(dialog.shown[0].zoomDevices, 120);
    EXPECT_EQ(dialog.shown[0].fontScale, -4);
    EXPECT_EQ(doc.m_nZoomPercent, 900);
    EXPECT_EQ(doc.m_nZoomDevicesPercent, 300);
    // The step comes from the floor zoom of 900, which gives 32; the device zoom of 300 would have
    // given 16.
    EXPECT_EQ(view.m_nLabelFontHeight, 5 + 32) << "Custom at 800 % and more";
    EXPECT_EQ(Setting("ZoomPercent"), 900);
    EXPECT_EQ(Setting("ZoomDevicesPercent"), 300);
    EXPECT_EQ(Setting("ZoomFontScale"), 5);
    EXPECT_EQ(window.scrollSizes.back(), doc.m_sizeFloorScroll);
}

TEST_F(Zoom, CustomCancelKeepsWhatItReadAndClampsBadStoredValues)
{
    // The stored values are text, as the rows include numbers out of range and words. Zooms are
    // held between 1 and 2000 and the font scale between -10 and 50. Text that is not wholly a
    // number counts as missing: "12x" gives the default 100, not 12.
    struct Case {
        const char* what;
        const char* zoom;
        const char* devices;
        const char* fontScale;
        int wantZoom, wantDevices, wantFontScale;
    };
    const Case cases[] = {
        {"zeros", "0", "0", "0", 1, 1, 0},
        {"negative", "-300", "-1", "-99", 1, 1, -10},
        {"huge", "2147483647", "99999999", "1000", 2000, 2000, 50},
        {"not numbers", "abc", "12x", "", 100, 100, 0},
    };
    for (const auto& c : cases) {
        DocumentFixture fixture;
        // An ofstream does not create folders, so the settings file could not be opened for
        // writing without this.
        std::filesystem::create_directories(fixture.profile.Path().parent_path());
        {
            // The inner block ends the stream's life, so the text is flushed to disk before the
            // document and view are made.
            std::ofstream ini(fixture.profile.Path());
            ini << "[Settings]\nZoomPercent=" << c.zoom << "\nZoomDevicesPercent=" << c.devices
                << "\nZoomFontScale=" << c.fontScale << "\n";
        }
        auto& d = fixture.MakeDocument();
        CTarvelloView v(d, fixture.ui);
        ScriptedCustomZoom dialog;
        // No answer is set, so this is a Cancel; the values read from the file are still taken
        // over by the document and the view.
        v.OnViewZoomCustom(dialog);
        ASSERT_EQ(dialog.shown.size(), 1u) << c.what;
        EXPECT_EQ(dialog.shown[0].zoomFloormap, c.wantZoom) << c.what;
        EXPECT_EQ(d.m_nZoomPercent, c.wantZoom) << c.what;
        EXPECT_EQ(d.m_nZoomDevicesPercent, c.wantDevices) << c.what;
        EXPECT_EQ(v.m_nFontScale, c.wantFontScale) << c.what;
        // The height follows the clamped values: the "huge" row gives 50 + 32 = 82.
        EXPECT_EQ(v.m_nLabelFontHeight, c.wantFontScale + CTarvelloView::LabelFontStep(c.wantZoom)) << c.what;
        // Compared as text, because an integer read could not show that "12x" is still there as it
        // was.
        EXPECT_EQ(fixture.profile.ReadString("Settings", "ZoomPercent"), CString(c.zoom))
            << c.what << ": Cancel writes nothing";
    }
}
