/*
 * Turns a user name into a checked file name and loads that bitmap, keeping the last result.
 */
#include "floorplan/user_photo.h"

#include "floorplan/device_pictures.h"

std::optional<std::string> UserPhotoName(const CString& userName)
{
    CString name = userName;
    // "[anna]" becomes "anna"; the last character is dropped whatever it is.
    if (name.GetAt(0) == '[')
        name = name.Mid(1, name.GetLength() - 2);
    const std::string_view text = name.view();
    // The explicit length of 3 brings the NUL into the searched set.
    if (text.empty() || text.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos ||
        text.find("..") != std::string_view::npos)
        return std::nullopt;
    return std::string(text);
}

wxImage UserPhotoLoader::Load(const CString& folder, const CString& userName)
{
    auto name = UserPhotoName(userName);
    if (!name)
        return {};
    std::filesystem::path path(folder.str() + "/" + *name + ".bmp");
    auto status = ReadFileStatus(path);
    if (!status)
        return {};
    // A failed decode is kept as well, so the file is not decoded again until its path or status
    // changes.
    if (path != m_path || status != m_status) {
        m_path = path;
        m_status = status;
        m_image = LoadBitmapFile(path);
    }
    return m_image;
}
