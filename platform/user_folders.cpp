#include "platform/user_folders.h"

#include <cstdlib>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// The XDG folder in `variable`, or `fallback` below the home folder. Only an
// absolute path counts: a relative one would move with the working folder.
std::filesystem::path XdgFolder(const char* variable, const std::filesystem::path& fallback)
{
    if (const char* folder = std::getenv(variable); folder && *folder == '/')
        return folder;
    return HomeFolder() / fallback;
}

} // namespace

std::filesystem::path HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? std::size_t(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return ".";
}

std::filesystem::path ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path DataHome()
{
    return XdgFolder("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::filesystem::path ProgramDataHome() { return DataHome() / "Tarvello Zozi!"; }

std::filesystem::path ProgramPath()
{
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

} // namespace platform
