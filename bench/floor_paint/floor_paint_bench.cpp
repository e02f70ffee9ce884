// One paint of a floor with a 4000 x 3000 map and 1,000 or 10,000 objects
// (pictures of every kind and state, three label lines each, some selected,
// some with line marks), the first after opening and one again, against
// blitting the same part of the map alone in the same run. Two windows: a
// 1600 x 1200 client area (the screen's paint) and the whole floor at once;
// and the bad case of 50,000 objects on one spot of the window.
// The hover: the repaint of a part of the window, and a move of the pointer
// with the hover pass and the repaint it asks for, with 10,000 objects (and
// with 10,000 of which 9,000 lie far away) against 1,000.
// The build of the objects' index after a change, against the map blit.
// And a drag of one object across the window: one mouse move with the repaint
// it asks for, against a paint of the whole window in the same state.
// Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/floor_paint/floor_paint_bench
#include <benchmark/benchmark.h>

#include "bench/bench_floor.h"
#include "bench/timing_reporter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "floorplan/gui/floor_painter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kObjectCounts[] = {1000, 10000};
constexpr FloorSize kMap = bench_floor::kMap;
constexpr FloorSize kWindow{1600, 1200};
constexpr FloorPoint kWindowScroll{1200, 900};

using bench_floor::MakeMap;

// A screen that answers nothing but the client size the drag scrolls against.
class BenchUi final : public platform::NullUiServices {
public:
    platform::ClientSize GetClientSize() const override { return client; }
    platform::ClientSize client;
};

// Made before the floor, which draws through it.
struct BenchScreen {
    BenchUi ui;
};

// How the objects of a benchmark floor lie.
enum class Layout {
    Spread,        // over the whole map
    CrowdElsewhere, // the first 1,000 as on the floor of 1,000, the rest far right of the map
    Pile,          // all on one spot at the window's centre
};

// The benchmark floor with the painter of the window.
struct Floor : BenchScreen, bench_floor::Floor {
    explicit Floor(int objects, Layout layout = Layout::Spread)
        : bench_floor::Floor(layout == Layout::Pile ? 0 : objects, "floor-paint-bench", ui),
          painter(std::make_unique<FloorPainter>(*view))
    {
        auto& records = document->m_arrDevices;
        // Spread evenly (a two-dimensional golden-ratio sequence), so that any
        // part of the map holds its share of the objects, and the first 1,000
        // of a larger floor lie where those of the floor of 1,000 do.
        const std::size_t first = records.size() - std::size_t(layout == Layout::Pile ? 0 : objects);
        for (std::size_t i = first; i < records.size(); ++i) {
            const double n = double(i - first) + 1;
            records[i]->m_ptPos = {int(std::fmod(n * 0.7548776662, 1.0) * (kMap.width - 40)),
                                   int(std::fmod(n * 0.5698402910, 1.0) * (kMap.height - 40))};
        }
        if (layout == Layout::CrowdElsewhere)
            for (std::size_t i = records.size() - std::size_t(objects) + 1000; i < records.size(); ++i)
                records[i]->m_ptPos.x += 3 * kMap.width;
        if (layout == Layout::Pile)
            for (int i = 0; i < objects; ++i) {
                auto r = std::make_unique<CHardware>();
                r->m_nType = HWTYPE_JACK;
                r->m_nRecID = i + 1;
                r->m_ptPos = {kWindowScroll.x + kWindow.width / 2, kWindowScroll.y + kWindow.height / 2};
                r->m_strName = bench_floor::Text("JACK-%05d", i);
                records.push_back(std::move(r));
            }
    }

    std::unique_ptr<FloorPainter> painter;
};

constexpr int kPile = 50000;

Floor& FloorWith(int objects, Layout layout = Layout::Spread)
{
    static std::map<std::pair<int, Layout>, std::unique_ptr<Floor>> floors;
    auto& floor = floors[{objects, layout}];
    if (!floor)
        floor = std::make_unique<Floor>(objects, layout);
    return *floor;
}

