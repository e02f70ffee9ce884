// Gets per second and the latency of one GET against a local snmpd: our SNMP
// client against Net-SNMP's library, in the same run on the same agent. One
// at a time (one thread, one session), and 64 outstanding (64 threads, a
// session each, as Live Stat workers run). The "fresh session" rows build
// and drop the session with every get, as the Live Stat road does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "netsnmp_getter.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_request.h"
#include "support/snmpd_agent.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The same object as in the override line of kConfig, which makes the agent answer 72. The
// benchmarks count any other answer as a failure, so the OID and the value have to change
// together.
constexpr const char* kOid = "1.3.6.1.4.1.32473.1.1.0";
constexpr const char* kConfig =
    "rocommunity public 127.0.0.1\n"
    "dontLogTCPWrappersConnects yes\n"
    "override .1.3.6.1.4.1.32473.1.1.0 integer 72\n";

// Written once by main after the agent has started and before any benchmark thread runs, so the
// threads read it without a lock.
std::uint16_t g_port = 0;

std::string Peer() { return "127.0.0.1:" + std::to_string(g_port); }

// Each benchmark thread calls this once with its own totals, and the library merges the counters:
// rates and failures are summed, the latency is averaged over the threads. With two threads of
// 1000 gets in 500,000 microseconds each, both report 500 and the row shows 500, not 1000.
void Report(benchmark::State& state, double totalMicros, std::int64_t failures)
{
    const double gets = double(state.iterations());
    state.counters["gets/s"] = benchmark::Counter(gets, benchmark::Counter::kIsRate);
    state.counters["latency_us"] =
        benchmark::Counter(gets > 0 ? totalMicros / gets : 0, benchmark::Counter::kAvgThreads);
    state.counters["failures"] = double(failures);
}

double MicrosSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count();
}

// True only when the request succeeded and its first result reads exactly 72. The test for an
// empty result list has to come before the access to element 0.
bool OurGet(SNMPRemoteAgent& agent, const SNMPObject& object)
{
    SNMPRequest request(0xA0, &object, 1, &agent);
    request.Execute();
    request.Wait(1000);
    return request.GetState() == SNMPRequestState::SUCCEEDED && !request.GetResults().empty()
           && request.GetResults()[0]->ToString() == "72";
}

void Ours(benchmark::State& state)
{
    double micros = 0;
    std::int64_t failures = 0;
    // The SNMP client throws exceptions by pointer, so the handler takes ownership to free them.
    // The try block encloses the whole loop here: a throw ends this thread's measurement and marks
    // the run as failed.
    try {
        // Built before the loop, so that opening the session is not part of the measured gets.
        SNMPRemoteAgent agent("127.0.0.1", "public", g_port, nullptr);
        const SNMPObject object(kOid);
        for (auto _ : state) {
            const auto start = SteadyClock::now();
            failures += OurGet(agent, object) ? 0 : 1;
            micros += MicrosSince(start);
        }
    } catch (SNMPException* exception) {
        std::unique_ptr<SNMPException> owned(exception);
        state.SkipWithError(owned->GetText().c_str());
    }
    Report(state, micros, failures);
}

void OursFreshSession(benchmark::State& state)
{
    double micros = 0;
    std::int64_t failures = 0;
    const SNMPObject object(kOid);
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        // The try block lies inside the timed part, so both building and dropping the agent count
        // towards the latency. A throw counts as one failed get and the loop goes on, unlike in
        // Ours, where it ends the run.
        try {
            SNMPRemoteAgent agent("127.0.0.1", "public", g_port, nullptr);
            failures += OurGet(agent, object) ? 0 : 1;
        } catch (SNMPException* exception) {
            std::unique_ptr<SNMPException> owned(exception);
            ++failures;
        }
        micros += MicrosSince(start);
    }
    Report(state, micros, failures);
}

void NetSnmp(benchmark::State& state)
{
    double micros = 0;
    std::int64_t failures = 0;
    netsnmp_bench::Getter getter(Peer(), "public");
    // Once the run is marked as skipped, the loop below makes no iterations.
    if (!getter.IsOpen())
        state.SkipWithError("Net-SNMP session did not open");
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        long value = 0;
        failures += getter.GetInteger(kOid, value) && value == 72 ? 0 : 1;
        micros += MicrosSince(start);
    }
    Report(state, micros, failures);
}

