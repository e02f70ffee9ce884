// The Live Stat scheduler's tick, and the pace of checks it reaches.
//
// TickCost/<objects>/<slots>: timer 4 ticked back to back over a floor of
// mixed kinds and priorities 1..5, each started check answered at once (the
// worker's row runs between ticks, outside the timing). Per tick: the median
// and 99th percentile of its cost. rows_per_tick_s: rows started per second
// of tick time, what one user-interface thread could start. rows_per_s: rows
// started per second of the periods the scheduler set (1 ms between ticks,
// "LSRunSec" between runs), against design_per_s, the pace the design allows:
// slots / (slots x 1 ms + "LSRunSec"). loops: loops completed while measured.
// FileOrder/<objects>/<slots>: the same with the To Do criteria after the
// objects, as in a file written before that row existed.
//
// LoopbackPace/<slots>: real pings to 127.0.0.1..127.0.0.254 through the real
// worker threads, timer 4 fired on the wall clock at the periods the
// scheduler sets, "LSRunSec" 1: rows checked per second against the design's
// pace, and the share of the devices checked that came out On.
// FpingReference/<addresses>/<interval>: fping pinging the same addresses.
// These need an ICMP socket (root, or the ping group range) and the fping
// package; without them they are skipped with the reason.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "floorplan/startup_settings.h"
#include "floorplan/view_core.h"
#include "livestat/criteria.h"
#include "livestat/live_probes_system.h"
#include "livestat/live_stat_worker.h"

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kLoopbackHosts = 254;

class BenchHost final : public HostInfo {
public:
    CString HostName() const override { return "BENCH"; }
    CString LoginName() const override { return "bench"; }
};

// Timers are only recorded: the bench decides when timer 4 fires.
class TimerUi final : public platform::NullUiServices {
public:
    bool SetTimer(int id, int periodMs) override
    {
        timers[id] = periodMs;
        armedAt[id] = SteadyClock::now();
        return true;
    }
    void KillTimer(int id) override { timers.erase(id); }
    platform::MessageAnswer ShowMessage(const platform::ScreenText&, platform::MessageButtons buttons,
                                        platform::MessageIcon) override
    {
        return buttons == platform::MessageButtons::YesNo ? platform::MessageAnswer::Yes
                                                          : platform::MessageAnswer::Ok;
    }
    platform::ClientSize GetClientSize() const override { return {800, 600}; }

    std::map<int, int> timers;
    std::map<int, SteadyClock::time_point> armedAt;
};

// Every ping is answered at once; nothing else is found.
class InstantProbes final : public UnreachableLiveProbes {
public:
    bool Ping(const CString&) override { return true; }
};

// Checks wait until the bench runs them between two ticks.
class DeferredRunner final : public LiveStatRunner {
public:
    DeferredRunner(LiveStatRunFlags flags, const platform::Clock& clock) : m_flags(flags), m_clock(clock) {}

    LiveStatStartResult Start(LiveStatJob job) override
    {
        ++started;
        m_pending.push_back(std::move(job));
        return {true, {}};
    }
    std::vector<LiveStatOutcome> TakeOutcomes() override { return std::exchange(m_posted, {}); }
    void WaitForOutcome(std::chrono::milliseconds) override { RunPending(); }

    void RunPending()
    {
        for (const LiveStatJob& job : m_pending)
            m_posted.push_back(RunLiveStatRow(job, m_probes, m_flags, m_clock));
        m_pending.clear();
    }

    long started = 0;

private:
    InstantProbes m_probes;
    LiveStatRunFlags m_flags;
    const platform::Clock& m_clock;
    std::deque<LiveStatJob> m_pending;
    std::vector<LiveStatOutcome> m_posted;
};

