// What the view's logic asks of its own window (the floor canvas): the scroll
// sizes and position, the mouse capture of a click or drag, repaints of single
// objects, the file dialog of the floor map and the keyboard focus. Without a
// window the floor does not scroll, nothing is captured and no file is chosen.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "floorplan/floor_geometry.h"
#include "platform/cstring.h"

class ViewWindow {
public:
    virtual ~ViewWindow() = default;

    // The scrollable size of the zoomed floor.
    virtual void SetScrollSizes(FloorSize total) = 0;
    // The zoomed floor point at the client area's top-left corner.
    virtual FloorPoint GetScrollPosition() const = 0;
    // Scrolls so that `position` comes to the top-left corner, as far as the
    // scroll range allows.
    virtual void ScrollToPosition(FloorPoint position) = 0;
    // From a press to its release every mouse message comes to the floor,
    // also from outside the window.
    virtual void SetMouseCapture() = 0;
    virtual void ReleaseMouseCapture() = 0;
    virtual bool HasMouseCapture() const = 0;
    // Paints again where each record drew in the last paint and where it draws
    // now; the rest of the floor stays as it is on the screen.
    virtual void RepaintObjects(const std::vector<const CHardware*>& records) = 0;
    // The window is on the screen, so its client size is the one the user sees
    // (before that a toolkit may report a placeholder size).
    virtual bool HasFinalSize() const = 0;
    // The open dialog for a floor-map bitmap, starting at `current`; empty on Cancel.
    virtual std::optional<std::filesystem::path> ChooseFloorMapFile(const CString& current) = 0;
    // The keyboard's input goes to the floor from now on.
    virtual void TakeKeyboardFocus() {}
};
