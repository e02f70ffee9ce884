// A printed page drawn like the screen's buffer, in bands: a page at a
// printer's resolution holds tens of millions of pixels, more than one bitmap
// should, and each band draws only the objects that reach into it.
#include <algorithm>
#include <vector>

#include <wx/dcmemory.h>

#include "floorplan/gui/floor_painter.h"

namespace {

// About 16 MB of pixels per band.
constexpr int kBandPixels = 4 << 20;

} // namespace

wxRect FloorPainter::Reach(const ObjectOps& object)
{
    wxRect all;
    for (std::size_t i = object.first; i < object.first + object.count; ++i) {
        const DrawOp& op = m_scene.ops[i];
        wxRect bounds;
        if (const auto* text = std::get_if<TextOp>(&op)) {
            const int width = m_bitmaps.LabelWidth(text->text, m_scene.labelFontHeight, text->underlined);
            bounds = wxRect(text->at.x, text->at.y, width, m_scene.labelFontHeight);
        } else {
            bounds = Bounds(m_scene, op);
        }
        if (!bounds.IsEmpty())
            all = all.IsEmpty() ? bounds : all.Union(bounds);
    }
    return all;
}

void FloorPainter::DrawPage(int page, FloorSize pageSize, const PageBand& band)
{
    if (pageSize.width < 1 || pageSize.height < 1)
        return;
    m_windowWidth = pageSize.width;
    m_bitmaps.BeginPaint();
    m_view.PlanPrintPage(page, pageSize, m_scene);
    std::vector<wxRect> reach;
    reach.reserve(m_scene.objects.size());
    for (const auto& object : m_scene.objects)
        reach.push_back(Reach(object));

    const int bandRows = std::clamp(kBandPixels / pageSize.width, 1, pageSize.height);
    wxBitmap bitmap(pageSize.width, bandRows, 24);
    for (int top = 0; top < pageSize.height; top += bandRows) {
        const int rows = std::min(bandRows, pageSize.height - top);
        if (rows != bitmap.GetHeight())
            bitmap = wxBitmap(pageSize.width, rows, 24);
        const wxRect area(0, top, pageSize.width, rows);
        {
            wxMemoryDC dc(bitmap);
            // Page coordinates throughout: the band is the part of the page it shows.
            dc.SetDeviceOrigin(0, -top);
            dc.SetClippingRegion(area);
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(m_scene.background.r, m_scene.background.g, m_scene.background.b)));
            dc.DrawRectangle(area);
            if (m_scene.map)
                DrawFloorMap(dc, {m_scene.map->dest.Width(), m_scene.map->dest.Height()});
            const wxRegion region(area);
            for (std::size_t i = 0; i < m_scene.objects.size(); ++i)
                if (reach[i].Intersects(area))
                    DrawObject(dc, m_scene.objects[i], region);
        }
        band(bitmap, top);
    }
}
