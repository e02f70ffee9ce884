// What a paint of the floor draws: the visible part of the map, the objects
// in two passes (selected and hovered ones on top), each object's picture,
// labels, looks and marks, and the rubber-band box. No pixels here: the canvas
// draws the scene this plans.
#include <algorithm>
#include <cmath>

#include "floorplan/device_pictures.h"
#include "floorplan/marker_area.h"
#include "floorplan/view_core.h"

namespace {

// Objects whose picture starts this far left of or above the window still show.
constexpr std::int64_t kCullSlack = 200;
// Fixed width for the sides of a marked area. The line marks and the ring instead use a pen that
// depends on how many draw options are on.
constexpr int kAreaPenWidth = 5;

// The picture a kind 1..12 shows: a selected On device shows Off and a selected
// Off device On, which the selection look inverts again.
int DrawnLiveState(int liveStat, bool selected)
{
    // Unknown has no opposite to swap with, so a selected device in that state keeps its own
    // picture.
    if (!selected || liveStat == LIVESTAT_UNKNOWN)
        return liveStat;
    return liveStat == LIVESTAT_ON ? LIVESTAT_OFF : LIVESTAT_ON;
}

} // namespace

// Empties the scene so that it can be planned again. The label font height is not touched here, so
// PlanFloor and PlanRecord both set it right after this call.
void FloorScene::Clear()
{
    background = floor_colours::kWhite;
    map.reset();
    ops.clear();
    objects.clear();
    selectionBox.clear();
}

// Unzoomed width of the kind's Unknown picture, whatever state a device is in. PlanObject uses it
// for a box that does not change with the live state. A type outside 1..HWTYPE_KIND_COUNT gives 0.
int CTarvelloView::GetTypeBitmapWidth(int type) const
{
    if (type < 1 || type > HWTYPE_KIND_COUNT)
        return 0;
    return m_document.m_bmpDevice.Width(DevicePictures::Slot(type, LIVESTAT_UNKNOWN));
}

int CTarvelloView::GetTypeBitmapHeight(int type) const
{
    if (type < 1 || type > HWTYPE_KIND_COUNT)
        return 0;
    return m_document.m_bmpDevice.Height(DevicePictures::Slot(type, LIVESTAT_UNKNOWN));
}

// Rebuilds the scene from nothing: map first, then objects, then the rubber-band box. The part
// narrows only the choice of objects; map and box are planned in full. When a minimised window
// ends the plan early, m_bRedrawDiscovered stays set, so a later paint still acts on it.
void CTarvelloView::PlanFloor(const FloorTarget& target, FloorScene& scene, const std::optional<FloorPart>& part)
{
    scene.Clear();
    // PlanObjects and PlanRecord add the print offset to the scroll position on screen too. An
    // offset left from an earlier print would shift every object against the map.
    if (!m_print.m_bPrinting)
        m_print.m_ptPrintOffset = {};
    scene.labelFontHeight = std::max(m_nLabelFontHeight, 1);
    // A minimised window has no area to draw into.
    if (!target.printer && (target.client.width < 1 || target.client.height < 1))
        return;
    PlanFloorMap(target, scene);
    PlanObjects(target, part, scene);
    if (!target.printer && m_bBoxShown)
        PlanSelectionBox(target.scroll, scene);
    // A new document asks the Discovered/Misc window to paint with the floor.
    if (!target.printer && m_document.m_bRedrawDiscovered) {
        // Cleared before the call, so that a request raised while the other window redraws is kept
        // for the next paint.
        m_document.m_bRedrawDiscovered = false;
        Peers().RedrawDiscovered();
    }
}

// Plans a single record with the same offsets as a full paint, but without the map, the visibility
// test or the filter on shown types. A record that is not on the floor leaves the scene empty.
void CTarvelloView::PlanRecord(const FloorTarget& target, const CHardware& record, FloorScene& scene)
{
    scene.Clear();
    scene.labelFontHeight = std::max(m_nLabelFontHeight, 1);
    const FloorPoint scroll = target.printer ? FloorPoint{} : target.scroll;
    if (IsOnFloor(record.m_nType))
        PlanObject(record, {m_print.m_ptPrintOffset.x + scroll.x, m_print.m_ptPrintOffset.y + scroll.y}, scene);
}

