// The parts the dialogs with windowed rows share: the scroll bar beside the
// rows, its events as steps of the rows and its range and thumb from them,
// and each row's "Delete" button.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>

#include <wx/string.h>

#include "floorplan/windowed_rows.h"

class wxButton;
class wxScrollBar;
class wxScrollEvent;
class wxSizer;
class wxWindow;

// The steps the rows take; nullopt for the events they leave to the bar.
std::optional<ScrollStep> ScrollStepOf(const wxScrollEvent& event);
// The rows with a vertical scroll bar named `name` at their right; `handler`
// gets the bar's events that are steps of the rows.
wxSizer* WithRowsScrollBar(wxWindow* parent, wxSizer* rows, const wxString& name,
                           std::function<void(wxScrollEvent&)> handler, wxScrollBar*& bar);
// The "Delete" button of a row, named "delete<row>".
wxButton* RowDeleteButton(wxWindow* parent, int row, std::function<void()> onClick);
void ShowRowControls(std::initializer_list<wxWindow*> controls, bool shown);
// Positions 0 to the last first row, the thumb one page of rows; the bar
// shows only while there are more records than rows.
void ShowRowsScrollBar(wxScrollBar& bar, const WindowedRows& rows);