void NetSnmpFreshSession(benchmark::State& state)
{
    double micros = 0;
    std::int64_t failures = 0;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        // No test of IsOpen is needed: GetInteger returns false on a session that did not open,
        // which counts as a failure.
        netsnmp_bench::Getter getter(Peer(), "public");
        long value = 0;
        failures += getter.GetInteger(kOid, value) && value == 72 ? 0 : 1;
        micros += MicrosSince(start);
    }
    Report(state, micros, failures);
}

// The part of a name before the slash is the client and the part after it the scenario;
// RatioReporter splits there and pairs equal scenarios, so both clients need the same second part.
// Real time is used because a get mostly waits for the agent, and processor time would make the
// rate look far too high.
BENCHMARK(Ours)->Name("ours/one_at_a_time")->UseRealTime();
BENCHMARK(NetSnmp)->Name("netsnmp/one_at_a_time")->UseRealTime();
// Each of the 64 threads runs the whole function, and so has a session of its own with one get
// outstanding.
BENCHMARK(Ours)->Name("ours/64_outstanding")->Threads(64)->UseRealTime();
BENCHMARK(NetSnmp)->Name("netsnmp/64_outstanding")->Threads(64)->UseRealTime();
BENCHMARK(OursFreshSession)->Name("ours/fresh_session")->UseRealTime();
BENCHMARK(NetSnmpFreshSession)->Name("netsnmp/fresh_session")->UseRealTime();

// Prints the usual table, then ours against Net-SNMP for each scenario.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the mean stands for the scenario.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            const std::string name = run.run_name.function_name;
            const auto slash = name.find('/');
            // The name "ours/64_outstanding" is stored under scenario "64_outstanding" and client
            // "ours". A later run of the same name overwrites the earlier one, so a mean reported
            // after its repetitions is what remains.
            Result& result = m_results[name.substr(slash + 1)][name.substr(0, slash)];
            result.rate = run.counters.at("gets/s").value;
            result.latency = run.counters.at("latency_us").value;
        }
    }

    // To be called after the benchmarks have run. A scenario that has only one client, for
    // instance because of a filter on the command line, is left out. With 12,000 gets/s against
    // 10,000 the rate ratio is 1.20; with 80 us against 100 the latency ratio is 0.80. A zero on
    // the library's side gives a ratio of 0 instead of a division by zero.
    void PrintRatios() const
    {
        std::printf("\n%-16s %14s %14s %8s %12s %12s %8s\n", "scenario", "ours gets/s", "lib gets/s",
                    "ratio", "ours us", "lib us", "ratio");
        for (const auto& [scenario, clients] : m_results) {
            if (!clients.contains("ours") || !clients.contains("netsnmp"))
                continue;
            const Result& ours = clients.at("ours");
            const Result& lib = clients.at("netsnmp");
            std::printf("%-16s %14.0f %14.0f %8.2f %12.1f %12.1f %8.2f\n", scenario.c_str(), ours.rate,
                        lib.rate, lib.rate > 0 ? ours.rate / lib.rate : 0.0, ours.latency, lib.latency,
                        lib.latency > 0 ? ours.latency / lib.latency : 0.0);
        }
        std::printf("gets/s ratio above 1 and latency ratio below 1: ours is faster.\n");
    }

private:
    struct Result {
        double rate = 0;
        double latency = 0;
    };
    std::map<std::string, std::map<std::string, Result>> m_results;
};

} // namespace

// The order matters: the agent must be running before its port can be read, and both SNMP clients
// must be initialised before the first benchmark opens a session. Cleanup comes after the run,
// when the sessions local to the benchmark functions are gone, and the agent stops after that.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    testing_support::SnmpdAgent agent;
    std::string error;
    if (!agent.Start(kConfig, {}, &error)) {
        std::fprintf(stderr, "snmpd did not start: %s\n", error.c_str());
        return 1;
    }
    g_port = agent.Port();
    try {
        g_SNMPManager.Startup();
    } catch (SNMPException* exception) {
        std::unique_ptr<SNMPException> owned(exception);
        std::fprintf(stderr, "%s\n", owned->GetText().c_str());
        return 1;
    }
    netsnmp_bench::Initialize();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    g_SNMPManager.Cleanup();
    agent.Stop();
    benchmark::Shutdown();
    return 0;
}
