// Live Discover: the command with its owner record, the walk over the address
// ranges one address per tick of timer 3, and the devices it adds.
#include <new>
#include <string>

#include "floorplan/view_core.h"
#include "livestat/ip_address.h"

namespace {

constexpr int kPingPeriodMs = 5000;
constexpr int kSkipPeriodMs = 1000;
constexpr int kStoppingPeriodMs = 300;

// The address an object's IP field stands for: without blanks on either
// side, and without a final ">>" (the user's mark that Live Stat must not
// overwrite it) and the blanks before that.
CString HeldAddress(const CHardware& record)
{
    CString ip = record.m_strIP;
    ip.Trim();
    if (ip.Right(2) == ">>") {
        ip = ip.Left(ip.GetLength() - 2);
        ip.TrimRight();
    }
    return ip;
}

} // namespace

void CTarvelloView::OnToolsLiveDiscover()
{
    auto& doc = m_document;
    if (doc.m_bLDOn) {
        doc.m_bLDOn = false;
        LogMessage("Live Discover is being disabled, please wait...", true);
        return;
    }
    if (!FindFirstRecord(doc.m_arrDevices, HWTYPE_LD_RANGE))
        return;
    if (!ConfirmOwnerTakeOver(HWTYPE_LD_OWNER))
        return;
    CHardware* owner = OwnerRecordOrNew(HWTYPE_LD_OWNER);
    if (!owner)
        return;
    doc.m_bLDOn = true;
    m_bLDReleasePending = false;
    // The range and the next address stay: the walk goes on where it stopped,
    // also when another instance walked last.
    TakeOwnership(*owner, OwnerIdentity());
    SaveUnlessChangedOnDisk();
    MakeDiscoverWork();
    if (!m_ui.SetTimer(TIMER_DISCOVER, kPingPeriodMs))
        m_ui.ShowMessage("System is out of timer resource!", platform::MessageButtons::Ok,
                         platform::MessageIcon::Stop);
}

// Kept from the command until the stopping step; a block left behind by a
// reload's "No" still holds its last ping, whose answer the next tick takes.
void CTarvelloView::MakeDiscoverWork()
{
    if (m_pLDWork)
        return;
    m_pLDWork = m_makeDiscoverThread
                    ? std::make_unique<DiscoverPingThread>(*m_pDiscoverPinger, m_makeDiscoverThread)
                    : std::make_unique<DiscoverPingThread>(*m_pDiscoverPinger);
}

// The answer of a ping is taken by the first tick after its thread ended.
void CTarvelloView::TakeDiscoverAnswer()
{
    auto& doc = m_document;
    if (!m_pLDWork)
        return;
    auto answer = m_pLDWork->TakeAnswer();
    if (!answer)
        return;
    doc.m_bLDReply = answer->answered;
    doc.m_bLDBusy = false;
    if (!answer->unavailable.IsEmpty() && !m_bLDUnavailableLogged) {
        m_bLDUnavailableLogged = true;
        LogMessage(answer->unavailable, true);
    }
}

// The record's range, next address and time of the last answer stay, for
// whoever walks next.
void CTarvelloView::ReleaseLiveDiscoverOwner(CHardware& owner)
{
    owner.m_nLiveStat = 0;
    owner.m_strName.Empty();
    owner.m_strUsername.Empty();
}

void CTarvelloView::StopLiveDiscoverStep()
{
    auto& doc = m_document;
    if (m_bHoldSave)
        return;
    m_ui.SetTimer(TIMER_DISCOVER, kStoppingPeriodMs);
    if (doc.m_bLDBusy)
        return;
    m_pLDWork.reset();
    // Only a claim that is still this instance's is given up; when the file
    // changed meanwhile the release is made again on the reloaded records.
    if (CHardware* owner = FindOwnerRecord(doc.m_arrDevices, HWTYPE_LD_OWNER);
        owner && NamesInstance(*owner, OwnerIdentity())) {
        ReleaseLiveDiscoverOwner(*owner);
        m_bLDReleasePending = !SaveUnlessChangedOnDisk();
    }
    m_ui.KillTimer(TIMER_DISCOVER);
    LogMessage("Live Discover disabled.", true);
}

bool CTarvelloView::AddressHeldByObject(const CString& address) const
{
    for (const auto& record : m_document.m_arrDevices)
        if (IsObject(record->m_nType) && HeldAddress(*record) == address)
            return true;
    return false;
}