// Turns the window or page into a rectangle of map pixels, cuts that at the map's edge, and scales
// what is left back to window size.
void CTarvelloView::PlanFloorMap(const FloorTarget& target, FloorScene& scene) const
{
    const auto& doc = m_document;
    // A path that names no loadable map draws no map layer.
    if (doc.m_strFloorBitmap.IsEmpty() || !doc.m_bmpFloor.IsOk())
        return;
    const int zoom = doc.m_nZoomPercent;
    const FloorPoint from = target.printer ? m_print.m_ptPrintOffset : target.scroll;
    const FloorSize size = target.printer ? m_print.m_sizePrint : target.client;
    const std::int64_t left = Unzoomed(from.x, zoom);
    const std::int64_t top = Unzoomed(from.y, zoom);
    // These two become divisors when the destination is worked out, so a size that comes down to 0
    // map pixels has to leave before that.
    const std::int64_t width = Unzoomed(size.width, zoom);
    const std::int64_t height = Unzoomed(size.height, zoom);
    const std::int64_t mapWidth = doc.m_bmpFloor.GetWidth();
    const std::int64_t mapHeight = doc.m_bmpFloor.GetHeight();
    if (width < 1 || height < 1 || left >= mapWidth || top >= mapHeight || left < 0 || top < 0)
        return;
    // A source reaching past the map is cut at its edge; the rest keeps the background.
    const std::int64_t right = std::min(left + width, mapWidth);
    const std::int64_t bottom = std::min(top + height, mapHeight);
    MapLayer layer;
    layer.source = {int(left), int(top), int(right), int(bottom)};
    // Shrinks the destination by the same share as the cut source, which keeps the scale. If a
    // window 800 wide covers 400 map pixels but only 300 remain, the map is drawn 300 * 800 / 400
    // = 600 wide.
    layer.dest = {0, 0, ToCoordinate((right - left) * size.width / width),
                  ToCoordinate((bottom - top) * size.height / height)};
    layer.zoomPercent = zoom;
    layer.scroll = from;
    scene.map = layer;
}

// Only the first m_nLSSlotCount slots count as in use; an id left in a slot beyond them does not
// match.
bool CTarvelloView::IsBeingChecked(int recordId) const
{
    const auto& doc = m_document;
    // A negative count is raised to 0 before the conversion to an unsigned type, where it would
    // turn into a huge number and let the whole array be searched.
    const auto count = std::min<std::size_t>(std::size_t(std::max(doc.m_nLSSlotCount, 0)),
                                             doc.m_arrLSWorkers.size());
    for (std::size_t i = 0; i < count; ++i)
        if (doc.m_arrLSWorkers[i].m_nRecID == recordId)
            return true;
    return false;
}

