// How a file or text search ended, and the run-flag check it makes before
// each line and each file name.
#pragma once

#include <atomic>
#include <functional>
#include <optional>

#include "livestat/regex.h"

enum class SearchEnd {
    Found,
    NotFound,       // nothing matched, or no file matches the specification
    Stopped,        // the run flags said stop before a match was found
    NotReadable,    // missing, not a regular file, or could not be opened
    ReadError,      // a read failed part-way
    PatternFailed,  // the pattern did not compile, or a match hit a limit
};

struct SearchOutcome {
    SearchEnd end = SearchEnd::NotFound;
    // With PatternFailed: the reason, for the caller's one log line.
    std::optional<RegexFailure> patternFailure;
    // A line longer than the bound was matched by its first part only.
    bool lineCut = false;

    bool Found() const { return end == SearchEnd::Found; }
};

// Asked before each line or name is examined; false ends the search as Stopped.
using SearchContinues = std::function<bool()>;

// Live Stat searches go on while Live Stat runs here or Live Stat Now runs.
inline SearchContinues WhileEitherRuns(const std::atomic<bool>& liveStatOwner, const std::atomic<bool>& liveStatNow)
{
    return [&liveStatOwner, &liveStatNow] { return liveStatOwner.load() || liveStatNow.load(); };
}