void CTarvelloView::StartDiscoverPing(CHardware& owner)
{
    auto& doc = m_document;
    m_ui.SetTimer(TIMER_DISCOVER, kPingPeriodMs);
    LogMessage("Live Discover Enabled: Pinging " + doc.m_strLDAddress, true);
    MakeDiscoverWork();
    doc.m_bLDBusy = true;
    std::string error;
    if (m_pLDWork->Start(doc.m_strLDAddress, &error)) {
        m_bLDStartFailureLogged = false;
        return;
    }
    // No thread could be had: the address is taken again at a later tick.
    doc.m_bLDBusy = false;
    owner.m_strIP = doc.m_strLDAddress;
    if (!m_bLDStartFailureLogged) {
        m_bLDStartFailureLogged = true;
        LogMessage("Live Discover could not start a ping: " + CString(error), true);
    }
}

void CTarvelloView::OnDiscoverTimer()
{
    auto& doc = m_document;
    TakeDiscoverAnswer();
    if (!doc.m_bLDOn) {
        StopLiveDiscoverStep();
        return;
    }
    if (doc.m_bLDBusy || m_bHoldSave)
        return;

    auto& records = doc.m_arrDevices;
    std::vector<CHardware*> ranges;
    for (const auto& record : records)
        if (record->m_nType == HWTYPE_LD_RANGE)
            ranges.push_back(record.get());
    if (ranges.empty()) {
        doc.m_bLDOn = false;
        LogMessage("Live Discover does not have IP range(s) to discover.", true);
        return;
    }
    CHardware* owner = OwnerRecordOrNew(HWTYPE_LD_OWNER);
    if (!owner)
        return;

    std::size_t current = ranges.size();
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i]->m_strName == owner->m_strMAC && ranges[i]->m_strIP == owner->m_strComment) {
            current = i;
            break;
        }
    }
    if (current == ranges.size())
        owner->m_strIP.Empty();

    // Past the range's end, or no address at all: on to the next range, after
    // the last one (or a range no longer there) the first again.
    if (!IsIPLessOrEqual(owner->m_strIP, owner->m_strComment)) {
        const CHardware& next = *ranges[current + 1 < ranges.size() ? current + 1 : 0];
        owner->m_strMAC = next.m_strName;
        owner->m_strIP = next.m_strName;
        owner->m_strComment = next.m_strIP;
    }

    if (doc.m_bLDReply) {
        owner->m_tModified = doc.Services().clock.Now();
        AddDiscoveredDevice(doc.m_strLDAddress);
        // The save may have moved the header to the front by exchanging contents.
        owner = FindOwnerRecord(records, HWTYPE_LD_OWNER);
        if (!owner)
            return;
    }

    doc.m_bLDReply = false;
    doc.m_strLDAddress = owner->m_strIP;
    IncrementIPAddress(owner->m_strIP);

    if (AddressHeldByObject(doc.m_strLDAddress)) {
        m_ui.SetTimer(TIMER_DISCOVER, kSkipPeriodMs);
        return;
    }
    StartDiscoverPing(*owner);
}

void CTarvelloView::AddDiscoveredDevice(const CString& address)
{
    auto& doc = m_document;
    m_ui.KillTimer(TIMER_DATAFILE);
    // The addition is saved at once; when another instance wrote the file
    // since this one looked, its reload goes first and the address is found
    // again on a later pass.
    if (doc.FileChangedOnDisk()) {
        m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
        return;
    }
    try {
        auto record = std::make_unique<CHardware>();
        record->m_nType = HWTYPE_UNKNOWN + HWTYPE_MISC_OFFSET;
        record->m_bSelected = false;
        record->m_nLiveStat = LIVESTAT_ON;
        record->m_strIP = address;
        record->m_strComment = "NEW";
        record->m_tModified = doc.Services().clock.Now();
        record->m_nRecID = doc.GetFreeRecordID();
        record->m_nPriority = 1;
        doc.m_arrDevices.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        m_ui.ShowMessage("Out of memory", platform::MessageButtons::Ok, platform::MessageIcon::Stop);
        m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
        return;
    }
    LogMessage("Discover added a new device", true);
    SaveUnlessChangedOnDisk();
    // The save keeps the new record last, whatever it moves to the front.
    m_peers->UpdateDeviceRow(doc.m_arrDevices.size() - 1, ViewPeers::RowUpdate::Insert);
    m_peers->AutoExport();
    ++doc.m_anCount.total[HWTYPE_UNKNOWN];
    ++doc.m_anCount.misc[HWTYPE_UNKNOWN];
    m_peers->RedrawDiscovered();
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
}