// Chooses the records to draw and hands them to PlanObject in paint order. Printing walks all
// records and ignores the part; the screen asks the index for candidates. Both then go through the
// same two passes.
void CTarvelloView::PlanObjects(const FloorTarget& target, const std::optional<FloorPart>& part, FloorScene& scene)
{
    const auto& doc = m_document;
    const int zoom = doc.m_nZoomPercent;
    const FloorPoint scroll = target.printer ? FloorPoint{} : target.scroll;
    // On screen PlanFloor has zeroed the print offset, so this equals the scroll position; on
    // paper the scroll is zero and the print offset alone counts.
    const FloorPoint offset{m_print.m_ptPrintOffset.x + scroll.x, m_print.m_ptPrintOffset.y + scroll.y};
    auto isChosenMarker = [&](const CHardware& r) {
        // Id 0 stands for no marker in m_nSelMarkerID, so a record with id 0 must not match it.
        return r.m_nRecID != 0 && (r.m_nRecID == m_nSelMarkerID || r.m_nRecID == m_nMarkingID);
    };
    // Tests the picture's top left corner in zoomed coordinates, with both limits excluded. With
    // scroll.x 1000 and a window 800 wide, x from 801 to 1799 passes.
    auto visible = [&](const CHardware& r) {
        const std::int64_t x = Zoomed(r.m_ptPos.x, zoom);
        const std::int64_t y = Zoomed(r.m_ptPos.y, zoom);
        return scroll.x - kCullSlack < x && x < std::int64_t(scroll.x) + target.client.width &&
               scroll.y - kCullSlack < y && y < std::int64_t(scroll.y) + target.client.height;
    };
    // With a rubber-band box shown only its content (and the chosen markers) is printed.
    auto printed = [&](const CHardware& r) {
        // The box is held in unzoomed floor coordinates, like the positions, so no zoom is needed
        // here. An object whose corner lies exactly on an edge is outside.
        const auto& box = m_rcBox;
        if (m_bBoxShown && box.left < r.m_ptPos.x && r.m_ptPos.x < box.right && box.top < r.m_ptPos.y &&
            r.m_ptPos.y < box.bottom)
            return true;
        if (isChosenMarker(r))
            return true;
        return !m_bBoxShown;
    };
    // A due reminder brings an object into view even when its type is switched off.
    auto dueShown = [&](const CHardware& r) { return r.m_bReminderDue && doc.m_bReminderDeviceShow; };
    // Unselected objects first, then the selected and hovered ones on top,
    // each group in the order of the records.
    auto planInOrder = [&](auto&& forEach, auto&& shown, auto&& lifted) {
        // The two passes test opposite conditions on the selected and hovered flags, so a record
        // is planned in one of them at most.
        forEach([&](const CHardware& r) {
            if (!IsOnFloor(r.m_nType) || r.m_bSelected || r.m_bHighlight)
                return;
            if (!IsTypeShown(r.m_nType) && !dueShown(r))
                return;
            if (shown(r))
                PlanObject(r, offset, scene);
        });
        forEach([&](const CHardware& r) {
            if (!IsOnFloor(r.m_nType) || !(r.m_bSelected || r.m_bHighlight))
                return;
            // A selected or hovered object is drawn although its type is hidden, unless
            // m_bFindNoHit is set and no due reminder asks for it.
            if (!IsTypeShown(r.m_nType) && !dueShown(r) && m_bFindNoHit)
                return;
            if (lifted(r))
                PlanObject(r, offset, scene);
        });
    };

    if (target.printer) {
        auto everyRecord = [&](auto&& plan) {
            for (const auto& record : doc.m_arrDevices)
                plan(*record);
        };
        planInOrder(everyRecord, printed, printed);
        return;
    }

    // The screen: the objects whose pictures start inside the window (or a
    // little left of or above it), found by the index; for part of the
    // window only those that may draw into that part.
    ZoomedRect area{std::int64_t(scroll.x) - kCullSlack, std::int64_t(scroll.y) - kCullSlack,
                    std::int64_t(scroll.x) + target.client.width, std::int64_t(scroll.y) + target.client.height};
    // Grows the box by how far an object can draw from its position, with sides swapped: one that
    // reaches 150 to the right can start 150 left of the box. With offset 1000, box 300..400,
    // reach.right 150 and reach.left 40, x runs from 1149 to 1441. The max and min keep the result
    // inside the window's own area.
    if (part) {
        const FloorRect& box = part->box;
        const FloorReach& reach = part->reach;
        area.left = std::max(area.left, std::int64_t(offset.x) + box.left - reach.right - 1);
        area.top = std::max(area.top, std::int64_t(offset.y) + box.top - reach.down - 1);
        area.right = std::min(area.right, std::int64_t(offset.x) + box.right + reach.left + 1);
        area.bottom = std::min(area.bottom, std::int64_t(offset.y) + box.bottom + reach.up + 1);
    }
    std::vector<std::uint32_t> found;
    ObjectsMeeting(area, found);
    // A chosen marker's area draws wherever its marker is.
    std::vector<std::uint32_t> chosen;
    ChosenMarkers(chosen);
    if (!chosen.empty()) {
        // A chosen marker may already be among those found. Sorting the indexes restores record
        // order, and removing duplicates keeps the marker from being drawn twice.
        found.insert(found.end(), chosen.begin(), chosen.end());
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
    }
    auto foundRecords = [&](auto&& plan) {
        for (std::uint32_t index : found)
            plan(*doc.m_arrDevices[index]);
    };
    // Being chosen lets a marker through outside the window only in the second pass; in the first
    // it must be visible like other objects.
    planInOrder(foundRecords, visible, [&](const CHardware& r) { return visible(r) || isChosenMarker(r); });
}

