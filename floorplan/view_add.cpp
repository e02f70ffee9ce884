// The Add commands of the Tools menu: one new object of a fixed kind, with
// the kind's Live Stat priority, placed where the user looks and saved at once.
#include <algorithm>
#include <new>

#include "floorplan/marker_entry.h"
#include "floorplan/view_core.h"

namespace {

// What differs between the kinds when one is added: the Live Stat priority and the line for the
// log.
struct AddedKind {
    int priority;
    const char* logText;
};

// By kind 1..13.
constexpr AddedKind kAddedKinds[HWTYPE_KIND_COUNT] = {
    {1, "Added Jack"},    {5, "Added Computer"},       {4, "Added Printer"},     {5, "Added Laptop"},
    {2, "Added Switch"},  {2, "Added Router"},         {4, "Added Phone"},       {3, "Added Camera"},
    {1, "Added Generic device"}, {2, "Added UPS"},     {3, "Added Card Module"}, {3, "Added Wireless"},
    {1, "Added Location Marker"},
};

// Kinds count from 1 and the table from 0, so kind 1 reads entry 0. Null for a kind outside the
// range, which both callers test.
const AddedKind* AddedKindOf(int kind)
{
    return kind >= 1 && kind <= HWTYPE_KIND_COUNT ? &kAddedKinds[kind - 1] : nullptr;
}

} // namespace

int CTarvelloView::AddPriority(int kind)
{
    const AddedKind* added = AddedKindOf(kind);
    return added ? added->priority : 0;
}

// Adds one record of the kind, selects it alone, saves, and then tells the peers. The early
// refusals come before the poll timer is stopped; once it is stopped, both ways out must start it
// again.
void CTarvelloView::AddObject(int kind)
{
    auto& doc = m_document;
    const AddedKind* added = AddedKindOf(kind);
    if (!added || IsWaitingForLiveStat())
        return;
    if (!IsTypeShown(kind)) {
        m_ui.ShowMessage("The device is hidden. Un-hide device and repeat the Add.", platform::MessageButtons::Ok,
                         platform::MessageIcon::None);
        return;
    }
    // No reload may replace the records while the object is added.
    m_ui.KillTimer(TIMER_DATAFILE);
    // Clears the old selection so that the new object ends up as the only selected one.
    for (auto& record : doc.m_arrDevices)
        record->m_bSelected = false;

    // Stays valid after the move into the list, since the vector holds pointers: growing it or
    // inserting in front moves the pointers, not the record.
    CHardware* record = nullptr;
    try {
        auto made = std::make_unique<CHardware>();
        made->m_nRecID = doc.GetFreeRecordID();
        record = made.get();
        // If the list cannot grow, the record is still owned by `made` and is freed, so the list
        // keeps its old contents.
        doc.m_arrDevices.push_back(std::move(made));
    } catch (const std::bad_alloc&) {
        m_ui.ShowMessage("Out of memory", platform::MessageButtons::Ok, platform::MessageIcon::Stop);
        m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
        return;
    }
    record->m_nType = kind;
    record->m_bSelected = true;
    record->m_tModified = doc.Services().clock.Now();
    record->m_nPriority = added->priority;
    m_nSelMarkerID = 0;
    LogMessage(added->logText, true);
    // Indexed by the kind itself, unlike the table above, which uses kind - 1.
    ++doc.m_anCount.total[std::size_t(kind)];
    record->m_ptPos = NewObjectPosition();
    m_ui.RequestRedraw();
    SaveChanges();

    if (kind == HWTYPE_MARKER)
        m_peers->AddMarkerEntry(MarkerListEntry(*record));
    // The save puts a header in front of a document that had none.
    const auto& records = doc.m_arrDevices;
    // The index is looked up by address after the save, because a header put in front shifts the
    // records: one appended at index 0 then stands at 1.
    const auto at = std::find_if(records.begin(), records.end(),
                                 [record](const auto& held) { return held.get() == record; });
    m_peers->UpdateDeviceRow(std::size_t(at - records.begin()), ViewPeers::RowUpdate::Insert);
    m_peers->AutoExport();
    // Polling resumes only after the peers have the row, so no reload started by the timer comes
    // between the save and the index given to them.
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
}

// The handlers differ only in the kind they pass on; the checks, the save and the timer handling
// are in AddObject.
void CTarvelloView::OnToolsAddLocationMarker() { AddObject(HWTYPE_MARKER); }
void CTarvelloView::OnToolsAddJack() { AddObject(HWTYPE_JACK); }
void CTarvelloView::OnToolsAddComputer() { AddObject(HWTYPE_COMPUTER); }
void CTarvelloView::OnToolsAddPrinter() { AddObject(HWTYPE_PRINTER); }
void CTarvelloView::OnToolsAddLaptop() { AddObject(HWTYPE_LAPTOP); }
void CTarvelloView::OnToolsAddRouter() { AddObject(HWTYPE_ROUTER); }
void CTarvelloView::OnToolsAddSwitch() { AddObject(HWTYPE_SWITCH); }
void CTarvelloView::OnToolsAddPhone() { AddObject(HWTYPE_PHONE); }
void CTarvelloView::OnToolsAddCamera() { AddObject(HWTYPE_CAMERA); }
void CTarvelloView::OnToolsAddCardModule() { AddObject(HWTYPE_CARD); }
void CTarvelloView::OnToolsAddUPS() { AddObject(HWTYPE_UPS); }
void CTarvelloView::OnToolsAddWireless() { AddObject(HWTYPE_WIRELESS); }
void CTarvelloView::OnToolsAddUnknown() { AddObject(HWTYPE_UNKNOWN); }
