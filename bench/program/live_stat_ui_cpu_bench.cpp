// The user interface thread's processor time while Live Stat runs 300 slots
// (600 printers pinged on 127.0.0.0/8, so it runs offline; a run every
// second, the shortest period, to keep it busy), against the same program on
// the same floor with Live Stat off, measured in the same run. Each run
// starts the real program, lets it settle for five seconds after the floor's
// first paint (Live Stat starts at the first reminder tick) and reads its
// main thread's user and system time over the next ten seconds
// (/proc/<pid>/task/<pid>/stat).
// Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/program/live_stat_ui_cpu_bench
#include <benchmark/benchmark.h>

#include "bench/bench_document.h"
#include "bench/program/started_program.h"
#include "bench/timing_reporter.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kSlots = 300;
constexpr int kPrinters = 2 * kSlots;
constexpr auto kSettle = 5s;
constexpr auto kMeasured = 10s;

// Printers keep to the default criteria: a ping of their address, nothing
// else. The Live Stat owner record's heartbeat is a day old, so that a
// program with "LSAutoStart" takes Live Stat over on its first reminder tick.
void WriteFloor(const bench_program::Home& home)
{
    BenchDocument bench("live-stat-ui-cpu-floor");
    auto& doc = *bench.document;
    if (CHardware* owner = FindFirstRecord(doc.m_arrDevices, HWTYPE_LS_OWNER))
        owner->m_tModified = CTime(std::int32_t(std::time(nullptr) - 24 * 3600));
    for (int i = 0; i < kPrinters; ++i) {
        auto printer = std::make_unique<CHardware>();
        printer->m_nType = HWTYPE_PRINTER;
        printer->m_nRecID = i + 1;
        printer->m_nPriority = 5;
        printer->m_ptPos = {20 + 40 * (i % 40), 20 + 40 * (i / 40)};
        printer->m_strName = BenchText("PRN-%03d", i);
        printer->m_strIP = BenchText("127.0.%d.", 1 + i / 200) + BenchText("%d", 1 + i % 200);
        doc.m_arrDevices.push_back(std::move(printer));
    }
    if (!doc.OnSaveDocument(home.DataFile()))
        std::fprintf(stderr, "live_stat_ui_cpu_bench: cannot write %s\n", home.DataFile().c_str());
}

std::unique_ptr<bench_program::Home> g_off;
std::unique_ptr<bench_program::Home> g_on;
std::size_t g_threadsOn = 0;

// The manual time of one iteration is the main thread's processor time.
void MainThreadCpu(benchmark::State& state, const bench_program::Home& home, std::size_t* threads)
{
    for (auto _ : state) {
        bench_program::StartedProgram program(home);
        if (!program.WaitForFirstPaint(60s)) {
            state.SkipWithError("the program did not paint its floor (see stderr.txt in its home)");
            break;
        }
        std::this_thread::sleep_for(kSettle);
        const auto before = program.MainThreadCpuSeconds();
        std::this_thread::sleep_for(kMeasured);
        const auto after = program.MainThreadCpuSeconds();
        if (threads)
            *threads = program.Threads();
        if (!before || !after) {
            state.SkipWithError("the program's main thread could not be read");
            break;
        }
        state.SetIterationTime(*after - *before);
    }
}

void LiveStatOff(benchmark::State& state)
{
    MainThreadCpu(state, *g_off, nullptr);
}

void LiveStatOn(benchmark::State& state)
{
    MainThreadCpu(state, *g_on, &g_threadsOn);
}

} // namespace

int main(int argc, char** argv)
{
    auto settings = [](int autoStart) {
        return std::vector<std::pair<std::string_view, int>>{
            {"LSAutoStart", autoStart}, {"LSNumPerRun", kSlots}, {"LSRunSec", 1}};
    };
    g_off = std::make_unique<bench_program::Home>("live-stat-ui-cpu-off", settings(0));
    g_on = std::make_unique<bench_program::Home>("live-stat-ui-cpu-on", settings(1));
    WriteFloor(*g_off);
    WriteFloor(*g_on);

    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {{"ui_cpu_live_stat_off", LiveStatOff},
                                                {"ui_cpu_live_stat_300_slots", LiveStatOn}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->UseManualTime()->Iterations(1)->Unit(
            benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto off = reporter.Seconds("ui_cpu_live_stat_off");
    const auto on = reporter.Seconds("ui_cpu_live_stat_300_slots");
    if (off && on) {
        const double seconds = std::chrono::duration<double>(kMeasured).count();
        std::printf("\nuser interface thread over %.0f s: Live Stat at %d slots %.0f ms (%.1f %% of a core, "
                    "%zu threads), Live Stat off %.0f ms (%.1f %%)",
                    seconds, kSlots, *on * 1e3, *on / seconds * 100, g_threadsOn, *off * 1e3, *off / seconds * 100);
        // An idle program may not use one clock tick in the whole time.
        if (*off > 0)
            std::printf(", ratio %.1fx\n", *on / *off);
        else
            std::printf(", ratio unbounded (the baseline used no clock tick)\n");
    }
    benchmark::Shutdown();
    g_on.reset();
    g_off.reset();
    return 0;
}
