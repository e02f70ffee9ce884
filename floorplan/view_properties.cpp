// Edit > Properties: one selected device, jack or Location Marker in the
// dialog of its kind, the duplicate check and the write; the end that every
// run shares; the Floor Properties when nothing is selected. Several objects
// at once are view_properties_several.cpp.
#include "floorplan/duplicate_check.h"
#include "floorplan/marker_entry.h"
#include "floorplan/view_core.h"
#include "floorplan/view_properties_kinds.h"

class CTarvelloView::DataFilePollHold {
public:
    explicit DataFilePollHold(CTarvelloView& view) : m_view(view)
    {
        ++m_view.m_properties.pollHolds;
        m_view.m_ui.KillTimer(TIMER_DATAFILE);
    }
    ~DataFilePollHold()
    {
        if (--m_view.m_properties.pollHolds == 0)
            m_view.m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
    }
    DataFilePollHold(const DataFilePollHold&) = delete;
    DataFilePollHold& operator=(const DataFilePollHold&) = delete;

private:
    CTarvelloView& m_view;
};

namespace {

constexpr const char* kEditedObjectGone = "Properties not saved: the object was deleted by another instance";

} // namespace

void CTarvelloView::OnEditProperties()
{
    if (IsWaitingForLiveStat())
        return;
    // No reload may replace the records while a dialog shows them.
    DataFilePollHold hold(*this);
    if (m_document.m_arrDevices.empty()) {
        ShowFloorProperties();
        return;
    }

    int selected = 0;
    int firstID = 0;
    int firstType = 0;
    bool devices = false;
    bool jacks = false;
    bool markers = false;
    for (const auto& record : m_document.m_arrDevices) {
        const int type = record->m_nType;
        if (!record->m_bSelected || !IsOnFloor(type))
            continue;
        if (selected++ == 0) {
            firstID = record->m_nRecID;
            firstType = type;
        }
        jacks = jacks || IsJackType(type);
        markers = markers || IsMarkerType(type);
        devices = devices || IsEditedDeviceType(type);
    }

    if (selected == 1) {
        if (IsJackType(firstType))
            EditJackProperties(firstID);
        else if (IsMarkerType(firstType))
            EditMarkerProperties(firstID);
        else if (IsEditedDeviceType(firstType))
            EditDeviceProperties(firstID);
    } else if (selected > 1) {
        EditSeveralObjects(devices, jacks, markers);
    }
    EndEditProperties(selected == 0);
}

void CTarvelloView::EditDeviceProperties(int recID)
{
    const CHardware* device = FindEditedObject(recID, IsEditedDeviceType);
    if (!device)
        return;
    PropertiesForm form = PropertiesForm::ForDevice(*device, NowForPickers());
    if (!m_properties.dialogs->RunProperties(form))
        return;
    const CString duplicates = FindDeviceDuplicates(m_document.m_arrDevices, form);
    CHardware* record = ConfirmSingleWrite(recID, IsEditedDeviceType,
                                           duplicates.IsEmpty() ? CString() : DeviceDuplicateQuestion(duplicates));
    if (!record)
        return;
    form.WriteDevice(*record, m_document.Services().clock.Now());
    m_bHoldSave = false;
    FinishSingleEdit(recID, IsEditedDeviceType);
}

void CTarvelloView::EditJackProperties(int recID)
{
    const CHardware* jack = FindEditedObject(recID, IsJackType);
    if (!jack)
        return;
    LabelJackForm form = LabelJackForm::ForJack(*jack);
    if (!m_properties.dialogs->RunLabelJack(form))
        return;
    const CString duplicates = FindJackDuplicates(m_document.m_arrDevices, form);
    CHardware* record =
        ConfirmSingleWrite(recID, IsJackType, duplicates.IsEmpty() ? CString() : JackDuplicateQuestion(duplicates));
    if (!record)
        return;
    form.WriteJack(*record, m_document.Services().clock.Now());
    m_bHoldSave = false;
    FinishSingleEdit(recID, IsJackType);
}

