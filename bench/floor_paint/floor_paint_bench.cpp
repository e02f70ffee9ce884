// One paint of a floor with a 4000 x 3000 map and 1,000 or 10,000 objects
// (pictures of every kind and state, three label lines each, some selected,
// some with line marks), against blitting the same part of the map alone in
// the same run. Two windows: a 1600 x 1200 client area (the screen's paint;
// also the repaint around one hovered object) and the whole floor at once.
// Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/floor_paint/floor_paint_bench
#include <benchmark/benchmark.h>

#include "bench/bench_floor.h"
#include "bench/timing_reporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include "floorplan/gui/floor_painter.h"

namespace {

constexpr int kObjectCounts[] = {1000, 10000};
constexpr FloorSize kMap = bench_floor::kMap;
constexpr FloorSize kWindow{1600, 1200};
constexpr FloorPoint kWindowScroll{1200, 900};

using bench_floor::MakeMap;

// The benchmark floor with the painter of the window.
struct Floor {
    explicit Floor(int objects)
        : floor(objects, "floor-paint-bench", ui), painter(std::make_unique<FloorPainter>(*floor.view))
    {
    }

    platform::NullUiServices ui;
    bench_floor::Floor floor;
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
        name += "/" + std::to_string(objects);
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
        floor.painter = std::make_unique<FloorPainter>(*floor.floor.view);
        // The map's conversion to a bitmap happens once per map load, not per paint.
        floor.painter->OnDraw(shown, {0, 0}, {1, 1}, wxRect(0, 0, 1, 1));
        state.ResumeTiming();
        floor.painter->OnDraw(shown, window.scroll, window.client, all);
    }
}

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
    }
};

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp); // wx owns the application object
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "floor_paint_bench needs an X display: run it under xvfb-run\n");
        return 1;
    }
    wxInitAllImageHandlers();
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
