// The bitmaps a floor paint reuses: the map (whole, and shrunk per zoom),
// each picture at each drawn size, each selection look, the user photo and
// every label line already rendered. Rendering text and converting images are
// what a paint of thousands of objects cannot afford to repeat.
#pragma once

#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include <wx/bitmap.h>

#include "floorplan/device_pictures.h"
#include "floorplan/floor_scene.h"
#include "floorplan/gui/label_renderer.h"

class FloorBitmaps {
public:
    explicit FloorBitmaps(const DevicePictures& pictures);

    // Whether a stretch to width x height is kept: larger ones (pictures and
    // photos at the zooms of a print) are made for the part being drawn only.
    static bool Caches(int width, int height);

    // The map at 100 % for `image` (converted once per image).
    const wxBitmap& Map(const wxImage& image);
    // The map shrunk to `percent` (below 100) by averaging; rebuilt only when
    // the image or the zoom changes.
    const wxBitmap& ShrunkMap(const wxImage& image, int percent);

    // Picture `slot` stretched to width x height; an invalid bitmap when the
    // picture did not load or a size is below 1.
    const wxBitmap& Picture(int slot, int width, int height);
    // The selection look of `op` when its picture lies inside its frame, so
    // that nothing under it shows through; invalid otherwise.
    const wxBitmap& SelectionLookInsideFrame(const SelectionLookOp& op);
    // The photo stretched to width x height (the last one is kept).
    const wxBitmap& Photo(const wxImage& photo, int width, int height);

    // A label line rendered in black on its box, `boxHeight` high.
    const wxBitmap& Label(const CString& text, int boxHeight, bool underlined, Rgb background);
    // Its width, without rendering it.
    int LabelWidth(const CString& text, int boxHeight, bool underlined);
private:
    const DevicePictures& m_pictures;

    wxImage m_mapImage;
    wxBitmap m_map;
    wxImage m_shrunkSource;
    int m_shrunkPercent = 0;
    wxBitmap m_shrunk;

    std::map<std::tuple<int, int, int>, wxBitmap> m_stretched;
    std::map<std::tuple<int, int, int, int, int, int, int>, wxBitmap> m_looks;

    wxImage m_photoImage;
    wxSize m_photoSize;
    wxBitmap m_photo;

    LabelRenderer m_renderer;
    std::string m_key; // reused, so a lookup allocates nothing

    // Rendered label lines, least recently used first, bounded by their pixels.
    struct RenderedLabel {
        wxBitmap bitmap;
        std::list<std::string>::iterator age;
    };
    std::unordered_map<std::string, RenderedLabel> m_labels;
    std::list<std::string> m_labelAges;
    std::size_t m_labelPixels = 0;
};
