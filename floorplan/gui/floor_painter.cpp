#include "floorplan/gui/floor_painter.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "floorplan/raster_ops.h"

namespace {

wxRect ToWxRect(FloorRect r)
{
    return {r.left, r.top, r.Width(), r.Height()};
}

wxColour ToColour(Rgb c)
{
    return {c.r, c.g, c.b};
}

wxPen PenOf(const LineOp& line)
{
    wxPen pen(ToColour(line.colour), line.width, line.dashed ? wxPENSTYLE_SHORT_DASH : wxPENSTYLE_SOLID);
    return pen;
}

} // namespace

FloorPainter::FloorPainter(CTarvelloView& view)
    : m_view(view), m_bitmaps(view.GetDocument().m_bmpDevice)
{
}

void FloorPainter::OnDraw(wxDC& dc, FloorPoint scroll, FloorSize client, const wxRegion& update)
{
    // A minimised window has nothing to paint, and wx refuses a bitmap without pixels.
    if (client.width < 1 || client.height < 1)
        return;
    wxRegion area(update);
    area.Intersect(wxRect(0, 0, client.width, client.height));
    if (area.IsEmpty())
        return;
    m_view.PlanFloor({false, scroll, client}, m_scene);
    if (!m_buffer.IsOk() || m_buffer.GetWidth() != client.width || m_buffer.GetHeight() != client.height)
        m_buffer = wxBitmap(client.width, client.height, 24);

    wxMemoryDC buffer(m_buffer);
    buffer.SetDeviceClippingRegion(area);
    buffer.SetPen(*wxTRANSPARENT_PEN);
    buffer.SetBrush(wxBrush(ToColour(m_scene.background)));
    buffer.DrawRectangle(area.GetBox());
    DrawFloorMap(buffer, client);
    DrawObjects(buffer, area);
    DrawSelectionBox(buffer);
    buffer.DestroyClippingRegion();
    for (wxRegionIterator part(area); part; ++part) {
        const wxRect r = part.GetRect();
        dc.Blit(r.x, r.y, r.width, r.height, &buffer, r.x, r.y);
    }
}

void FloorPainter::DrawFloorMap(wxDC& dc, FloorSize client)
{
    if (!m_scene.map)
        return;
    const MapLayer& layer = *m_scene.map;
    const wxImage& image = m_view.GetDocument().m_bmpFloor;
    wxMemoryDC source;
    if (layer.zoomPercent < 100) {
        // Shrunk once per zoom by averaging, so thin lines of the map stay visible.
        const wxBitmap& shrunk = m_bitmaps.ShrunkMap(image, layer.zoomPercent);
        if (!shrunk.IsOk())
            return;
        const int width = std::min(client.width, shrunk.GetWidth() - layer.scroll.x);
        const int height = std::min(client.height, shrunk.GetHeight() - layer.scroll.y);
        if (width < 1 || height < 1)
            return;
        source.SelectObjectAsSource(shrunk);
        dc.Blit(0, 0, width, height, &source, layer.scroll.x, layer.scroll.y);
        return;
    }
    const wxBitmap& map = m_bitmaps.Map(image);
    if (!map.IsOk())
        return;
    const wxRect from = ToWxRect(layer.source);
    const wxRect to = ToWxRect(layer.dest);
    if (from.IsEmpty() || to.IsEmpty())
        return;
    source.SelectObjectAsSource(map);
    if (from.GetSize() == to.GetSize())
        dc.Blit(to.x, to.y, to.width, to.height, &source, from.x, from.y);
    else
        dc.StretchBlit(to.x, to.y, to.width, to.height, &source, from.x, from.y, from.width, from.height);
}

void FloorPainter::DrawObjects(wxMemoryDC& dc, const wxRegion& update)
{
    m_liftedBounds.clear();
    for (const auto& object : m_scene.objects) {
        const wxRect bounds = DrawObject(dc, object, update);
        if (object.record->m_bHighlight || object.record->m_bSelected)
            m_liftedBounds[object.record] = bounds;
    }
}

wxRect FloorPainter::Bounds(const FloorScene& scene, const DrawOp& op)
{
    struct Visitor {
        FloorPainter& painter;
        const FloorScene& scene;
        wxRect operator()(const PictureOp& o) const { return ToWxRect(o.dest); }
        wxRect operator()(const SelectionLookOp& o) const { return ToWxRect(UnionRect(o.frame, o.picture)); }
        wxRect operator()(const TextOp& o) const
        {
            const wxBitmap& label = painter.m_bitmaps.Label(o.text, scene.labelFontHeight, o.underlined, o.background);
            return label.IsOk() ? wxRect(o.at.x, o.at.y, label.GetWidth(), label.GetHeight()) : wxRect();
        }
        wxRect operator()(const PhotoOp& o) const { return ToWxRect(o.dest); }
        wxRect operator()(const LineOp& o) const
        {
            wxRect r(wxPoint(std::min(o.from.x, o.to.x), std::min(o.from.y, o.to.y)),
                     wxPoint(std::max(o.from.x, o.to.x), std::max(o.from.y, o.to.y)));
            return r.Inflate(o.width / 2 + 1);
        }
        wxRect operator()(const RingOp& o) const { return ToWxRect(o.bounds).Inflate(o.width / 2 + 1); }
    };
    return std::visit(Visitor{*this, scene}, op);
}