CString Text(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString LoopbackAddress(int i) { return Text("127.0.0.%d", 1 + i % kLoopbackHosts); }

bool IsToDoCriteria(int type)
{
    return IsCriteriaType(type) && (-type - 80) % 20 == CRITERIA_ROW_TODO;
}

enum class CriteriaPlace { First, ToDoAfterObjects };

// A document with its data file in a folder of its own, and its view.
class Instance {
public:
    Instance(const char* name, int slots, int runSeconds)
        : m_folder(fs::temp_directory_path() / (std::string("live-stat-bench-") + name + "-" +
                                                std::to_string(::getpid()))),
          m_profile(m_folder / "profile.ini"), m_registry(m_folder / "registry")
    {
        fs::create_directories(m_folder / "registry");
        WriteMissingDefaults(m_profile);
        m_profile.WriteProfileInt(kSettingsSection, "LSNumPerRun", slots);
        m_profile.WriteProfileInt(kSettingsSection, "LSRunSec", runSeconds);
        document = std::make_unique<CTarvelloDoc>(DocumentServices{m_profile, m_registry, m_clock, ui, m_host, {}});
        document->OnNewDocument();
    }
    ~Instance()
    {
        if (view)
            view->OnDestroy();
        view.reset();
        document.reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Kinds 1..12 in turn (computers and laptops run three rows, jacks match
    // their jack, the rest ping), priorities 1..5 spread over the floor.
    void AddMixedObjects(int count, CriteriaPlace place)
    {
        auto& records = document->m_arrDevices;
        if (place == CriteriaPlace::ToDoAfterObjects)
            std::erase_if(records, [](const auto& r) { return IsToDoCriteria(r->m_nType); });
        for (int i = 0; i < count; ++i)
            records.push_back(MakeObject(1 + i % (HWTYPE_KIND_COUNT - 1), i + 1, 1 + (i * 7 / 3) % 5, i));
        if (place == CriteriaPlace::ToDoAfterObjects)
            AddToDoCriteria(records);
    }

    // Devices that only ping, all of priority 5.
    void AddPingers(int count)
    {
        const int kinds[] = {HWTYPE_PRINTER, HWTYPE_SWITCH, HWTYPE_ROUTER, HWTYPE_PHONE, HWTYPE_CAMERA};
        for (int i = 0; i < count; ++i)
            document->m_arrDevices.push_back(MakeObject(kinds[i % 5], i + 1, 5, i));
    }

    void Open(std::unique_ptr<LiveStatRunner> runner)
    {
        document->OnSaveDocument(m_folder / "floor.tl");
        view = std::make_unique<CTarvelloView>(*document, ui);
        view->OnInitialUpdate();
        view->AttachLiveStatRunner(std::move(runner));
        view->OnToolsLiveStat();
    }

    LiveStatRunFlags Flags() const { return {document->m_bLSOwner, document->m_bLSNow}; }
    const platform::Clock& Clock() const { return m_clock; }
    int TimerPeriod() const { return ui.timers.count(TIMER_LIVESTAT) ? ui.timers.at(TIMER_LIVESTAT) : -1; }

    TimerUi ui;
    std::unique_ptr<CTarvelloDoc> document;
    std::unique_ptr<CTarvelloView> view;

private:
    static std::unique_ptr<CHardware> MakeObject(int type, int id, int priority, int i)
    {
        auto r = std::make_unique<CHardware>();
        r->m_nType = type;
        r->m_nRecID = id;
        r->m_nPriority = priority;
        r->m_strName = Text("DEV-%05d", i);
        r->m_strIP = LoopbackAddress(i);
        if (type == HWTYPE_JACK)
            r->m_strJack = Text("J%04d", i % 2000);
        return r;
    }

    fs::path m_folder;
    platform::ProfileStore m_profile;
    platform::RegistryStore m_registry;
    platform::SystemClock m_clock;
    BenchHost m_host;
};

double DesignPace(int slots, int runSeconds)
{
    return slots / (slots * 0.001 + runSeconds);
}

void TickCost(benchmark::State& state, CriteriaPlace place)
{
    const int objects = int(state.range(0));
    const int slots = int(state.range(1));
    constexpr int kRunSeconds = 3;
    Instance instance("ticks", slots, kRunSeconds);
    instance.AddMixedObjects(objects, place);
    auto owned = std::make_unique<DeferredRunner>(instance.Flags(), instance.Clock());
    DeferredRunner& runner = *owned;
    instance.Open(std::move(owned));
    CTarvelloView& view = *instance.view;
    // One run first: every slot holds a device.
    for (int i = 0; i <= slots; ++i) {
        view.OnTimer(TIMER_LIVESTAT);
        runner.RunPending();
    }
    const int loopsBefore = view.m_nLSLoops;

    std::vector<double> ticks;
    const long startedBefore = runner.started;
    double periodsMs = 0;
    for (auto _ : state) {
        const auto begin = SteadyClock::now();
        view.OnTimer(TIMER_LIVESTAT);
        const auto end = SteadyClock::now();
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        ticks.push_back(seconds);
        periodsMs += instance.TimerPeriod();
        runner.RunPending();
    }
    const double rows = double(runner.started - startedBefore);
    std::vector<double> sorted = ticks;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double t : ticks)
        total += t;
    state.counters["median_us"] = sorted[sorted.size() / 2] * 1e6;
    state.counters["p99_us"] = sorted[sorted.size() * 99 / 100] * 1e6;
    state.counters["rows_per_tick_s"] = rows / total;
    state.counters["rows_per_s"] = rows / (periodsMs / 1000);
    state.counters["design_per_s"] = DesignPace(slots, kRunSeconds);
    state.counters["loops"] = view.m_nLSLoops - loopsBefore;
}

void BM_TickCost(benchmark::State& state) { TickCost(state, CriteriaPlace::First); }
void BM_FileOrder(benchmark::State& state) { TickCost(state, CriteriaPlace::ToDoAfterObjects); }

BENCHMARK(BM_TickCost)->ArgsProduct({{1000, 50000}, {30, 300}})->Iterations(300000)->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileOrder)->Args({50000, 300})->Iterations(300000)->UseManualTime()->Unit(benchmark::kMicrosecond);

bool PingsPossible(benchmark::State& state)
{
    SystemLiveProbes probes;
    const CString reason = probes.PingUnavailableReason();
    if (reason.IsEmpty() && probes.Ping("127.0.0.1"))
        return true;
    state.SkipWithError(("no ICMP echo to 127.0.0.1: " + reason.str()).c_str());
    return false;
}

// Counts the checks handed to the real worker threads.
class CountingRunner final : public LiveStatRunner {
public:
    explicit CountingRunner(std::unique_ptr<LiveStatRunner> inner) : m_inner(std::move(inner)) {}

    LiveStatStartResult Start(LiveStatJob job) override
    {
        LiveStatStartResult result = m_inner->Start(std::move(job));
        started += result.started ? 1 : 0;
        return result;
    }
    std::vector<LiveStatOutcome> TakeOutcomes() override { return m_inner->TakeOutcomes(); }
    void WaitForOutcome(std::chrono::milliseconds timeout) override { m_inner->WaitForOutcome(timeout); }

    long started = 0;

private:
    std::unique_ptr<LiveStatRunner> m_inner;
};

// Timer 4 fired on the wall clock like the window timer: a period counts from
// the moment the scheduler set it. Measured from the end of the first run to
// the end of the last, so that every cycle is one rest and one run.
void BM_LoopbackPace(benchmark::State& state)
{
    if (!PingsPossible(state))
        return;
    const int slots = int(state.range(0));
    constexpr int kRunSeconds = 1;
    constexpr int kCycles = 5;
    Instance instance("pace", slots, kRunSeconds);
    instance.AddPingers(std::max(1000, 2 * slots));
    auto owned = std::make_unique<CountingRunner>(std::make_unique<ThreadedLiveStatRunner>(
        std::make_unique<SystemLiveProbes>(), instance.Flags(), instance.Clock()));
    CountingRunner& runner = *owned;
    instance.Open(std::move(owned));
    CTarvelloView& view = *instance.view;
    const auto& doc = *instance.document;

    for (auto _ : state) {
        int runEnds = 0;
        long startedAtFirst = 0;
        SteadyClock::time_point first;
        SteadyClock::time_point last;
        while (runEnds <= kCycles) {
            std::this_thread::sleep_until(instance.ui.armedAt[TIMER_LIVESTAT] +
                                          std::chrono::milliseconds(instance.TimerPeriod()));
            const bool inRun = doc.m_nLSSlotIndex != -1;
            view.OnTimer(TIMER_LIVESTAT);
            if (inRun && doc.m_nLSSlotIndex == -1) {
                last = SteadyClock::now();
                if (++runEnds == 1) {
                    first = last;
                    startedAtFirst = runner.started;
                }
            }
        }
        const double seconds = std::chrono::duration<double>(last - first).count();
        const double pace = double(runner.started - startedAtFirst) / seconds;
        state.SetIterationTime(seconds);
        state.counters["rows_per_s"] = pace;
        state.counters["design_per_s"] = DesignPace(slots, kRunSeconds);
        state.counters["of_design"] = pace / DesignPace(slots, kRunSeconds);
    }
    // Every device checked answered: On, none Off.
    view.WaitUntilLiveStatQuiet();
    int on = 0;
    int checked = 0;
    for (const auto& record : doc.m_arrDevices) {
        if (!IsObject(record->m_nType) || record->m_nLiveStat == LIVESTAT_UNKNOWN)
            continue;
        ++checked;
        on += record->m_nLiveStat == LIVESTAT_ON ? 1 : 0;
    }
    state.counters["on_of_checked"] = checked ? double(on) / checked : 0;
}

// fping sends to every address in turn, one each `interval` milliseconds
// (1: its least for other users than root; 0: as fast as it can), and waits
// for the answers: pings answered per second of its run.
void BM_FpingReference(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::string command = "fping -q -c 1 -t 500 -i " + std::to_string(state.range(1));
    for (int i = 0; i < count; ++i)
        command += " " + LoopbackAddress(i).str();
    command += " 2>&1";
    for (auto _ : state) {
        const auto begin = SteadyClock::now();
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            state.SkipWithError("fping could not be started");
            return;
        }
        int answered = 0;
        char line[512];
        while (std::fgets(line, sizeof line, pipe))
            answered += std::strstr(line, "1/1/0%") ? 1 : 0;
        const int status = ::pclose(pipe);
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - begin).count();
        if (status != 0 && answered == 0) {
            state.SkipWithError("fping answered nothing (is the fping package installed?)");
            return;
        }
        state.SetIterationTime(seconds);
        state.counters["pings_per_s"] = answered / seconds;
        state.counters["answered"] = double(answered) / count;
    }
}

BENCHMARK(BM_LoopbackPace)->Arg(30)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FpingReference)->Args({kLoopbackHosts, 1})->Args({kLoopbackHosts, 0})->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
