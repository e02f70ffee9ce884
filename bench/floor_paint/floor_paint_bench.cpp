// One paint of a floor with a 4000 x 3000 map and 1,000 or 10,000 objects
// (pictures of every kind and state, three label lines each, some selected,
// some with line marks), against blitting the same part of the map alone in
// the same run. Two windows: a 1600 x 1200 client area (the screen's paint;
// also the repaint around one hovered object) and the whole floor at once.
// And a drag of one object across the window: one mouse move with the repaint
// it asks for, against a paint of the whole window in the same state.
// Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/floor_paint/floor_paint_bench
#include <benchmark/benchmark.h>

#include "bench/bench_floor.h"
#include "bench/timing_reporter.h"

#include <cstdio>
#include <filesystem>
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

// The benchmark floor with the painter of the window.
struct Floor : BenchScreen, bench_floor::Floor {
    explicit Floor(int objects)
        : bench_floor::Floor(objects, "floor-paint-bench", ui), painter(std::make_unique<FloorPainter>(*view))
    {
    }

    std::unique_ptr<FloorPainter> painter;
};

Floor& FloorWith(int objects)
{
    static std::map<int, std::unique_ptr<Floor>> floors;
    auto& floor = floors[objects];
    if (!floor)
        floor = std::make_unique<Floor>(objects);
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
void PaintBench(benchmark::State& state, Window window, int objects)
{
    Floor& floor = FloorWith(objects);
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
void HoverRepaintBench(benchmark::State& state, Window window, int objects)
{
    Floor& floor = FloorWith(objects);
    wxBitmap screen(window.client.width, window.client.height, 24);
    wxMemoryDC shown(screen);
    const wxRect around(window.client.width / 2, window.client.height / 2, 220, 160);
    floor.painter->OnDraw(shown, window.scroll, window.client, wxRect(0, 0, window.client.width, window.client.height));
    for (auto _ : state)
        floor.painter->OnDraw(shown, window.scroll, window.client, around);
}

// The first paint after opening: every label line rendered anew.
void FirstPaintBench(benchmark::State& state, Window window, int objects)
{
    Floor& floor = FloorWith(objects);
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

class RatioReporter : public TimingReporter {
public:
    void PrintRatios() const
    {
        std::printf("\n%-7s %-8s %-12s %10s %12s %8s\n", "area", "objects", "paint", "paint ms", "map blit ms",
                    "ratio");
        for (const Window& window : kWindows) {
            auto blit = Seconds(Name("blit_map", window));
            if (!blit)
                continue;
            for (int objects : kObjectCounts) {
                for (const char* what : {"paint", "hover_repaint", "first_paint"}) {
                    auto paint = Seconds(Name(what, window, objects));
                    if (!paint)
                        continue;
                    std::printf("%-7s %-8d %-12s %10.2f %12.2f %7.1fx\n", window.name, objects, what,
                                *paint * 1e3, *blit * 1e3, *paint / *blit);
                }
            }
        }
        std::printf("\n%-7s %-8s %-24s %10s %14s %8s\n", "area", "objects", "drag", "ms", "whole paint ms",
                    "ratio");
        const Window& window = kWindows[0];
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
    for (const Window& window : kWindows) {
        benchmark::RegisterBenchmark(Name("blit_map", window).c_str(), BlitMapBench, window)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        for (int objects : kObjectCounts) {
            benchmark::RegisterBenchmark(Name("paint", window, objects).c_str(), PaintBench, window, objects)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
            if (window.client == kWindow)
                benchmark::RegisterBenchmark(Name("hover_repaint", window, objects).c_str(), HoverRepaintBench,
                                             window, objects)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(Name("first_paint", window, objects).c_str(), FirstPaintBench, window,
                                         objects)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5);
        }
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
