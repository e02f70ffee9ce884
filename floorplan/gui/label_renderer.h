// Label lines composed from glyphs rendered once per font: laying text out
// costs tens of microseconds a line, which a floor of thousands of labels
// cannot pay on every zoom. Advances are whole pixels and there is no
// kerning, as the label text of the floor has always been drawn.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include "floorplan/floor_geometry.h"
#include "platform/cstring.h"

class LabelRenderer {
public:
    LabelRenderer();

    // Black text on a box of `background`, `height` pixels high and as wide
    // as the text; an invalid image for a text without width.
    wxImage Render(const CString& text, int height, bool underlined, Rgb background);
    // The width Render gives the text.
    int Width(const CString& text, int height, bool underlined);

private:
    struct Glyph {
        int advance = 0;
        int left = 0; // where the coverage starts, relative to the pen position
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage; // 0 = background, 255 = black
    };
    const wxFont& Font(int height, bool underlined);
    const Glyph& GlyphOf(unsigned char ch, int height, bool underlined);

    std::map<std::pair<int, bool>, wxFont> m_fonts;
    std::map<std::tuple<int, bool, unsigned char>, Glyph> m_glyphs;
    wxBitmap m_measureBitmap;
    wxMemoryDC m_measure;
};
