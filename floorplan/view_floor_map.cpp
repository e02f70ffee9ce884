// The floor map: choosing it, loading it, and the floor's size, which grows
// to hold every object.
#include <algorithm>
#include <new>

#include "floorplan/device_pictures.h"
#include "floorplan/view_core.h"

void CTarvelloView::ExtendFloorToObjects()
{
    auto& doc = m_document;
    const int zoom = doc.m_nZoomPercent;
    const FloorSize before = doc.m_sizeFloorScroll;
    const FloorSize extent = ExtentReachingObjects(before, zoom);
    // Kept in floor pixels, so the next zoom does not scale it twice.
    if (extent.width != before.width)
        doc.m_bmFloor.width = ToCoordinate(Unzoomed(extent.width, zoom));
    if (extent.height != before.height)
        doc.m_bmFloor.height = ToCoordinate(Unzoomed(extent.height, zoom));
    doc.m_sizeFloorScroll = extent;
}

void CTarvelloView::SetFloorMapFromFile(const std::filesystem::path& path, const wxImage& image)
{
    auto& doc = m_document;
    doc.m_strFloorBitmap = CString(path.string());
    doc.m_bmpFloor = image;
    doc.m_bmFloor = {image.GetWidth(), image.GetHeight()};
}

void CTarvelloView::LoadFloorMap()
{
    auto& doc = m_document;
    const int zoom = doc.m_nZoomPercent;
    // A floor record may hold only the photo folder: no map then, and no message.
    if (!doc.m_strFloorBitmap.IsEmpty()) {
        const std::filesystem::path path(doc.m_strFloorBitmap.str());
        if (!ReadFileStatus(path)) {
            m_ui.ShowMessage("Floor map file " + doc.m_strFloorBitmap + " does not exist!",
                             platform::MessageButtons::Ok, platform::MessageIcon::Stop);
        } else {
            wxImage image = LoadBitmapFile(path);
            if (image.IsOk()) {
                doc.m_bmpFloor = image;
                doc.m_bmFloor = {image.GetWidth(), image.GetHeight()};
            }
            doc.m_sizeFloorScroll = {ToCoordinate(Zoomed(doc.m_bmFloor.width, zoom)),
                                     ToCoordinate(Zoomed(doc.m_bmFloor.height, zoom))};
        }
    }
    ExtendFloorToObjects();
    ApplyScrollSizes();
}

void CTarvelloView::OnToolsFloorMap()
{
    auto& doc = m_document;
    m_ui.KillTimer(TIMER_DATAFILE);
    auto chosen = m_window ? m_window->ChooseFloorMapFile(doc.m_strFloorBitmap) : std::nullopt;
    if (!chosen) {
        m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
        return;
    }
    // A file that does not load is not stored: the other instances and the
    // next start would name a map nobody can show.
    wxImage image = LoadBitmapFile(*chosen);
    if (!image.IsOk()) {
        LogMessage("Error loading floor map " + CString(chosen->string()), true);
        m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
        return;
    }
    SetFloorMapFromFile(*chosen, image);
    // A map chosen while the old one was hidden is shown, and stays shown.
    doc.m_bFloorMapHidden = false;
    doc.m_strFloorBitmapParked.Empty();

    const int zoom = doc.m_nZoomPercent;
    doc.m_sizeFloorScroll = {ToCoordinate(Zoomed(doc.m_bmFloor.width, zoom)),
                             ToCoordinate(Zoomed(doc.m_bmFloor.height, zoom))};
    ExtendFloorToObjects();

    if (CHardware* floor = FloorRecordOrNew())
        floor->m_strName = doc.m_strFloorBitmap;
    SaveChanges();

    ApplyScrollSizes();
    m_ui.RequestRedraw();
    m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
}

CHardware* CTarvelloView::FloorRecordOrNew()
{
    auto& records = m_document.m_arrDevices;
    CHardware* floor = nullptr;
    for (auto& record : records)
        if (record->m_nType == HWTYPE_FLOOR)
            floor = record.get();
    if (!floor) {
        // Without memory for it the values stay in memory only, without a message.
        try {
            records.push_back(std::make_unique<CHardware>());
            floor = records.back().get();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    floor->m_nType = HWTYPE_FLOOR;
    floor->m_bSelected = false;
    return floor;
}

void CTarvelloView::AdoptClientSizeAsFloor()
{
    auto& doc = m_document;
    const auto client = m_ui.GetClientSize();
    m_bFloorAwaitsClient = client.width < 1 || client.height < 1 || (m_window && !m_window->HasFinalSize());
    doc.m_bmFloor = {std::max(client.width, 0), std::max(client.height, 0)};
    const int zoom = doc.m_nZoomPercent;
    doc.m_sizeFloorScroll = {ToCoordinate(Zoomed(doc.m_bmFloor.width, zoom)),
                             ToCoordinate(Zoomed(doc.m_bmFloor.height, zoom))};
    ExtendFloorToObjects();
    ApplyScrollSizes();
}

void CTarvelloView::OnClientSized()
{
    if (!m_bFloorAwaitsClient || m_document.m_bmpFloor.IsOk())
        return;
    AdoptClientSizeAsFloor();
    m_ui.RequestRedraw();
}
