// Find: the search for the next object whose chosen texts hold the search
// text or whose reminder is set or due, its count, and the showing of the hit
// on the floor or in the Discovered/Misc window; the searches by record id of
// the Live Stat tracking, the List View and the toolbar's marker list.
#include <algorithm>
#include <vector>

#include "floorplan/view_core.h"

namespace {

// Stands for an empty search text, so that the hit pass finds nothing.
constexpr const char* kNoTextEntered = "<User clicked the Find button without entering any data>";
constexpr const char* kNotFound = "Cannot find the text. Check criteria/condition again.";
// Right and bottom strip of the client area that counts as out of view.
constexpr int kVisibleMargin = 20;

} // namespace

bool CTarvelloView::FindQualifies(const CHardware& record, FindMatcher& matcher) const
{
    if (m_find.m_bFindReminderDue)
        return record.m_bReminder && record.m_bReminderDue;
    if (m_find.m_bFindReminder)
        return record.m_bReminder;
    return matcher.Matches(record);
}

void CTarvelloView::OnEditFind()
{
    FindForm& dialog = m_dlgFind;
    if (dialog.m_strFindText == kNoTextEntered)
        dialog.m_strFindText.Empty();
    dialog.LoadOptions(m_find);
    if (!m_find.m_bFindNoDialog && !m_pFindDialog->Run(dialog))
        return;
    dialog.StoreOptions(m_find);

    // Records are looked up only from here on: the dialog's modal loop may
    // have let a reload replace them.
    auto& records = m_document.m_arrDevices;
    const CString text = dialog.m_strFindText;
    const bool includeDiscovered = m_find.m_bFindDiscovered;
    const bool textMode = !m_find.m_bFindReminderDue && !m_find.m_bFindReminder;

    // The counting pass decides for every record once; the hit pass reuses
    // that unless it searches for a text of its own.
    enum : char { kNotEligible, kEligible, kQualifies };
    std::vector<char> decided(records.size(), kNotEligible);
    FindMatcher matcher(m_find, text.view());
    m_nFoundCount = 0;
    bool waitingDeselected = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        CHardware& record = *records[i];
        if (!IsObject(record.m_nType))
            continue;
        record.m_bSelected = false;
        record.m_bHighlight = false;
        waitingDeselected = waitingDeselected || record.m_nType > HWTYPE_MISC_OFFSET;
        if (!IsFindEligible(record.m_nType, includeDiscovered))
            continue;
        decided[i] = kEligible;
        if (FindQualifies(record, matcher)) {
            decided[i] = kQualifies;
            ++m_nFoundCount;
        }
    }
    if (waitingDeselected)
        Peers().RedrawDiscovered();

    if (text != m_find.m_strLastFindText)
        m_find.m_nFindPos = 0;
    m_find.m_strLastFindText = text;
    if (text.IsEmpty())
        dialog.m_strFindText = kNoTextEntered;
    std::optional<FindMatcher> replacedText;
    if (textMode && text.IsEmpty())
        replacedText.emplace(m_find, kNoTextEntered);

    m_bFindNoHit = true;
    const int count = int(records.size());
    std::optional<int> hit;
    for (int step = 0; m_find.m_nFindPos < count && step < count && !hit; ++step) {
        const int index = (m_find.m_nFindPos + step) % count;
        const char decision = decided[std::size_t(index)];
        if (decision == kNotEligible)
            continue;
        if (textMode)
            m_bShowFound = false;
        const bool qualified =
            replacedText ? FindQualifies(*records[std::size_t(index)], *replacedText) : decision == kQualifies;
        if (!qualified)
            continue;
        if (!textMode)
            m_bShowFound = true;
        hit = index;
    }

    if (hit) {
        CHardware& record = *records[std::size_t(*hit)];
        record.m_bSelected = true;
        if (record.m_nType == HWTYPE_MARKER)
            m_nSelMarkerID = record.m_nRecID;
        m_find.m_nFindPos = *hit;
        m_bFindNoHit = false;
        if (m_document.m_bLSAutoPerform && !m_bTrackLiveStat)
            OnToolsLiveStatNow();
        ShowFindHit(record.m_nType, record.m_ptPos);
        ++m_find.m_nFindPos;
    }
    m_ui.RequestRedraw();
    if (!hit)
        m_ui.ShowMessage(kNotFound, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
    // The message's modal loop may have let a reload shrink the records.
    if (m_find.m_nFindPos >= int(m_document.m_arrDevices.size()))
        m_find.m_nFindPos = 0;
}

