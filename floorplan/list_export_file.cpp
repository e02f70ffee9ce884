/*
 * Decides whether an export may go to a path, then writes it atomically. WriteExportFile repeats
 * the refusal check itself, so it holds even for callers that did not ask first.
 */
#include "floorplan/list_export_file.h"

#include <span>
#include <sys/stat.h>

namespace {

bool SameFile(const struct stat& a, const struct stat& b)
{
    // Inode numbers are unique only within one device, so both must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool ExportTargetExists(const std::filesystem::path& target)
{
    struct stat info {};
    // lstat looks at the link itself, which is why a dangling one is found.
    return !target.empty() && ::lstat(target.c_str(), &info) == 0;
}

std::optional<std::string> ExportTargetRefusal(const std::filesystem::path& target,
                                               const std::filesystem::path& dataFile)
{
    if (target.empty())
        return "no export file name";
    struct stat info {};
    // stat follows links; when it fails, nothing is refused here and any trouble is left to
    // surface in the write.
    if (::stat(target.c_str(), &info) != 0)
        return std::nullopt;
    if (S_ISDIR(info.st_mode))
        return target.string() + " is a folder";
    struct stat data {};
    if (!dataFile.empty() && ::stat(dataFile.c_str(), &data) == 0 && SameFile(info, data))
        return target.string() + " is the data file";
    if (!S_ISREG(info.st_mode))
        return target.string() + " is not a regular file";
    return std::nullopt;
}

ExportFileResult WriteExportFile(const std::filesystem::path& target, std::string_view bytes,
                                 const std::filesystem::path& dataFile)
{
    // A refusal is reported as a failure of the Create step, as nothing has been written yet.
    if (auto refusal = ExportTargetRefusal(target, dataFile))
        return {false, AtomicWriteStep::Create, std::move(*refusal)};
    ExportFileResult result;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    result.ok =
        WriteFileAtomically(target, std::span(data, bytes.size()), result.reason, nullptr, &result.failedStep);
    return result;
}
