// The four most recently opened data files, kept in the profile's
// [Recent File List] as File1..File4, newest first.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/profile_store.h"

class RecentFileList {
public:
    static constexpr int kSize = 4;

    explicit RecentFileList(platform::ProfileStore& profile);

    const std::vector<std::filesystem::path>& Files() const { return m_files; }
    // Puts the path first, dropping an older entry of the same file and the
    // oldest beyond four, and writes the list.
    void Add(const std::filesystem::path& path);
    void Remove(const std::filesystem::path& path);

private:
    void Store();

    platform::ProfileStore& m_profile;
    std::vector<std::filesystem::path> m_files;
};
