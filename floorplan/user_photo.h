// The user photo of the hover look: a BMP named after the device's user in the
// photo folder. The user name comes from the shared data file, the clipboard
// and remote lookups, so it only ever names a file inside that folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <wx/image.h>

#include "floorplan/file_status.h"
#include "platform/cstring.h"

// The photo's base name: the user name, or without its first and last
// character when it starts with "["; nullopt when that is empty or holds
// "/", "\", NUL or "..".
std::optional<std::string> UserPhotoName(const CString& userName);

// Keeps the photo last read and reads the file again only when it changed.
class UserPhotoLoader {
public:
    // The photo of `userName` in `folder`; an invalid image when there is none
    // or the file is no regular file that decodes as a bitmap.
    wxImage Load(const CString& folder, const CString& userName);

private:
    std::filesystem::path m_path;
    std::optional<FileStatus> m_status;
    wxImage m_image;
};
