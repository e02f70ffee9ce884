// The owner records as the commands and the poll use them: the question
// before a take-over, and the check after each reload that what runs here is
// still written down as this instance's.
#include <algorithm>
#include <new>
#include <unordered_map>

#include "floorplan/view_core.h"

namespace {

std::string_view FeatureName(int ownerType)
{
    return ownerType == HWTYPE_LD_OWNER ? kLiveDiscoverFeature : kLiveStatFeature;
}

bool AnyObject(const RecordArray& records)
{
    return std::any_of(records.begin(), records.end(),
                       [](const auto& record) { return IsObject(record->m_nType); });
}

std::size_t ServedSlots(const CTarvelloDoc& doc)
{
    return std::min(doc.m_arrLSWorkers.size(), std::size_t(std::max(doc.m_nLSSlotCount, 0)));
}

} // namespace

InstanceIdentity CTarvelloView::OwnerIdentity() const
{
    return {m_document.m_strHostName, m_document.m_strUserName};
}

// Asks before taking an owner record that names another instance as running.
// The data-file poll is held while the question is open, and the record is
// looked up again after each answer: a Yes counts only for the owner it was
// given for, so an owner that changed meanwhile is asked about again.
bool CTarvelloView::ConfirmOwnerTakeOver(int ownerType)
{
    const auto self = OwnerIdentity();
    CString agreed;
    bool pollHeld = false;
    bool confirmed = true;
    for (;;) {
        const CHardware* owner = FindOwnerRecord(m_document.m_arrDevices, ownerType);
        if (!owner || !IsEnabledElsewhere(*owner, self))
            break;
        const CString who = owner->m_strName + "\\" + owner->m_strUsername;
        if (!agreed.IsEmpty() && who == agreed)
            break;
        if (!pollHeld) {
            m_ui.KillTimer(TIMER_DATAFILE);
            pollHeld = true;
        }
        const auto answer = m_ui.ShowMessage(OwnershipQuestion(*owner, FeatureName(ownerType)),
                                             platform::MessageButtons::YesNo,
                                             platform::MessageIcon::Question);
        if (answer != platform::MessageAnswer::Yes) {
            confirmed = false;
            break;
        }
        agreed = who;
    }
    if (pollHeld)
        m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
    return confirmed;
}

// A file without the owner record gets one, so that a claim can be written down.
CHardware* CTarvelloView::OwnerRecordOrNew(int ownerType)
{
    try {
        return &FindOrAddOwnerRecord(m_document.m_arrDevices, ownerType, OwnerIdentity(),
                                     m_document.Services().clock.Now());
    } catch (const std::bad_alloc&) {
        m_ui.ShowMessage("Out of memory", platform::MessageButtons::Ok, platform::MessageIcon::Stop);
        return nullptr;
    }
}

void CTarvelloView::RecheckOwnershipAfterReload()
{
    auto& doc = m_document;
    // Slots name their devices by record id; the indices belong to the array
    // just replaced, whether Live Stat or only a Live Stat Now pass runs.
    std::unordered_map<int, int> indexById;
    for (std::size_t i = 0; i < doc.m_arrDevices.size(); ++i)
        if (IsObject(doc.m_arrDevices[i]->m_nType))
            indexById.emplace(doc.m_arrDevices[i]->m_nRecID, int(i));
    for (std::size_t i = 0; i < ServedSlots(doc); ++i) {
        CLiveStatSlot& slot = doc.m_arrLSWorkers[i];
        if (slot.IsFree())
            continue;
        if (auto found = indexById.find(slot.m_nRecID); found != indexById.end())
            slot.m_nIndex = found->second;
        else
            slot.Free();
    }
    RebuildHeldRecordIds();
    m_criteriaIndex.Invalidate();
    RecheckLiveStatOwner();
    ReapplyLiveStatRelease();
    RecheckLiveDiscoverOwner();
}

// What runs here must still be written down as ours after a reload: a claim
// that another instance took is asked about; one that a stale write by
// another instance erased is made again.
void CTarvelloView::RecheckLiveStatOwner()
{
    auto& doc = m_document;
    if (!doc.m_bLSOwner)
        return;
    if (!AnyObject(doc.m_arrDevices)) {
        OnToolsLiveStat();
        return;
    }
    const auto self = OwnerIdentity();
    CHardware* owner = FindOwnerRecord(doc.m_arrDevices, HWTYPE_LS_OWNER);
    if (owner && owner->m_nLiveStat > 0 && NamesInstance(*owner, self))
        return;
    if (owner && IsEnabledElsewhere(*owner, self) && !ConfirmOwnerTakeOver(HWTYPE_LS_OWNER)) {
        // The record stays the other instance's.
        doc.m_bLSOwner = false;
        m_ui.KillTimer(TIMER_LIVESTAT);
        for (std::size_t i = 0; i < ServedSlots(doc); ++i)
            doc.m_arrLSWorkers[i].Free();
        RebuildHeldRecordIds();
        // A Live Stat Now pass that ran with Live Stat goes on alone.
        if (doc.m_bLSNow)
            m_ui.SetTimer(TIMER_LIVESTAT, doc.m_nLSPeriodMs);
        return;
    }
    owner = OwnerRecordOrNew(HWTYPE_LS_OWNER);
    if (!owner)
        return;
    TakeOwnership(*owner, self);
    m_bHoldSave = false;
    SaveUnlessChangedOnDisk();
}

// As for Live Stat; and a release that did not reach the file is made again
// while the reloaded record still names this instance as running.
void CTarvelloView::RecheckLiveDiscoverOwner()
{
    auto& doc = m_document;
    const auto self = OwnerIdentity();
    CHardware* owner = FindOwnerRecord(doc.m_arrDevices, HWTYPE_LD_OWNER);
    if (!doc.m_bLDOn) {
        if (m_bLDReleasePending && owner && owner->m_nLiveStat > 0 && NamesInstance(*owner, self)) {
            ReleaseLiveDiscoverOwner(*owner);
            m_bHoldSave = false;
            m_bLDReleasePending = !SaveUnlessChangedOnDisk();
        } else {
            m_bLDReleasePending = false;
        }
        return;
    }
    if (owner && owner->m_nLiveStat > 0 && NamesInstance(*owner, self))
        return;
    if (owner && IsEnabledElsewhere(*owner, self) && !ConfirmOwnerTakeOver(HWTYPE_LD_OWNER)) {
        // The record stays the other instance's. A ping still running ends on
        // its own; its thread is joined when Live Discover starts again here
        // or when the view goes.
        doc.m_bLDOn = false;
        m_ui.KillTimer(TIMER_DISCOVER);
        return;
    }
    owner = OwnerRecordOrNew(HWTYPE_LD_OWNER);
    if (!owner)
        return;
    TakeOwnership(*owner, self);
    m_bHoldSave = false;
    SaveUnlessChangedOnDisk();
}
