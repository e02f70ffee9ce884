// The scroll bar beside a dialog's windowed rows: its events as steps of the
// rows, and its range and thumb from them.
#pragma once

#include <functional>
#include <optional>

#include "floorplan/windowed_rows.h"

class wxScrollBar;
class wxScrollEvent;

// The steps the rows take; nullopt for the events they leave to the bar.
std::optional<ScrollStep> ScrollStepOf(const wxScrollEvent& event);
// `handler` gets the bar's events that are steps of the rows.
void BindRowsScroll(wxScrollBar& bar, std::function<void(wxScrollEvent&)> handler);
// Positions 0 to the last first row, the thumb one page of rows; the bar
// shows only while there are more records than rows.
void ShowRowsScrollBar(wxScrollBar& bar, const WindowedRows& rows);
