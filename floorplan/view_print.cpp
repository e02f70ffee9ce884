// Printing: the print zoom derived from the page's resolution, the area the
// pages cover and the plan of one page. The printer's device context and the
// print loop are on the GUI side; a page is planned here like a paint.
#include <algorithm>

#include "floorplan/view_core.h"

namespace {

// Past a page of 100,000 pixels a side nothing sensible is printed any more;
// the print zoom stays within what the coordinates can hold.
constexpr int kLargestPrintScale = 100;

// How much of the box's map a page of the box draws: the rest of the box
// from the page's offset, or more, which the page clips.
int BoxedMapExtent(int box, int offset)
{
    return box - offset < offset ? box - offset : box;
}

} // namespace

double CTarvelloView::GetPrintScale(int cx, int cy)
{
    // A page under 1000 pixels a side would print at a zoom of 0.
    return std::clamp(std::max(cx, cy) / 100 / 10, 1, kLargestPrintScale);
}

PrintLayout CTarvelloView::PrintLayoutFor(FloorSize page) const
{
    const auto& doc = m_document;
    PrintLayout layout;
    const double scale = GetPrintScale(page.width, page.height);
    layout.scale = scale;
    layout.zoomPercent = int(scale * doc.m_nZoomPercent);
    layout.zoomDevicesPercent = int(scale * doc.m_nZoomDevicesPercent);
    layout.fontScale = int(m_nFontScale + scale * (scale < 4 ? 5 : 7));
    layout.labelFontHeight = layout.fontScale + LabelFontStep(layout.zoomPercent);
    const int zoom = layout.zoomPercent;
    if (m_bBoxShown) {
        layout.boxed = true;
        layout.origin = {ToCoordinate(Zoomed(m_rcBox.left, zoom)), ToCoordinate(Zoomed(m_rcBox.top, zoom))};
        layout.area = {ToCoordinate(Zoomed(std::int64_t(m_rcBox.right) - m_rcBox.left, zoom)),
                       ToCoordinate(Zoomed(std::int64_t(m_rcBox.bottom) - m_rcBox.top, zoom))};
    } else {
        // The pages cover what they draw: the map and every object beyond it.
        layout.area = FloorExtentAt(zoom);
    }
    layout.grid = PagesCovering(layout.area, page);
    return layout;
}

void CTarvelloView::PlanPrintPage(int page, FloorSize pageSize, FloorScene& scene)
{
    auto& doc = m_document;
    const PrintLayout layout = PrintLayoutFor(pageSize);
    const FloorPoint at = layout.grid.Offset(page, pageSize);

    // The print zoom holds for this plan alone; whatever happens, the screen
    // gets its own zoom and fonts back.
    struct ScreenState {
        CTarvelloView& view;
        int zoom = view.m_document.m_nZoomPercent;
        int devices = view.m_document.m_nZoomDevicesPercent;
        int fontHeight = view.m_nLabelFontHeight;
        PrintState print = view.m_print;
        ~ScreenState()
        {
            view.m_document.m_nZoomPercent = zoom;
            view.m_document.m_nZoomDevicesPercent = devices;
            view.m_nLabelFontHeight = fontHeight;
            view.m_print = print;
        }
    } screen{*this};

    doc.m_nZoomPercent = layout.zoomPercent;
    doc.m_nZoomDevicesPercent = layout.zoomDevicesPercent;
    m_nLabelFontHeight = layout.labelFontHeight;
    m_print.m_bPrinting = true;
    m_print.m_ptPrintOffset = {ToCoordinate(std::int64_t(layout.origin.x) + at.x),
                               ToCoordinate(std::int64_t(layout.origin.y) + at.y)};
    m_print.m_sizePrint = layout.boxed ? FloorSize{BoxedMapExtent(layout.area.width, at.x),
                                                   BoxedMapExtent(layout.area.height, at.y)}
                                       : pageSize;
    PlanFloor({true, {}, pageSize}, scene);
}
