// The per-user settings: a small INI file of our own, shared by every running
// instance of the user. Key names are kept raw (a "/" or a whole data-file path
// is an ordinary key name) and compared without regard to case; whatever would
// break a line is escaped, so any bytes of a key or value come back as written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cstring.h"

namespace platform {

class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path file);
    ~ProfileStore();
    ProfileStore(const ProfileStore&) = delete;
    ProfileStore& operator=(const ProfileStore&) = delete;

    // ${XDG_CONFIG_HOME:-$HOME/.config}/Tarvello Zozi!/Tarvello Zozi!.ini
    static std::filesystem::path DefaultPath();
    const std::filesystem::path& Path() const { return m_file; }

    // Absent, or stored but not a signed 32-bit decimal: nullopt.
    std::optional<int> ReadInt(std::string_view section, std::string_view key) const;
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const;
    // False when the file could not be written; the stored value is then unchanged.
    bool WriteProfileInt(std::string_view section, std::string_view key, int value);

    std::optional<CString> ReadString(std::string_view section, std::string_view key) const;
    CString GetProfileString(std::string_view section, std::string_view key,
                             const CString& defaultValue) const;
    bool WriteProfileString(std::string_view section, std::string_view key, const CString& value);
    // Several values of one section with one re-read and one replace of the file.
    bool WriteProfileInts(std::string_view section, std::span<const std::pair<std::string_view, int>> values);

    // A file too large to be read whole is never written, since the write
    // would drop what was not read; the handler is told why, once each time
    // writes start being refused. A refusal before any handler is set waits
    // for the first one.
    void SetNoticeHandler(std::function<void(const CString&)> handler);

    // Every key of the section with its value, in the file's order.
    std::vector<std::pair<CString, CString>> ReadSection(std::string_view section) const;

private:
    struct Contents;
    struct FileIdentity {
        bool exists = false;
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    static FileIdentity IdentityOf(const std::filesystem::path& file);
    // The contents as other instances last left them; the caller holds m_mutex.
    const Contents& Current() const;

    bool WriteAndTell(std::string_view section, std::span<const std::pair<std::string_view, std::string>> values);
    // Replaces the named values under the writers' lock; the caller holds
    // m_mutex. A refusal to tell a handler comes back in `notice`.
    bool WriteValues(std::string_view section, std::span<const std::pair<std::string_view, std::string>> values,
                     std::optional<CString>& notice);

    std::filesystem::path m_file;
    mutable std::mutex m_mutex;
    std::function<void(const CString&)> m_noticeHandler;
    std::optional<CString> m_pendingNotice;
    bool m_refusalTold = false;
    mutable std::unique_ptr<Contents> m_cache;
    mutable FileIdentity m_cachedIdentity;
};

} // namespace platform
