// What the drawing reads while a page is being printed, and the page
// arithmetic of printing: how many pages cover the printed area, in rows from
// the top and each row from left to right, and where each page starts.
#pragma once

#include "floorplan/floor_geometry.h"

struct PrintState {
    // A page is being planned: the print zoom is in force and the drawing
    // takes positions relative to the page instead of the scroll position.
    bool m_bPrinting = false;
    // Zoomed floor coordinates of the page's top-left corner.
    FloorPoint m_ptPrintOffset;
    // The size the floor-map part is drawn at on the page.
    FloorSize m_sizePrint;
};

struct PageGrid {
    int columns = 1;
    int rows = 1;

    int Count() const;
    // The top-left corner of page `page` (from 1) within the area.
    FloorPoint Offset(int page, FloorSize pageSize) const;
};

// At least one page; a page side below one pixel counts as one pixel.
PageGrid PagesCovering(FloorSize area, FloorSize pageSize);

// Everything a print on pages of one size derives from the view: the zooms
// and fonts in force on the page, and the area the pages cover.
struct PrintLayout {
    double scale = 1;
    int zoomPercent = 100;
    int zoomDevicesPercent = 100;
    int fontScale = 0;
    int labelFontHeight = 12;
    // The printed area in zoomed floor coordinates: the rubber-band box when
    // one is shown, else the whole floor with every object on it.
    FloorPoint origin;
    FloorSize area;
    bool boxed = false;
    PageGrid grid;
};
