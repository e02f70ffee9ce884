/*
 * Connects the scrolling window to the view: mouse and size events go to the view's handlers,
 * paints go to the painter, and the view calls back for scrolling, mouse capture and repaints.
 * Points are passed in client coordinates, with the scroll position given separately to the
 * painter. Scroll steps and the wheel are worked out here, as shares of the floor's size.
 */
#include "floorplan/gui/floor_canvas.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/filedlg.h>

#include "platform/wx/wx_ui_services.h"

FloorCanvas::FloorCanvas(wxWindow* parent, CTarvelloView& view)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_view(view), m_painter(view)
{
    // Every pixel comes from the floor's own buffer: no erase, no flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // One scroll unit is one pixel, so GetViewStart and Scroll work in pixels without conversion.
    SetScrollRate(1, 1);
    // The paint draws in client coordinates itself; scrolling moves what is
    // already on the screen and asks only for the strip that came into view.
    EnableScrolling(true, true);
    Bind(wxEVT_PAINT, &FloorCanvas::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &FloorCanvas::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &FloorCanvas::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &FloorCanvas::OnLeftDoubleClick, this);
    Bind(wxEVT_MOTION, &FloorCanvas::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &FloorCanvas::OnCaptureLost, this);
    Bind(wxEVT_SIZE, &FloorCanvas::OnSize, this);
    // Only line and page steps are replaced; thumb dragging and jumps to either end stay with the
    // toolkit.
    for (auto type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN})
        Bind(type, &FloorCanvas::OnScrollStep, this);
    Bind(wxEVT_MOUSEWHEEL, &FloorCanvas::OnMouseWheel, this);
    m_view.AttachWindow(this);
    SetScrollSizes(m_view.GetDocument().m_sizeFloorScroll);
}

FloorCanvas::~FloorCanvas()
{
    // The view must outlive the canvas, as it is told here to forget the window.
    m_view.AttachWindow(nullptr);
}

void FloorCanvas::SetScrollSizes(FloorSize total)
{
    SetVirtualSize(std::max(total.width, 0), std::max(total.height, 0));
}

FloorPoint FloorCanvas::GetScrollPosition() const
{
    const wxPoint start = GetViewStart();
    return {start.x, start.y};
}

// Opens at the current file's folder and name; a cancelled dialog gives no value, which differs
// from an empty path.
std::optional<std::filesystem::path> FloorCanvas::ChooseFloorMapFile(const CString& current)
{
    const std::filesystem::path path(current.str());
    wxFileDialog dialog(this, "Select a bitmap for the floor (background)",
                        wxString::FromUTF8(path.parent_path().string()), wxString::FromUTF8(path.filename().string()),
                        "Bitmap Files (*.bmp)|*.bmp;*.BMP", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return std::filesystem::path(dialog.GetPath().utf8_string());
}

FloorSize FloorCanvas::ClientArea() const
{
    const wxSize size = GetClientSize();
    return {size.GetWidth(), size.GetHeight()};
}

void FloorCanvas::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create this even if little is drawn, or the window may stay marked as
    // needing a paint.
    wxPaintDC dc(this);
    m_painter.OnDraw(dc, GetScrollPosition(), ClientArea(), GetUpdateRegion());
}

namespace {

MouseFlags FlagsOf(const wxMouseEvent& event)
{
    return {event.LeftIsDown(), event.MiddleIsDown()};
}

FloorPoint ClientPoint(const wxMouseEvent& event)
{
    return {event.GetX(), event.GetY()};
}

} // namespace

void FloorCanvas::OnLeftDown(wxMouseEvent& event)
{
    // Skipping lets the toolkit's default handling run too, such as taking the keyboard focus on a
    // click.
    event.Skip();
    m_view.OnLButtonDown(FlagsOf(event), ClientPoint(event));
}

void FloorCanvas::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    m_view.OnLButtonUp(FlagsOf(event), ClientPoint(event));
}

