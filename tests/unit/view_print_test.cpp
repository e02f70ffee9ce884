// Printing without a printer: the print scale and zoom a page's resolution
// gives, the label font that grows with it, the page grid over the area the
// pages actually draw (objects beyond the map and the rubber-band box
// included), where each page starts, and that a planned page leaves the
// screen's zoom, fonts and scroll sizes as they were.
#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/fake_view_window.h"

using testing_support::AddObject;
using testing_support::DocumentFixture;
using testing_support::FakeViewWindow;

namespace {

// A4 at a printer's resolutions, and the other pages the tables use.
constexpr FloorSize kA4At150{1240, 1754};
constexpr FloorSize kA4At300{2480, 3508};
constexpr FloorSize kA4At600{4960, 7016};
constexpr FloorSize kA4At1200{9921, 14031};
constexpr FloorSize kA4LandscapeAt600{7016, 4960};
constexpr FloorSize kLetterAt300{2550, 3300};
// Both sides are under 1000 pixels, so the scale stays at 1 and the 1000 x 800 map needs two
// columns and two rows.
constexpr FloorSize kTinyPage{800, 600};

// Printing is tested through the layout and the planned scene, so no device is needed. The map of
// 1000 x 800 makes the expected sizes simple multiples of the print scale.
class Printing : public ::testing::Test {
protected:
    Printing() : doc(f.MakeDocument()), view(doc, f.ui)
    {
        // Attached in the body because window is declared after view and is not yet constructed
        // when view is initialised.
        view.AttachWindow(&window);
        doc.m_bmFloor = {1000, 800};
        doc.m_sizeFloorScroll = {1000, 800};
    }

    // Each entry in scene.objects owns a run of scene.ops given by first and count. Records are
    // matched by address, so the caller must pass the document's own record, not a copy.
    // Operations of other kinds in the run are passed over.
    std::vector<PictureOp> PicturesOf(const CHardware& record) const
    {
        std::vector<PictureOp> found;
        for (const auto& object : scene.objects)
            for (std::size_t i = object.first; object.record == &record && i < object.first + object.count; ++i)
                if (const auto* op = std::get_if<PictureOp>(&scene.ops[i]))
                    found.push_back(*op);
        return found;
    }

    // Must stay ahead of doc and view, which are initialised from it in declaration order.
    DocumentFixture f;
    CTarvelloDoc& doc;
    CTarvelloView view;
    FakeViewWindow window;
    FloorScene scene;
};

} // namespace

// The larger side is divided by 1000 with the fraction dropped: 7016 gives 7, 3508 gives 3.
// Results below 1 are raised to 1, which covers empty and negative pages, and huge ones stop at
// 100.
TEST(PrintScale, LargerPageSideInThousandsOfPixelsNeverBelowOne)
{
    const std::pair<FloorSize, double> cases[] = {
        {kA4At600, 7},     {kA4At300, 3},    {{3500, 1200}, 3}, {{1000, 999}, 1}, {{999, 999}, 1},
        {{0, 0}, 1},       {{-5, -8}, 1},    {kA4At1200, 14},   {{2147483647, 10}, 100},
    };
    for (const auto& [page, scale] : cases)
        EXPECT_DOUBLE_EQ(CTarvelloView::GetPrintScale(page.width, page.height), scale)
            << page.width << " x " << page.height;
}

// Each axis rounds up and has at least one page: 2481 on 2480 takes two columns, and an empty or
// negative area still takes one. A page side of 0 counts as 1, so an area of 5 gives five pages
// and no division by zero.
TEST(PageGrid, WholePagesInRowsFromTheTop)
{
    struct Case {
        FloorSize area, page;
        int columns, rows;
    };
    const Case cases[] = {
        {{1000, 800}, {2480, 3508}, 1, 1},  {{2480, 3508}, {2480, 3508}, 1, 1}, {{2481, 3509}, {2480, 3508}, 2, 2},
        {{7000, 5600}, {4960, 7016}, 2, 1}, {{0, 0}, {2480, 3508}, 1, 1},       {{-100, 50}, {800, 600}, 1, 1},
        {{5, 5}, {0, 0}, 5, 5},
    };
    for (const auto& c : cases) {
        const PageGrid grid = PagesCovering(c.area, c.page);
        EXPECT_EQ(grid.columns, c.columns) << c.area.width << " on " << c.page.width;
        EXPECT_EQ(grid.rows, c.rows) << c.area.height << " on " << c.page.height;
    }
    const PageGrid grid{3, 2};
    EXPECT_EQ(grid.Count(), 6);
    // Page numbers start at 1 and run along a row first. With three columns, page 4 has index 3,
    // which is column 0 of row 1, hence (0, 50).
    EXPECT_EQ(grid.Offset(1, {100, 50}), (FloorPoint{0, 0}));
    EXPECT_EQ(grid.Offset(3, {100, 50}), (FloorPoint{200, 0}));
    EXPECT_EQ(grid.Offset(4, {100, 50}), (FloorPoint{0, 50})) << "the second row starts at the left";
    EXPECT_EQ(grid.Offset(6, {100, 50}), (FloorPoint{200, 50}));
}

