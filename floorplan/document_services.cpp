/*
 * Passes host and login names through from the platform layer and builds the picture search list,
 * in which a folder's position is its priority. DefaultPictureFolders feeds the process's own
 * paths into PictureFoldersFor, which works on path text alone and doesn't check that a folder
 * exists.
 */
#include "floorplan/document_services.h"

#include <algorithm>

#include "platform/host_identity.h"
#include "platform/user_folders.h"

CString SystemHostInfo::HostName() const
{
    return platform::GetLocalHostName();
}

CString SystemHostInfo::LoginName() const
{
    return platform::GetLoginName();
}

std::vector<std::filesystem::path> PictureFoldersFor(const std::filesystem::path& program,
                                                     const std::filesystem::path& workingFolder)
{
    std::vector<std::filesystem::path> folders;
    auto add = [&folders](const std::filesystem::path& folder) {
        // Comparing normalized text makes a/../b and b one folder.
        const auto normal = folder.lexically_normal();
        if (!folder.empty() && std::find(folders.begin(), folders.end(), normal) == folders.end())
            folders.push_back(normal);
    };
    add(workingFolder);
    if (program.has_parent_path()) {
        add(program.parent_path() / "res");
        // For /opt/x/bin/app this gives /opt/x/share/tarvello, beside /opt/x/bin/res from the line
        // before.
        add(program.parent_path().parent_path() / "share" / "tarvello");
    }
    add(TARVELLO_SHARE_DIR);
    return folders;
}

std::vector<std::filesystem::path> DefaultPictureFolders()
{
    std::error_code error;
    // The error_code form doesn't throw when the working folder can't be read; the empty path
    // passed on instead is skipped by add.
    auto here = std::filesystem::current_path(error);
    return PictureFoldersFor(platform::ProgramPath(), error ? std::filesystem::path() : here);
}
