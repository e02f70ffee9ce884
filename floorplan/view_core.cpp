// The view's skeleton: initial update, the save after every change, the log,
// the refresh after a reload and the selection kept across it.
#include "floorplan/view_core.h"

#include <algorithm>

#include "floorplan/startup_settings.h"
#include "livestat/criteria.h"

// Holds the view's start-up, timer dispatch, saving, logging and reload support. OnInitialUpdate
// runs the preparation in a fixed order: transient state is reset, then settings are read, then
// records are prepared, and the Live Stat slots and the timers come last. Timer ids arrive in
// OnTimer, which passes each to its handler. SaveChanges builds its log line from m_strChange,
// which other code fills beforehand, and leaves flags behind for a later retry.
// SaveRestoreSelection is called in pairs around a reload and carries record ids between the two
// calls.
CTarvelloView::CTarvelloView(CTarvelloDoc& document, platform::UiServices& ui)
    : m_document(document), m_ui(ui)
{
}

bool CTarvelloView::IsTypeShown(int kind) const
{
    // Also keeps the shift below from being negative for kind 0, the header, floor and other
    // non-object types.
    if (kind < 1 || kind > HWTYPE_KIND_COUNT)
        return false;
    // Kind 3 tests bit 2, so a mask of 4 shows kind 3 alone.
    return (unsigned(m_document.m_nShowFlags) >> (kind - 1)) & 1u;
}

void CTarvelloView::ResetTransientState()
{
    m_nSelMarkerID = 0;
    m_nMarkingID = 0;
    m_bNewMarking = false;
    m_bBoxShown = false;
    m_rcBox = {};
    m_nFoundCount = 0;
    m_bShowFound = false;
    m_bFindNoHit = true;
    m_find.m_nFindPos = 0;
    m_find.m_bFindNoDialog = false;
    m_find.m_strLastFindText = "< >";
    m_dlgFind.m_strFindText.Empty();
    m_dlgFind.m_strTypedText.reset();
    m_nPollTicks = 0;
    m_bHoldSave = false;
    m_bSaveRetry = false;
    m_strChange.Empty();
    m_bBlinkOn = false;
    m_bMouseUp = true;
    m_ptMouse = {};
    m_mouse = {};
    m_print = {};
    m_delete = {};
    m_document.m_bLSNow = false;
}

void CTarvelloView::ReadZoomAndLabels()
{
    auto& doc = m_document;
    const auto& profile = doc.Services().profile;
    doc.m_nZoomDevicesPercent =
        ClampZoomPercent(profile.GetProfileInt(kSettingsSection, "ZoomDevicesPercent", 100));
    doc.m_nZoomPercent = ClampZoomPercent(profile.GetProfileInt(kSettingsSection, "ZoomPercent", 100));
    m_nFontScale = ClampFontScale(profile.GetProfileInt(kSettingsSection, "ZoomFontScale", 0));
    // Needs m_nZoomPercent and m_nFontScale as read and clamped just above.
    m_nLabelFontHeight = m_nFontScale + LabelFontStep(doc.m_nZoomPercent);
    // A photo scale of 100 gives a factor of 4.0.
    m_dPhotoFactor = doc.m_nPhotoScale * 4 * 0.01;
}

