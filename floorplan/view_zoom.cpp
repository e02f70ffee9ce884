// Zoom state the view keeps: the label font step and the scroll sizes.
#include "floorplan/view_core.h"

void CTarvelloView::ApplyScrollSizes()
{
    if (m_window)
        m_window->SetScrollSizes(m_document.m_sizeFloorScroll);
}

FloorPoint CTarvelloView::ScrollPosition() const
{
    return m_window ? m_window->GetScrollPosition() : FloorPoint{};
}

int CTarvelloView::LabelFontStep(int zoomPercent)
{
    struct Step {
        int below;
        int height;
    };
    static constexpr Step kSteps[] = {{30, 2}, {70, 5}, {120, 12}, {170, 13}, {300, 14}, {500, 16}, {800, 18}};
    for (const auto& step : kSteps)
        if (zoomPercent < step.below)
            return step.height;
    return 32;
}