// Appends one object's drawing operations in paint order, so later steps lie over earlier ones.
// The offset is taken off after zooming. Positions follow the floor zoom and picture sizes the
// device zoom, so the two can change independently.
void CTarvelloView::PlanObject(const CHardware& r, FloorPoint offset, FloorScene& scene)
{
    auto& doc = m_document;
    const int kind = r.m_nType;
    if (kind < 1 || kind > HWTYPE_KIND_COUNT)
        return;
    const bool marker = kind == HWTYPE_MARKER;
    // A live state the system never writes has no picture: the object is skipped.
    if (!marker && (r.m_nLiveStat < LIVESTAT_UNKNOWN || r.m_nLiveStat > LIVESTAT_OFF))
        return;
    // Remembers where this object's operations begin; the entry made at the end refers to them by
    // start and count.
    const std::size_t first = scene.ops.size();
    const int zf = doc.m_nZoomPercent;
    const int zd = doc.m_nZoomDevicesPercent;
    const int fh = m_nLabelFontHeight;
    const int x0 = ToCoordinate(Zoomed(r.m_ptPos.x, zf) - offset.x);
    const int y0 = ToCoordinate(Zoomed(r.m_ptPos.y, zf) - offset.y);
    const int stateSlot = DevicePictures::Slot(kind, marker ? LIVESTAT_UNKNOWN : r.m_nLiveStat);
    // Sizes come from the true state's picture and only the painted slot is swapped, so selecting
    // a device does not move its marks or ring.
    const int drawnSlot =
        marker ? stateSlot : DevicePictures::Slot(kind, DrawnLiveState(r.m_nLiveStat, r.m_bSelected));
    const int pictureWidth = doc.m_bmpDevice.Width(stateSlot);
    const int pictureHeight = doc.m_bmpDevice.Height(stateSlot);
    const int w = ToCoordinate(Zoomed(pictureWidth, zd));
    const int h = ToCoordinate(Zoomed(pictureHeight, zd));
    // Measured on the kind's Unknown picture, so the labels below start at the same height in each
    // live state even if the pictures differ in size.
    const int right = x0 + ToCoordinate(Zoomed(GetTypeBitmapWidth(kind), zd));
    const int bottom = y0 + ToCoordinate(Zoomed(GetTypeBitmapHeight(kind), zd));
    const FloorRect pictureRect{x0, y0, x0 + w, y0 + h};
    const Rgb bk0 = scene.background;
    Rgb bk = bk0;
    // Captures bk by reference: each line takes the background that is current when it is added,
    // so the colour has to be set before the call.
    auto text = [&](const CString& line, int x, int y, bool underlined) {
        scene.ops.emplace_back(TextOp{line, {x, y}, bk, underlined});
    };

    // 1. Picture.
    if (w > 0 && h > 0)
        scene.ops.emplace_back(PictureOp{drawnSlot, pictureRect});

    // 2. Labels, except on selected objects while they are dragged.
    bool onlyDueLine = false;
    // While dragging, onlyDueLine stays false, so the selection look is still drawn without
    // labels.
    if (!(r.m_bSelected && !m_bMouseUp)) {
        int d = 0;
        const bool blinkShown = m_bBlinkOn && doc.m_bReminderDeviceShow;
        if (r.m_bReminderDue && (blinkShown || m_bShowFound)) {
            bk = floor_colours::kRed;
            text("Due:" + r.m_strToDo, x0, bottom, true);
            // From here d is the distance below the picture at which the next line goes; the Due
            // line has taken the first place.
            d = fh;
        }
        // In the on phase of the blink a due device shows only its Due line.
        onlyDueLine = r.m_bReminderDue && blinkShown && !r.m_bSelected;
        if (!onlyDueLine) {
            const bool hovered = r.m_bHighlight;
            if (hovered)
                bk = floor_colours::kGrey;
            if (m_nFoundCount > 1 && r.m_bSelected) {
                CString found;
                found.Format("Found:%d", m_nFoundCount);
                text(found, x0, y0 - fh, false);
            }
            // Hovering shows a value even when its option is off. An empty value takes no line, so
            // the next one moves up.
            auto line = [&](const CString& value, bool option) {
                if (value.IsEmpty() || !(option || hovered))
                    return;
                text(value, x0, bottom + d, false);
                d += fh;
            };
            line(r.m_strName, doc.m_bPropertiesComputer);
            line(r.m_strIP, doc.m_bPropertiesIPAddress);
            if (!r.m_strUsername.IsEmpty() && (doc.m_bPropertiesUsername || hovered)) {
                const CString& user = r.m_strUsername;
                // The name is known not to be empty here, so reading its first and last character
                // is in range. Magenta needs a device that is On and a name that neither starts
                // with [ nor ends with ].
                if (user.GetAt(0) != '[' && user.GetAt(user.GetLength() - 1) != ']' &&
                    r.m_nLiveStat == LIVESTAT_ON)
                    bk = floor_colours::kMagenta;
                text(user, x0, bottom + d, false);
                d += fh;
                bk = hovered ? floor_colours::kGrey : bk0;
            }
            line(r.m_strMAC, doc.m_bPropertiesMACAddress);
            // A marker keeps the points of its marked area in this field, so it is not shown as
            // text.
            if (!marker)
                line(r.m_strJack, doc.m_bPropertiesJack);
            if (marker || (!r.m_strComment.IsEmpty() && (doc.m_bPropertiesComment || hovered))) {
                // One line per carriage return; the line feed after it is skipped.
                const std::string_view comment = r.m_strComment.view();
                // For "A", return, line feed, "B": the return at 1 emits "A" and sets start to 3,
                // and the rest, "B", follows one line lower. An empty line adds no text but still
                // moves d down.
                std::size_t start = 0;
                for (std::size_t i = 0; i < comment.size(); ++i) {
                    if (comment[i] != '\r')
                        continue;
                    if (i > start)
                        text(CString(comment.substr(start, i - start)), x0, bottom + d, false);
                    d += fh;
                    ++i;
                    start = i + 1;
                }
                // A comment that ends in a return without a line feed leaves start one past its
                // size, where substr would throw.
                if (start < comment.size())
                    text(CString(comment.substr(start)), x0, bottom + d, false);
                d += fh;
            }
            line(r.m_strSlashText, doc.m_bPropertiesSlash);
            line(r.m_strBackslashText, doc.m_bPropertiesBackslash);
            line(r.m_strDashText, doc.m_bPropertiesHorz);
            // The last label, so d is not moved on after it.
            if (!marker && !r.m_strPipeText.IsEmpty() && (doc.m_bPropertiesVert || hovered))
                text(r.m_strPipeText, x0, bottom + d, false);
        }
    }

    // 3. Selection look.
    if (r.m_bSelected && !onlyDueLine) {
        scene.ops.emplace_back(SelectionLookOp{drawnSlot, {x0, y0, right, bottom}, pictureRect});
        if (m_bShowFound) {
            bk = floor_colours::kGrey;
            CString label = "Reminder:";
            if (r.m_bReminder && r.m_bReminderDue) {
                bk = floor_colours::kRed;
                label = "Due:";
            }
            // Placed where the first label line goes, and added later, so it is drawn over that
            // line.
            text(label + r.m_strToDo, x0, bottom, true);
        }
    }

    // 4. User photo beside the object under the mouse.
    if (r.m_bHighlight && m_bMouseUp && !r.m_strUsername.IsEmpty()) {
        wxImage photo = m_photos.Load(doc.m_strPhotoFolder, r.m_strUsername);
        if (photo.IsOk()) {
            doc.m_bmPhoto = {photo.GetWidth(), photo.GetHeight()};
            // The photo is as wide as the zoomed device picture times the photo factor and keeps
            // its proportions. With a picture 32 wide, a photo of 200 x 300 and factor 2, it
            // becomes 64 x 96, and its right edge touches the picture's left edge.
            const std::int64_t wz = Zoomed(pictureWidth, zd);
            const double width = double(wz) * m_dPhotoFactor;
            const double height = double(wz * photo.GetHeight() / photo.GetWidth()) * m_dPhotoFactor;
            const int pw = ToCoordinate(std::int64_t(std::trunc(width)));
            const int ph = ToCoordinate(std::int64_t(std::trunc(height)));
            const int left = ToCoordinate(std::int64_t(std::trunc(double(x0) - width)));
            if (pw >= 1 && ph >= 1)
                scene.ops.emplace_back(PhotoOp{photo, {left, y0, left + pw, y0 + ph}});
        }
    }

    // 5. Line marks; the more options are on, the thinner the pen.
    const int optionsOn = int(doc.m_bPropertiesSlashDraw) + int(doc.m_bPropertiesBackslashDraw) +
                          int(doc.m_bPropertiesHorzDraw) + int(doc.m_bPropertiesVertDraw);
    // Options 1, 2, 3 and 4 give widths 4, 3, 2 and 2. The count is of the document's options, not
    // of this record's marks, so the width is the same for all objects. With none on, the ring
    // still uses 5.
    const int pen = optionsOn == 4 ? 2 : 5 - optionsOn;
    auto mark = [&](FloorPoint from, FloorPoint to) {
        scene.ops.emplace_back(LineOp{from, to, pen, floor_colours::kBlue, false});
    };
    if (r.m_bDrawSlash && doc.m_bPropertiesSlashDraw)
        mark({x0, y0 + h}, {x0 + w, y0});
    if (r.m_bDrawBackslash && doc.m_bPropertiesBackslashDraw)
        mark({x0, y0}, {x0 + w, y0 + h});
    if (r.m_bDrawDash && doc.m_bPropertiesHorzDraw) {
        // Halved before zooming, so an odd height is rounded down first: 33 counts as 16.
        const int y = y0 + ToCoordinate(Zoomed(pictureHeight / 2, zd));
        mark({x0, y}, {x0 + w, y});
    }
    if (r.m_bDrawPipe && doc.m_bPropertiesVertDraw) {
        const int x = x0 + ToCoordinate(Zoomed(pictureWidth / 2, zd));
        mark({x, y0}, {x, y0 + h});
    }

    // 6. The ring of a device a Live Stat worker is checking.
    if (doc.m_bLSStatusDeviceShow && (doc.m_bLSOwner || doc.m_bLSNow) && doc.m_nLSSlotCount > 0 &&
        IsBeingChecked(r.m_nRecID))
        scene.ops.emplace_back(RingOp{pictureRect, pen, floor_colours::kBlue});

    // 7. The marked area of the chosen Location Marker.
    const bool chosenArea = marker && r.m_nRecID != 0 &&
                            (r.m_nRecID == m_nMarkingID || r.m_nRecID == m_nSelMarkerID) && !r.m_strJack.IsEmpty();
    if (chosenArea) {
        // Empty until the first point is passed, so n points give n - 1 sides and a single point
        // gives none.
        std::optional<FloorPoint> previous;
        for (FloorPoint point : MarkedAreaPoints(r.m_strJack)) {
            const FloorPoint at{ToCoordinate(Zoomed(point.x, zf) - offset.x),
                                ToCoordinate(Zoomed(point.y, zf) - offset.y)};
            if (previous)
                scene.ops.emplace_back(LineOp{*previous, at, kAreaPenWidth, floor_colours::kAreaYellow, false});
            previous = at;
        }
        // While an area is being marked, its last side follows the mouse.
        if (previous && m_nSelMarkerID == 0) {
            // Only the offset is taken off: unlike the stored points, the mouse position is
            // already in zoomed coordinates.
            const FloorPoint mouse{m_ptMouse.x - offset.x, m_ptMouse.y - offset.y};
            scene.ops.emplace_back(LineOp{*previous, mouse, kAreaPenWidth, floor_colours::kAreaYellow, false});
        }
    }

    // An object that added no operation gets no entry. The entry points to the record itself, so
    // the scene must not be used after that record is removed. Its box covers the picture area,
    // not the labels.
    if (scene.ops.size() > first)
        scene.objects.push_back({&r, first, scene.ops.size() - first, {x0, y0, right, bottom}, chosenArea});
}

// Zooms the box from floor coordinates and subtracts the scroll, then stores its four sides apart
// from the other operations. The assignment replaces whatever sides were there.
void CTarvelloView::PlanSelectionBox(FloorPoint scroll, FloorScene& scene) const
{
    const int zoom = m_document.m_nZoomPercent;
    const int left = ToCoordinate(Zoomed(m_rcBox.left, zoom) - scroll.x);
    const int top = ToCoordinate(Zoomed(m_rcBox.top, zoom) - scroll.y);
    const int right = ToCoordinate(Zoomed(m_rcBox.right, zoom) - scroll.x);
    const int bottom = ToCoordinate(Zoomed(m_rcBox.bottom, zoom) - scroll.y);
    const Rgb black = floor_colours::kBlack;
    scene.selectionBox = {
        LineOp{{left, top}, {left, bottom}, 1, black, true},
        LineOp{{left, bottom}, {right, bottom}, 1, black, true},
        LineOp{{right, bottom}, {right, top}, 1, black, true},
        LineOp{{right, top}, {left, top}, 1, black, true},
    };
}