void CTarvelloView::PrepareRecords()
{
    auto& doc = m_document;
    auto& records = doc.m_arrDevices;
    // Cleared before the early return, so an empty document keeps no pointer into earlier records.
    m_pOwnerRecord = nullptr;
    if (records.empty())
        return;
    CHardware* floor = nullptr;
    for (std::size_t i = 0; i < records.size(); ++i) {
        CHardware& record = *records[i];
        record.m_bLSNowMark = false;
        if (record.m_nType == HWTYPE_FLOOR) {
            floor = &record;
        } else if (record.m_nType == HWTYPE_LS_OWNER) {
            m_pOwnerRecord = &record;
        } else if (record.m_nType == HWTYPE_HEADER) {
            if (doc.m_nDataVersion != doc.m_nFileVersion) {
                record.m_nLiveStat = doc.m_nDataVersion;
                // The trailing space matters: SaveChanges joins the text directly to "changes to
                // data file".
                m_strChange.Format("updated datafile version %d to %d ", doc.m_nFileVersion,
                                   doc.m_nDataVersion);
                doc.m_bLiveDataDirty = true;
                m_nPollTicks = 100;
            }
            if (i != 0) {
                // Contents change places; pointers taken before follow them.
                CHardware* front = records.front().get();
                // The header must stand at index 0. The front record was already visited at i = 0,
                // so its contents need no second pass at their new place. With the floor at 0 and
                // the header at 3, the floor's data ends up in record 3, and `floor`, which still
                // points to the front, is moved there.
                SwapHardware(record, *front);
                doc.NoteFloorChanged();
                if (m_pOwnerRecord == front)
                    m_pOwnerRecord = &record;
                if (floor == front)
                    floor = &record;
            }
        } else if (record.m_nType > 0) {
            record.m_bReminderDue = false;
        }
    }
    // Waits for the end of the loop because a later header can still swap the floor's contents.
    // With several floor records the last one counts.
    if (floor) {
        doc.m_strFloorBitmap = floor->m_strName;
        doc.m_strPhotoFolder = floor->m_strUsername;
        LoadFloorMap();
    }
    // Files written before the To Do row existed gain it.
    if (!FindFirstRecord(records, CriteriaType(HWTYPE_JACK, CRITERIA_ROW_TODO)))
        doc.AddToDoCriteria();
}

void CTarvelloView::ResetLiveStatSlots()
{
    ResetLiveStatScheduler();
    // Sized as the options command sizes them, so that start-up logs the
    // slots it adds; then every slot starts empty.
    ResizeLiveStatSlots();
    for (CLiveStatSlot& slot : m_document.m_arrLSWorkers) {
        slot.Free();
        slot.m_bBusy = false;
    }
    // The slots were freed directly, not through FreeSlot, so the held ids have to be rebuilt.
    RebuildHeldRecordIds();
}

void CTarvelloView::OnInitialUpdate()
{
    auto& doc = m_document;
    m_fsDataFile = doc.HasPath() ? ReadFileStatus(doc.GetPathName()) : std::nullopt;

    doc.m_bLiveDataDirty = false;
    doc.m_bReloading = false;
    doc.m_bLDOn = false;
    doc.m_bFloorMapHidden = false;
    doc.m_strFloorBitmapParked.Empty();
    // The map belongs to the document: a new one starts without the last one's.
    doc.m_bmpFloor = wxImage();
    doc.m_bmFloor = {};
    // Must precede PrepareRecords, which may set m_strChange and m_nPollTicks for a version
    // upgrade; a later reset would wipe both. The same holds for clearing m_bLiveDataDirty above.
    ResetTransientState();

    ReadZoomAndLabels();
    PrepareRecords();

    // A floor without a loaded map (a new document, no floor record, or a map
    // that did not load) takes the client area's size, so placement, fits and
    // scrolling have a floor to work on.
    if (!doc.m_bOpenedFromFile || !doc.m_bmpFloor.IsOk())
        AdoptClientSizeAsFloor();
    doc.m_bOpenedFromFile = false;

    UpdateApplicationsMenu();
    doc.RecountObjects();
    PrepareListView();
    SaveUndo(true);
    m_undo.m_bUndoPending = true;
    ResetLiveStatSlots();

    m_ui.RequestRedraw();
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
    m_ui.SetTimer(TIMER_REMINDER, kReminderTickMs);
}

void CTarvelloView::OnTimer(int id)
{
    switch (id) {
    case TIMER_DATAFILE:
        PollDataFile();
        break;
    case TIMER_DISCOVER:
        OnDiscoverTimer();
        break;
    case TIMER_REMINDER:
        OnReminderTimer();
        break;
    case TIMER_LIVESTAT:
        OnLiveStatTimer();
        break;
    default:
        break;
    }
}