struct Window {
    const char* name;
    FloorSize client;
    FloorPoint scroll;
};
constexpr Window kWindows[] = {{"window", kWindow, kWindowScroll}, {"floor", kMap, {0, 0}}};

std::string Name(const char* what, const Window& window, int objects = -1)
{
    std::string name = std::string(what) + "/" + window.name;
    if (objects >= 0)
        name.append("/").append(std::to_string(objects));
    return name;
}

// The baseline: the visible part of the map copied into a client-sized buffer.
void BlitMapBench(benchmark::State& state, Window window)
{
    const wxBitmap map(MakeMap(), 24);
    wxMemoryDC source;
    source.SelectObjectAsSource(map);
    wxBitmap buffer(window.client.width, window.client.height, 24);
    wxMemoryDC target(buffer);
    wxBitmap screen(window.client.width, window.client.height, 24);
    wxMemoryDC shown(screen);
    for (auto _ : state) {
        target.Blit(0, 0, window.client.width, window.client.height, &source, window.scroll.x, window.scroll.y);
        shown.Blit(0, 0, window.client.width, window.client.height, &target, 0, 0);
    }
}

// One paint as the window gets it: plan, draw into the buffer, copy out.
void PaintBench(benchmark::State& state, Window window, int objects, Layout layout)
{
    Floor& floor = FloorWith(objects, layout);
    wxBitmap screen(window.client.width, window.client.height, 24);
    wxMemoryDC shown(screen);
    const wxRect all(0, 0, window.client.width, window.client.height);
    floor.painter->OnDraw(shown, window.scroll, window.client, all); // fills the caches once
    for (auto _ : state)
        floor.painter->OnDraw(shown, window.scroll, window.client, all);
    state.counters["objects_drawn"] = double(objects);
}

// What a hover costs: the part around one object (its labels and the photo
// beside it) painted again, the rest of the window left as it is.
void HoverRepaintBench(benchmark::State& state, Window window, int objects, Layout layout)
{
    Floor& floor = FloorWith(objects, layout);
    wxBitmap screen(window.client.width, window.client.height, 24);
    wxMemoryDC shown(screen);
    const wxRect around(window.client.width / 2, window.client.height / 2, 220, 160);
    floor.painter->OnDraw(shown, window.scroll, window.client, wxRect(0, 0, window.client.width, window.client.height));
    for (auto _ : state)
        floor.painter->OnDraw(shown, window.scroll, window.client, around);
}

// The first paint after opening: every label line rendered anew.
void FirstPaintBench(benchmark::State& state, Window window, int objects, Layout layout)
{
    Floor& floor = FloorWith(objects, layout);
    wxBitmap screen(window.client.width, window.client.height, 24);
    wxMemoryDC shown(screen);
    const wxRect all(0, 0, window.client.width, window.client.height);
    for (auto _ : state) {
        state.PauseTiming();
        floor.painter = std::make_unique<FloorPainter>(*floor.view);
        // The map's conversion to a bitmap happens once per map load, not per paint.
        floor.painter->OnDraw(shown, {0, 0}, {1, 1}, wxRect(0, 0, 1, 1));
        state.ResumeTiming();
        floor.painter->OnDraw(shown, window.scroll, window.client, all);
    }
}

// The floor canvas as the drag sees it: a fixed scroll position, a capture
// that is always held, and the region the moves ask to paint again.
class DragWindow final : public ViewWindow {
public:
    DragWindow(FloorPainter& painter, FloorPoint scroll, FloorSize client)
        : m_painter(painter), m_scroll(scroll), m_client(client)
    {
    }
    void SetScrollSizes(FloorSize) override {}
    FloorPoint GetScrollPosition() const override { return m_scroll; }
    void ScrollToPosition(FloorPoint position) override { m_scroll = position; }
    void SetMouseCapture() override {}
    void ReleaseMouseCapture() override {}
    bool HasMouseCapture() const override { return true; }
    void RepaintObjects(const std::vector<const CHardware*>& records) override
    {
        for (const CHardware* record : records)
            dirty.Union(m_painter.ChangedBounds(*record, m_scroll, m_client));
    }
    bool HasFinalSize() const override { return true; }
    std::optional<fs::path> ChooseFloorMapFile(const CString&) override { return std::nullopt; }

