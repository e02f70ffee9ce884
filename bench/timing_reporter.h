// A console reporter that also keeps the mean time of every benchmark, so a
// program can print its ratios against the baseline measured in the same run.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                m_seconds[run.run_name.function_name] =
                    run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    // Mean seconds per iteration of the named benchmark, when it ran.
    std::optional<double> Seconds(const std::string& name) const
    {
        auto it = m_seconds.find(name);
        return it == m_seconds.end() ? std::nullopt : std::optional<double>(it->second);
    }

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
    std::map<std::string, double> m_seconds;
};