bool CTarvelloView::SaveChanges()
{
    auto& doc = m_document;
    // m_strChange is kept on this return and the next, so the text is still there for a later
    // save.
    if (m_bHoldSave)
        return false;
    if (!doc.HasPath()) {
        doc.SetModifiedFlag();
        return false;
    }
    // Cleared first so that an earlier error cannot fail this save; the write counts only if the
    // call succeeds and raises no error flag.
    doc.m_bSaveError = false;
    const auto path = doc.GetPathName();
    const bool written = doc.OnSaveDocument(path) && !doc.m_bSaveError;
    doc.m_bSaveError = false;
    // A failure is told once, however often the poll retries it; the save
    // that works again says so with its usual line.
    if (written)
        LogMessage("Saved " + m_strChange + "changes to data file", m_strChange.IsEmpty());
    else if (!m_dataFileWatch.saveFailureLogged)
        LogMessage("Error accessing datafile " + platform::ScreenText::OfPath(path), m_strChange.IsEmpty());
    m_dataFileWatch.saveFailureLogged = !written;
    // Emptied after a failure too, so a successful retry logs plain "Saved changes to data file",
    // and that line also goes to the status bar.
    m_strChange.Empty();
    m_bSaveRetry = !written;
    // After a failure the old status stays, as this instance has no newer known state of the file.
    if (written)
        m_fsDataFile = doc.KnownFileStatus();
    return written;
}

void CTarvelloView::LogMessage(const platform::ScreenText& text, bool statusBar)
{
    m_document.AddMessageLog(text);
    // Shows the entry as the log stored it; the check guards back() on an empty log.
    if (statusBar && !m_document.m_messageLog.Entries().empty())
        m_ui.SetStatusText(m_document.m_messageLog.Entries().back());
}

void CTarvelloView::RefreshViews()
{
    UpdateApplicationsMenu();
    m_document.RecountObjects();
    m_ui.RequestRedraw();
    Peers().RedrawDiscovered();
}

void CTarvelloView::SaveRestoreSelection(bool save)
{
    // Ids are kept instead of pointers because a reload replaces the records.
    auto& records = m_document.m_arrDevices;
    // Record ids are unique among objects only.
    auto firstWithId = [&](unsigned id) -> CHardware* {
        for (auto& record : records)
            if (record->m_nType > 0 && unsigned(record->m_nRecID) == id)
                return record.get();
        return nullptr;
    };
    // Ids are appended, and the restoring call empties both lists.
    if (save) {
        for (const auto& record : records) {
            if (record->m_nType <= 0)
                continue;
            if (record->m_bSelected)
                m_arrKeepSelected.push_back(unsigned(record->m_nRecID));
            if (record->m_bLSNowMark)
                m_arrKeepLSNow.push_back(unsigned(record->m_nRecID));
        }
        return;
    }
    // An id whose object did not survive the reload is skipped.
    for (unsigned id : m_arrKeepSelected) {
        if (CHardware* record = firstWithId(id)) {
            record->m_bSelected = true;
            record->m_bHighlight = true;
        }
    }
    m_arrKeepSelected.clear();
    // Marks that came with the loaded records are dropped first, so only the remembered ids end up
    // marked.
    for (auto& record : records)
        if (record->m_nType > 0)
            record->m_bLSNowMark = false;
    auto& slots = m_document.m_arrLSWorkers;
    for (unsigned id : m_arrKeepLSNow) {
        if (CHardware* record = firstWithId(id))
            record->m_bLSNowMark = true;
        // Looked up even when the record is gone, so a slot still holding that id also gets its
        // row set to -1.
        auto slot = std::find_if(slots.begin(), slots.end(),
                                 [id](const CLiveStatSlot& s) { return unsigned(s.m_nRecID) == id; });
        if (slot != slots.end())
            slot->m_nRow = -1;
    }
    m_arrKeepLSNow.clear();
}
