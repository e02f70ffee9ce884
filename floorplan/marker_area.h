// A Location Marker's marked area: the points clicked while marking it, kept
// in its jack text as "x,y," per point in floor coordinates. "Inside" is the
// area's own rule, not a polygon test: some point of the area lies above-left,
// some above-right, some below-left and some below-right of the point tested.
#pragma once

#include <cstdint>
#include <vector>

#include "floorplan/hardware.h"

// The points of `area`. Each "," ends a number (its leading decimal digits,
// 0 when none); the numbers alternate x and y; text after the last "," and an
// x without its y are ignored.
std::vector<FloorPoint> MarkedAreaPoints(const CString& area);

struct MarkedAreaTest {
    bool inside = false;
    // Sum of the horizontal distances from the point to the area's points;
    // of two areas around the pointer, the smaller sum chooses the marker.
    std::int64_t horizontalDistance = 0;
};

// Tests `zoomedPoint` (zoomed floor coordinates) against `area` (floor
// coordinates, zoomed here by `zoomPercent`).
MarkedAreaTest TestMarkedArea(const std::vector<FloorPoint>& area, FloorPoint zoomedPoint, int zoomPercent);
