// Zoom: the label font steps, the scroll sizes that follow from the floor
// zoom, and the commands of View > Zoom, each written to the profile at once.
#include <algorithm>

#include "floorplan/startup_settings.h"
#include "floorplan/view_core.h"

namespace {

// Each table's steps start at these zooms. From 800 % on, the table of Custom
// and printing gives 32 and the others leave the height as it was.
constexpr int kStepStarts[] = {0, 30, 70, 120, 170, 200, 300, 350, 500};
// Each row belongs to the start at the same index in kStepStarts, so the three tables must keep
// equal lengths.
constexpr int kSteps[] = {2, 5, 12, 13, 14, 14, 16, 16, 18};
constexpr int kFitHeightSteps[] = {2, 5, 12, 16, 16, 18, 18, 24, 28};
constexpr int kLastStepEnd = 800;
constexpr int kCustomStepFrom800 = 32;

} // namespace

std::optional<int> CTarvelloView::LabelFontStep(int zoomPercent, LabelFontTable table)
{
    if (zoomPercent >= kLastStepEnd) {
        if (table == LabelFontTable::CustomAndPrint)
            return kCustomStepFrom800;
        return std::nullopt;
    }
    // Stops at the last row whose start the zoom has reached; anything below 30 takes row 0. 250 %
    // stops at row 5 (start 200): 18 for FitHeight, 14 for the other tables.
    std::size_t row = 0;
    while (row + 1 < std::size(kStepStarts) && zoomPercent >= kStepStarts[row + 1])
        ++row;
    return table == LabelFontTable::FitHeight ? kFitHeightSteps[row] : kSteps[row];
}

// The dereference holds because CustomAndPrint yields a step at every zoom: a table row below 800
// %, 32 from there on.
int CTarvelloView::LabelFontStep(int zoomPercent)
{
    return *LabelFontStep(zoomPercent, LabelFontTable::CustomAndPrint);
}

void CTarvelloView::ApplyScrollSizes()
{
    if (m_window)
        m_window->SetScrollSizes(m_document.m_sizeFloorScroll);
}

FloorPoint CTarvelloView::ScrollPosition() const
{
    return m_window ? m_window->GetScrollPosition() : FloorPoint{};
}

// Sums run in 64 bits and go through ToCoordinate only at the end. A record widens the extent when
// its position lies past the width reached so far: at 100 %, x 1200 with a bitmap 32 wide turns
// 1000 into 1232.
FloorSize CTarvelloView::ExtentReachingObjects(FloorSize floor, int zoomPercent) const
{
    std::int64_t width = floor.width;
    std::int64_t height = floor.height;
    for (const auto& record : m_document.m_arrDevices) {
        const std::int64_t x = Zoomed(record->m_ptPos.x, zoomPercent);
        const std::int64_t y = Zoomed(record->m_ptPos.y, zoomPercent);
        if (x > width)
            width = x + Zoomed(GetTypeBitmapWidth(record->m_nType), zoomPercent);
        if (y > height)
            height = y + Zoomed(GetTypeBitmapHeight(record->m_nType), zoomPercent);
    }
    return {ToCoordinate(width), ToCoordinate(height)};
}

FloorSize CTarvelloView::FloorExtentAt(int zoomPercent) const
{
    const FloorSize& floor = m_document.m_bmFloor;
    return ExtentReachingObjects(
        {ToCoordinate(Zoomed(floor.width, zoomPercent)), ToCoordinate(Zoomed(floor.height, zoomPercent))},
        zoomPercent);
}

// The extent is stored first because ApplyScrollSizes reads it from the document. Callers set the
// percentages and the label height beforehand, so one redraw request covers them all.
void CTarvelloView::ApplyZoom()
{
    m_document.m_sizeFloorScroll = FloorExtentAt(m_document.m_nZoomPercent);
    ApplyScrollSizes();
    m_ui.RequestRedraw();
}

// m_nFontScale shifts every step by the same amount: 2 with step 12 gives 14. An empty step leaves
// the previous height in force.
void CTarvelloView::SetLabelFontStep(std::optional<int> step)
{
    if (step)
        m_nLabelFontHeight = m_nFontScale + *step;
}

// The two switches choose which zoom moves, but the label step follows the device zoom even when
// only the floor map moved. Both values are stored whichever changed.
void CTarvelloView::OnViewZoomIn()
{
    auto& doc = m_document;
    if (doc.m_bZoomFloormap)
        doc.m_nZoomPercent = ClampZoomPercent(doc.m_nZoomPercent + 5);
    if (doc.m_bZoomDevices)
        doc.m_nZoomDevicesPercent = ClampZoomPercent(doc.m_nZoomDevicesPercent + 5);
    WriteSetting("ZoomPercent", doc.m_nZoomPercent);
    WriteSetting("ZoomDevicesPercent", doc.m_nZoomDevicesPercent);
    SetLabelFontStep(LabelFontStep(doc.m_nZoomDevicesPercent, LabelFontTable::StepAndFitWidth));
    ApplyZoom();
}

