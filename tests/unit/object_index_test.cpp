// The index of the floor's objects: what it finds for an area, and that the
// hover, a click and the paint find an object where it is after every way
// an object changes place or a record changes hands, never where it was.
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "floorplan/object_index.h"
#include "support/editing_fixture.h"

using testing_support::EditingFixture;

namespace {

// Every device picture of the fixture is 32 x 32; its client area is 800 x 600.
constexpr int kPicture = 32;

std::unique_ptr<CHardware> Record(int type, FloorPoint at)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_ptPos = at;
    return record;
}

ObjectGeometry Geometry(int zoom = 100, int devices = 100)
{
    ObjectGeometry geometry{zoom, devices, {}};
    for (auto& size : geometry.pictures)
        size = {kPicture, kPicture};
    return geometry;
}

std::vector<std::uint32_t> Found(const ObjectIndex& index, ZoomedRect area)
{
    std::vector<std::uint32_t> found;
    index.Query(area, found);
    return found;
}

} // namespace

TEST(ObjectIndex, FindsTheRecordsWhoseRectanglesMeetTheAreaInRecordOrder)
{
    // Neighbours, a record straddling cells, one far out each way, records
    // that are not on the floor, and a pile on one spot.
    RecordArray records;
    records.push_back(Record(HWTYPE_COMPUTER, {100, 100}));       // 0
    records.push_back(Record(HWTYPE_HEADER, {100, 100}));         // 1: not on the floor
    records.push_back(Record(HWTYPE_PHONE, {120, 90}));           // 2
    records.push_back(Record(HWTYPE_PHONE + HWTYPE_MISC_OFFSET, {100, 100})); // 3: waiting
    records.push_back(Record(HWTYPE_ROUTER, {250, 120}));         // 4: across cells 1 and 2
    records.push_back(Record(HWTYPE_JACK, {-2'000'000'000, -5})); // 5
    records.push_back(Record(HWTYPE_UPS, {2'000'000'000, 2'000'000'000})); // 6
    for (int i = 0; i < 500; ++i)
        records.push_back(Record(HWTYPE_CAMERA, {700, 700})); // 7..506
    ObjectIndex index;
    index.Build(records, Geometry(), 0);

    struct Case {
        ZoomedRect area;
        std::vector<std::uint32_t> expected;
    };
    std::vector<std::uint32_t> pile;
    for (std::uint32_t i = 7; i < 507; ++i)
        pile.push_back(i);
    const Case cases[] = {
        {{100, 100, 100, 100}, {0}},      // a corner: edges are inside
        {{132, 132, 132, 132}, {0}},      // the far corner
        {{133, 133, 140, 140}, {}},       // just outside
        {{125, 105, 125, 105}, {0, 2}},   // where two overlap
        {{0, 0, 400, 400}, {0, 2, 4}},    // records of several cells, each once
        {{270, 130, 270, 130}, {4}},      // inside a record that straddles two cells
        {{-2'000'000'000, -5, -2'000'000'000, -5}, {5}},
        {{2'000'000'010, 2'000'000'010, 2'000'000'010, 2'000'000'010}, {6}},
        {{-4'000'000'000'000, -4'000'000'000'000, 4'000'000'000'000, 4'000'000'000'000}, {}}, // filled below
        {{710, 710, 710, 710}, pile},
        {{10, 10, 5, 5}, {}}, // an empty area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area.left) + "," + std::to_string(c.area.top));
        std::vector<std::uint32_t> expected = c.expected;
        if (c.area.left < -1'000'000'000'000) {
            expected = {0, 2, 4, 5, 6};
            expected.insert(expected.end(), pile.begin(), pile.end());
        }
        EXPECT_EQ(Found(index, c.area), expected);
    }
    EXPECT_EQ(index.MarkersWithAreas(), std::vector<std::uint32_t>{});
}

TEST(ObjectIndex, FollowsAMovedRecordAndTellsWhenItIsOutOfStep)
{
    RecordArray records;
    records.push_back(Record(HWTYPE_COMPUTER, {100, 100}));
    records.push_back(Record(HWTYPE_MARKER, {300, 300}));
    records.back()->m_nRecID = 5;
    records.back()->m_strJack = "10,10,20,10,20,20,";
    records.push_back(Record(HWTYPE_MARKER, {300, 300}));
    records.back()->m_nRecID = 6;
    ObjectIndex index;
    const ObjectGeometry geometry = Geometry(200, 50);
    index.Build(records, geometry, 7);
    EXPECT_EQ(Found(index, {200, 200, 200, 200}), std::vector<std::uint32_t>{0}) << "zoomed floor";
    EXPECT_EQ(Found(index, {217, 217, 217, 217}), std::vector<std::uint32_t>{}) << "pictures at the device zoom";
    EXPECT_EQ(index.MarkersWithAreas(), std::vector<std::uint32_t>{1});
    std::vector<std::uint32_t> withId;
    index.MarkersWithId(6, withId);
    EXPECT_EQ(withId, std::vector<std::uint32_t>{2});
    index.MarkersWithId(1, withId);
    EXPECT_EQ(withId, std::vector<std::uint32_t>{});

    records[0]->m_ptPos = {1000, 50};
    EXPECT_FALSE(index.StillHolds(records, 0));
    index.Update(records, 0);
    EXPECT_TRUE(index.StillHolds(records, 0));
    EXPECT_EQ(Found(index, {200, 200, 200, 200}), std::vector<std::uint32_t>{});
    EXPECT_EQ(Found(index, {2010, 110, 2010, 110}), std::vector<std::uint32_t>{0});

    EXPECT_TRUE(index.IsBuiltFrom(records, geometry, 7));
    EXPECT_FALSE(index.IsBuiltFrom(records, geometry, 8)) << "a change the document counted";
    EXPECT_FALSE(index.IsBuiltFrom(records, Geometry(100, 50), 7)) << "another zoom";
    records.push_back(Record(HWTYPE_JACK, {0, 0}));
    EXPECT_FALSE(index.IsBuiltFrom(records, geometry, 7)) << "a record more";
    records.pop_back();
    EXPECT_FALSE(index.IsBuiltFrom(records, geometry, 7)) << "a record destroyed since, whatever the count";
}

namespace {

// The floor of the editing fixture with two objects: id 1 at A, id 2 far away.
class IndexInStep : public ::testing::Test {
protected:
    static constexpr FloorPoint kA{100, 100};
    static constexpr FloorPoint kFar{600, 400};

    IndexInStep()
    {
        t.doc().m_bLSAutoPerform = false;
        t.Object(HWTYPE_COMPUTER, 1, false, kA);
        t.Object(HWTYPE_PRINTER, 2, false, kFar);
        // Hover, paint and click once, so that the index exists before the change.
        EXPECT_EQ(HoveredAt(Inside(kA)), 1);
        EXPECT_EQ(Painted(Inside(kA)), std::vector<int>{1});
    }

    CHardware& Id(int id) { return *t.ById(id); }
    static FloorPoint Inside(FloorPoint at, int zoom = 100)
    {
        return {int(Zoomed(at.x, zoom)) + 5, int(Zoomed(at.y, zoom)) + 5};
    }
    void Deselect()
    {
        for (auto& record : t.doc().m_arrDevices)
            record->m_bSelected = false;
    }
    // The object the hover gives its look at this client point, 0 for none.
    int HoveredAt(FloorPoint client)
    {
        Deselect();
        t.view->OnMouseMove({}, client);
        int id = 0;
        for (const auto& record : t.doc().m_arrDevices)
            if (record->m_bHighlight)
                id = record->m_nRecID;
        return id;
    }
    // The objects a repaint of a small part of the window around this
    // client point plans, in drawing order.
    std::vector<int> Painted(FloorPoint client)
    {
        FloorScene scene;
        const FloorPart part{{client.x - 2, client.y - 2, client.x + 2, client.y + 2}, {}};
        t.view->PlanFloor({false, t.window.scroll, {800, 600}}, scene, part);
        std::vector<int> ids;
        for (const auto& object : scene.objects)
            ids.push_back(object.record->m_nRecID);
        return ids;
    }
    // The object a click at this client point selects, 0 for none.
    int ClickedAt(FloorPoint client)
    {
        Deselect();
        t.view->OnLButtonDown({true, false}, client);
        t.view->OnLButtonUp({}, client);
        int id = 0;
        for (const auto& record : t.doc().m_arrDevices)
            if (record->m_bSelected)
                id = record->m_nRecID;
        Deselect();
        return id;
    }
    void ExpectOnlyAt(FloorPoint now, FloorPoint before, int zoom = 100)
    {
        EXPECT_EQ(HoveredAt(Inside(now, zoom)), 1) << "the hover finds it where it is";
        EXPECT_EQ(HoveredAt(Inside(before, zoom)), 0) << "and not where it was";
        EXPECT_EQ(Painted(Inside(now, zoom)), std::vector<int>{1});
        EXPECT_EQ(Painted(Inside(before, zoom)), std::vector<int>{});
        EXPECT_EQ(ClickedAt(Inside(before, zoom)), 0);
        EXPECT_EQ(ClickedAt(Inside(now, zoom)), 1);
    }
    void Drag(FloorPoint from, FloorPoint to)
    {
        Deselect();
        t.view->OnLButtonDown({true, false}, from);
        t.view->OnMouseMove({true, false}, {from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2});
        t.view->OnMouseMove({true, false}, to);
        t.view->OnLButtonUp({}, to);
    }

    EditingFixture t;
};

} // namespace

TEST_F(IndexInStep, ADragAndItsUndo)
{
    Drag(Inside(kA), {Inside(kA).x + 200, Inside(kA).y + 150});
    const FloorPoint moved{kA.x + 200, kA.y + 150};
    ASSERT_EQ(Id(1).m_ptPos, moved);
    ExpectOnlyAt(moved, kA);

    t.view->OnEditUndo();
    ASSERT_EQ(Id(1).m_ptPos, kA);
    ExpectOnlyAt(kA, moved);
}

TEST_F(IndexInStep, ACutAndPasteDeleteAndMakeItAnew)
{
    Id(1).m_bSelected = true;
    t.view->OnEditCut();
    EXPECT_EQ(HoveredAt(Inside(kA)), 0);
    EXPECT_EQ(Painted(Inside(kA)), std::vector<int>{});
    t.view->OnEditPaste();
    CHardware& pasted = *t.doc().m_arrDevices.back();
    ASSERT_EQ(pasted.m_nType, HWTYPE_COMPUTER);
    pasted.m_nRecID = 1; // looked for by id below
    ExpectOnlyAt(pasted.m_ptPos, kA);
}

TEST_F(IndexInStep, AReloadOfTheFile)
{
    RecordArray changed;
    for (const auto& record : t.doc().m_arrDevices)
        changed.push_back(std::make_unique<CHardware>(*record));
    const FloorPoint moved{400, 300};
    for (auto& record : changed)
        if (record->m_nRecID == 1 && IsObject(record->m_nType))
            record->m_ptPos = moved;
    const auto bytes = WriteDataFile(changed);
    std::ofstream(t.file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Read and taken as the poll does when another instance saved.
    auto& doc = t.doc();
    doc.m_bReloading = true;
    auto file = doc.ReadDataFileAt(t.file);
    ASSERT_TRUE(file && doc.TakeDataFile(std::move(*file)));
    doc.m_bReloading = false;
    doc.m_nShowFlags = -1; // the fixture's profile holds no Hide keys, which a read takes as hidden
    ASSERT_EQ(Id(1).m_ptPos, moved);
    ExpectOnlyAt(moved, kA);
}

TEST_F(IndexInStep, AZoomMovesEveryObjectOnTheZoomedFloor)
{
    t.view->OnViewZoomFixed(200);
    ASSERT_EQ(t.doc().m_nZoomPercent, 200);
    EXPECT_EQ(HoveredAt(Inside(kA, 200)), 1);
    EXPECT_EQ(HoveredAt(Inside(kA)), 0) << "the unzoomed place is empty now";
    EXPECT_EQ(Painted(Inside(kA, 200)), std::vector<int>{1});
    EXPECT_EQ(ClickedAt(Inside(kA, 200)), 1);
}

TEST_F(IndexInStep, ARecordReplacedInPlaceByTheCodeOrAnotherCommand)
{
    // The record object goes and a new one with the same id takes its slot:
    // its address may well be the old one's.
    auto& records = t.doc().m_arrDevices;
    const FloorPoint moved{300, 50};
    for (auto& record : records) {
        if (record->m_nRecID != 1 || !IsObject(record->m_nType))
            continue;
        auto replacement = std::make_unique<CHardware>(*record);
        replacement->m_ptPos = moved;
        record.reset();
        record = std::move(replacement);
    }
    ExpectOnlyAt(moved, kA);
}

TEST_F(IndexInStep, MovedToTheFloorFromTheDiscoveredWindowAndChangedKind)
{
    // A waiting object comes onto the floor at the window's centre.
    CHardware& waiting = t.Object(HWTYPE_ROUTER + HWTYPE_MISC_OFFSET, 3, false, {});
    EXPECT_EQ(HoveredAt({405, 305}), 0);
    waiting.m_bSelected = true;
    t.f.ui.answers = {platform::MessageAnswer::Yes};
    t.view->OnDiscoveredMoveTo();
    ASSERT_EQ(waiting.m_nType, HWTYPE_ROUTER);
    const FloorPoint centre = waiting.m_ptPos;
    EXPECT_EQ(HoveredAt(Inside(centre)), 3);
    EXPECT_EQ(ClickedAt(Inside(centre)), 3);
}

TEST_F(IndexInStep, AClickBringsTheObjectToTheTopOfTheDrawingOrder)
{
    // Object 2 moves under object 1's corner; a click on the uncovered part
    // of 2 brings it above 1, and the hover and the paint follow.
    Drag(Inside(kFar), {Inside(kFar).x - (kFar.x - kA.x) + 20, Inside(kFar).y - (kFar.y - kA.y) + 20});
    ASSERT_EQ(Id(2).m_ptPos, (FloorPoint{kA.x + 20, kA.y + 20}));
    Deselect();
    const FloorPoint overlap{kA.x + 25, kA.y + 25};
    EXPECT_EQ(HoveredAt(overlap), 2) << "the dragged object was brought to the top by its press";
    EXPECT_EQ(Painted(overlap), (std::vector<int>{1, 2}));
    EXPECT_EQ(ClickedAt({kA.x + 2, kA.y + 2}), 1);
    EXPECT_EQ(HoveredAt(overlap), 1);
    EXPECT_EQ(Painted(overlap), (std::vector<int>{2, 1}));
}

TEST_F(IndexInStep, AnAreaMarkedAfterTheIndexWasBuiltChoosesItsMarker)
{
    t.Object(HWTYPE_MARKER, 5, false, {500, 50});
    EXPECT_EQ(HoveredAt({300, 300}), 0);
    EXPECT_EQ(t.view->m_nSelMarkerID, 0);
    t.view->m_nMarkingID = 5;
    t.view->m_bNewMarking = true;
    for (FloorPoint corner : {FloorPoint{250, 250}, FloorPoint{350, 250}, FloorPoint{350, 350}, FloorPoint{250, 350}}) {
        t.view->OnLButtonDown({true, false}, corner);
        t.view->OnLButtonUp({}, corner);
    }
    t.view->m_nMarkingID = 0;
    ASSERT_EQ(Id(5).m_strJack, "250,250,350,250,350,350,250,350,");
    HoveredAt({300, 300});
    EXPECT_EQ(t.view->m_nSelMarkerID, 5);
    EXPECT_EQ(Painted({300, 300}), std::vector<int>{5}) << "the chosen marker's area is drawn wherever it is";
}
