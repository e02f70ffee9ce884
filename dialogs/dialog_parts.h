// Pieces the record dialogs share: a list filled from a form's entries, the
// refused priority, and the static texts of a record's id and state.
#pragma once

#include <optional>
#include <vector>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/cstring.h"

namespace dialog_parts {

// A read-only list holding `entries` in their order, `selection` chosen.
wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<CString>& entries,
                     std::optional<std::size_t> selection);
std::optional<std::size_t> ChosenIndex(const wxChoice& choice);
// The range message of a priority, the focus on its list; always false.
bool RefusePriority(wxChoice& priority);
// A static text showing record bytes, with its label, added to `grid`.
void AddStatic(wxWindow* parent, wxSizer& grid, const char* label, int id, const CString& text);
// A labelled edit control exchanging `text` as record bytes, added to `grid`.
wxTextCtrl* AddEdit(wxWindow* parent, wxSizer& grid, const char* label, int id, CString& text, long style = 0);

} // namespace dialog_parts