wxRect FloorPainter::DrawObject(wxMemoryDC& dc, const ObjectOps& object, const wxRegion& update)
{
    wxRect all;
    for (std::size_t i = object.first; i < object.first + object.count; ++i) {
        const DrawOp& op = m_scene.ops[i];
        // A label is looked up once: its bitmap gives its bounds and is what is drawn.
        const wxBitmap* label = nullptr;
        wxRect bounds;
        if (const auto* text = std::get_if<TextOp>(&op)) {
            label = &m_bitmaps.Label(text->text, m_scene.labelFontHeight, text->underlined, text->background);
            if (label->IsOk())
                bounds = wxRect(text->at.x, text->at.y, label->GetWidth(), label->GetHeight());
        } else {
            bounds = Bounds(m_scene, op);
        }
        if (bounds.IsEmpty())
            continue;
        all = all.IsEmpty() ? bounds : all.Union(bounds);
        if (update.Contains(bounds) == wxOutRegion)
            continue;
        if (label) {
            dc.DrawBitmap(*label, bounds.x, bounds.y);
        } else if (const auto* picture = std::get_if<PictureOp>(&op)) {
            const wxBitmap& bitmap = m_bitmaps.Picture(picture->slot, picture->dest.Width(), picture->dest.Height());
            if (bitmap.IsOk())
                dc.DrawBitmap(bitmap, picture->dest.left, picture->dest.top);
        } else if (const auto* look = std::get_if<SelectionLookOp>(&op)) {
            DrawSelectionLook(dc, *look);
        } else if (const auto* photo = std::get_if<PhotoOp>(&op)) {
            const wxBitmap& bitmap = m_bitmaps.Photo(photo->photo, photo->dest.Width(), photo->dest.Height());
            if (bitmap.IsOk())
                dc.DrawBitmap(bitmap, photo->dest.left, photo->dest.top);
        } else if (const auto* line = std::get_if<LineOp>(&op)) {
            if (line->from == line->to)
                continue;
            dc.SetPen(PenOf(*line));
            dc.DrawLine(line->from.x, line->from.y, line->to.x, line->to.y);
        } else if (const auto* ring = std::get_if<RingOp>(&op)) {
            if (ring->bounds.Width() < 1 || ring->bounds.Height() < 1)
                continue;
            dc.SetPen(wxPen(ToColour(ring->colour), ring->width));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawEllipse(ToWxRect(ring->bounds));
        }
    }
    return all;
}

void FloorPainter::DrawSelectionLook(wxMemoryDC& dc, const SelectionLookOp& op)
{
    const wxBitmap& cached = m_bitmaps.SelectionLookInsideFrame(op);
    if (cached.IsOk()) {
        dc.DrawBitmap(cached, op.frame.left, op.frame.top);
        return;
    }
    // A picture larger than its frame combines with whatever lies under it:
    // read that part of the buffer back.
    const FloorRect box = UnionRect(op.frame, op.picture);
    if (box.Width() < 1 || box.Height() < 1)
        return;
    wxImage backdrop(box.Width(), box.Height());
    backdrop.SetRGB(wxRect(0, 0, box.Width(), box.Height()), 255, 255, 255);
    const wxRect visible = ToWxRect(box).Intersect(wxRect(0, 0, m_buffer.GetWidth(), m_buffer.GetHeight()));
    if (!visible.IsEmpty()) {
        wxRect part = visible;
        wxImage under = dc.GetAsBitmap(&part).ConvertToImage();
        if (under.IsOk())
            backdrop.Paste(under, visible.x - box.left, visible.y - box.top);
    }
    const wxImage& picture = m_view.GetDocument().m_bmpDevice.Picture(op.slot);
    wxImage look = SelectionLook(StretchNearest(picture, op.picture.Width(), op.picture.Height()), op.frame,
                                 op.picture, backdrop);
    if (look.IsOk())
        dc.DrawBitmap(wxBitmap(look, 24), box.left, box.top);
}

void FloorPainter::DrawSelectionBox(wxDC& dc)
{
    for (const auto& line : m_scene.selectionBox) {
        dc.SetPen(PenOf(line));
        dc.DrawLine(line.from.x, line.from.y, line.to.x, line.to.y);
    }
}

wxRect FloorPainter::ChangedBounds(const CHardware& record, FloorPoint scroll, FloorSize client)
{
    const wxRect now = CurrentBounds(record, scroll, client);
    auto it = m_liftedBounds.find(&record);
    if (it == m_liftedBounds.end() || it->second.IsEmpty())
        return now;
    return now.IsEmpty() ? it->second : now.Union(it->second);
}

wxRect FloorPainter::CurrentBounds(const CHardware& record, FloorPoint scroll, FloorSize client)
{
    m_view.PlanRecord({false, scroll, client}, record, m_single);
    wxRect all;
    for (const auto& op : m_single.ops) {
        const wxRect bounds = Bounds(m_single, op);
        if (!bounds.IsEmpty())
            all = all.IsEmpty() ? bounds : all.Union(bounds);
    }
    return all;
}