void CTarvelloView::ShowFindHit(int type, FloorPoint position)
{
    if (IsInMisc(type)) {
        Peers().ScrollDiscoveredToSelection();
        OnViewDiscoveredMisc();
        return;
    }
    ScrollToFloorPoint(position.x, position.y);
    // The hit gets the hover look as if the pointer rested on it.
    const int zoom = m_document.m_nZoomPercent;
    const FloorPoint scroll = ScrollPosition();
    HoverAfterClick({ToCoordinate(Zoomed(position.x, zoom) - scroll.x), ToCoordinate(Zoomed(position.y, zoom) - scroll.y)});
    if (m_window)
        m_window->TakeKeyboardFocus();
}

void CTarvelloView::OnEditFindNext()
{
    m_find.m_bFindNoDialog = true;
    OnEditFind();
    m_find.m_bFindNoDialog = false;
}

void CTarvelloView::OnEditFindReminderDue()
{
    m_bShowFound = true;
    m_find.m_bFindNoDialog = true;
    const bool kept = m_find.m_bFindReminderDue;
    m_find.m_bFindReminderDue = true;
    OnEditFind();
    m_find.m_bFindReminderDue = kept;
    m_find.m_bFindNoDialog = false;
}

void CTarvelloView::GoToDeviceById(int recID)
{
    const FindOptions keptOptions = m_find;
    const CString keptText = m_dlgFind.m_strFindText;
    FindOptions byId;
    byId.m_bFindName = byId.m_bFindIP = byId.m_bFindUsername = byId.m_bFindMAC = false;
    byId.m_bFindJack = byId.m_bFindComment = byId.m_bFindToDo = false;
    byId.m_bFindSlashText = byId.m_bFindBackslashText = byId.m_bFindDashText = byId.m_bFindPipeText = false;
    byId.m_bFindMatchCase = byId.m_bFindReminder = byId.m_bFindReminderDue = false;
    byId.m_bFindRecID = byId.m_bFindDiscovered = byId.m_bFindWholeWord = true;
    static_cast<FindOptions&>(m_find) = byId;
    m_dlgFind.m_strFindText.Format("%d", recID);
    OnEditFindNext();
    static_cast<FindOptions&>(m_find) = keptOptions;
    m_dlgFind.m_strFindText = keptText;
}

int CTarvelloView::MarkerIdFromEntry(const CString& entry)
{
    CString id = entry.Right(10);
    id.TrimLeft();
    return TextToInt(id.view());
}

void CTarvelloView::OnSelchangeMarkerCombo(const CString& entry)
{
    // By record id alone: a line text that holds the id as a word must not
    // select another object.
    const int id = MarkerIdFromEntry(entry);
    m_nSelMarkerID = id;
    GoToDeviceById(id);
    // The hover pass after the hit chose a marker by the pointer's place; the
    // list's choice stands.
    m_nSelMarkerID = id;
    Peers().SelectMarkerEntry(entry);
    m_ui.RequestRedraw();
    if (m_window)
        m_window->TakeKeyboardFocus();
}

void CTarvelloView::ScrollToFloorPoint(int x, int y)
{
    const int zoom = m_document.m_nZoomPercent;
    const std::int64_t px = Zoomed(x, zoom);
    const std::int64_t py = Zoomed(y, zoom);
    const FloorPoint s = ScrollPosition();
    const auto client = m_ui.GetClientSize();
    const bool visible = s.x < px && px < std::int64_t(s.x) + client.width - kVisibleMargin && s.y < py &&
                         py < std::int64_t(s.y) + client.height - kVisibleMargin;
    if (visible || !m_window)
        return;
    m_window->ScrollToPosition({ToCoordinate(std::max<std::int64_t>(px - client.width / 2, 0)),
                                ToCoordinate(std::max<std::int64_t>(py - client.height / 2, 0))});
}
