/*
 * Splits a registry path, connects to its computer and reads one value, or walks a computer's
 * HKEY_USERS to find who is logged on. ReadRegistryValue fills in the local computer before
 * connecting, so local and remote reads take the same route through the store; only a remote
 * HKEY_CURRENT_USER branches off into a search over the user keys. Both walks filter keys by name,
 * but with different length thresholds and different treatment of the Classes keys. Failures end
 * as nullopt, except that GetLogonUsers reports zero users when the computer was reached but its
 * user keys could not be listed.
 */
#include "livestat/registry_probe.h"

#include <algorithm>

using platform::RegistryComputer;
using platform::RegistryHive;
using platform::RegistryStore;

namespace {

constexpr std::string_view kComputerPrefix = "\\\\";

// Names of this length or shorter are system accounts, not users.
constexpr int kShortestUserKeyForValue = 17;
constexpr int kShortestUserKeyForLogon = 26;
constexpr std::string_view kClassesSuffix = "Classes";
// A trailing underscore and "Classes".
constexpr int kClassesKeySuffixLength = 8;

// Compares exactly, so it depends on SplitRegistryPath having upper-cased the name.
std::optional<RegistryHive> HiveByName(std::string_view upperName)
{
    if (upperName == "HKEY_LOCAL_MACHINE")
        return RegistryHive::LocalMachine;
    if (upperName == "HKEY_USERS")
        return RegistryHive::Users;
    if (upperName == "HKEY_CLASSES_ROOT")
        return RegistryHive::ClassesRoot;
    if (upperName == "HKEY_CURRENT_USER")
        return RegistryHive::CurrentUser;
    return std::nullopt;
}

// "\\name" to the store's computer name; anything else names no computer.
std::optional<RegistryComputer> ConnectTo(const CString& computer, const RegistryStore& store)
{
    if (!computer.view().starts_with(kComputerPrefix))
        return std::nullopt;
    return store.Connect(computer.view().substr(kComputerPrefix.size()));
}

bool EndsWithNoCase(const CString& text, std::string_view suffix)
{
    return text.GetLength() >= int(suffix.size()) &&
           text.Right(int(suffix.size())).CompareNoCase(suffix) == 0;
}

// An empty rest adds no trailing backslash: a value directly under the user's key is read from
// that key itself.
CString SubkeyPath(const CString& first, const CString& rest)
{
    return rest.IsEmpty() ? first : first + "\\" + rest;
}

std::optional<CString> ReadRemoteCurrentUser(const RegistryComputer& computer, const RegistryPath& path)
{
    const auto users = computer.EnumerateSubkeys(RegistryHive::Users, "");
    if (!users)
        return std::nullopt;
    for (const CString& user : *users) {
        if (user == ".DEFAULT" || EndsWithNoCase(user, kClassesSuffix) ||
            user.GetLength() < kShortestUserKeyForValue)
            continue;
        // A user key without the value does not end the search, so the order of enumeration
        // decides whose value is returned.
        if (auto value = computer.ReadString(RegistryHive::Users, SubkeyPath(user, path.keyPath).view(),
                                             path.valueName.view()))
            return value;
    }
    return std::nullopt;
}

} // namespace

std::optional<RegistryPath> SplitRegistryPath(const CString& path)
{
    const std::string_view text = path.view();
    const std::size_t lastSeparator = text.rfind('\\');
    if (lastSeparator == std::string_view::npos)
        return std::nullopt;
    RegistryPath result;
    result.valueName = CString(text.substr(lastSeparator + 1));
    const bool namesComputer = text.starts_with(kComputerPrefix);
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start < lastSeparator;) {
        // Always finds one: start lies before lastSeparator, which is itself a backslash. For
        // "\\PC\HKEY_USERS\A\\B\V" the parts become PC, HKEY_USERS, A and B, the value name is V
        // and the key path "A\B".
        const std::size_t end = text.find('\\', start);
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::size_t next = 0;
    if (namesComputer) {
        // Reached by "\\V", where the last backslash belongs to the prefix and no computer name
        // precedes the value.
        if (parts.empty())
            return std::nullopt;
        result.computer = CString(kComputerPrefix) + CString(parts[next++]);
    }
    // "\\PC\V" ends here: PC is taken as the computer and nothing is left for the hive.
    if (next >= parts.size())
        return std::nullopt;
    result.hive = CString(parts[next++]);
    result.hive.MakeUpper();
    for (; next < parts.size(); ++next) {
        if (!result.keyPath.IsEmpty())
            result.keyPath += '\\';
        result.keyPath += CString(parts[next]);
    }
    return result;
}

std::optional<CString> ReadRegistryValue(const CString& path, const CString& localHostName,
                                         const RegistryStore& store)
{
    auto parts = SplitRegistryPath(path);
    if (!parts)
        return std::nullopt;
    const CString localComputer = CString(kComputerPrefix) + localHostName;
    // Must precede the comparison below, so that HKEY_CURRENT_USER without a computer is read
    // directly and not searched for among the users.
    if (parts->computer.IsEmpty())
        parts->computer = localComputer;
    const auto hive = HiveByName(parts->hive.view());
    if (!hive)
        return std::nullopt;
    const auto computer = ConnectTo(parts->computer, store);
    if (!computer)
        return std::nullopt;
    // Another computer's current user is whoever is logged on there; the
    // comparison is exact, so "\\MYPC" on host mypc counts as another computer.
    if (*hive == RegistryHive::CurrentUser && !(parts->computer == localComputer))
        return ReadRemoteCurrentUser(*computer, *parts);
    return computer->ReadString(*hive, parts->keyPath.view(), parts->valueName.view());
}

std::optional<LogonUsers> GetLogonUsers(const CString& computer, const RegistryStore& store)
{
    const auto registry = ConnectTo(computer, store);
    if (!registry)
        return std::nullopt;
    const bool volatileEnvironment = registry->MajorVersion() >= 6;
    LogonUsers found;
    const auto users = registry->EnumerateSubkeys(RegistryHive::Users, "");
    if (!users)
        return found;
    for (const CString& user : *users) {
        // The limit itself passes: a name of 25 characters is skipped, one of 26 is examined.
        if (user == ".DEFAULT" || user.GetLength() < kShortestUserKeyForLogon)
            continue;
        std::optional<CString> name;
        if (volatileEnvironment) {
            // Classes keys are not excluded on this branch; like the others, they count only if
            // they hold the value.
            name = registry->ReadString(RegistryHive::Users, (user + "\\Volatile Environment").view(),
                                        "USERNAME");
        } else if (EndsWithNoCase(user, kClassesSuffix)) {
            // Cuts eight characters, underscore included, to get from the Classes key to the
            // user's own key. That key yields nothing on its own turn in this branch, so a user is
            // not counted twice.
            const CString userKey = user.Left(user.GetLength() - kClassesKeySuffixLength);
            name = registry->ReadString(
                RegistryHive::Users,
                (userKey + "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer").view(),
                "Logon User Name");
        }
        if (!name)
            continue;
        ++found.count;
        // An empty name is counted but leaves the place open: "" followed by "ann" gives a count
        // of 2 and "ann" as firstUser.
        if (found.firstUser.IsEmpty())
            found.firstUser = *name;
    }
    return found;
}
