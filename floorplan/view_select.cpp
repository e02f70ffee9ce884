// Edit > Select: objects of the floor selected in bulk, by kind and live
// state, inside the rubber-band box, or inside the marked areas of the chosen
// Location Markers. Each command logs how many it selected.
#include "floorplan/marker_area.h"
#include "floorplan/view_core.h"

namespace {

// The kind commands for Location Markers and jacks pass Any; those for the other kinds come in
// pairs, Active and Inactive.
enum class LiveState { Any, Active, Inactive };

// Inactive takes an unknown state as well as off. Of 4 computers on, 2 off and 3 unknown, Active
// passes 4 and Inactive 5. A value that is none of the three passes Any alone.
bool Passes(int liveStat, LiveState wanted)
{
    switch (wanted) {
    case LiveState::Active: return liveStat == LIVESTAT_ON;
    case LiveState::Inactive: return liveStat == LIVESTAT_UNKNOWN || liveStat == LIVESTAT_OFF;
    case LiveState::Any: break;
    }
    return true;
}

} // namespace

// When a selection starts Live Stat Now by itself ("LSAutoPerform" on and
// something selected); some kinds only while Track Live Stat is off.
enum class CTarvelloView::AutoLiveStatNow { Never, IfSelected, IfSelectedUntracked };

// logFormat goes to CString::Format with one int, so it must hold exactly one %d. The struct keeps
// just the pointer; the commands pass string literals, which outlive it.
struct CTarvelloView::KindSelection {
    int kind;
    LiveState state;
    const char* logFormat;
    AutoLiveStatNow liveStatNow;
};

// Called once the selection flags are set, because the run it starts is meant for the selected
// objects. `selected` is the command's own count: an additive command that matches nothing starts
// no run, even if earlier objects are still selected.
void CTarvelloView::RunAutoLiveStatNow(AutoLiveStatNow when, int selected)
{
    if (when == AutoLiveStatNow::Never || !m_document.m_bLSAutoPerform || selected == 0)
        return;
    // While Track Live Stat is on, IfSelected still starts a run and IfSelectedUntracked doesn't.
    if (when == AutoLiveStatNow::IfSelectedUntracked && m_bTrackLiveStat)
        return;
    OnToolsLiveStatNow();
}

// Shared by the kind commands and the box command: one pass sets the flags, then come the log
// line, Live Stat Now and the redraw. `matches` sees a record after its old selection may have
// been cleared, so it can't depend on m_bSelected.
void CTarvelloView::SelectWhere(const char* logFormat, AutoLiveStatNow liveStatNow,
                                const std::function<bool(const CHardware&)>& matches)
{
    // Read once, so the whole pass is either additive or a replacement even if the key changes
    // meanwhile.
    const bool additive = m_ui.IsControlKeyDown();
    int count = 0;
    for (auto& record : m_document.m_arrDevices) {
        // Clears every record that comes by, on the floor or not, so a command that matches
        // nothing still empties the selection.
        if (!additive)
            record->m_bSelected = false;
        if (matches(*record)) {
            record->m_bSelected = true;
            // Counts matches, not newly selected objects. With Ctrl down, 3 selected and 2 matches
            // of which 1 was already selected, the log says 2 while 4 are selected.
            ++count;
        }
    }
    CString text;
    text.Format(logFormat, count);
    if (additive)
        text += "  [additive select]";
    LogMessage(text, true);
    RunAutoLiveStatNow(liveStatNow, count);
    m_ui.RequestRedraw();
}

// The lambda holds `row` by reference. That works because SelectWhere calls it before returning,
// while the caller's temporary still exists.
void CTarvelloView::SelectByKind(const KindSelection& row)
{
    // The exact type: objects waiting in the Discovered/Misc window never match.
    SelectWhere(row.logFormat, row.liveStatNow, [&](const CHardware& record) {
        return record.m_nType == row.kind && Passes(record.m_nLiveStat, row.state) && IsTypeShown(record.m_nType);
    });
}

// Doesn't go through SelectWhere: the Ctrl key plays no part, no flag is cleared, and no Live Stat
// run starts. An object of a hidden kind keeps the selection state it had.
void CTarvelloView::OnEditSelectAll()
{
    int count = 0;
    for (auto& record : m_document.m_arrDevices) {
        if (IsOnFloor(record->m_nType) && IsTypeShown(record->m_nType)) {
            record->m_bSelected = true;
            ++count;
        }
    }
    CString text;
    text.Format("Selected all visible hardware: %d", count);
    LogMessage(text, true);
    m_ui.RequestRedraw();
}

