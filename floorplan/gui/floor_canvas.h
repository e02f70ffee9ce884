// The floor window: a scrolled canvas that paints what the view's logic plans
// and hands it the mouse: presses, releases, double-clicks, moves (with the
// button held or not) and the loss of the capture. The frame creates it as
// its client window.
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
    void ScrollToPosition(FloorPoint position) override;
    void SetMouseCapture() override;
    void ReleaseMouseCapture() override;
    bool HasMouseCapture() const override { return HasCapture(); }
    void RepaintObjects(const std::vector<const CHardware*>& records) override;
    bool HasFinalSize() const override { return IsShownOnScreen(); }
    std::optional<std::filesystem::path> ChooseFloorMapFile(const CString& current) override;
    void TakeKeyboardFocus() override { SetFocus(); }

    FloorPainter& Painter() { return m_painter; }

private:
    // The view scrolls a drag outside the window itself; wx's own timer
    // that scrolls while the pointer is outside would double it.
    bool SendAutoScrollEvents(wxScrollWinEvent&) const override { return false; }
    FloorSize ClientArea() const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScrollStep(wxScrollWinEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void ScrollByPixels(int orientation, int pixels);

    CTarvelloView& m_view;
    FloorPainter m_painter;
};
