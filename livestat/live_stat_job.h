// What the user-interface thread hands a Live Stat worker: copies of
// everything one check reads, so that the worker never touches the
// document's records while they are drawn, edited, saved or reloaded.
#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "floorplan/hardware.h"
#include "platform/cstring.h"

// The document's two run flags. A file or text search ends early once both
// are off; the document owns them and outlives every worker.
struct LiveStatRunFlags {
    const std::atomic<bool>& owner;  // Live Stat runs here
    const std::atomic<bool>& now;    // a Live Stat Now pass runs
    bool AnyOn() const { return owner.load() || now.load(); }
};

// A record that "Match to Jack#" may take the live state of.
struct JackCandidate {
    int type = 0;
    CString jack;
    int liveState = 0;
};

struct LiveStatJob {
    int slotIndex = -1;
    int recordId = 0;
    // Where the record stood when the job was made; a hint for applying.
    int recordIndex = -1;
    int row = 0;
    CHardware device;
    // The criteria record of the device's kind and this row; none means the
    // row does nothing.
    std::optional<CHardware> criteria;
    // This computer's host name: registry paths that name no computer.
    CString hostName;
    // For "Match to Jack#": the records in array order whose jack equals the
    // device's.
    std::vector<JackCandidate> jackCandidates;
};
