#include "floorplan/document_services.h"

#include "platform/host_identity.h"

CString SystemHostInfo::HostName() const
{
    return platform::GetLocalHostName();
}

CString SystemHostInfo::LoginName() const
{
    return platform::GetLoginName();
}

std::vector<std::filesystem::path> DefaultPictureFolders()
{
    std::error_code error;
    auto here = std::filesystem::current_path(error);
    std::vector<std::filesystem::path> folders;
    if (!error)
        folders.push_back(here);
    folders.emplace_back(TARVELLO_SHARE_DIR);
    return folders;
}