    wxRegion dirty;

private:
    FloorPainter& m_painter;
    FloorPoint m_scroll;
    FloorSize m_client;
};

// What a change of the records costs the next paint or hover: the index of
// the floor's objects built again, and the objects under one point found.
void IndexBuildBench(benchmark::State& state, Window window, int objects, Layout layout)
{
    Floor& floor = FloorWith(objects, layout);
    std::vector<std::uint32_t> found;
    const ZoomedRect point{window.scroll.x + 5, window.scroll.y + 5, window.scroll.x + 5, window.scroll.y + 5};
    for (auto _ : state) {
        floor.document->NoteFloorChanged();
        floor.view->ObjectsMeeting(point, found);
    }
}

// The client points inside the two objects nearest the window's centre, of
// the first 1,000 (the same on every spread floor), at least 40 pixels apart;
// beside the first when no second lies that far.
std::pair<FloorPoint, FloorPoint> HoverPoints(const RecordArray& records, int objects, const Window& window)
{
    const FloorPoint centre{window.scroll.x + window.client.width / 2, window.scroll.y + window.client.height / 2};
    auto distance = [](FloorPoint a, FloorPoint b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); };
    const std::size_t first = records.size() - std::size_t(objects);
    const std::size_t end = std::min(records.size(), first + 1000);
    auto nearest = [&](auto&& allowed) {
        const CHardware* best = nullptr;
        for (std::size_t i = first; i < end; ++i)
            if (allowed(*records[i]) && (!best || distance(records[i]->m_ptPos, centre) < distance(best->m_ptPos, centre)))
                best = records[i].get();
        return best;
    };
    const CHardware* one = nearest([](const CHardware&) { return true; });
    const CHardware* two = nearest([&](const CHardware& r) { return distance(r.m_ptPos, one->m_ptPos) >= 40; });
    const FloorPoint a{one->m_ptPos.x - window.scroll.x + 5, one->m_ptPos.y - window.scroll.y + 5};
    const FloorPoint b = two ? FloorPoint{two->m_ptPos.x - window.scroll.x + 5, two->m_ptPos.y - window.scroll.y + 5}
                             : FloorPoint{a.x + 40, a.y};
    return {a, b};
}

// A hover as the user makes it: the pointer moves to and fro between two
// objects near the window's centre, and each move runs the view's hover
// pass and repaints the region it asks for. Nothing is selected, so each
// move changes the hover look of the objects under the pointer. With
// `wholeAfter` the whole window is painted after each move too, as GTK's
// overlay scroll bars invalidate it on pointer motion.
void HoverMoveBench(benchmark::State& state, Window window, int objects, Layout layout, bool wholeAfter)
{
    Floor floor(objects, layout); // a floor of its own: the hover changes the records
    CTarvelloView& view = *floor.view;
    floor.ui.client = {window.client.width, window.client.height};
    for (auto& record : floor.document->m_arrDevices)
        record->m_bSelected = false;
    DragWindow canvas(*floor.painter, window.scroll, window.client);
    view.AttachWindow(&canvas);
    wxBitmap screen(window.client.width, window.client.height, 24);
    wxMemoryDC shown(screen);
    floor.painter->OnDraw(shown, window.scroll, window.client, wxRect(0, 0, window.client.width, window.client.height));
    const auto [a, b] = HoverPoints(floor.document->m_arrDevices, objects, window);
    const FloorPoint points[] = {a, b};
    std::size_t next = 0;
    for (auto _ : state) {
        canvas.dirty.Clear();
        view.OnMouseMove({}, points[next]);
        next = 1 - next;
        if (!canvas.dirty.IsEmpty())
            floor.painter->OnDraw(shown, window.scroll, window.client, canvas.dirty);
        if (wholeAfter)
            floor.painter->OnDraw(shown, window.scroll, window.client,
                                  wxRect(0, 0, window.client.width, window.client.height));
    }
    view.AttachWindow(nullptr);
}

