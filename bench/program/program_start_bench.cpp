// Start-up of the real program to the floor's first paint: a data file with
// 50,000 objects, 3,654 of them Location Markers, on a 4000 x 3000 map,
// against a floor with the same map and no objects, and against the same
// 50,000 objects with no marker among them (what the markers themselves
// cost), measured in the same run. Each start is a new process with a home
// of its own, Live Stat off.
// Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/program/program_start_bench
#include <benchmark/benchmark.h>

#include "bench/bench_document.h"
#include "bench/bench_floor.h"
#include "bench/program/started_program.h"
#include "bench/timing_reporter.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include <wx/init.h>

namespace {

constexpr int kObjects = 50000;
constexpr int kMarkers = 3654;
constexpr std::chrono::seconds kLimit{180};

// The benchmarks' floor (bench_floor.h) saved with its map beside it;
// Location Markers past the first `keptMarkers` become computers.
void WriteFloor(const bench_program::Home& home, int objects, int keptMarkers)
{
    platform::NullUiServices screen;
    bench_floor::Floor floor(objects, "program-start-floor", screen);
    auto& doc = *floor.document;
    const auto map = home.Folder() / "floor.bmp";
    doc.m_bmpFloor.SaveFile(map.string(), wxBITMAP_TYPE_BMP);
    doc.m_strFloorBitmap = CString(map.string());
    int markers = 0;
    for (auto& record : doc.m_arrDevices) {
        if (record->m_nType != HWTYPE_MARKER)
            continue;
        if (markers++ < keptMarkers)
            record->m_strComment = BenchText("Room %04d", record->m_nRecID);
        else
            record->m_nType = HWTYPE_COMPUTER;
    }
    if (!doc.OnSaveDocument(home.DataFile()))
        std::fprintf(stderr, "program_start_bench: cannot write %s\n", home.DataFile().c_str());
}

std::unique_ptr<bench_program::Home> g_empty;
std::unique_ptr<bench_program::Home> g_full;
std::unique_ptr<bench_program::Home> g_noMarkers;

void StartToFirstPaint(benchmark::State& state, const bench_program::Home& home)
{
    for (auto _ : state) {
        auto program = std::make_unique<bench_program::StartedProgram>(home);
        const bool painted = program->WaitForFirstPaint(kLimit);
        state.PauseTiming(); // the program ends outside the timing
        program.reset();
        state.ResumeTiming();
        if (!painted) {
            state.SkipWithError("the program did not paint its floor (see stderr.txt in its home)");
            break;
        }
    }
}

void EmptyFloor(benchmark::State& state)
{
    StartToFirstPaint(state, *g_empty);
}

void FullFloor(benchmark::State& state)
{
    StartToFirstPaint(state, *g_full);
}

void FloorWithoutMarkers(benchmark::State& state)
{
    StartToFirstPaint(state, *g_noMarkers);
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit; // the BMP writer
    const std::vector<std::pair<std::string_view, int>> settings{{"LSAutoStart", 0}};
    g_empty = std::make_unique<bench_program::Home>("program-start-empty", settings);
    g_full = std::make_unique<bench_program::Home>("program-start-full", settings);
    g_noMarkers = std::make_unique<bench_program::Home>("program-start-no-markers", settings);
    WriteFloor(*g_empty, 0, 0);
    WriteFloor(*g_full, kObjects, kMarkers);
    WriteFloor(*g_noMarkers, kObjects, 0);

    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {{"first_paint_empty_floor", EmptyFloor},
                                                {"first_paint_50000_objects", FullFloor},
                                                {"first_paint_50000_objects_no_markers", FloorWithoutMarkers}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    TimingReporter::PrintRatioHeading("start-up to the first paint");
    reporter.PrintRatio("50,000 objects, 3,654 markers", "first_paint_50000_objects", "first_paint_empty_floor",
                        "  (against the empty floor)");
    reporter.PrintRatio("50,000 objects, no markers", "first_paint_50000_objects_no_markers",
                        "first_paint_empty_floor", "  (against the empty floor)");
    reporter.PrintRatio("3,654 markers", "first_paint_50000_objects", "first_paint_50000_objects_no_markers",
                        "  (against the same objects without)");
    benchmark::Shutdown();
    g_noMarkers.reset();
    g_full.reset();
    g_empty.reset();
    return 0;
}
