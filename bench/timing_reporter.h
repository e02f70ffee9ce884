// A console reporter that also keeps the mean time of every benchmark, so a
// program can print its ratios against the baseline measured in the same run.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                m_seconds[run.run_name.function_name] =
                    run.real_accumulated_time / double(run.iterations);
                m_cpuSeconds[run.run_name.function_name] =
                    run.cpu_accumulated_time / double(run.iterations);
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // Mean seconds per iteration of the named benchmark, when it ran.
    std::optional<double> Seconds(const std::string& name) const { return Find(m_seconds, name); }
    // Mean seconds of the benchmark's own thread on the processor.
    std::optional<double> CpuSeconds(const std::string& name) const { return Find(m_cpuSeconds, name); }

    // One line of the closing table: both times in milliseconds and their
    // ratio, when both benchmarks ran.
    void PrintRatio(const std::string& label, const std::string& ours, const std::string& baseline,
                    const char* note = "") const
    {
        auto a = Seconds(ours);
        auto b = Seconds(baseline);
        if (!a || !b || *b <= 0)
            return;
        std::printf("%-30s %10.3f %12.3f %7.2fx%s\n", label.c_str(), *a * 1e3, *b * 1e3, *a / *b, note);
    }

    static void PrintRatioHeading(const char* label)
    {
        std::printf("\n%-30s %10s %12s %8s\n", label, "ours ms", "baseline ms", "ratio");
    }

private:
    static std::optional<double> Find(const std::map<std::string, double>& times, const std::string& name)
    {
        auto it = times.find(name);
        return it == times.end() ? std::nullopt : std::optional<double>(it->second);
    }

    std::map<std::string, double> m_seconds;
    std::map<std::string, double> m_cpuSeconds;
};

// Mean seconds of a benchmark and of its baseline, measured in one run: on
// the wall clock, and of the benchmark's thread on the processor.
struct BaselineTimes {
    double measured = 0;
    double baseline = 0;
    double measuredCpu = 0;
    double baselineCpu = 0;
    double Ratio() const { return measured / baseline; }
    double CpuRatio() const { return measuredCpu / baselineCpu; }
};

// Runs `measured` and its `baseline` (real time, shown in milliseconds) with
// the command line's options. False when the options are not understood;
// `times` is set when both ran.
inline bool RunWithBaseline(int& argc, char** argv, const char* baselineName,
                            void (*baseline)(benchmark::State&), const char* measuredName,
                            void (*measured)(benchmark::State&), std::optional<BaselineTimes>& times)
{
    benchmark::RegisterBenchmark(baselineName, baseline)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(measuredName, measured)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto base = reporter.Seconds(baselineName);
    const auto mine = reporter.Seconds(measuredName);
    if (base && mine)
        times = BaselineTimes{*mine, *base, *reporter.CpuSeconds(measuredName), *reporter.CpuSeconds(baselineName)};
    benchmark::Shutdown();
    return true;
}
