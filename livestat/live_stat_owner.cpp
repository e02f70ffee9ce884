/*
 * Finds, claims, frees and ages the record that says which instance runs a feature. A caller looks
 * the record up by type, asks the user when another instance has it enabled, and then takes it; a
 * release compares the names again first. These helpers change records in memory only, so other
 * instances see a claim or release once the caller has saved.
 */
#include "livestat/live_stat_owner.h"

#include <memory>

CHardware* FindOwnerRecord(const RecordArray& records, int ownerType)
{
    for (const auto& record : records)
        if (record->m_nType == ownerType)
            return record.get();
    return nullptr;
}

CHardware& FindOrAddOwnerRecord(RecordArray& records, int ownerType, const InstanceIdentity& self,
                                CTime now)
{
    if (CHardware* owner = FindOwnerRecord(records, ownerType))
        return *owner;
    auto record = std::make_unique<CHardware>();
    record->m_nType = ownerType;
    record->m_nLiveStat = 0;
    record->m_strName = self.host;
    record->m_strUsername = self.user;
    record->m_tModified = now;
    records.push_back(std::move(record));
    // The record lives on the heap, so this reference survives later growth of the array, but not
    // a reload that replaces the records.
    return *records.back();
}

bool IsEnabledElsewhere(const CHardware& owner, const InstanceIdentity& self)
{
    return owner.m_nLiveStat > 0 && !NamesInstance(owner, self);
}

bool NamesInstance(const CHardware& owner, const InstanceIdentity& self)
{
    return owner.m_strName == self.host && owner.m_strUsername == self.user;
}

CString OwnershipQuestion(const CHardware& owner, std::string_view feature)
{
    const CString name(feature);
    return name + " is enabled by " + owner.m_strName + "\\" + owner.m_strUsername +
           ". Do you want to continue to enable " + name +
           "? Doing so will prompt the other user to disable " + name + ".";
}

void TakeOwnership(CHardware& owner, const InstanceIdentity& self)
{
    owner.m_nLiveStat = 1;
    owner.m_strName = self.host;
    owner.m_strUsername = self.user;
}

bool ReleaseOwnership(CHardware& owner, const InstanceIdentity& self, CTime now)
{
    if (!NamesInstance(owner, self))
        return false;
    owner.m_nLiveStat = 0;
    owner.m_strName.Empty();
    owner.m_strUsername.Empty();
    owner.m_tModified = now;
    return true;
}

std::int64_t HeartbeatAgeHours(const CHardware& owner, CTime now)
{
    // Integer division drops the fraction: 5400 seconds give 1 hour, and -1800 give 0, so a
    // heart-beat half an hour ahead does not come out negative.
    return SecondsBetween(owner.m_tModified, now) / 3600;
}
