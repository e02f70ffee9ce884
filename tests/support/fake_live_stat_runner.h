// Live Stat checks without threads: jobs wait until the test lets them run,
// against probes whose answers the test sets, so a test decides exactly when
// each outcome is posted.
#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "livestat/live_stat_runner.h"

namespace testing_support {

// Pings are answered for the hosts listed; every other probe finds nothing.
// Only read while checks run, so worker threads may share it.
class FakeLiveProbes final : public UnreachableLiveProbes {
public:
    bool Ping(const CString& hostOrAddress) override;

    std::set<std::string> answering;
};

class FakeLiveStatRunner final : public LiveStatRunner {
public:
    // flags and clock must outlive the runner.
    FakeLiveStatRunner(LiveStatRunFlags flags, const platform::Clock& clock);

    LiveStatStartResult Start(LiveStatJob job) override;
    std::vector<LiveStatOutcome> TakeOutcomes() override;
    // A wait sees the checks end: every pending job runs.
    void WaitForOutcome(std::chrono::milliseconds timeout) override;

    // Runs the oldest pending jobs (all of them by default) and posts their outcomes.
    void RunPending(std::size_t count = SIZE_MAX);

    FakeLiveProbes probes;
    std::vector<LiveStatJob> started; // every job handed over, in order
    std::deque<LiveStatJob> pending;  // started and not yet run
    std::vector<LiveStatOutcome> posted;
    bool refuseStarts = false;
    int waits = 0;

private:
    LiveStatRunFlags m_flags;
    const platform::Clock& m_clock;
};

} // namespace testing_support
