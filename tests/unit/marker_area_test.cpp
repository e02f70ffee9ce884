// The marked area of a Location Marker as the hover pass, Select Marked Area
// and the drawing read it: a text of "x,y," points typed by nobody but written
// by every version, so stray text must parse the same way each time, and the
// four-quadrant "inside" rule that is not a polygon test.
#include <gtest/gtest.h>

#include "floorplan/marker_area.h"

namespace {

using Points = std::vector<FloorPoint>;

struct ParseCase {
    const char* area;
    Points expected;
};

const ParseCase kParseCases[] = {
    {"", {}},
    {"10,20,", {{10, 20}}},
    {"10,20,30,40,", {{10, 20}, {30, 40}}},
    {"10,20,30", {{10, 20}}},        // a trailing number without "," is ignored
    {"10,20,30,", {{10, 20}}},       // an x without its y
    {" 7,-3,", {{7, -3}}},           // leading blanks and a sign, as atoi reads them
    {"12px,4.9,", {{12, 4}}},        // the leading digits only
    {"abc,5,", {{0, 5}}},            // no digits: 0
    {",,", {{0, 0}}},
    {"99999999999,1,", {{2147483647, 1}}}, // saturates
};

struct InsideCase {
    const char* what;
    Points area;
    FloorPoint point; // zoomed
    int zoom;
    bool inside;
    std::int64_t distance;
};

const Points kSquare{{100, 100}, {300, 100}, {300, 300}, {100, 300}};

const InsideCase kInsideCases[] = {
    {"centre of a square", kSquare, {200, 200}, 100, true, 400},
    {"off centre: only horizontal distances add up", kSquare, {150, 290}, 100, true, 50 + 150 + 150 + 50},
    {"left of the square", kSquare, {50, 200}, 100, false, 50 + 250 + 250 + 50},
    // A distance of 0 counts as right of or below a point.
    {"on the top-left corner", kSquare, {100, 100}, 100, true, 400},
    {"on the bottom-right corner", kSquare, {300, 300}, 100, false, 400},
    {"just inside the corner", kSquare, {101, 101}, 100, true, 1 + 199 + 199 + 1},
    {"zoomed: the area's points are zoomed, the point is not", kSquare, {400, 400}, 200, true, 800},
    {"at 200 % the square's bottom-right corner", kSquare, {600, 600}, 200, false, 400 + 0 + 0 + 400},
    {"three points never enclose", {{0, 0}, {100, 0}, {0, 100}}, {10, 10}, 100, false, 10 + 90 + 10},
    {"a square's corners in another order", {{0, 0}, {100, 0}, {0, 100}, {100, 100}}, {50, 50}, 100, true, 200},
    {"no points", {}, {5, 5}, 100, false, 0},
};

} // namespace

TEST(MarkedArea, ReadsEveryPointTheWayTheAreaWasWritten)
{
    for (const ParseCase& c : kParseCases)
        EXPECT_EQ(MarkedAreaPoints(c.area), c.expected) << '"' << c.area << '"';
}

TEST(MarkedArea, InsideMeansPointsInAllFourQuadrants)
{
    for (const InsideCase& c : kInsideCases) {
        SCOPED_TRACE(c.what);
        const MarkedAreaTest test = TestMarkedArea(c.area, c.point, c.zoom);
        EXPECT_EQ(test.inside, c.inside);
        EXPECT_EQ(test.horizontalDistance, c.distance);
    }
}
