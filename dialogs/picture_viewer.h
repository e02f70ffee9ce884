// "View" of a Location Marker's picture: the picture, when it is one, goes
// to the desktop's opener (xdg-open) as one absolute-path argument, started
// without a shell and not waited for.
#pragma once

#include <wx/window.h>

#include "platform/cstring.h"

// `path` as the marker's list holds it. Anything that cannot be opened is
// told to the user in a message box owned by `owner`.
void ViewMarkerPicture(wxWindow* owner, const CString& path);
