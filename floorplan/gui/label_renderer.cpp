/*
 * Builds a label line by stamping cached character coverage, side by side, onto a box of the
 * background colour. Font feeds GlyphOf, which measures and draws a character on its first use and
 * keeps the result; Width sums the advances, and Render sizes its image by Width before stamping.
 * Both caches are maps that only grow, so the references they hand out stay valid while more
 * entries are added.
 */
#include "floorplan/gui/label_renderer.h"

#include <algorithm>

#include <wx/brush.h>

#include "platform/wx/wx_ui_services.h"

// The bitmap is declared before the DC, so it exists when the DC selects it and outlives it.
LabelRenderer::LabelRenderer() : m_measureBitmap(1, 1, 24), m_measure(m_measureBitmap) {}

const wxFont& LabelRenderer::Font(int height, bool underlined)
{
    auto key = std::make_pair(height, underlined);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        // Arial by pixel height; fontconfig gives Liberation Sans, its metric twin.
        wxFont font(wxFontInfo(wxSize(0, height)).FaceName("Arial").Underlined(underlined));
        it = m_fonts.emplace(key, font).first;
    }
    return it->second;
}

const LabelRenderer::Glyph& LabelRenderer::GlyphOf(unsigned char ch, int height, bool underlined)
{
    auto key = std::make_tuple(height, underlined, ch);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end())
        return it->second;

    const wxFont& font = Font(height, underlined);
    const wxString text = platform::ToWx(CString(std::string(1, char(ch))));
    m_measure.SetFont(font);
    Glyph glyph;
    glyph.advance = std::max(m_measure.GetTextExtent(text).GetWidth(), 0);
    // Room on both sides for the parts of a glyph that reach past its advance.
    const int margin = height / 2 + 2;
    // At height 12 the margin is 8: an advance of 7 gives a box 23 wide that starts 8 pixels left
    // of the pen.
    glyph.left = -margin;
    glyph.width = glyph.advance + 2 * margin;
    glyph.height = height;
    wxBitmap scratch(glyph.width, glyph.height, 24);
    {
        // The DC must be gone before the bitmap is read below, hence the inner block.
        wxMemoryDC dc(scratch);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawText(text, margin, 0);
    }
    const wxImage drawn = scratch.ConvertToImage();
    glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
    const unsigned char* rgb = drawn.GetData();
    // The darkest channel decides, so coloured edge smoothing still becomes one coverage value.
    for (std::size_t i = 0; i < glyph.coverage.size(); ++i)
        glyph.coverage[i] = std::uint8_t(255 - std::min({rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}));
    return m_glyphs.emplace(key, std::move(glyph)).first->second;
}

int LabelRenderer::Width(const CString& text, int height, bool underlined)
{
    if (height < 1)
        return 0;
    int width = 0;
    for (char ch : text.view())
        width += GlyphOf(static_cast<unsigned char>(ch), height, underlined).advance;
    return width;
}

wxImage LabelRenderer::Render(const CString& text, int height, bool underlined, Rgb background)
{
    if (height < 1)
        return {};
    const int width = Width(text, height, underlined);
    if (width < 1)
        return {};
    wxImage line(width, height);
    line.SetRGB(wxRect(0, 0, width, height), background.r, background.g, background.b);
    unsigned char* out = line.GetData();
    int pen = 0;
    for (char ch : text.view()) {
        const Glyph& glyph = GlyphOf(static_cast<unsigned char>(ch), height, underlined);
        for (int y = 0; y < glyph.height; ++y) {
            for (int x = 0; x < glyph.width; ++x) {
                const int column = pen + glyph.left + x;
                const int a = glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)];
                // Overhang past either end of the line is cut; between neighbours it blends.
                if (a == 0 || column < 0 || column >= width)
                    continue;
                // Black over the box: each channel keeps the uncovered share.
                unsigned char* p = out + 3 * (std::size_t(y) * std::size_t(width) + std::size_t(column));
                // A channel of 200 under coverage 128 becomes 200 * 127 / 255 = 99; a second glyph
                // over it darkens it further.
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<unsigned char>(p[c] * (255 - a) / 255);
            }
        }
        pen += glyph.advance;
    }
    return line;
}
