// Makes the desktop open ".tl" files with this program: a MIME type and a
// desktop entry for the user, written only when they are not there yet.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

struct FileTypeRegistration {
    bool alreadyRegistered = false;
    bool ok = true;
    std::string error;
};

// Writes mime/packages/tarvello.xml and applications/tarvello.desktop under
// dataHome (the user's is platform::DataHome()) unless a definition of the
// type already exists there or in the system folders, then refreshes the
// user's MIME database when the tool is there. `program` is the absolute path
// the desktop entry starts.
FileTypeRegistration RegisterFileTypeForUser(const std::filesystem::path& dataHome,
                                             const std::filesystem::path& program);

} // namespace platform
