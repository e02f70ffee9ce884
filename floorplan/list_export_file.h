// Writing the text export: never over the data file or a folder, and always
// through a temporary file renamed over the old export, so that a failed
// export leaves the last good one in place.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"

struct ExportFileResult {
    bool ok = false;
    AtomicWriteStep failedStep = AtomicWriteStep::Create;
    std::string reason;
};

// Something stands under that name already (a dangling link counts).
bool ExportTargetExists(const std::filesystem::path& target);

// Why nothing may be written under that name: it leads to the data file
// itself (under any name or link), to a folder, or to something that is not
// a regular file. Nothing when a new file or a regular one stands there.
std::optional<std::string> ExportTargetRefusal(const std::filesystem::path& target,
                                               const std::filesystem::path& dataFile);

// Writes unless refused; a link to a regular file stays a link and its file
// is replaced.
ExportFileResult WriteExportFile(const std::filesystem::path& target, std::string_view bytes,
                                 const std::filesystem::path& dataFile);
