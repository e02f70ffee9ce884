// The "Registry" and "Who's Logon" checks, read from the registry store that
// stands in for the registries of this and other computers.
#pragma once

#include <optional>

#include "platform/cstring.h"
#include "platform/registry_store.h"

// A registry path [\\computer\]HIVE\key\...\value taken apart. Empty parts
// (two backslashes in a row) are skipped; what follows the last backslash is
// the value name (empty: the key's default value).
struct RegistryPath {
    CString computer;   // "\\" + name, or empty when the path names none
    CString hive;       // upper-cased
    CString keyPath;    // the key names joined by backslashes, as written
    CString valueName;  // as written
};

// nullopt for a path without any backslash or without a hive.
std::optional<RegistryPath> SplitRegistryPath(const CString& path);

// The value's data as text up to its first zero byte, whatever its type
// (a value longer than the 256-byte query buffer fails). Without a computer
// the path is read on "\\" + localHostName, through the same store. Only the
// four hive names written out in full count, in any letter case.
// HKEY_CURRENT_USER of any computer but exactly "\\" + localHostName is read
// through that computer's HKEY_USERS: the first user's key that holds the
// value. nullopt: no connection, hive, key or value.
std::optional<CString> ReadRegistryValue(const CString& path, const CString& localHostName,
                                         const platform::RegistryStore& store);

struct LogonUsers {
    CString firstUser;  // the first non-empty user name read
    int count = 0;      // every user value read; 0 means nobody is logged on
};

// The users logged on at computer ("\\" + host name or dotted address), found
// in its HKEY_USERS by the layout its Windows version uses. nullopt when the
// computer cannot be reached.
std::optional<LogonUsers> GetLogonUsers(const CString& computer, const platform::RegistryStore& store);
