// What one paint of the floor draws, in order: the map layer, then per object
// its pictures, label lines, looks and marks, then the rubber-band box. The
// view's logic decides all of it; the canvas only turns it into pixels.
#pragma once

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include <wx/image.h>

#include "floorplan/floor_geometry.h"
#include "platform/cstring.h"

// The whole picture `slot` stretched onto `dest`.
struct PictureOp {
    int slot = -1;
    FloorRect dest;
    friend bool operator==(const PictureOp&, const PictureOp&) = default;
};

// The selection look: `frame` filled blue inside a one-pixel black outline,
// then picture `slot` stretched onto `picture` with destination = NOT source OR
// destination, so it shows inverted and tinted blue.
struct SelectionLookOp {
    int slot = -1;
    FloorRect frame;
    FloorRect picture;
    friend bool operator==(const SelectionLookOp&, const SelectionLookOp&) = default;
};

// One label line in black on a box of `background`, one font height high.
struct TextOp {
    CString text;
    FloorPoint at;
    Rgb background;
    bool underlined = false;
    friend bool operator==(const TextOp&, const TextOp&) = default;
};

// The user photo stretched onto `dest`.
struct PhotoOp {
    wxImage photo;
    FloorRect dest;
    friend bool operator==(const PhotoOp& a, const PhotoOp& b)
    {
        return a.dest == b.dest && a.photo.IsSameAs(b.photo);
    }
};

struct LineOp {
    FloorPoint from;
    FloorPoint to;
    int width = 1;
    Rgb colour;
    bool dashed = false;
    friend bool operator==(const LineOp&, const LineOp&) = default;
};

// An ellipse outline inscribed in `bounds`.
struct RingOp {
    FloorRect bounds;
    int width = 1;
    Rgb colour;
    friend bool operator==(const RingOp&, const RingOp&) = default;
};

using DrawOp = std::variant<PictureOp, SelectionLookOp, TextOp, PhotoOp, LineOp, RingOp>;

// The visible part of the map: `source` in map pixels stretched onto `dest`.
// `zoomPercent` and `scroll` let the canvas take a cached shrunken map instead.
struct MapLayer {
    FloorRect source;
    FloorRect dest;
    int zoomPercent = 100;
    FloorPoint scroll;
    friend bool operator==(const MapLayer&, const MapLayer&) = default;
};

struct ObjectOps {
    const CHardware* record = nullptr;
    std::size_t first = 0;
    std::size_t count = 0;
    // The object's hit rectangle (edges inside), where its ops are measured from.
    FloorRect body;
    // A chosen Location Marker's marked area, which reaches anywhere: such an
    // object is planned into every paint.
    bool reachesAnywhere = false;
};

struct FloorScene {
    Rgb background = floor_colours::kWhite;
    std::optional<MapLayer> map;
    std::vector<DrawOp> ops;
    std::vector<ObjectOps> objects;
    std::vector<LineOp> selectionBox;
    // The label font's pixel height (at least 1); the line spacing may differ.
    int labelFontHeight = 1;

    // Keeps the vectors' capacity: the canvas plans every paint into one scene.
    void Clear();
};

// How far beyond its hit rectangle any object's ops draw, in pixels.
struct FloorReach {
    int left = 0;
    int up = 0;
    int right = 0;
    int down = 0;
};

// Where a paint goes: the screen (client area at a scroll position) or a page.
struct FloorTarget {
    bool printer = false;
    FloorPoint scroll;
    FloorSize client;
};

// A paint of part of the screen: only the objects that may draw into `box`
// (client coordinates), as far as `reach` says objects draw, are planned, in
// the order the whole paint has them.
struct FloorPart {
    FloorRect box;
    FloorReach reach;
};
