// The Discovered/Misc window: the objects waiting off the floor as a
// vertically scrolling grid of their pictures and short texts, selected with
// the mouse. Its menu and keys are the main frame's to give. It lives hidden
// from start-up; closing it only hides it.
#pragma once

#include <wx/frame.h>

#include "floorplan/discovered_grid.h"
#include "floorplan/document.h"

class CDiscoveredMiscDlg final : public wxFrame {
public:
    static constexpr int kDefaultWidth = 420;
    static constexpr int kDefaultHeight = 360;

    // `document` must outlive the window.
    explicit CDiscoveredMiscDlg(CTarvelloDoc& document);

    // A minimized window comes back, a hidden one shows, and either is
    // brought to the top.
    void ShowWindow();
    // The grid paints again from the records as they are now.
    void Repaint();
    // It paints again, first scrolling the last selected object into view.
    void ScrollToSelection();

    // The grid's area inside the frame.
    wxWindow& GridWindow() const;
    DiscoveredGrid& Grid() { return m_grid; }

private:
    class GridCanvas;

    void OnClose(wxCloseEvent& event);

    CTarvelloDoc& m_document;
    DiscoveredGrid m_grid;
    GridCanvas* m_canvas = nullptr; // owned by wx
};
