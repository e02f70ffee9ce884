// Opening another data file in place of the open one (File > Open, a recent
// file, a file dropped on the window).
#pragma once

#include <filesystem>

#include "floorplan/document.h"
#include "floorplan/view_core.h"

enum class OpenOutcome { Opened, NotRead, Cancelled };

// The new file is read first; only when it loads is the open document closed
// (its SaveModified, which may ask about unsaved changes) and the new one
// taken and prepared for display. A file that does not load leaves
// everything as it was; the log and a message box say why.

OpenOutcome OpenAnotherDataFile(CTarvelloDoc& doc, CTarvelloView& view, const std::filesystem::path& path);
