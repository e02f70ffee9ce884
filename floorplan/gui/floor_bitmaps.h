// The bitmaps a floor paint reuses: the map (whole, and shrunk per zoom),
// each picture at each drawn size, each selection look, the user photo and
// every label line already rendered. Rendering text and converting images are
// what a paint of thousands of objects cannot afford to repeat.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

    // A label line rendered in black on its box, `boxHeight` high, for a
    // window `windowWidth` wide. A line no wider than the window is rendered
    // whole, as it may scroll fully into view; a wider one only as far as it
    // lies inside the window at its position x, so that no record's text asks
    // the toolkit for a bitmap larger than it can draw.
    struct LabelPart {
        const wxBitmap& bitmap; // invalid when nothing of the line shows
        int left;               // where the bitmap goes
    };
    LabelPart Label(const TextOp& text, int boxHeight, int windowWidth);
    // Its whole width, without rendering it.
    int LabelWidth(const CString& text, int boxHeight, bool underlined);
    // A new paint begins: the label lines it looks up are kept before any
    // that no paint since has needed.
    void BeginPaint() { ++m_paint; }

private:
    // A label line as looked up: its text, box height, background and
    // underline, and for a line wider than the window the columns kept.
    struct LabelKey {
        std::string_view text;
        int height = 0;
        std::uint32_t look = 0; // background RGB and the underline bit
        int from = -1;          // -1: the whole line
        int shown = 0;
        friend bool operator==(const LabelKey&, const LabelKey&) = default;
    };
    struct LabelKeyHash {
        using is_transparent = void;
        std::size_t operator()(const LabelKey& key) const;
    };
    struct RenderedLabel {
        std::string text; // the key's text points here
        wxBitmap bitmap;  // invalid for the entry that only says how wide a wide line is
        int width = 0;
        std::uint64_t lastPaint = 0;
    };
    LabelPart Remember(const LabelKey& key, const wxImage& line, int width, int left);
    void MarkWide(const LabelKey& key, int width);
    // Makes room for `pixels` among the lines no paint needs now; false
    // when the lines of this paint alone fill the budget.
    bool MakeRoom(std::size_t pixels);
    void Insert(const LabelKey& key, RenderedLabel entry);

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

    // Rendered label lines, bounded by their pixels; a paint that needs more
    // than the budget draws the rest from a bitmap rendered for the moment.
    std::unordered_map<LabelKey, std::unique_ptr<RenderedLabel>, LabelKeyHash, std::equal_to<>> m_labels;
    std::size_t m_labelPixels = 0;
    std::uint64_t m_paint = 1;
    std::uint64_t m_fullInPaint = 0; // the paint that found no line to drop
    wxBitmap m_passing;
};
