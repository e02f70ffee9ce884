// What this instance remembers of the shared data file between polls beyond
// its status: which failures the log has already told, so that an outage is
// logged once and not at every poll or retry.
#pragma once

struct DataFileWatch {
    // "Error accessing datafile ...": a save failed; cleared by the next save that works.
    bool saveFailureLogged = false;
    // The poll's "Error reading/loading from datafile!" and "Error writing to
    // datafile!" for a file it cannot find; cleared once it finds it again.
    bool statusFailureLogged = false;
    bool writeCheckFailureLogged = false;
};
