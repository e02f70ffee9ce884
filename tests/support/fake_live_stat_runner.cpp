/*
 * A job goes from Start into pending, through RunLiveStatRow into posted, and out through
 * TakeOutcomes, all on the calling thread. No outcome appears until RunPending or WaitForOutcome
 * is called.
 */
#include "support/fake_live_stat_runner.h"

#include <utility>

#include "livestat/live_stat_worker.h"

namespace testing_support {

bool FakeLiveProbes::Ping(const CString& hostOrAddress)
{
    return answering.count(hostOrAddress.str()) > 0;
}

FakeLiveStatRunner::FakeLiveStatRunner(LiveStatRunFlags flags, const platform::Clock& clock)
    : m_flags(flags), m_clock(clock)
{
}

LiveStatStartResult FakeLiveStatRunner::Start(LiveStatJob job)
{
    // A refused job is neither recorded in started nor queued.
    if (refuseStarts)
        return {false, "Resource temporarily unavailable"};
    started.push_back(job);
    pending.push_back(std::move(job));
    return {true, {}};
}

std::vector<LiveStatOutcome> FakeLiveStatRunner::TakeOutcomes()
{
    // Leaves posted empty, so an outcome is handed over once.
    return std::exchange(posted, {});
}

void FakeLiveStatRunner::WaitForOutcome(std::chrono::milliseconds)
{
    ++waits;
    RunPending();
}

void FakeLiveStatRunner::RunPending(std::size_t count)
{
    // The empty check ends the loop early, which lets the SIZE_MAX default mean all pending jobs.
    for (; count > 0 && !pending.empty(); --count) {
        posted.push_back(RunLiveStatRow(pending.front(), probes, m_flags, m_clock));
        pending.pop_front();
    }
}

} // namespace testing_support
