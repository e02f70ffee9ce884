/*
 * Builds and drives the scroll bar and buttons beside a window of rows. WithRowsScrollBar binds
 * the caller's handler to the bar, ScrollStepOf turns such an event into a step for the rows, and
 * ShowRowsScrollBar sets the bar from the rows' state. The position belongs to WindowedRows; the
 * bar mirrors it.
 */
#include "dialogs/windowed_rows_scroll.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>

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
    // A wxScrollBar goes no further than range minus thumb, hence the added page: with ScrollMax 5
    // and 10 visible rows the range is 15 and the last position 5.
    bar.SetScrollbar(rows.First(), page, rows.ScrollMax() + page, page);
    bar.Show(rows.ScrollBarShown());
}

wxSizer* WithRowsScrollBar(wxWindow* parent, wxSizer* rows, const wxString& name,
                           std::function<void(wxScrollEvent&)> handler, wxScrollBar*& bar)
{
    bar = new wxScrollBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL, wxDefaultValidator,
                          name); // owned by its parent
    // These are the six types ScrollStepOf maps to a step, so the two lists must change together.
    for (const auto& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
                             wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE})
        bar->Bind(type, handler);
    auto* window = new wxBoxSizer(wxHORIZONTAL);
    window->Add(rows);
    window->Add(bar, 0, wxEXPAND | wxLEFT, 4);
    return window;
}

wxButton* RowDeleteButton(wxWindow* parent, int row, std::function<void()> onClick)
{
    auto* button = new wxButton(parent, wxID_ANY, "Delete", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                wxString::Format("delete%d", row)); // owned by its parent
    button->Bind(wxEVT_BUTTON, [onClick = std::move(onClick)](wxCommandEvent&) { onClick(); });
    return button;
}

void ShowRowControls(std::initializer_list<wxWindow*> controls, bool shown)
{
    for (wxWindow* control : controls)
        control->Show(shown);
}
