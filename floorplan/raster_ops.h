// Pixel operations the screen's device contexts do not offer: the selection
// look's raster operation (destination = NOT source OR destination) and the
// pictures' stretch. On images, so they need no display and can be tested.
#pragma once

#include <wx/image.h>

#include "floorplan/floor_geometry.h"

// The picture scaled to width x height by repeating or dropping pixels; an
// invalid image when a size is below 1.
wxImage StretchNearest(const wxImage& picture, int width, int height);

// A device picture scaled as a device context's default stretch does: pixels
// repeat where it grows, and where it shrinks each pixel is the AND of the
// pixels it stands for, so thin dark lines on a light picture stay dark.
wxImage StretchPicture(const wxImage& picture, int width, int height);

// The floor map shrunk to `percent` (below 100) by averaging the pixels it
// covers, so thin lines stay visible; invalid when the result has no pixels.
wxImage ShrinkAveraged(const wxImage& map, int percent);

// The union of two rectangles, ignoring an empty one.
FloorRect UnionRect(FloorRect a, FloorRect b);

// The selection look over `backdrop`, which holds what lies under
// UnionRect(frame, picture) before it is drawn (its top-left corner is that
// rectangle's): `frame` filled blue inside a one-pixel black outline, then
// `stretched` (already picture-sized) combined as NOT source OR destination.
wxImage SelectionLook(const wxImage& stretched, FloorRect frame, FloorRect picture, wxImage backdrop);
