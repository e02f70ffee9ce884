// Keeps a top-level window's place in the profile: after the window was moved
// or resized, its outer rectangle is written once the program is idle, when the
// window is shown and neither minimized nor maximized. GTK may report a
// maximize only after the size event it caused, so the state is read when
// idle, not in the event.
#pragma once

#include <string>

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include "app/window_place.h"

// The bindings live with the window; `profile` must outlive it.
void KeepWindowPlace(wxTopLevelWindow& window, platform::ProfileStore& profile, std::string prefix);

// A window other than the main frame moves to its stored place only when the
// whole place is stored, then keeps it.
void RestoreAndKeepPlace(wxTopLevelWindow& window, platform::ProfileStore& profile, std::string prefix);

inline wxRect ToWxRect(const window_place::Rect& rect)
{
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}