enum class DragPaint { WholeWindowOnly, MoveAndRepaint, MoveAndWholeWindow };

// The top object is pressed at the window's centre and moved one pixel per
// iteration, to and fro over 200 pixels, with the button held throughout.
void DragBench(benchmark::State& state, Window window, int objects, DragPaint paint)
{
    Floor floor(objects); // a floor of its own: the press changes the selection
    CTarvelloView& view = *floor.view;
    floor.ui.client = {window.client.width, window.client.height};
    floor.document->m_sizeFloorScroll = kMap; // the drag stops at the floor's edges
    DragWindow canvas(*floor.painter, window.scroll, window.client);
    view.AttachWindow(&canvas);
    CHardware& dragged = *floor.document->m_arrDevices.back();
    dragged.m_ptPos = {window.scroll.x + window.client.width / 2, window.scroll.y + window.client.height / 2};

    wxBitmap screen(window.client.width, window.client.height, 24);
    wxMemoryDC shown(screen);
    const wxRect all(0, 0, window.client.width, window.client.height);
    floor.painter->OnDraw(shown, window.scroll, window.client, all); // fills the caches once
    FloorPoint at{window.client.width / 2 + 5, window.client.height / 2 + 5};
    const int from = at.x;
    view.OnLButtonDown({true, false}, at);
    floor.painter->OnDraw(shown, window.scroll, window.client, all); // the press's redraw
    int step = 1;
    for (auto _ : state) {
        if (paint == DragPaint::WholeWindowOnly) {
            floor.painter->OnDraw(shown, window.scroll, window.client, all);
            continue;
        }
        if (at.x + step > from + 200 || at.x + step < from)
            step = -step;
        at.x += step;
        canvas.dirty.Clear();
        view.OnMouseMove({true, false}, at);
        if (paint == DragPaint::MoveAndRepaint)
            floor.painter->OnDraw(shown, window.scroll, window.client, canvas.dirty);
        else
            floor.painter->OnDraw(shown, window.scroll, window.client, all);
    }
    view.OnLButtonUp({}, at);
    view.AttachWindow(nullptr);
}

constexpr std::pair<const char*, DragPaint> kDragPaints[] = {
    {"drag_whole_paint", DragPaint::WholeWindowOnly},
    {"drag_move", DragPaint::MoveAndRepaint},
    {"drag_move_whole_redraw", DragPaint::MoveAndWholeWindow},
};

// The floors of the window's paints: spread over the map, and the bad case
// of one spot holding 50,000 objects.
struct FloorCase {
    const char* name;
    int objects;
    Layout layout;
};
constexpr FloorCase kSpread[] = {{"1000", 1000, Layout::Spread}, {"10000", 10000, Layout::Spread}};
constexpr FloorCase kPileCase{"pile50000", kPile, Layout::Pile};
// The hover: 1,000 objects, 10,000 spread (ten times as many near the
// pointer), and 10,000 of which 9,000 lie far from it.
constexpr FloorCase kHoverCases[] = {{"1000", 1000, Layout::Spread},
                                     {"10000", 10000, Layout::Spread},
                                     {"10000_9000_elsewhere", 10000, Layout::CrowdElsewhere},
                                     kPileCase};

std::string CaseName(const char* what, const Window& window, const FloorCase& floor)
{
    return std::string(what) + "/" + window.name + "/" + floor.name;
}

