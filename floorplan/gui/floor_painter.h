// Paints the floor the view's logic plans: double-buffered, only the part the
// window asks for, with the bitmaps of earlier paints reused.
#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/region.h>

#include "floorplan/gui/floor_bitmaps.h"
#include "floorplan/view_core.h"

class FloorPainter {
public:
    explicit FloorPainter(CTarvelloView& view);

    // The view's paint: the client area at `scroll` is drawn into a buffer of
    // the client's size, and the part `update` (client coordinates) is copied
    // to `dc`, whose origin is the client area's top-left corner. Only the
    // region is drawn, not the rectangle around it: a moved object's bounds
    // and the strips of the window's scroll bars stay apart.
    void OnDraw(wxDC& dc, FloorPoint scroll, FloorSize client, const wxRegion& update);

    // The buffer the paints draw into; after a paint of the whole client area
    // it holds what the window shows.
    const wxBitmap& Buffer() const { return m_buffer; }

    // What to paint again after `record` changed its look or place: where it
    // drew in the last paint (known for selected and highlighted records,
    // the ones that change) and where it draws now at `scroll`, in client
    // coordinates; empty when it draws nowhere.
    wxRect ChangedBounds(const CHardware& record, FloorPoint scroll, FloorSize client);

    // Printing: page `page` (from 1) of `pageSize` pixels, planned by the view
    // at the print zoom and drawn in bands of a few million pixels, each handed
    // to `band` with its top edge in page pixels.
    using PageBand = std::function<void(const wxBitmap& band, int top)>;
    void DrawPage(int page, FloorSize pageSize, const PageBand& band);

private:
    void DrawFloorMap(wxDC& dc, FloorSize client);
    // Where all of an object's ops lie; labels are measured, not rendered.
    wxRect Reach(const ObjectOps& object);
    // Draws the planned objects; `whole` when the plan held every object of
    // the window, whose reach is then measured afresh.
    void DrawObjects(wxMemoryDC& dc, const wxRegion& update, bool whole);
    // The objects drawn so far at this scroll position, client size and
    // zooms reach this far beyond their hit rectangles.
    bool ReachKnownFor(FloorPoint scroll, FloorSize client) const;
    void MeasureReach(const ObjectOps& object, const wxRect& drawn);
    // Draws the ops of one object that reach into `update`; returns where all of them lie.
    wxRect DrawObject(wxMemoryDC& dc, const ObjectOps& object, const wxRegion& update);
    void DrawSelectionBox(wxDC& dc);
    void DrawSelectionLook(wxMemoryDC& dc, const SelectionLookOp& op, const wxRect& update);
    // `source` stretched onto `dest` by `stretch`, made and drawn only inside `update`.
    using PartStretch = wxImage (*)(const wxImage& source, int width, int height, FloorRect part);
    void DrawStretchedPart(wxDC& dc, const wxImage& source, FloorRect dest, const wxRect& update,
                           PartStretch stretch);
    wxRect Bounds(const FloorScene& scene, const DrawOp& op);
    wxRect OpsBounds(const FloorScene& scene, const ObjectOps& object);
    // Where the planned scene of the whole window draws other pixels than the
    // buffer shows (empty when none); nullopt when the buffer shows another
    // scene or so much changed that the whole window is drawn again.
    std::optional<wxRegion> ChangedSinceBuffer(FloorSize client);
    wxRect CurrentBounds(const CHardware& record, FloorPoint scroll, FloorSize client);

    CTarvelloView& m_view;
    FloorScene m_scene;
    FloorScene m_single;
    FloorBitmaps m_bitmaps;
    wxBitmap m_buffer;
    int m_windowWidth = 0; // of the client area or page painted or measured last
    std::unordered_map<const CHardware*, wxRect> m_liftedBounds;

    // What a paint of part of the window may leave out: the objects that
    // reach no farther than the objects drawn since the last whole plan did.
    struct DrawnReach {
        bool known = false;
        FloorPoint scroll;
        FloorSize client;
        int labelHeight = 0;
        int zoomPercent = 0;
        int zoomDevicesPercent = 0;
        FloorReach reach;
    };
    DrawnReach m_drawnReach;

    // The scene the whole buffer shows, after a paint of the whole window,
    // but for the parts painted since, which show the records as they were
    // then.
    FloorScene m_bufferScene;
    wxImage m_bufferMap;
    bool m_bufferShowsScene = false;
    wxRegion m_partsSinceScene;
};
