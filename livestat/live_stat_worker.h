// One Live Stat check: one criteria row of one device. The job is made from
// the records on the user-interface thread, the check runs on a worker thread
// against that copy, and its outcome is applied to the records by record id
// back on the user-interface thread.
#pragma once

#include <optional>
#include <string_view>

#include "floorplan/data_file.h"
#include "livestat/criteria_index.h"
#include "livestat/live_probes.h"
#include "livestat/live_stat_job.h"
#include "livestat/live_stat_outcome.h"
#include "platform/clock.h"

// The index of the object (type above 0) with the record id: the hint when it
// still holds it, else the first one in the array; -1 when there is none.
int FindObjectIndex(const RecordArray& records, int recordId, int indexHint);

// The copy a worker needs for one row of one device, with the criteria found
// through the index of these records; nullopt when the device is gone (the
// slot then records it as vanished). The caller sets slotIndex.
std::optional<LiveStatJob> MakeLiveStatJob(const RecordArray& records, CriteriaIndex& criteriaIndex, int recordId,
                                           int indexHint, int row, const CString& hostName);

// The device field a criteria row writes (none for row 0 and other rows),
// and the flag of rows 7 to 11.
const CString* LiveStatRowField(const CHardware& device, int row);
CString* LiveStatRowField(CHardware& device, int row);
bool* LiveStatRowFlag(CHardware& device, int row);

// A field row whose text ends in ">>" is the user's: Live Stat never writes it.
bool IsProtectedRowField(const CHardware& device, int row);

// An expression that, after its leading "^", begins with one of $ * ? + | {
// is refused before it reaches the matcher.
bool IsRejectedExpression(std::string_view expression);
// ASCII lower case, except the character after a backslash, which keeps its
// case so that escapes such as \S, \D and \W keep their meaning.
CString LowerCaseExpression(std::string_view expression);

// Runs the check. Never throws: a failure anywhere ends it with no change.
LiveStatOutcome RunLiveStatRow(const LiveStatJob& job, LiveProbes& probes,
                               const LiveStatRunFlags& flags, const platform::Clock& clock) noexcept;

// Writes the outcome into the record with its id; an outcome whose record is
// gone is dropped. True when the live state, a field or a flag changed (the
// caller then marks the results as changed).
bool ApplyLiveStatOutcome(RecordArray& records, const LiveStatOutcome& outcome);
