/*
 * Mirrors a small in-memory list to the profile: the constructor loads it, and Add and Remove
 * change the vector and then call Store.
 */
#include "floorplan/recent_files.h"

#include <algorithm>
#include <string>

namespace {
constexpr std::string_view kSection = "Recent File List";
std::string KeyOf(int index) { return "File" + std::to_string(index + 1); }
}

RecentFileList::RecentFileList(platform::ProfileStore& profile) : m_profile(profile)
{
    for (int i = 0; i < kSize; ++i) {
        auto value = m_profile.ReadString(kSection, KeyOf(i));
        // Blank keys are skipped, so gaps in the profile close up and the order stays.
        if (value && !value->IsEmpty())
            m_files.emplace_back(value->str());
    }
}

void RecentFileList::Add(const std::filesystem::path& path)
{
    std::error_code error;
    auto absolute = std::filesystem::absolute(path, error);
    // If no absolute path can be formed, the path is kept as given.
    const auto& entry = error ? path : absolute;
    std::erase(m_files, entry);
    m_files.insert(m_files.begin(), entry);
    if (m_files.size() > kSize)
        m_files.resize(kSize);
    Store();
}

void RecentFileList::Remove(const std::filesystem::path& path)
{
    std::erase(m_files, path);
    Store();
}

void RecentFileList::Store()
{
    // Writes the unused keys too, so a removed entry does not come back at the next load.
    for (int i = 0; i < kSize; ++i) {
        CString value = i < int(m_files.size()) ? CString(m_files[std::size_t(i)].string()) : CString();
        m_profile.WriteProfileString(kSection, KeyOf(i), value);
    }
}
