// Edit > Properties on several objects: up to three dialogs in their
// multiple-edit modes (devices, then jacks, then Location Markers), each
// writing only the fields the user touched. Cancel in one goes on with the
// next; one undo copy is taken at the first OK and one save at the end.
#include "floorplan/marker_entry.h"
#include "floorplan/view_core.h"
#include "floorplan/view_properties_kinds.h"

void CTarvelloView::EditSeveralObjects(bool devices, bool jacks, bool markers)
{
    m_undo.m_bUndoPending = true;
    // One time stamp for every record the run changes.
    const CTime now = m_document.Services().clock.Now();
    bool confirmed = false;
    if (devices)
        confirmed = EditSeveralDevices(now) || confirmed;
    if (jacks)
        confirmed = EditSeveralJacks(now) || confirmed;
    if (markers)
        confirmed = EditSeveralMarkers(now) || confirmed;
    if (!confirmed)
        return;
    SaveChanges();
    Peers().RefreshModifiedRows();
    Peers().AutoExport();
}

void CTarvelloView::TakePendingUndoCopy()
{
    if (!m_undo.m_bUndoPending)
        return;
    SaveUndo(false);
    m_undo.m_bUndoPending = false;
}

// The selection is read after the dialog: a reload meanwhile restored it on
// the records that still exist.
void CTarvelloView::WriteSeveral(bool (*accepts)(int type), bool waitForLiveStat,
                                 const std::function<void(CHardware&)>& write)
{
    if (waitForLiveStat)
        WaitForLiveStat(nullptr);
    TakePendingUndoCopy();
    for (const auto& record : m_document.m_arrDevices) {
        if (!record->m_bSelected || !accepts(record->m_nType))
            continue;
        write(*record);
        ResetSlotsForDevice(record->m_nRecID);
    }
    m_document.NoteFloorChanged();
    if (waitForLiveStat)
        m_bHoldSave = false;
}

bool CTarvelloView::EditSeveralDevices(CTime now)
{
    PropertiesForm form = PropertiesForm::ForSeveral(NowForPickers());
    if (!m_properties.dialogs->RunProperties(form))
        return false;
    WriteSeveral(IsEditedDeviceType, true, [&](CHardware& device) { form.WriteTouched(device, now); });
    return true;
}

bool CTarvelloView::EditSeveralJacks(CTime now)
{
    LabelJackForm form = LabelJackForm::ForSeveral();
    if (!m_properties.dialogs->RunLabelJack(form))
        return false;
    WriteSeveral(IsJackType, true, [&](CHardware& jack) { form.WriteTouched(jack, now); });
    return true;
}

// Live Stat never checks Location Markers, so nothing waits for the workers.
bool CTarvelloView::EditSeveralMarkers(CTime now)
{
    LocationMarkerForm form = LocationMarkerForm::ForSeveral();
    if (!m_properties.dialogs->RunLocationMarker(form))
        return false;
    WriteSeveral(IsMarkerType, false, [&](CHardware& marker) {
        Peers().RemoveMarkerEntry(MarkerListEntry(marker));
        form.WriteTouched(marker, now);
        Peers().AddMarkerEntry(MarkerListEntry(marker));
    });
    return true;
}
