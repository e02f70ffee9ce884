// What a Live Stat worker hands back: the writes one check makes to its
// device, applied by record id on the user-interface thread, and the lines
// the user-interface thread logs for it (workers log nothing themselves).
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/cstring.h"
#include "platform/ctime.h"
#include "platform/ole_date_time.h"

// One log line. key says what it is about, so that it is logged once however
// often the check repeats; neither holds an argument or a value read, which
// may be secrets (communities, passwords in registry values).
struct LiveStatNotice {
    CString key;
    CString text;
};

struct LiveStatOutcome {
    int slotIndex = -1;
    int recordId = 0;
    int recordIndex = -1;
    int row = 0;

    // The live state, a field text or a flag changed: the document's results
    // are then marked as changed.
    bool changed = false;

    // Each write is present only when the check makes it.
    std::optional<int> liveState;       // row 0
    std::optional<CString> fieldText;   // rows 1 to 11
    std::optional<bool> flag;           // rows 7 to 11
    std::optional<COleDateTime> reminder;  // row 11, when its flag turned on
    std::optional<CTime> modified;

    // Text-search bookkeeping, written even when nothing else changes: the
    // device changed since its files were last searched, so every row's file
    // time was cleared and the base moved up.
    bool rowFilesCleared = false;
    std::optional<CTime> textSearchBase;
    std::optional<CTime> rowFile;  // this row's entry

    std::vector<LiveStatNotice> notices;
};

// Lets each notice through the first time its key is seen.
class LiveStatNoticeFilter {
public:
    bool FirstTime(const LiveStatNotice& notice) { return m_seen.insert(notice.key.str()).second; }

private:
    std::unordered_set<std::string> m_seen;
};
