/*
 * Passes jobs to the thread pool and gathers their outcomes, parking one that a wait had to pop
 * from the queue in m_waited until the next TakeOutcomes.
 */
#include "livestat/live_stat_runner.h"

#include <iterator>
#include <utility>

ThreadedLiveStatRunner::ThreadedLiveStatRunner(std::unique_ptr<LiveProbes> probes,
                                               LiveStatRunFlags flags, const platform::Clock& clock)
    : m_probes(std::move(probes)), m_threads(*m_probes, flags, clock)
{
}

LiveStatStartResult ThreadedLiveStatRunner::Start(LiveStatJob job)
{
    return m_threads.Start(std::move(job));
}

std::vector<LiveStatOutcome> ThreadedLiveStatRunner::TakeOutcomes()
{
    std::vector<LiveStatOutcome> outcomes = std::move(m_waited);
    m_waited.clear();
    std::vector<LiveStatOutcome> posted = m_threads.Outcomes().TakeAll();
    // The parked outcome left the queue before these, so appending them keeps posting order.
    outcomes.insert(outcomes.end(), std::make_move_iterator(posted.begin()),
                    std::make_move_iterator(posted.end()));
    return outcomes;
}

void ThreadedLiveStatRunner::WaitForOutcome(std::chrono::milliseconds timeout)
{
    // A parked outcome ends the wait at once, so m_waited never holds more than one.
    if (!m_waited.empty())
        return;
    if (auto outcome = m_threads.Outcomes().WaitPop(timeout))
        m_waited.push_back(std::move(*outcome));
}
