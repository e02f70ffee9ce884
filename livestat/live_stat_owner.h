// The owner records of the data file say which instance runs Live Stat (type
// -3) or Live Discover (type -5): a host and user name, an enabled flag in
// m_nLiveStat and a heart-beat in m_tModified. Every instance reads and writes
// them through these helpers; the record is always the first of its type and
// is looked up again whenever the records may have been replaced.
#pragma once

#include <cstdint>
#include <string_view>

#include "floorplan/data_file.h"
#include "platform/cstring.h"
#include "platform/ctime.h"

// The names an instance writes into an owner record.
struct InstanceIdentity {
    CString host;
    CString user;
};

// How the questions name the two features.
inline constexpr std::string_view kLiveStatFeature = "Live stat";
inline constexpr std::string_view kLiveDiscoverFeature = "Live Discover";

// The first record of ownerType (HWTYPE_LS_OWNER or HWTYPE_LD_OWNER), or nullptr.
CHardware* FindOwnerRecord(const RecordArray& records, int ownerType);

// The owner record, appended at the end of the array as a new document holds
// it (not enabled, this instance's names, heart-beat now) when the file has
// none. Throws std::bad_alloc when the array cannot grow.
CHardware& FindOrAddOwnerRecord(RecordArray& records, int ownerType, const InstanceIdentity& self,
                                CTime now);

// Enabled, and host or user differ from this instance's (exact text).
bool IsEnabledElsewhere(const CHardware& owner, const InstanceIdentity& self);
// Host and user are this instance's, enabled or not.
bool NamesInstance(const CHardware& owner, const InstanceIdentity& self);

// "<feature> is enabled by HOST\USER. Do you want to continue to enable
// <feature>? Doing so will prompt the other user to disable <feature>."
CString OwnershipQuestion(const CHardware& owner, std::string_view feature);

// Enabled by this instance; the heart-beat stays as it is.
void TakeOwnership(CHardware& owner, const InstanceIdentity& self);

// Frees a record that names this instance: not enabled, no names, heart-beat
// now. A record that names another instance is left alone, so that a late
// release never erases a claim taken meanwhile. True when the record changed.
bool ReleaseOwnership(CHardware& owner, const InstanceIdentity& self, CTime now);

// Whole hours from the heart-beat to now, rounded toward zero; negative for a
// heart-beat in the future.
std::int64_t HeartbeatAgeHours(const CHardware& owner, CTime now);
