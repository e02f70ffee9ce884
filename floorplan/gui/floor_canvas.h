// The floor window: a scrolled canvas that paints what the view's logic plans
// and hands it the mouse. The frame creates it as its client window.
#pragma once

#include <wx/scrolwin.h>

#include "floorplan/gui/floor_painter.h"
#include "floorplan/view_core.h"
#include "floorplan/view_window.h"

class FloorCanvas final : public wxScrolledCanvas, public ViewWindow {
public:
    FloorCanvas(wxWindow* parent, CTarvelloView& view);
    ~FloorCanvas() override;

    void SetScrollSizes(FloorSize total) override;
    FloorPoint GetScrollPosition() const override;
    bool HasFinalSize() const override { return IsShownOnScreen(); }
    std::optional<std::filesystem::path> ChooseFloorMapFile(const CString& current) override;

    FloorPainter& Painter() { return m_painter; }

private:
    FloorSize ClientArea() const;
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollStep(wxScrollWinEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void ScrollByPixels(int orientation, int pixels);

    CTarvelloView& m_view;
    FloorPainter m_painter;
};