// Every look-up from here on is by record id: the dialog, the question and
// the wait let timers run, and a reload would have replaced the records.
CHardware* CTarvelloView::ConfirmSingleWrite(int recID, bool (*accepts)(int type), const CString& duplicateQuestion)
{
    if (!FindEditedObject(recID, accepts)) {
        LogMessage(kEditedObjectGone, true);
        return nullptr;
    }
    if (!duplicateQuestion.IsEmpty() &&
        m_ui.ShowMessage(duplicateQuestion, platform::MessageButtons::YesNo, platform::MessageIcon::Question) !=
            platform::MessageAnswer::Yes)
        return nullptr;
    WaitForLiveStat(FindEditedObject(recID, accepts));
    CHardware* record = FindEditedObject(recID, accepts);
    if (!record) {
        m_bHoldSave = false;
        LogMessage(kEditedObjectGone, true);
        return nullptr;
    }
    SaveUndo(false);
    return record;
}

// Live Stat never checks Location Markers, so nothing waits for the workers.
void CTarvelloView::EditMarkerProperties(int recID)
{
    const CHardware* marker = FindEditedObject(recID, IsMarkerType);
    if (!marker)
        return;
    LocationMarkerForm form = LocationMarkerForm::ForMarker(*marker);
    // A marking still running ends.
    m_nMarkingID = 0;
    m_bNewMarking = false;
    if (!m_properties.dialogs->RunLocationMarker(form)) {
        m_nSelMarkerID = recID;
        return;
    }
    CHardware* record = FindEditedObject(recID, IsMarkerType);
    if (!record) {
        LogMessage(kEditedObjectGone, true);
        return;
    }
    if (form.m_bMarkArea) {
        // The following clicks on the floor mark the new area.
        m_bNewMarking = true;
        m_nMarkingID = recID;
    }
    Peers().RemoveMarkerEntry(MarkerListEntry(*record));
    SaveUndo(false);
    form.WriteMarker(*record, m_document.Services().clock.Now());
    FinishSingleEdit(recID, IsMarkerType);
    if (const CHardware* written = FindEditedObject(recID, IsMarkerType))
        Peers().AddMarkerEntry(MarkerListEntry(*written));
    m_nSelMarkerID = recID;
}

void CTarvelloView::FinishSingleEdit(int recID, bool (*accepts)(int type))
{
    // The edit may have changed the object's kind, and so its size on the floor.
    m_document.NoteFloorChanged();
    SaveChanges();
    const auto& records = m_document.m_arrDevices;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]->m_nRecID == recID && IsOnFloor(records[i]->m_nType) && accepts(records[i]->m_nType)) {
            Peers().UpdateDeviceRow(i, ViewPeers::RowUpdate::Replace);
            break;
        }
    }
    Peers().AutoExport();
    ResetSlotsForDevice(recID);
}

void CTarvelloView::EndEditProperties(bool nothingSelected)
{
    // Live Stat Now finds nothing to do when nothing is selected; a
    // cancelled dialog still asks for it.
    if (m_document.m_bLSAutoPerform && !m_bTrackLiveStat)
        OnToolsLiveStatNow();
    m_bBlinkOn = false;
    m_ui.RequestRedraw();
    if (nothingSelected)
        ShowFloorProperties();
}

void CTarvelloView::ShowFloorProperties()
{
    m_document.RecountObjects();
    m_properties.dialogs->RunFloorProperties(FloorPropertiesForm::Build(m_document));
}

CHardware* CTarvelloView::FindEditedObject(int recID, bool (*accepts)(int type)) const
{
    for (const auto& record : m_document.m_arrDevices)
        if (record->m_nRecID == recID && IsOnFloor(record->m_nType) && accepts(record->m_nType))
            return record.get();
    return nullptr;
}

COleDateTime CTarvelloView::NowForPickers() const
{
    return COleDateTime(m_document.Services().clock.Now());
}
