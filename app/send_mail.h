// File > Send...: the data file handed to the desktop's mail program as an
// attachment, started with an argv (never through a shell).
#pragma once

#include <filesystem>

#include <wx/string.h>

// The mail program's full path, or empty when the desktop has none.
wxString FindMailProgram();
// False when there is no mail program or it could not be started.
bool SendDataFileByMail(const std::filesystem::path& dataFile);
