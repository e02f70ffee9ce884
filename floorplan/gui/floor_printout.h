// File > Print, Print Preview and Print Setup: the floor's pages through the
// toolkit's printing, at the print zoom of the printer's own resolution.
#pragma once

#include <wx/cmndata.h>
#include <wx/print.h>

#include "floorplan/gui/floor_painter.h"
#include "floorplan/view_core.h"

class FloorPrintout final : public wxPrintout {
public:
    explicit FloorPrintout(CTarvelloView& view);

    // The device context is the chosen printer's (or the preview's) now: the
    // pages are counted at its resolution, over the area they draw.
    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;

private:
    FloorSize PageSize() const;

    CTarvelloView& m_view;
    // Its own painter: a print's stretched pictures and labels never crowd
    // out the screen's.
    FloorPainter m_painter;
    int m_pages = 1;
};

class FloorPrinting {
public:
    explicit FloorPrinting(CTarvelloView& view);

    // The print dialog, then the pages. False when nothing was printed: the
    // dialog was cancelled (nothing else happens) or printing failed (logged).
    bool Print(wxWindow* parent);
    // The pages in a preview window, each page whole in the window; the
    // window's preview, or nullptr when none could be made (logged).
    wxPrintPreview* Preview(wxWindow* parent);
    // Paper and orientation for the next print and preview.
    void PageSetup(wxWindow* parent);

    wxPrintDialogData& DialogData() { return m_dialogData; }

private:
    CTarvelloView& m_view;
    wxPrintDialogData m_dialogData;
};
