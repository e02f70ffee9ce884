/*
 * Turns the document into the ready-made texts the Floor Properties dialog shows, in one pass from
 * Build. The two owner records go through FillOwner, while the map, data file and count texts are
 * formatted directly. A text whose source is absent stays empty.
 */
#include "floorplan/floor_properties_form.h"

namespace {

// Without an owner record all three texts stay empty; a live status below 1 sets only the state.
void FillOwner(const CHardware* owner, CString& state, CString& who, CString& time)
{
    if (!owner)
        return;
    if (owner->m_nLiveStat < 1) {
        state = "Disabled";
        return;
    }
    state = "Enabled:";
    who = owner->m_strName + "\\" + owner->m_strUsername;
    time = FormatLogTime(owner->m_tModified);
}

} // namespace

FloorPropertiesForm FloorPropertiesForm::Build(const CTarvelloDoc& document)
{
    FloorPropertiesForm form;
    FillOwner(FindFirstRecord(document.m_arrDevices, HWTYPE_LS_OWNER), form.m_strLiveStatState,
              form.m_strLiveStatOwner, form.m_strLiveStatTime);
    FillOwner(FindFirstRecord(document.m_arrDevices, HWTYPE_LD_OWNER), form.m_strDiscoverState,
              form.m_strDiscoverOwner, form.m_strDiscoverTime);

    // A map in use wins over a hidden one's parked path. The conditional makes a temporary, which
    // the reference keeps alive until Build returns.
    const CString& path = !document.m_strFloorBitmap.IsEmpty() ? document.m_strFloorBitmap
                          : document.m_bFloorMapHidden       ? document.m_strFloorBitmapParked
                                                             : CString();
    if (!path.IsEmpty()) {
        form.m_strFloorMapPath = path;
        const wxImage& map = document.m_bmpFloor;
        // A path whose image did not load shows as 0 x 0.
        form.m_strFloorMapSize.Format("Size (WxH): %d x %d pixels", map.IsOk() ? map.GetWidth() : 0,
                                      map.IsOk() ? map.GetHeight() : 0);
    }

    form.m_strDataFilePath = document.GetPathName().string();
    const ObjectCounts& counts = document.m_anCount;
    form.m_strApplications.Format("%d (%d are on Pop-up menu)", counts.applications, counts.applicationsOnMenu);
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind) {
        const auto k = std::size_t(kind);
        form.m_astrKindCounts[k].Format("%d [%d] [%d]", counts.total[k], counts.floor[k], counts.misc[k]);
    }
    return form;
}
