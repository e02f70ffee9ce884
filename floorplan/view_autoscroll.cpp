// Scrolling while a drag is outside the client area. The caller calls it on
// every mouse move, so the floor keeps scrolling while the pointer stays out.
#include <algorithm>

#include "floorplan/view_core.h"

namespace {

// The most one call scrolls per axis, in zoomed floor pixels.
constexpr int kAutoScrollStep = 15;

} // namespace

void CTarvelloView::ScrollToKeepVisible(int x, int y)
{
    if (!m_window)
        return;
    const platform::ClientSize client = m_ui.GetClientSize();
    const FloorSize floor = m_document.m_sizeFloorScroll;
    FloorPoint position = m_window->GetScrollPosition();
    // Each test scrolls at once and starts from where the window came to rest.
    auto scrollTo = [&](FloorPoint to) {
        m_window->ScrollToPosition(to);
        position = m_window->GetScrollPosition();
    };
    if (x < 0)
        scrollTo({std::max(position.x - kAutoScrollStep, 0), position.y});
    if (y < 0)
        scrollTo({position.x, std::max(position.y - kAutoScrollStep, 0)});
    if (x > client.width)
        scrollTo({position.x < floor.width ? position.x + kAutoScrollStep : floor.width, position.y});
    if (y > client.height)
        scrollTo({position.x, position.y < floor.height ? position.y + kAutoScrollStep : floor.height});
}
