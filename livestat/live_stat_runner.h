// Where the scheduler hands Live Stat checks and collects their outcomes. The
// program runs them on worker threads; tests complete them by hand.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "livestat/live_probes.h"
#include "livestat/live_stat_job.h"
#include "livestat/live_stat_outcome.h"
#include "livestat/live_stat_thread.h"
#include "platform/clock.h"

class LiveStatRunner {
public:
    virtual ~LiveStatRunner() = default;

    // Hands the job to a worker. When none can take it the job is dropped and
    // the result says why; the caller keeps its row for a later tick.
    virtual LiveStatStartResult Start(LiveStatJob job) = 0;
    // Every outcome posted since the last call, in posting order; never blocks.
    virtual std::vector<LiveStatOutcome> TakeOutcomes() = 0;
    // Returns once an outcome is waiting, or after the timeout.
    virtual void WaitForOutcome(std::chrono::milliseconds timeout) = 0;
};

// The worker threads of the program. Destroying it joins every thread.
class ThreadedLiveStatRunner final : public LiveStatRunner {
public:
    // flags and clock must outlive the runner.
    ThreadedLiveStatRunner(std::unique_ptr<LiveProbes> probes, LiveStatRunFlags flags,
                           const platform::Clock& clock);

    LiveStatStartResult Start(LiveStatJob job) override;
    std::vector<LiveStatOutcome> TakeOutcomes() override;
    void WaitForOutcome(std::chrono::milliseconds timeout) override;

private:
    // Declared first so that the threads using them are joined before they go.
    std::unique_ptr<LiveProbes> m_probes;
    LiveStatThreads m_threads;
    // Taken from the queue by a wait, handed out by the next TakeOutcomes.
    std::vector<LiveStatOutcome> m_waited;
};