void FloorCanvas::OnLeftDoubleClick(wxMouseEvent& event)
{
    event.Skip();
    m_view.OnLButtonDblClk(FlagsOf(event), ClientPoint(event));
}

void FloorCanvas::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    m_view.OnMouseMove(FlagsOf(event), ClientPoint(event));
}

void FloorCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, so it is not released; the toolkit requires a window that
    // captures the mouse to handle this event.
    m_view.OnMouseCaptureLost();
}

void FloorCanvas::ScrollToPosition(FloorPoint position)
{
    // Scroll reads -1 as "leave this axis alone", so negative positions are raised to 0.
    Scroll(std::max(position.x, 0), std::max(position.y, 0));
}

void FloorCanvas::SetMouseCapture()
{
    // The toolkit stacks captures, so a second one would need a second release; the check keeps it
    // to one.
    if (!HasCapture())
        CaptureMouse();
}

void FloorCanvas::ReleaseMouseCapture()
{
    // Releasing a capture the window does not hold is an error in the toolkit, and it may have
    // been lost in the meantime.
    if (HasCapture())
        ReleaseMouse();
}

// Invalidates only the bounds the painter reports for each record, at the present scroll position.
// The background is not erased, as the paint covers it.
void FloorCanvas::RepaintObjects(const std::vector<const CHardware*>& records)
{
    const FloorPoint scroll = GetScrollPosition();
    const FloorSize client = ClientArea();
    for (const CHardware* record : records) {
        const wxRect dirty = m_painter.ChangedBounds(*record, scroll, client);
        if (!dirty.IsEmpty())
            RefreshRect(dirty, false);
    }
}

// The scroll position is kept in pixels (rate 1), but a line is a hundredth
// and a page a tenth of the floor, as the floor view has always stepped.
void FloorCanvas::ScrollByPixels(int orientation, int pixels)
{
    const wxPoint start = GetViewStart();
    // The -1 leaves the other axis where it is. Without the clamp, a step of -11 from position 10
    // would give -1 and not move at all, instead of reaching 0.
    if (orientation == wxHORIZONTAL)
        Scroll(std::max(start.x + pixels, 0), -1);
    else
        Scroll(-1, std::max(start.y + pixels, 0));
}

void FloorCanvas::OnScrollStep(wxScrollWinEvent& event)
{
    const wxSize total = GetVirtualSize();
    const int extent = event.GetOrientation() == wxHORIZONTAL ? total.x : total.y;
    // A floor 3000 pixels wide steps by 30 a line and 300 a page; the minimum of 1 keeps a floor
    // under 100 pixels moving. The event is not skipped, so the toolkit does not add its own step.
    const int line = std::max(extent / 100, 1);
    const int page = std::max(extent / 10, 1);
    const auto type = event.GetEventType();
    int pixels = 0;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        pixels = -line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        pixels = line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        pixels = -page;
    else
        pixels = page;
    ScrollByPixels(event.GetOrientation(), pixels);
}

void FloorCanvas::OnMouseWheel(wxMouseEvent& event)
{
    // The delta is a divisor below.
    if (event.GetWheelDelta() == 0)
        return;
    const int orientation = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? wxHORIZONTAL : wxVERTICAL;
    const wxSize total = GetVirtualSize();
    const int line = std::max((orientation == wxHORIZONTAL ? total.x : total.y) / 100, 1);
    // Multiplying first keeps part turns: half a notch, 60 of 120, at 3 lines a notch gives 180 /
    // 120 = 1 line, where dividing first would give 0.
    const int lines = event.GetLinesPerAction() * event.GetWheelRotation() / event.GetWheelDelta();
    // Wheel up scrolls towards the top; a horizontal wheel to the right scrolls right.
    ScrollByPixels(orientation, orientation == wxHORIZONTAL ? lines * line : -lines * line);
}

void FloorCanvas::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The view hears of each new client size, which it may need for its own scroll or zoom state.
    m_view.OnClientSized();
}
