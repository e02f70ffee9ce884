#include "dialogs/windowed_rows_scroll.h"

#include <wx/event.h>
#include <wx/scrolbar.h>

std::optional<ScrollStep> ScrollStepOf(const wxScrollEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLL_LINEUP)
        return ScrollStep::LineUp;
    if (type == wxEVT_SCROLL_LINEDOWN)
        return ScrollStep::LineDown;
    if (type == wxEVT_SCROLL_PAGEUP)
        return ScrollStep::PageUp;
    if (type == wxEVT_SCROLL_PAGEDOWN)
        return ScrollStep::PageDown;
    if (type == wxEVT_SCROLL_THUMBTRACK || type == wxEVT_SCROLL_THUMBRELEASE)
        return ScrollStep::Thumb;
    return std::nullopt;
}

void ShowRowsScrollBar(wxScrollBar& bar, const WindowedRows& rows)
{
    const int page = rows.VisibleRows();
    bar.SetScrollbar(rows.First(), page, rows.ScrollMax() + page, page);
    bar.Show(rows.ScrollBarShown());
}

void BindRowsScroll(wxScrollBar& bar, std::function<void(wxScrollEvent&)> handler)
{
    for (const auto& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
                             wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE})
        bar.Bind(type, handler);
}
