// A stand-in for the floor canvas: records the scroll sizes it is given,
// reports the scroll position a test sets (and scrolls to without limit),
// keeps the mouse capture, records the objects it is asked to repaint and
// the keyboard focus it takes, and answers the map file dialog.
#pragma once

#include <optional>
#include <vector>

#include "floorplan/view_window.h"

namespace testing_support {

class FakeViewWindow final : public ViewWindow {
public:
    void SetScrollSizes(FloorSize total) override { scrollSizes.push_back(total); }
    FloorPoint GetScrollPosition() const override { return scroll; }
    void ScrollToPosition(FloorPoint position) override
    {
        scroll = position;
        scrolledTo.push_back(position);
    }
    void SetMouseCapture() override { captured = true; }
    void ReleaseMouseCapture() override { captured = false; }
    bool HasMouseCapture() const override { return captured; }
    void RepaintObjects(const std::vector<const CHardware*>& records) override
    {
        repainted.insert(repainted.end(), records.begin(), records.end());
    }
    bool HasFinalSize() const override { return shown; }
    std::optional<std::filesystem::path> ChooseFloorMapFile(const CString& current) override
    {
        offered.push_back(current);
        return choice;
    }
    void TakeKeyboardFocus() override { ++focusTaken; }

    std::vector<FloorSize> scrollSizes;
    FloorPoint scroll;
    std::vector<FloorPoint> scrolledTo;
    bool captured = false;
    std::vector<const CHardware*> repainted;
    std::vector<CString> offered;
    std::optional<std::filesystem::path> choice;
    bool shown = true;
    int focusTaken = 0;
};

} // namespace testing_support
