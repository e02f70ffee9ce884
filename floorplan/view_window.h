// What the view's logic asks of its own window (the floor canvas): the scroll
// sizes and position, and the file dialog of the floor map. Without a window
// the floor does not scroll and no file is chosen.
#pragma once

#include <filesystem>
#include <optional>

#include "floorplan/floor_geometry.h"
#include "platform/cstring.h"

class ViewWindow {
public:
    virtual ~ViewWindow() = default;

    // The scrollable size of the zoomed floor.
    virtual void SetScrollSizes(FloorSize total) = 0;
    // The zoomed floor point at the client area's top-left corner.
    virtual FloorPoint GetScrollPosition() const = 0;
    // The window is on the screen, so its client size is the one the user sees
    // (before that a toolkit may report a placeholder size).
    virtual bool HasFinalSize() const = 0;
    // The open dialog for a floor-map bitmap, starting at `current`; empty on Cancel.
    virtual std::optional<std::filesystem::path> ChooseFloorMapFile(const CString& current) = 0;
};