// A 1000 x 800 map at 100 % and 150 % devices, font scale 0.
TEST_F(Printing, ZoomFontAndPagesByPageSizeAndResolution)
{
    struct Case {
        const char* what;
        FloorSize page;
        int zoom, devices, fontScale, labelHeight, pages;
    };
    // Both zooms are multiplied by the scale, so scale 3 turns 100 and 150 into 300 and 450. The
    // font grows by 5 per step at scales 1 and 3 and by 7 per step at 7 and 14. The label height
    // adds a second part that depends on the zoom. For the pages, 300 % makes the map 3000 x 2400,
    // which takes two columns on a width of 2480 and one row.
    const Case cases[] = {
        {"A4 at 150 dpi", kA4At150, 100, 150, 5, 5 + 12, 1},
        {"A4 at 300 dpi", kA4At300, 300, 450, 15, 15 + 16, 2},
        {"Letter at 300 dpi", kLetterAt300, 300, 450, 15, 15 + 16, 2},
        {"A4 at 600 dpi: 700 %", kA4At600, 700, 1050, 49, 49 + 18, 2},
        {"A4 landscape at 600 dpi", kA4LandscapeAt600, 700, 1050, 49, 49 + 18, 2},
        {"A4 at 1200 dpi", kA4At1200, 1400, 2100, 98, 98 + 32, 2},
        {"a page under 1000 pixels prints as at scale 1", kTinyPage, 100, 150, 5, 5 + 12, 4},
    };
    doc.m_nZoomDevicesPercent = 150;
    for (const auto& c : cases) {
        const PrintLayout layout = view.PrintLayoutFor(c.page);
        EXPECT_EQ(layout.zoomPercent, c.zoom) << c.what;
        EXPECT_EQ(layout.zoomDevicesPercent, c.devices) << c.what;
        EXPECT_EQ(layout.fontScale, c.fontScale) << c.what;
        EXPECT_EQ(layout.labelFontHeight, c.labelHeight) << c.what;
        EXPECT_EQ(layout.grid.Count(), c.pages) << c.what;
    }
    // At this page the growth is 15, and -10 + 15 gives 5.
    view.m_nFontScale = -10;
    EXPECT_EQ(view.PrintLayoutFor(kA4At300).fontScale, 5) << "the growth adds to the user's font scale";
}

// At scale 3 the map is 3000 wide and needs two columns of 2480. The object at 1900 lands at 5700,
// past the 4960 that two columns cover, and the area also includes the width of its picture so
// that it is not cut off.
TEST_F(Printing, PagesReachObjectsBeyondTheMap)
{
    EXPECT_EQ(view.PrintLayoutFor(kA4At300).grid.columns, 2);
    AddObject(doc, HWTYPE_COMPUTER, {1900, 100});
    const PrintLayout layout = view.PrintLayoutFor(kA4At300);
    EXPECT_EQ(layout.area.width, 5700 + 3 * view.GetTypeBitmapWidth(HWTYPE_COMPUTER));
    EXPECT_EQ(layout.grid.columns, 3) << "the object at 5700 lies on a third column";
    EXPECT_EQ(layout.grid.rows, 1);
}

// The box is scaled like the map: its corner (100, 200) becomes the origin (300, 600), and its 600
// x 300 becomes 1800 x 900, which fits one page. A box around the whole map needs two pages, as
// printing without a box does.
TEST_F(Printing, BoxLimitsTheArea)
{
    view.m_bBoxShown = true;
    view.m_rcBox = {100, 200, 700, 500};
    PrintLayout layout = view.PrintLayoutFor(kA4At300);
    EXPECT_TRUE(layout.boxed);
    EXPECT_EQ(layout.origin, (FloorPoint{300, 600}));
    EXPECT_EQ(layout.area, (FloorSize{1800, 900}));
    EXPECT_EQ(layout.grid.Count(), 1);
    view.m_rcBox = {0, 0, 1000, 800};
    EXPECT_EQ(view.PrintLayoutFor(kA4At300).grid.Count(), 2);
}

