/*
 * Parses a marker's stored points and tests a position against them in one pass, noting which of
 * the four quadrants around it hold a point.
 */
#include "floorplan/marker_area.h"

#include <string>

#include "floorplan/floor_geometry.h"

std::vector<FloorPoint> MarkedAreaPoints(const CString& area)
{
    std::vector<FloorPoint> points;
    std::string gathered;
    bool haveX = false;
    int x = 0;
    for (char ch : area.view()) {
        if (ch != ',') {
            gathered += ch;
            continue;
        }
        const int number = TextToInt(gathered);
        gathered.clear();
        if (haveX)
            points.push_back({x, number});
        else
            x = number;
        haveX = !haveX;
    }
    return points;
}

MarkedAreaTest TestMarkedArea(const std::vector<FloorPoint>& area, FloorPoint zoomedPoint, int zoomPercent)
{
    MarkedAreaTest result;
    bool quadrants[2][2] = {};
    for (const FloorPoint& point : area) {
        const std::int64_t ex = std::int64_t(zoomedPoint.x) - Zoomed(point.x, zoomPercent);
        const std::int64_t ey = std::int64_t(zoomedPoint.y) - Zoomed(point.y, zoomPercent);
        result.horizontalDistance += ex < 0 ? -ex : ex;
        // Offsets (10,10), (10,-10), (-10,10) and (-10,-10) fill all four cells and sum to 40. A
        // zero offset counts with the positive ones; an empty area fills none and is not inside.
        quadrants[ex < 0][ey < 0] = true;
    }
    result.inside = quadrants[0][0] && quadrants[0][1] && quadrants[1][0] && quadrants[1][1];
    return result;
}
