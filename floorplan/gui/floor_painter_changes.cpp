// A whole-window paint after a change draws only where the new plan differs
// from the scene the buffer shows: a state change, a drag or a rubber band
// on a crowded floor touches a few objects, not the thousands of the window.
#include "floorplan/gui/floor_painter.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Past this many changed objects one drawing of the whole window is cheaper
// than the bookkeeping of the parts.
constexpr std::size_t kMostChangedObjects = 2000;

bool SameOps(const FloorScene& a, const ObjectOps& x, const FloorScene& b, const ObjectOps& y)
{
    return x.count == y.count && std::equal(a.ops.begin() + std::ptrdiff_t(x.first),
                                            a.ops.begin() + std::ptrdiff_t(x.first + x.count),
                                            b.ops.begin() + std::ptrdiff_t(y.first));
}

} // namespace

wxRect FloorPainter::OpsBounds(const FloorScene& scene, const ObjectOps& object)
{
    wxRect all;
    for (std::size_t i = object.first; i < object.first + object.count; ++i) {
        const wxRect bounds = Bounds(scene, scene.ops[i]);
        if (!bounds.IsEmpty())
            all = all.IsEmpty() ? bounds : all.Union(bounds);
    }
    return all;
}

std::optional<wxRegion> FloorPainter::ChangedSinceBuffer(FloorSize client)
{
    const FloorScene& now = m_scene;
    const FloorScene& shown = m_bufferScene;
    if (!m_bufferShowsScene || now.background != shown.background || now.map != shown.map ||
        now.labelFontHeight != shown.labelFontHeight || !m_view.GetDocument().m_bmpFloor.IsSameAs(m_bufferMap))
        return std::nullopt;

    // Objects are matched by the record they were planned for; whatever the
    // record is now, the same ops draw the same pixels.
    std::unordered_map<const CHardware*, std::size_t> shownAt;
    shownAt.reserve(shown.objects.size());
    for (std::size_t i = 0; i < shown.objects.size(); ++i)
        shownAt.emplace(shown.objects[i].record, i);
    std::vector<bool> kept(shown.objects.size(), false);
    std::vector<const CHardware*> keptInNewOrder;
    std::vector<const ObjectOps*> changed;
    for (const ObjectOps& object : now.objects) {
        const auto it = shownAt.find(object.record);
        if (it != shownAt.end() && SameOps(now, object, shown, shown.objects[it->second])) {
            kept[it->second] = true;
            keptInNewOrder.push_back(object.record);
        } else {
            changed.push_back(&object);
        }
    }
    if (changed.size() > kMostChangedObjects)
        return std::nullopt;
    // Unchanged objects that swapped places in the drawing order change the
    // pixels where they overlap.
    std::size_t next = 0;
    for (std::size_t i = 0; i < shown.objects.size(); ++i) {
        if (!kept[i])
            continue;
        if (keptInNewOrder[next++] != shown.objects[i].record)
            return std::nullopt;
    }

    wxRegion area;
    auto add = [&](const wxRect& r) {
        if (!r.IsEmpty())
            area.Union(r);
    };
    for (const ObjectOps* object : changed)
        add(OpsBounds(now, *object));
    for (std::size_t i = 0; i < shown.objects.size(); ++i)
        if (!kept[i])
            add(OpsBounds(shown, shown.objects[i]));
    if (now.selectionBox != shown.selectionBox) {
        for (const LineOp& line : now.selectionBox)
            add(Bounds(now, line));
        for (const LineOp& line : shown.selectionBox)
            add(Bounds(shown, line));
    }
    area.Intersect(wxRect(0, 0, client.width, client.height));
    return area;
}
