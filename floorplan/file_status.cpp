/*
 * Takes a file's status from stat, which follows symbolic links, and gives nullopt when that call
 * fails.
 */
#include "floorplan/file_status.h"

#include <sys/stat.h>

std::optional<FileStatus> ReadFileStatus(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileStatus status;
    // Widened before multiplying, so the product is computed in 64 bits.
    status.modifiedNs = std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    status.size = info.st_size;
    status.inode = info.st_ino;
    status.device = info.st_dev;
    return status;
}