void CTarvelloView::OnEditSelectBoxed()
{
    // Strictly inside: an object whose corner lies on the box's edge is not boxed.
    SelectWhere("Selected %d visible boxed item(s)", AutoLiveStatNow::IfSelected, [&](const CHardware& record) {
        // Both the position and m_rcBox are unzoomed floor coordinates, so no zoom is applied
        // here. With the box from 100 to 200, x = 101 and x = 199 are inside, 100 and 200 are not.
        // With no box shown nothing matches, but without Ctrl the old selection is still cleared.
        const FloorPoint at = record.m_ptPos;
        return m_bBoxShown && IsOnFloor(record.m_nType) && IsTypeShown(record.m_nType) && m_rcBox.left < at.x &&
               at.x < m_rcBox.right && m_rcBox.top < at.y && at.y < m_rcBox.bottom;
    });
}

// Works in two passes: the first collects the markers, the second tests the objects against each
// marker's area. Other objects selected before stay selected, whatever the Ctrl key.
void CTarvelloView::OnEditSelectMarkedArea()
{
    auto& records = m_document.m_arrDevices;
    if (records.empty())
        return;
    // The selected markers, and the one whose area the pointer rests in.
    std::vector<CHardware*> chosen;
    // `chosen` holds plain pointers to objects the records own, so no record may be added or
    // removed until the second pass is over.
    for (auto& record : records) {
        // Stands before the kind test so that the highlight goes from every record, not just from
        // markers.
        record->m_bHighlight = false;
        if (record->m_nType != HWTYPE_MARKER)
            continue;
        // An m_nSelMarkerID of 0 means no marker. One that is both selected and pointed at is
        // still collected once.
        const bool pointedAt = m_mouse.m_bInMarkerArea && m_nSelMarkerID != 0 && record->m_nRecID == m_nSelMarkerID;
        if (record->m_bSelected || pointedAt)
            chosen.push_back(record.get());
    }
    const int zoom = m_document.m_nZoomPercent;
    int count = 0;
    CString names;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        CHardware& marker = *chosen[i];
        // The first pass has already read this flag, so clearing it loses nothing and leaves the
        // objects selected instead of their marker.
        marker.m_bSelected = false;
        if (i > 0)
            names += ", ";
        names += marker.m_strComment;
        // A marker keeps its area as text in m_strJack; it is turned into points once per marker,
        // ahead of the object loop.
        const std::vector<FloorPoint> area = MarkedAreaPoints(marker.m_strJack);
        // An object inside two chosen areas counts twice.
        for (auto& record : records) {
            CHardware& object = *record;
            // Leaving out markers also keeps one chosen marker inside another's area from being
            // selected again.
            if (!IsOnFloor(object.m_nType) || object.m_nType == HWTYPE_MARKER || !IsTypeShown(object.m_nType))
                continue;
            // The position is taken to the current zoom, and TestMarkedArea gets the same zoom for
            // the area's points; the two must agree.
            const FloorPoint at{ToCoordinate(Zoomed(object.m_ptPos.x, zoom)),
                                ToCoordinate(Zoomed(object.m_ptPos.y, zoom))};
            if (TestMarkedArea(area, at, zoom).inside) {
                object.m_bSelected = true;
                ++count;
            }
        }
    }
    CString text;
    // The names are added after Format has run, so a percent sign in a marker's comment isn't read
    // as a format item.
    text.Format("Selected %d visible devices on ", count);
    LogMessage(text + names + " (Location marker's marked area).", true);
    RunAutoLiveStatNow(AutoLiveStatNow::IfSelected, count);
    m_ui.RequestRedraw();
}

// One row per kind command: kind, live state, log text, Live Stat Now.
void CTarvelloView::OnEditSelectLocationMarkers()
{
    // Never, since Live Stat doesn't check Location Markers; for the same reason their live state
    // is ignored.
    SelectByKind({HWTYPE_MARKER, LiveState::Any, "Selected %d visible Location Marker(s)",
                  AutoLiveStatNow::Never});
}

