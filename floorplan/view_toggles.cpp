// The display options of the View menu: hidden kinds and floor map, label
// lines and line marks, reminders and the Live Stat ring, which zoom the step
// commands change, and the users' photo folder and scale. Each option is the
// user's own and goes to the profile at once.
#include "floorplan/startup_settings.h"
#include "floorplan/view_core.h"

namespace {

constexpr int kEveryKindShown = -1;

// Every object, on the floor and in the Discovered/Misc window.
void DeselectEveryObject(RecordArray& records)
{
    for (auto& record : records)
        if (IsObject(record->m_nType))
            record->m_bSelected = false;
}

} // namespace

void CTarvelloView::WriteSetting(const char* key, int value)
{
    // A failed write leaves the last stored value; what is in force here is unchanged.
    m_document.Services().profile.WriteProfileInt(kSettingsSection, key, value);
}

bool CTarvelloView::ToggleSetting(bool& option, const char* key)
{
    option = !option;
    WriteSetting(key, option ? 1 : 0);
    return option;
}

void CTarvelloView::OnViewHideKind(int kind)
{
    auto& doc = m_document;
    const char* key = HideSettingKey(kind);
    if (!key)
        return;
    // Only the kind's objects on the floor: those waiting in the
    // Discovered/Misc window keep their selection.
    for (auto& record : doc.m_arrDevices)
        if (record->m_nType == kind)
            record->m_bSelected = false;
    const unsigned bit = 1u << (kind - 1);
    const bool hide = IsTypeShown(kind);
    doc.m_nShowFlags = int(hide ? unsigned(doc.m_nShowFlags) & ~bit : unsigned(doc.m_nShowFlags) | bit);
    WriteSetting(key, hide ? 1 : 0);
    m_ui.RequestRedraw();
}

void CTarvelloView::OnViewHideAll()
{
    auto& doc = m_document;
    DeselectEveryObject(doc.m_arrDevices);
    doc.m_nShowFlags = 0;
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
        WriteSetting(HideSettingKey(kind), 1);
    m_ui.RequestRedraw();
}

void CTarvelloView::OnViewHideNone()
{
    auto& doc = m_document;
    DeselectEveryObject(doc.m_arrDevices);
    doc.m_bFloorMapHidden = false;
    if (!doc.m_strFloorBitmapParked.IsEmpty())
        doc.m_strFloorBitmap = doc.m_strFloorBitmapParked;
    doc.m_nShowFlags = kEveryKindShown;
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
        WriteSetting(HideSettingKey(kind), 0);
    m_ui.RequestRedraw();
}

void CTarvelloView::OnViewHideFloorMap()
{
    auto& doc = m_document;
    if (doc.m_strFloorBitmap.IsEmpty() && doc.m_strFloorBitmapParked.IsEmpty())
        return;
    // The path is parked, not the bitmap: the map comes back without a reload,
    // and nothing of it is written anywhere.
    if (doc.m_bFloorMapHidden) {
        doc.m_bFloorMapHidden = false;
        doc.m_strFloorBitmap = doc.m_strFloorBitmapParked;
    } else {
        doc.m_bFloorMapHidden = true;
        doc.m_strFloorBitmapParked = doc.m_strFloorBitmap;
        doc.m_strFloorBitmap.Empty();
    }
    m_ui.RequestRedraw();
}

void CTarvelloView::OnViewLabelOption(LabelOption option)
{
    ToggleSetting(m_document.*OptionMember(option), OptionSettingKey(option));
    m_ui.RequestRedraw();
}

void CTarvelloView::OnViewReminderTitleBar()
{
    ToggleSetting(m_document.m_bReminderTitlebarShow, "ReminderTitlebarShow");
}

// Switched on, the next paint shows the marks; switched off, they go at once.
void CTarvelloView::OnViewReminderDevices()
{
    if (!ToggleSetting(m_document.m_bReminderDeviceShow, "ReminderDeviceShow"))
        m_ui.RequestRedraw();
}

void CTarvelloView::OnViewLsStatusDevices()
{
    if (!ToggleSetting(m_document.m_bLSStatusDeviceShow, "LSStatusDeviceShow"))
        m_ui.RequestRedraw();
}

void CTarvelloView::OnToolsUsersPhotoPath(UserPhotoSettingsDialog& dialog)
{
    auto& doc = m_document;
    // No reload may replace the floor record while the dialog is open.
    m_ui.KillTimer(TIMER_DATAFILE);
    UserPhotoValues values{doc.m_strPhotoFolder, doc.m_nPhotoScale};
    if (dialog.Run(values)) {
        doc.m_strPhotoFolder = values.photoFolder;
        // Kept within what the drawing can stretch to; 0 draws no photo.
        doc.m_nPhotoScale = ClampPhotoScale(values.photoScale);
        m_dPhotoFactor = doc.m_nPhotoScale * 4 * 0.01;
        WriteSetting("PhotoScale", doc.m_nPhotoScale);
        if (CHardware* floor = FloorRecordOrNew())
            floor->m_strUsername = doc.m_strPhotoFolder;
        SaveChanges();
    }
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
}