TEST_F(Printing, EachPagePlansItsOwnPartOfTheFloor)
{
    // Pages of 800 x 600 at scale 1 over the 1000 x 800 map: two rows of two.
    CHardware& lowerRight = AddObject(doc, HWTYPE_COMPUTER, {850, 700});
    doc.m_strFloorBitmap = "map.bmp";
    doc.m_bmpFloor = wxImage(1000, 800);
    // The page numbers used below have these positions just while the grid is two by two.
    ASSERT_EQ(view.PrintLayoutFor(kTinyPage).grid.Count(), 4);

    // Page 4 starts at (800, 600), so the object at (850, 700) is drawn at (50, 100) on it.
    // Planning it first also shows that a page does not depend on earlier ones having been
    // planned.
    view.PlanPrintPage(4, kTinyPage, scene);
    auto pictures = PicturesOf(lowerRight);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].dest.left, 50);
    EXPECT_EQ(pictures[0].dest.top, 100);
    ASSERT_TRUE(scene.map);
    EXPECT_EQ(scene.map->source, (FloorRect{800, 600, 1000, 800})) << "the map's rest, cut at its edge";
    EXPECT_EQ(scene.labelFontHeight, 5 + 12);

    view.PlanPrintPage(2, kTinyPage, scene);
    ASSERT_TRUE(scene.map);
    EXPECT_EQ(scene.map->source.left, 800) << "page 2 is the first row's right page";
    EXPECT_EQ(scene.map->source.top, 0);
    view.PlanPrintPage(3, kTinyPage, scene);
    ASSERT_TRUE(scene.map);
    EXPECT_EQ(scene.map->source.left, 0);
    EXPECT_EQ(scene.map->source.top, 600);
}

// A boxed page starts from the box corner, not the map's. Page 2 begins at 100 + 800 = 900, and
// the box ends at 1000, so 100 pixels of map remain, drawn from the page's left edge.
TEST_F(Printing, BoxedPagesEndTheMapAtTheBoxEdge)
{
    doc.m_strFloorBitmap = "map.bmp";
    doc.m_bmpFloor = wxImage(1000, 800);
    view.m_bBoxShown = true;
    view.m_rcBox = {100, 100, 1000, 400};
    // 900 wide on pages of 800: the second page draws the last 100.
    view.PlanPrintPage(1, kTinyPage, scene);
    ASSERT_TRUE(scene.map);
    EXPECT_EQ(scene.map->source.left, 100);
    EXPECT_EQ(scene.map->dest.right, 900) << "more than the page, which the printer clips";
    view.PlanPrintPage(2, kTinyPage, scene);
    ASSERT_TRUE(scene.map);
    EXPECT_EQ(scene.map->source, (FloorRect{900, 100, 1000, 400}));
    EXPECT_EQ(scene.map->dest, (FloorRect{0, 0, 100, 300}));
}

// Planning a page works with the print zoom for a while and must put back what it changed, or the
// screen would show the print sizes. The values are chosen away from the defaults so that a reset
// to defaults would be noticed as well.
TEST_F(Printing, ThePrintZoomNeverReachesTheScreen)
{
    doc.m_nZoomPercent = 125;
    doc.m_nZoomDevicesPercent = 80;
    view.m_nFontScale = 2;
    // A height that the zoom alone would not give, so restoring by recalculation instead of from
    // the saved value would fail here.
    view.m_nLabelFontHeight = 15; // from a Fit to Height: table C would give 2 + 13
    doc.m_sizeFloorScroll = {1250, 1000};
    const std::size_t scrollSizesGiven = window.scrollSizes.size();
    const int redraws = f.ui.redraws;
    // At 875 % the map is 8750 wide and takes two pages of 4960. The second has an offset other
    // than zero, which makes the later check of m_ptPrintOffset meaningful.
    for (int page = 1; page <= view.PrintLayoutFor(kA4At600).grid.Count(); ++page)
        view.PlanPrintPage(page, kA4At600, scene);
    EXPECT_EQ(scene.labelFontHeight, 2 + 49 + 32) << "the page was planned at 875 %";
    EXPECT_EQ(doc.m_nZoomPercent, 125);
    EXPECT_EQ(doc.m_nZoomDevicesPercent, 80);
    EXPECT_EQ(view.m_nFontScale, 2);
    EXPECT_EQ(view.m_nLabelFontHeight, 15);
    EXPECT_EQ(doc.m_sizeFloorScroll, (FloorSize{1250, 1000}));
    EXPECT_EQ(window.scrollSizes.size(), scrollSizesGiven) << "the window's scroll sizes are never touched";
    EXPECT_EQ(f.ui.redraws, redraws);
    EXPECT_FALSE(view.m_print.m_bPrinting);
    EXPECT_EQ(view.m_print.m_ptPrintOffset, (FloorPoint{}));
}