void CTarvelloView::OnViewZoomOut()
{
    auto& doc = m_document;
    // Only a zoom above 5 % shrinks, so it never reaches 0.
    if (doc.m_bZoomFloormap && doc.m_nZoomPercent > 5)
        doc.m_nZoomPercent -= 5;
    // The same guard as for the floor map: 6 goes down to 1, and 5 stays.
    if (doc.m_bZoomDevices && doc.m_nZoomDevicesPercent > 5)
        doc.m_nZoomDevicesPercent -= 5;
    WriteSetting("ZoomPercent", doc.m_nZoomPercent);
    WriteSetting("ZoomDevicesPercent", doc.m_nZoomDevicesPercent);
    SetLabelFontStep(LabelFontStep(doc.m_nZoomDevicesPercent, LabelFontTable::StepAndFitWidth));
    ApplyZoom();
}

void CTarvelloView::OnViewZoomFixed(int percent)
{
    auto& doc = m_document;
    // Clamped before any use, so the label step, both zooms and the stored values agree on one
    // percentage.
    percent = ClampZoomPercent(percent);
    // Each level sets its own step, also when neither zoom follows it.
    SetLabelFontStep(LabelFontStep(percent));
    if (doc.m_bZoomFloormap) {
        doc.m_nZoomPercent = percent;
        WriteSetting("ZoomPercent", percent);
    }
    if (doc.m_bZoomDevices) {
        doc.m_nZoomDevicesPercent = percent;
        WriteSetting("ZoomDevicesPercent", percent);
    }
    ApplyZoom();
}

// Sets the floor zoom even when its switch is off and leaves the device zoom alone; the label step
// follows the new floor zoom.
void CTarvelloView::FitZoom(int clientExtent, int floorExtent, LabelFontTable table)
{
    // No floor size yet, or a minimised window: a fit would divide by zero or
    // give no zoom at all.
    if (clientExtent < 1 || floorExtent < 1)
        return;
    // The quotient truncates toward zero before 100 is added: 333 on 1000 gives 34.
    const std::int64_t zoom = (std::int64_t(clientExtent) - floorExtent) * 100 / floorExtent + 100;
    auto& doc = m_document;
    // A huge client extent over a floor extent of 1 can give a zoom beyond int, so it is capped at
    // 2^30 before the cast and then clamped.
    doc.m_nZoomPercent = ClampZoomPercent(int(std::min<std::int64_t>(zoom, 1 << 30)));
    WriteSetting("ZoomPercent", doc.m_nZoomPercent);
    SetLabelFontStep(LabelFontStep(doc.m_nZoomPercent, table));
    ApplyZoom();
}

void CTarvelloView::OnViewZoomFitWidth()
{
    FitZoom(m_ui.GetClientSize().width, m_document.m_bmFloor.width, LabelFontTable::StepAndFitWidth);
}

void CTarvelloView::OnViewZoomFitHeight()
{
    FitZoom(m_ui.GetClientSize().height, m_document.m_bmFloor.height, LabelFontTable::FitHeight);
}

// The window's shape alone picks the direction: 800 by 1000 fits the width, while 1000 by 800 or a
// square fits the height.
void CTarvelloView::OnViewZoomFitAll()
{
    const auto client = m_ui.GetClientSize();
    if (client.width < client.height)
        OnViewZoomFitWidth();
    else
        OnViewZoomFitHeight();
}

// Cancel still has an effect: the stored values read before the dialog stay in force and are
// applied below; only the writes are left out.
void CTarvelloView::OnViewZoomCustom(CustomZoomDialog& dialog)
{
    auto& doc = m_document;
    const auto& profile = doc.Services().profile;
    // The dialog starts from the stored values, which another instance of
    // this user may have changed since.
    m_nFontScale = ClampFontScale(profile.GetProfileInt(kSettingsSection, "ZoomFontScale", 0));
    doc.m_nZoomPercent = ClampZoomPercent(profile.GetProfileInt(kSettingsSection, "ZoomPercent", 100));
    doc.m_nZoomDevicesPercent = ClampZoomPercent(profile.GetProfileInt(kSettingsSection, "ZoomDevicesPercent", 100));
    CustomZoomValues values{doc.m_nZoomPercent, doc.m_nZoomDevicesPercent, m_nFontScale};
    if (dialog.Run(values)) {
        doc.m_nZoomPercent = ClampZoomPercent(values.zoomFloormap);
        doc.m_nZoomDevicesPercent = ClampZoomPercent(values.zoomDevices);
        m_nFontScale = ClampFontScale(values.fontScale);
        WriteSetting("ZoomFontScale", m_nFontScale);
        WriteSetting("ZoomPercent", doc.m_nZoomPercent);
        WriteSetting("ZoomDevicesPercent", doc.m_nZoomDevicesPercent);
    }
    m_nLabelFontHeight = m_nFontScale + LabelFontStep(doc.m_nZoomPercent);
    ApplyZoom();
}

// Needs no repaint: the switch changes neither percentage, only whether later steps and fixed
// levels move the device zoom.
void CTarvelloView::OnViewZoomDevices()
{
    ToggleSetting(m_document.m_bZoomDevices, "ZoomDevices");
}

void CTarvelloView::OnViewZoomFloormap()
{
    ToggleSetting(m_document.m_bZoomFloormap, "ZoomFloormap");
}
