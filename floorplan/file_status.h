// What a data file looked like when this instance last read or wrote it.
// Nanosecond times, size, inode and device together: two saves within one
// second, or a rename over the file, still count as a change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/ctime.h"

struct FileStatus {
    std::int64_t modifiedNs = 0;
    std::int64_t size = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;

    CTime ModifiedTime() const { return CTime(std::int32_t(modifiedNs / 1'000'000'000)); }
    friend bool operator==(const FileStatus&, const FileStatus&) = default;
};

std::optional<FileStatus> ReadFileStatus(const std::filesystem::path& path);
