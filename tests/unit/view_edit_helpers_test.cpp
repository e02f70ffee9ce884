// Where new objects land on the floor, and what the undo copy holds.
#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/fake_view_window.h"

using testing_support::DocumentFixture;
using testing_support::FakeViewWindow;

namespace {

// The map size and the expected point are in unzoomed floor units, while client and scroll are in
// screen pixels. Zoom is a percentage and links the two.
struct PlacementCase {
    const char* what;
    FloorSize map;
    platform::ClientSize client;
    FloorPoint scroll;
    int zoom;
    FloorPoint expected;
};

class NewObjectPlacement : public ::testing::TestWithParam<PlacementCase> {};

} // namespace

// The position depends on four inputs from three places: map and zoom from the document, client
// size from the UI, and scroll from the attached window, which must be attached before the
// question is asked.
TEST_P(NewObjectPlacement, LandsWhereTheUserLooks)
{
    const auto& c = GetParam();
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    doc.m_bmFloor = c.map;
    doc.m_nZoomPercent = c.zoom;
    f.ui.clientSize = c.client;
    FakeViewWindow window;
    window.scroll = c.scroll;
    CTarvelloView view(doc, f.ui);
    view.AttachWindow(&window);
    EXPECT_EQ(view.NewObjectPosition(), c.expected) << c.what;
}

// Each axis is decided on its own. If the zoomed map fits, the result is half the unzoomed map: at
// 50 % a width of 1600 becomes 800, which fits, giving 800. Otherwise it is scroll plus half the
// client, unzoomed: at 200 % 1001 gives 500 and half of 801 gives 400, then 200, so 700.
INSTANTIATE_TEST_SUITE_P(
    BothSidesOfTheFit, NewObjectPlacement,
    ::testing::Values(
        PlacementCase{"map smaller than the client: its centre, scroll ignored", {600, 400}, {800, 600}, {50, 70}, 100, {300, 200}},
        PlacementCase{"map exactly as wide as the client still fits", {800, 400}, {800, 600}, {0, 0}, 100, {400, 200}},
        PlacementCase{"scrolled large map: the point under the client's centre", {4000, 3000}, {800, 600}, {1000, 500}, 100, {1400, 800}},
        PlacementCase{"at 200 % each term is unzoomed and truncated on its own", {4000, 3000}, {801, 601}, {1001, 501}, 200, {200 + 500, 150 + 250}},
        PlacementCase{"at 50 % a large map fits once zoomed", {1600, 1200}, {800, 600}, {0, 0}, 50, {800, 600}},
        PlacementCase{"one axis fits, the other does not", {600, 3000}, {800, 600}, {0, 900}, 100, {300, 1200}}));

TEST(UndoCopy, HoldsTheSelectedObjectsAsTheyAreAndWhyItWasTaken)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    CTarvelloView view(doc, f.ui);
    // The pending flag and m_ptMisc are set on each record so that their being cleared in the
    // copies can be seen.
    auto add = [&](int type, int id, bool selected) {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_nRecID = id;
        record->m_bSelected = selected;
        record->m_bListPending = true;
        record->m_ptMisc = {3, 4};
        record->m_strName.Format("n%d", id);
        doc.m_arrDevices.push_back(std::move(record));
    };
    add(HWTYPE_COMPUTER, 1, true);
    add(HWTYPE_PRINTER, 2, false);
    add(HWTYPE_FLOOR, 0, true); // special records never go into the copy
    add(HWTYPE_JACK + HWTYPE_MISC_OFFSET, 3, true);

    view.SaveUndo(false, UndoReason::Delete);
    // Objects 1 and 3 are taken, from the floor and the discovered window alike and in list order;
    // 2 is not selected.
    ASSERT_EQ(doc.m_arrUndo.size(), 2u);
    EXPECT_EQ(doc.m_arrUndo[0]->m_strName, "n1");
    EXPECT_EQ(doc.m_arrUndo[1]->m_nRecID, 3);
    // Selection, pending flag and m_ptMisc are reset in the copy, while name and id are kept.
    EXPECT_FALSE(doc.m_arrUndo[0]->m_bSelected);
    EXPECT_FALSE(doc.m_arrUndo[0]->m_bListPending);
    EXPECT_EQ(doc.m_arrUndo[0]->m_ptMisc, FloorPoint{});
    EXPECT_EQ(view.m_undo.reason, UndoReason::Delete);

    // With true the copy ends up empty although objects were selected before, and the reason falls
    // back to Change instead of keeping Delete.
    view.SaveUndo(true);
    EXPECT_TRUE(doc.m_arrUndo.empty());
    EXPECT_EQ(view.m_undo.reason, UndoReason::Change);
}
