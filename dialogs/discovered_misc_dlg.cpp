/*
 * Shows the document's devices as a scrolling grid of pictures with text lines below a frame of wx
 * event handling. The DiscoveredGrid member holds the scroll position and decides on layout and
 * clicks; the canvas passes it sizes, scroll events and mouse buttons, then draws the cells its
 * Paint returns. The dialog and the canvas share that one grid object, so a change made by either
 * shows at the next paint.
 */
#include "dialogs/discovered_misc_dlg.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "floorplan/gui/floor_bitmaps.h"

// Draws the grid the document's records give and hands it the scroll bar,
// the wheel and the left button.
class CDiscoveredMiscDlg::GridCanvas final : public wxWindow {
public:
    GridCanvas(wxWindow* parent, CTarvelloDoc& document, DiscoveredGrid& grid)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxALWAYS_SHOW_SB),
          m_document(document), m_grid(grid), m_bitmaps(document.m_bmpDevice)
    {
        // Needed for the buffered paint DC in OnPaint; it also stops the system from erasing the
        // background first, which would flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &GridCanvas::OnPaint, this);
        Bind(wxEVT_SIZE, &GridCanvas::OnSize, this);
        Bind(wxEVT_LEFT_DOWN, &GridCanvas::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &GridCanvas::OnLeftUp, this);
        // wx requires a window that captures the mouse to handle the loss of the capture.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Refresh(false); });
        Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { Scrolled(m_grid.Wheel(event.GetWheelRotation())); });
        Bind(wxEVT_SCROLLWIN_LINEDOWN, [this](wxScrollWinEvent&) { Scrolled(m_grid.LineDown()); });
        Bind(wxEVT_SCROLLWIN_LINEUP, [this](wxScrollWinEvent&) { Scrolled(m_grid.LineUp()); });
        Bind(wxEVT_SCROLLWIN_PAGEDOWN, [this](wxScrollWinEvent&) { Scrolled(m_grid.PageDown()); });
        Bind(wxEVT_SCROLLWIN_PAGEUP, [this](wxScrollWinEvent&) { Scrolled(m_grid.PageUp()); });
        // Dragging the thumb moves the contents once it is let go.
        Bind(wxEVT_SCROLLWIN_THUMBRELEASE,
             [this](wxScrollWinEvent& event) { Scrolled(m_grid.ThumbTo(event.GetPosition())); });
        const wxSize client = GetClientSize();
        m_grid.SetClientSize(client.x, client.y);
    }

private:
    static constexpr Rgb kTextBackground = floor_colours::kWhite;

    // The grid's scroll methods return whether the position changed; at either end of the contents
    // nothing is redrawn.
    void Scrolled(bool moved)
    {
        if (!moved)
            return;
        SetThumb();
        Refresh(false);
    }

    void SetThumb()
    {
        const int page = std::max(m_grid.m_nClientHeight, 1);
        // wx lets the thumb reach at most the range less the page, so the page is added to the
        // largest position. With a client height of 300 and a largest position of 500, the range
        // is 800 and the thumb stops at 500. The page is at least 1, even for a window without
        // height.
        SetScrollbar(wxVERTICAL, m_grid.m_nScrollPos, page, m_grid.m_nScrollMax + page);
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
        dc.Clear();
        m_bitmaps.BeginPaint();
        const auto cells = m_grid.Paint(m_document.m_arrDevices, m_document.m_bmpDevice);
        // Set after the grid's Paint, so that the thumb shows the position and range which that
        // call leaves behind.
        SetThumb();
        for (const auto& cell : cells)
            DrawCell(dc, cell);
    }

    void DrawCell(wxDC& dc, const DiscoveredCell& cell)
    {
        const FloorRect& at = cell.picture;
        // A picture that did not load draws nothing.
        if (cell.slot >= 0) {
            const wxBitmap& picture = cell.selected
                                          ? m_bitmaps.SelectionLookInsideFrame({cell.slot, at, at})
                                          : m_bitmaps.Picture(cell.slot, at.Width(), at.Height());
            if (picture.IsOk())
                dc.DrawBitmap(picture, at.left, at.top);
        }
        int y = cell.textOrigin.y;
        const int windowWidth = GetClientSize().x;
        for (const CString& line : cell.lines) {
            const TextOp op{line, {cell.textOrigin.x, y}, kTextBackground, false};
            const auto text = m_bitmaps.Label(op, DiscoveredGrid::kLineHeight, windowWidth);
            if (text.bitmap.IsOk())
                dc.DrawBitmap(text.bitmap, text.left, y);
            // Advances even when a line gave no bitmap, so the lines after it keep their places.
            y += DiscoveredGrid::kLineHeight;
        }
    }

    void OnSize(wxSizeEvent& event)
    {
        event.Skip();
        const wxSize client = GetClientSize();
        // The grid has to know the new size before the repaint that Refresh queues.
        m_grid.SetClientSize(client.x, client.y);
        Refresh(false);
    }

    void OnLeftDown(wxMouseEvent& event)
    {
        event.Skip();
        // With the capture, the button's release arrives here even when the pointer has left the
        // window. The test avoids capturing twice.
        if (!HasCapture())
            CaptureMouse();
        m_grid.OnLButtonDown(m_document.m_arrDevices, m_document.m_bmpDevice, {event.GetX(), event.GetY()},
                             event.ControlDown());
    }

    void OnLeftUp(wxMouseEvent& event)
    {
        event.Skip();
        m_grid.OnLButtonUp(m_document.m_arrDevices, m_document.m_bmpDevice, {event.GetX(), event.GetY()},
                           event.ControlDown());
        // The capture may have been lost since the press, and releasing one that is not held is an
        // error in wx.
        if (HasCapture())
            ReleaseMouse();
        Refresh(false);
        // Paints at once instead of waiting for the next paint event, so the result of the click
        // shows immediately.
        Update();
    }

    CTarvelloDoc& m_document;
    DiscoveredGrid& m_grid;
    FloorBitmaps m_bitmaps;
};

CDiscoveredMiscDlg::CDiscoveredMiscDlg(CTarvelloDoc& document)
    : ModelessFrame("Discovered/Misc Device - Tarvello Zozi!", wxSize(kDefaultWidth, kDefaultHeight)),
      m_document(document)
{
    m_canvas = new GridCanvas(this, m_document, m_grid); // the frame's client window, owned by wx
}

void CDiscoveredMiscDlg::Repaint()
{
    // No background erase is asked for, as OnPaint clears the whole surface itself.
    m_canvas->Refresh(false);
}

// Only leaves a request in the grid and queues a repaint; the canvas is not scrolled here, since
// the grid is given the device records only when it paints or handles a click.
void CDiscoveredMiscDlg::ScrollToSelection()
{
    m_grid.m_bScrollToSelection = true;
    m_canvas->Refresh(false);
}

wxWindow& CDiscoveredMiscDlg::GridWindow() const
{
    return *m_canvas;
}
