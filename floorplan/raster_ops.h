// Pixel operations the screen's device contexts do not offer: the selection
// look's raster operation (destination = NOT source OR destination) and the
// pictures' stretch. On images, so they need no display and can be tested.
#pragma once

#include <wx/image.h>

#include "floorplan/floor_geometry.h"

// The picture scaled to width x height by repeating or dropping pixels, as a
// device context's stretch does; an invalid image when a size is below 1.
wxImage StretchNearest(const wxImage& picture, int width, int height);

// The part `part` (in the stretched picture's own pixels, 0..width and
// 0..height) of the picture scaled to width x height, pixel for pixel what
// StretchNearest gives there; invalid when the part is empty. A picture
// stretched far beyond the area being drawn is made only where it is seen.
wxImage StretchNearestPart(const wxImage& picture, int width, int height, FloorRect part);

// The floor map shrunk to `percent` (below 100) by averaging the pixels it
// covers, so thin lines stay visible; invalid when the result has no pixels.
wxImage ShrinkAveraged(const wxImage& map, int percent);

// The union of two rectangles, ignoring an empty one.
FloorRect UnionRect(FloorRect a, FloorRect b);
// Where two rectangles overlap; empty (all 0) when they do not.
FloorRect IntersectRect(FloorRect a, FloorRect b);

// The selection look over `backdrop`, which holds what lies under
// UnionRect(frame, picture) before it is drawn (its top-left corner is that
// rectangle's): `frame` filled blue inside a one-pixel black outline, then
// `stretched` (already picture-sized) combined as NOT source OR destination.
wxImage SelectionLook(const wxImage& stretched, FloorRect frame, FloorRect picture, wxImage backdrop);
// The same look over `area` alone, any part of UnionRect(frame, picture):
// `backdrop` holds what lies under `area`, `stretchedPart` the stretched
// picture's part inside `area`.
wxImage SelectionLook(const wxImage& stretchedPart, FloorRect frame, FloorRect picture, FloorRect area,
                      wxImage backdrop);
