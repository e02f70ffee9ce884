// The Discovered/Misc window: the objects waiting off the floor as a
// vertically scrolling grid of their pictures and short texts, selected with
// the mouse. Its menu and keys are the main frame's to give.
#pragma once

#include "dialogs/modeless_frame.h"
#include "floorplan/discovered_grid.h"
#include "floorplan/document.h"

class CDiscoveredMiscDlg final : public ModelessFrame {
public:
    static constexpr int kDefaultWidth = 420;
    static constexpr int kDefaultHeight = 360;

    // `document` must outlive the window.
    explicit CDiscoveredMiscDlg(CTarvelloDoc& document);

    // The grid paints again from the records as they are now.
    void Repaint();
    // It paints again, first scrolling the last selected object into view.
    void ScrollToSelection();

    // The grid's area inside the frame.
    wxWindow& GridWindow() const;
    DiscoveredGrid& Grid() { return m_grid; }

private:
    class GridCanvas;

    CTarvelloDoc& m_document;
    DiscoveredGrid m_grid;
    GridCanvas* m_canvas = nullptr; // owned by wx
};
