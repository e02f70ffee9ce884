// The rules of a sorted list box or drop-down list as the other instances'
// screens show them: entries ordered by an ASCII compare without regard to
// case (equal entries in the order they came), and selection by text picking
// the first entry that begins with it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/cstring.h"

// Inserts `entry` at its sorted place; returns where it now stands.
std::size_t InsertSorted(std::vector<CString>& entries, const CString& entry);
// The entries in the order a sorted list shows them.
std::vector<CString> SortedEntries(std::vector<CString> entries);
// The first entry that begins with `prefix`, letter case aside.
std::optional<std::size_t> FindEntryWithPrefix(const std::vector<CString>& entries, const CString& prefix);
