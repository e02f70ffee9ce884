// The program's icon, from the installed or the source tree's res/ folder.
#pragma once

#include <wx/bitmap.h>

wxBitmap ProgramIcon();