class RatioReporter : public TimingReporter {
public:
    void PrintRatios() const
    {
        std::printf("\n%-7s %-10s %-12s %10s %12s %8s\n", "area", "objects", "paint", "paint ms", "map blit ms",
                    "ratio");
        for (const Window& window : kWindows) {
            auto blit = Seconds(Name("blit_map", window));
            if (!blit)
                continue;
            std::vector<FloorCase> floors(std::begin(kSpread), std::end(kSpread));
            floors.push_back(kPileCase);
            for (const FloorCase& floor : floors) {
                for (const char* what : {"paint", "first_paint", "hover_repaint", "index_build"}) {
                    auto paint = Seconds(CaseName(what, window, floor));
                    if (!paint)
                        continue;
                    std::printf("%-7s %-10s %-12s %10.2f %12.2f %7.1fx\n", window.name, floor.name, what,
                                *paint * 1e3, *blit * 1e3, *paint / *blit);
                }
            }
        }
        std::printf("\n%-7s %-22s %-14s %10s %14s %8s\n", "area", "objects", "hover", "ms", "with 1000 ms",
                    "ratio");
        const Window& window = kWindows[0];
        for (const char* what : {"hover_repaint", "hover_move", "hover_move_whole"}) {
            auto base = Seconds(CaseName(what, window, kHoverCases[0]));
            if (!base)
                continue;
            for (const FloorCase& floor : kHoverCases) {
                auto hover = Seconds(CaseName(what, window, floor));
                if (!hover)
                    continue;
                std::printf("%-7s %-22s %-14s %10.3f %14.3f %7.1fx\n", window.name, floor.name, what, *hover * 1e3,
                            *base * 1e3, *hover / *base);
            }
        }
        std::printf("\n%-7s %-8s %-24s %10s %14s %8s\n", "area", "objects", "drag", "ms", "whole paint ms",
                    "ratio");
        for (int objects : kObjectCounts) {
            auto whole = Seconds(Name(kDragPaints[0].first, window, objects));
            if (!whole)
                continue;
            for (const auto& [what, paint] : kDragPaints) {
                auto move = Seconds(Name(what, window, objects));
                if (paint == DragPaint::WholeWindowOnly || !move)
                    continue;
                std::printf("%-7s %-8d %-24s %10.3f %14.3f %8.3f\n", window.name, objects, what, *move * 1e3,
                            *whole * 1e3, *move / *whole);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench_floor::StartToolkit(argc, argv, "floor_paint_bench"))
        return 1;
    auto millis = [](benchmark::internal::Benchmark* b) { return b->UseRealTime()->Unit(benchmark::kMillisecond); };
    for (const Window& window : kWindows) {
        millis(benchmark::RegisterBenchmark(Name("blit_map", window).c_str(), BlitMapBench, window));
        std::vector<FloorCase> floors(std::begin(kSpread), std::end(kSpread));
        // The pile is the window's case: at the spot the window shows.
        if (window.client == kWindow)
            floors.push_back(kPileCase);
        for (const FloorCase& floor : floors) {
            millis(benchmark::RegisterBenchmark(CaseName("paint", window, floor).c_str(), PaintBench, window,
                                                floor.objects, floor.layout));
            millis(benchmark::RegisterBenchmark(CaseName("first_paint", window, floor).c_str(), FirstPaintBench,
                                                window, floor.objects, floor.layout))
                ->Iterations(5);
            if (window.client == kWindow)
                millis(benchmark::RegisterBenchmark(CaseName("index_build", window, floor).c_str(), IndexBuildBench,
                                                    window, floor.objects, floor.layout));
        }
    }
    for (const FloorCase& floor : kHoverCases) {
        millis(benchmark::RegisterBenchmark(CaseName("hover_repaint", kWindows[0], floor).c_str(), HoverRepaintBench,
                                            kWindows[0], floor.objects, floor.layout));
        millis(benchmark::RegisterBenchmark(CaseName("hover_move", kWindows[0], floor).c_str(), HoverMoveBench,
                                            kWindows[0], floor.objects, floor.layout, false));
        millis(benchmark::RegisterBenchmark(CaseName("hover_move_whole", kWindows[0], floor).c_str(),
                                            HoverMoveBench, kWindows[0], floor.objects, floor.layout, true));
    }
    for (int objects : kObjectCounts)
        for (const auto& [what, paint] : kDragPaints)
            benchmark::RegisterBenchmark(Name(what, kWindows[0], objects).c_str(), DragBench, kWindows[0], objects,
                                         paint)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