void CTarvelloView::OnEditSelectJacks()
{
    SelectByKind({HWTYPE_JACK, LiveState::Any, "Selected %d visible Jack(s)", AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectActiveComputers()
{
    SelectByKind({HWTYPE_COMPUTER, LiveState::Active, "Selected %d visible Active Computer(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectActivePrinters()
{
    SelectByKind({HWTYPE_PRINTER, LiveState::Active, "Selected %d visible Active Printer(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectActiveLaptops()
{
    SelectByKind({HWTYPE_LAPTOP, LiveState::Active, "Selected %d visible Active Laptop(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectActiveRouters()
{
    SelectByKind({HWTYPE_ROUTER, LiveState::Active, "Selected %d visible Active Router(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectActiveSwitches()
{
    SelectByKind({HWTYPE_SWITCH, LiveState::Active, "Selected %d visible Active Switch(es)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectActivePhones()
{
    SelectByKind({HWTYPE_PHONE, LiveState::Active, "Selected %d visible Active Phone(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectActiveCamera()
{
    // From cameras on, the kinds use IfSelectedUntracked; computers, printers, laptops, routers,
    // switches and phones use IfSelected. A kind's Active and Inactive commands share the same
    // rule.
    SelectByKind({HWTYPE_CAMERA, LiveState::Active, "Selected %d visible Active Camera(s)",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectActiveCardModules()
{
    SelectByKind({HWTYPE_CARD, LiveState::Active, "Selected %d visible Active Card Module(s)",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectActiveUPS()
{
    SelectByKind({HWTYPE_UPS, LiveState::Active, "Selected %d visible Active UPS",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectActiveWireless()
{
    SelectByKind({HWTYPE_WIRELESS, LiveState::Active, "Selected %d visible Active Wireless",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectActiveUnknown()
{
    // HWTYPE_UNKNOWN is a kind of object, not a live state: this selects objects of that kind
    // whose state is LIVESTAT_ON.
    SelectByKind({HWTYPE_UNKNOWN, LiveState::Active, "Selected %d visible Active Unknown",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectInactiveComputers()
{
    SelectByKind({HWTYPE_COMPUTER, LiveState::Inactive, "Selected %d visible In-active Computer(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectInactivePrinters()
{
    SelectByKind({HWTYPE_PRINTER, LiveState::Inactive, "Selected %d visible In-active Printer(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectInactiveLaptops()
{
    SelectByKind({HWTYPE_LAPTOP, LiveState::Inactive, "Selected %d visible In-active Laptops(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectInactiveRouters()
{
    SelectByKind({HWTYPE_ROUTER, LiveState::Inactive, "Selected %d visible In-active Router(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectInactiveSwitches()
{
    SelectByKind({HWTYPE_SWITCH, LiveState::Inactive, "Selected %d visible In-active Switch(es)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectInactivePhones()
{
    SelectByKind({HWTYPE_PHONE, LiveState::Inactive, "Selected %d visible In-active Phone(s)",
                  AutoLiveStatNow::IfSelected});
}

void CTarvelloView::OnEditSelectInactiveCamera()
{
    SelectByKind({HWTYPE_CAMERA, LiveState::Inactive, "Selected %d visible In-active Camera(s)",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectInactiveCardModules()
{
    SelectByKind({HWTYPE_CARD, LiveState::Inactive, "Selected %d visible In-active Card Module(s)",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectInactiveUPS()
{
    SelectByKind({HWTYPE_UPS, LiveState::Inactive, "Selected %d visible In-active UPS",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectInactiveWireless()
{
    SelectByKind({HWTYPE_WIRELESS, LiveState::Inactive, "Selected %d visible In-active Wireless",
                  AutoLiveStatNow::IfSelectedUntracked});
}

void CTarvelloView::OnEditSelectInactiveUnknown()
{
    // Here both meanings of unknown meet: the kind must be HWTYPE_UNKNOWN, and the state may be
    // LIVESTAT_UNKNOWN or LIVESTAT_OFF.
    SelectByKind({HWTYPE_UNKNOWN, LiveState::Inactive, "Selected %d visible In-active Unknown",
                  AutoLiveStatNow::IfSelectedUntracked});
}
