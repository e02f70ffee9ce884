/*
 * Has the view plan a scene, draws the out-of-date part of it into a buffer bitmap and copies the
 * requested region to the window. Along the way it measures how far objects draw beyond their
 * bodies, so that a later paint of a small part can have fewer objects planned. The bounds kept
 * for selected and highlighted records let ChangedBounds cover the place a record has left as well
 * as the one it takes. The drawing methods read the current plan from m_scene, and m_windowWidth
 * must be set before a label is looked up, since its position depends on it.
 */
#include "floorplan/gui/floor_painter.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "floorplan/raster_ops.h"

namespace {

// Right and bottom edges are exclusive in a FloorRect, so left 10 and right 30 give a width of 20
// with no correction by one.
wxRect ToWxRect(FloorRect r)
{
    return {r.left, r.top, r.Width(), r.Height()};
}

// The inverse of ToWxRect: x + width is the first column outside. wxRect's own GetRight() would be
// one less and lose a column here.
FloorRect FromWxRect(const wxRect& r)
{
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

FloorRect Offset(FloorRect r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// A bitmap that could not be made is skipped, leaving what is already drawn there, because wx
// asserts when asked to draw an invalid one.
void DrawIfOk(wxDC& dc, const wxBitmap& bitmap, FloorRect dest)
{
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, dest.left, dest.top);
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
    // The buffer has exactly the client's size, so whatever the update region holds beyond it has
    // no pixels to draw or copy.
    area.Intersect(wxRect(0, 0, client.width, client.height));
    if (area.IsEmpty())
        return;
    // Set before anything is drawn: Bounds and DrawObject hand this width to the label lookup.
    m_windowWidth = client.width;
    m_bitmaps.BeginPaint();
    const bool whole = area.Contains(wxRect(0, 0, client.width, client.height)) == wxInRegion;
    // A part of the window plans only the objects that may draw into it,
    // once the reach of the window's objects is known.
    std::optional<FloorPart> part;
    // The plan is given the box around the region, so it may hold objects that lie between the
    // region's pieces; DrawObject skips their ops later. Without a known reach, part stays empty
    // and everything is planned, even for a small update.
    if (!whole && ReachKnownFor(scroll, client))
        part = FloorPart{FromWxRect(area.GetBox()), m_drawnReach.reach};
    m_view.PlanFloor({false, scroll, client}, m_scene, part);
    if (!m_buffer.IsOk() || m_buffer.GetWidth() != client.width || m_buffer.GetHeight() != client.height) {
        // A new bitmap's pixels are undefined. Clearing the flag makes ChangedSinceBuffer give up,
        // so the next whole paint draws everything instead of trusting them.
        m_buffer = wxBitmap(client.width, client.height, 24);
        m_bufferShowsScene = false;
    }

    // The whole window asked for again (exposed, invalidated by its scroll
    // bars, or after a change) is drawn only where its scene changed since
    // the buffer was drawn and where parts were painted since; the rest is
    // copied from the buffer.
    wxRegion drawn = area;
    if (whole) {
        // Three outcomes: no value leaves the whole area to be drawn; a region limits the drawing
        // to itself plus the parts painted since; both empty means nothing is drawn and the window
        // is served by the copy below. The parts must be added because m_bufferScene doesn't
        // describe what they now show.
        if (auto changed = ChangedSinceBuffer(client)) {
            drawn = *changed;
            drawn.Union(m_partsSinceScene);
        }
        m_partsSinceScene.Clear();
    } else {
        m_partsSinceScene.Union(area);
    }
    // Drawing a whole plan measures the reach afresh; a scene left as it is
    // keeps the reach measured when it was drawn.
    if (!part && !drawn.IsEmpty()) {
        const CTarvelloDoc& doc = m_view.GetDocument();
        // Starts again from an empty reach, which DrawObjects then widens object by object. This
        // has to come before the drawing, or the new measurements would be thrown away.
        m_drawnReach = {true, scroll, client, m_scene.labelFontHeight, doc.m_nZoomPercent, doc.m_nZoomDevicesPercent, {}};
    }
    wxMemoryDC buffer(m_buffer);
    if (!drawn.IsEmpty()) {
        // The clipping keeps the background fill below, which covers the box around the region,
        // from wiping buffer pixels between its pieces that aren't drawn again.
        buffer.SetDeviceClippingRegion(drawn);
        buffer.SetPen(*wxTRANSPARENT_PEN);
        buffer.SetBrush(wxBrush(ToColour(m_scene.background)));
        buffer.DrawRectangle(drawn.GetBox());
        DrawFloorMap(buffer, client);
        DrawObjects(buffer, drawn, !part);
        DrawSelectionBox(buffer);
        buffer.DestroyClippingRegion();
    }
    // Swapping saves copying the ops; m_scene then holds an older plan and must not be read as the
    // current one until the next planning. Keeping a reference to the map image lets
    // ChangedSinceBuffer tell by identity whether the document's map was replaced.
    if (whole) {
        m_bufferShowsScene = true;
        std::swap(m_scene, m_bufferScene);
        m_bufferMap = m_view.GetDocument().m_bmpFloor;
    }
    for (wxRegionIterator piece(area); piece; ++piece) {
        const wxRect r = piece.GetRect();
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
        // Stops at the shrunk map's edge: with a client 800 wide, a map 1000 wide and a scroll of
        // 300, 700 columns are copied and the last 100 keep the background. A map scrolled fully
        // out of view gives a width below 1 and is left out.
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
    // Selected as a source only, which lets wx read the cached bitmap without making a private
    // copy of it.
    source.SelectObjectAsSource(map);
    if (from.GetSize() == to.GetSize())
        dc.Blit(to.x, to.y, to.width, to.height, &source, from.x, from.y);
    else
        dc.StretchBlit(to.x, to.y, to.width, to.height, &source, from.x, from.y, from.width, from.height);
}

// Plan order is drawing order, so later objects cover earlier ones. Each object is measured even
// if none of it lies in the update region, since DrawObject returns its full bounds either way.
void FloorPainter::DrawObjects(wxMemoryDC& dc, const wxRegion& update, bool whole)
{
    // A part keeps the bounds of the lifted objects it left out.
    if (whole)
        m_liftedBounds.clear();
    for (const auto& object : m_scene.objects) {
        const wxRect bounds = DrawObject(dc, object, update);
        MeasureReach(object, bounds);
        if (object.record->m_bHighlight || object.record->m_bSelected)
            m_liftedBounds[object.record] = bounds;
    }
}

// The measured reach holds just for the scroll, client size, zooms and label height it was taken
// at; a difference in one of them makes OnDraw plan the whole window. A label height below 1 in
// the view is compared as 1.
bool FloorPainter::ReachKnownFor(FloorPoint scroll, FloorSize client) const
{
    const CTarvelloDoc& doc = m_view.GetDocument();
    const DrawnReach& r = m_drawnReach;
    return r.known && r.scroll == scroll && r.client == client &&
           r.labelHeight == std::max(m_view.m_nLabelFontHeight, 1) && r.zoomPercent == doc.m_nZoomPercent &&
           r.zoomDevicesPercent == doc.m_nZoomDevicesPercent;
}

// Widens each side to the largest overhang seen. A body from 100 to 140 drawn from 90 to 160 needs
// 10 on the left and 20 on the right. An object drawn inside its body gives negative values, which
// the maximum ignores.
void FloorPainter::MeasureReach(const ObjectOps& object, const wxRect& drawn)
{
    // A chosen marker's area is planned into every paint anyway.
    if (drawn.IsEmpty() || object.reachesAnywhere)
        return;
    FloorReach& reach = m_drawnReach.reach;
    const FloorRect& body = object.body;
    reach.left = std::max(reach.left, body.left - drawn.x);
    reach.up = std::max(reach.up, body.top - drawn.y);
    reach.right = std::max(reach.right, drawn.x + drawn.width - body.right);
    reach.down = std::max(reach.down, drawn.y + drawn.height - body.bottom);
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
            const auto label = painter.m_bitmaps.Label(o, scene.labelFontHeight, painter.m_windowWidth);
            return label.bitmap.IsOk() ? wxRect(label.left, o.at.y, label.bitmap.GetWidth(), label.bitmap.GetHeight())
                                       : wxRect();
        }
        wxRect operator()(const PhotoOp& o) const { return ToWxRect(o.dest); }
        wxRect operator()(const LineOp& o) const
        {
            // The two-point rectangle includes both ends, so a level line from 10 to 20 is 11 wide
            // and 1 high, never empty. Half the pen's width plus one is added on each side: 1 for
            // width 1, 2 for width 3.
            wxRect r(wxPoint(std::min(o.from.x, o.to.x), std::min(o.from.y, o.to.y)),
                     wxPoint(std::max(o.from.x, o.to.x), std::max(o.from.y, o.to.y)));
            return r.Inflate(o.width / 2 + 1);
        }
        wxRect operator()(const RingOp& o) const { return ToWxRect(o.bounds).Inflate(o.width / 2 + 1); }
    };
    return std::visit(Visitor{*this, scene}, op);
}

// The result covers ops outside the update region too; DrawObjects needs the full extent for the
// reach and the lifted bounds.
wxRect FloorPainter::DrawObject(wxMemoryDC& dc, const ObjectOps& object, const wxRegion& update)
{
    wxRect all;
    for (std::size_t i = object.first; i < object.first + object.count; ++i) {
        const DrawOp& op = m_scene.ops[i];
        // A label is looked up once: its bitmap gives its bounds and is what is drawn.
        const wxBitmap* label = nullptr;
        wxRect bounds;
        if (const auto* text = std::get_if<TextOp>(&op)) {
            const auto part = m_bitmaps.Label(*text, m_scene.labelFontHeight, m_windowWidth);
            label = &part.bitmap;
            if (label->IsOk())
                bounds = wxRect(part.left, text->at.y, label->GetWidth(), label->GetHeight());
        } else {
            bounds = Bounds(m_scene, op);
        }
        if (bounds.IsEmpty())
            continue;
        all = all.IsEmpty() ? bounds : all.Union(bounds);
        // Tested against the region itself, not its box, so an op lying between two separate
        // pieces costs no drawing.
        if (update.Contains(bounds) == wxOutRegion)
            continue;
        if (label) {
            dc.DrawBitmap(*label, bounds.x, bounds.y);
        } else if (const auto* picture = std::get_if<PictureOp>(&op)) {
            const FloorRect& dest = picture->dest;
            // Sizes the cache accepts are stretched once and reused. For the others just the piece
            // inside the update box is stretched, on every paint.
            if (FloorBitmaps::Caches(dest.Width(), dest.Height()))
                DrawIfOk(dc, m_bitmaps.Picture(picture->slot, dest.Width(), dest.Height()), dest);
            else
                DrawStretchedPart(dc, m_view.GetDocument().m_bmpDevice.Picture(picture->slot), dest, update.GetBox(),
                                  StretchPicturePart);
        } else if (const auto* look = std::get_if<SelectionLookOp>(&op)) {
            DrawSelectionLook(dc, *look, update.GetBox());
        } else if (const auto* photo = std::get_if<PhotoOp>(&op)) {
            const FloorRect& dest = photo->dest;
            if (FloorBitmaps::Caches(dest.Width(), dest.Height()))
                DrawIfOk(dc, m_bitmaps.Photo(photo->photo, dest.Width(), dest.Height()), dest);
            else
                DrawStretchedPart(dc, photo->photo, dest, update.GetBox(), StretchNearestPart);
        } else if (const auto* line = std::get_if<LineOp>(&op)) {
            // A line without length draws nothing, though its bounds have already been counted.
            if (line->from == line->to)
                continue;
            dc.SetPen(PenOf(*line));
            dc.DrawLine(line->from.x, line->from.y, line->to.x, line->to.y);
        } else if (const auto* ring = std::get_if<RingOp>(&op)) {
            if (ring->bounds.Width() < 1 || ring->bounds.Height() < 1)
                continue;
            dc.SetPen(wxPen(ToColour(ring->colour), ring->width));
            // Without the transparent brush the ellipse would be filled and hide what lies inside
            // the ring.
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawEllipse(ToWxRect(ring->bounds));
        }
    }
    return all;
}

void FloorPainter::DrawSelectionLook(wxMemoryDC& dc, const SelectionLookOp& op, const wxRect& update)
{
    const wxBitmap& cached = m_bitmaps.SelectionLookInsideFrame(op);
    if (cached.IsOk()) {
        dc.DrawBitmap(cached, op.frame.left, op.frame.top);
        return;
    }
    // A picture larger than its frame combines with whatever lies under it:
    // read back that part of the buffer, where it is being drawn.
    const FloorRect area = IntersectRect(UnionRect(op.frame, op.picture), FromWxRect(update));
    if (area.Width() < 1 || area.Height() < 1)
        return;
    // The read-back takes device pixels, while the ops use logical ones. They differ in a printed
    // band, whose origin is shifted: page row 5000 in a band starting at 4900 is bitmap row 100.
    // It must happen before this look is drawn and after the objects beneath it.
    wxRect under(dc.LogicalToDeviceX(area.left), dc.LogicalToDeviceY(area.top), area.Width(), area.Height());
    const wxImage backdrop = dc.GetAsBitmap(&under).ConvertToImage();
    if (!backdrop.IsOk())
        return;
    const FloorRect shown = IntersectRect(op.picture, area);
    const wxImage stretched =
        StretchPicturePart(m_view.GetDocument().m_bmpDevice.Picture(op.slot), op.picture.Width(), op.picture.Height(),
                           Offset(shown, -op.picture.left, -op.picture.top));
    wxImage look = SelectionLook(stretched, op.frame, op.picture, area, backdrop);
    if (look.IsOk())
        dc.DrawBitmap(wxBitmap(look, 24), area.left, area.top);
}

// The stretch gets the full target size, so the scale stays right, and a part counted from the
// target's corner. A target starting at -500 with an update from 0 to 800 yields columns 500 to
// 1300, drawn at 0.
void FloorPainter::DrawStretchedPart(wxDC& dc, const wxImage& source, FloorRect dest, const wxRect& update,
                                     PartStretch stretch)
{
    const FloorRect shown = IntersectRect(dest, FromWxRect(update));
    const wxImage part = stretch(source, dest.Width(), dest.Height(), Offset(shown, -dest.left, -dest.top));
    if (part.IsOk())
        dc.DrawBitmap(wxBitmap(part, 24), shown.left, shown.top);
}

// OnDraw calls this after the objects, so the box lies on top of them. DrawPage doesn't call it,
// which keeps the box off printed pages.
void FloorPainter::DrawSelectionBox(wxDC& dc)
{
    for (const auto& line : m_scene.selectionBox) {
        dc.SetPen(PenOf(line));
        dc.DrawLine(line.from.x, line.from.y, line.to.x, line.to.y);
    }
}

// Call after the record has changed but before the next paint replaces its stored bounds. If it
// moved from columns 10–30 to 50–70, the result spans 10–70, so the old picture is erased and the
// new one drawn.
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
    m_windowWidth = client.width;
    // Planned into a scene of its own, so that measuring one record between paints leaves m_scene
    // alone.
    m_view.PlanRecord({false, scroll, client}, record, m_single);
    wxRect all;
    for (const auto& op : m_single.ops) {
        const wxRect bounds = Bounds(m_single, op);
        if (!bounds.IsEmpty())
            all = all.IsEmpty() ? bounds : all.Union(bounds);
    }
    // The record is painted in its new look next: a part of the window
    // around it must find it however far it now reaches.
    if (!m_single.objects.empty() && ReachKnownFor(scroll, client))
        MeasureReach(m_single.objects.front(), all);
    return all;
}
