// What this instance remembers of the shared data file between polls beyond
// its status: a file that failed to load, and which failures the log has
// already told, so that an outage is logged once and not at every poll.
#pragma once

#include <optional>

#include "floorplan/file_status.h"

struct DataFileWatch {
    // The file as it was when a reload of it failed: read again only once it
    // has changed, not at every poll.
    std::optional<FileStatus> failedReload;
    // "Error accessing datafile ...": a save failed; cleared by the next save that works.
    bool saveFailureLogged = false;
    // The poll's "Error reading/loading from datafile!" and "Error writing to
    // datafile!" for a file it cannot find; cleared once it finds it again.
    bool statusFailureLogged = false;
    bool writeCheckFailureLogged = false;
};
