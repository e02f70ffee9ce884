#include "livestat/live_stat_thread.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "livestat/live_stat_worker.h"

void LiveStatOutcomeQueue::Push(LiveStatOutcome outcome)
{
    {
        std::lock_guard lock(m_mutex);
        m_outcomes.push_back(std::move(outcome));
    }
    m_posted.notify_all();
}

std::vector<LiveStatOutcome> LiveStatOutcomeQueue::TakeAll()
{
    std::lock_guard lock(m_mutex);
    std::vector<LiveStatOutcome> taken(std::make_move_iterator(m_outcomes.begin()),
                                       std::make_move_iterator(m_outcomes.end()));
    m_outcomes.clear();
    return taken;
}

std::optional<LiveStatOutcome> LiveStatOutcomeQueue::WaitPop(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    if (!m_posted.wait_for(lock, timeout, [this] { return !m_outcomes.empty(); }))
        return std::nullopt;
    LiveStatOutcome outcome = std::move(m_outcomes.front());
    m_outcomes.pop_front();
    return outcome;
}

LiveStatThreads::LiveStatThreads(LiveProbes& probes, LiveStatRunFlags flags,
                                 const platform::Clock& clock)
    : LiveStatThreads(probes, flags, clock,
                      [](std::function<void()> body) { return std::thread(std::move(body)); })
{
}

LiveStatThreads::LiveStatThreads(LiveProbes& probes, LiveStatRunFlags flags,
                                 const platform::Clock& clock, ThreadMaker makeThread)
    : m_probes(probes), m_flags(flags), m_clock(clock), m_makeThread(std::move(makeThread))
{
}

LiveStatThreads::~LiveStatThreads()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_jobAdded.notify_all();
    for (std::thread& thread : m_threads)
        if (thread.joinable())
            thread.join();
}

LiveStatStartResult LiveStatThreads::Start(LiveStatJob job)
{
    std::unique_lock lock(m_mutex);
    m_jobs.push_back(std::move(job));
    if (m_idle >= m_jobs.size()) {
        lock.unlock();
        m_jobAdded.notify_one();
        return {true, {}};
    }
    // The new thread waits for this lock before it looks at the jobs, so the
    // job just queued is still the last one when making the thread fails.
    try {
        // Room first: a made thread must never be dropped unjoined.
        if (m_threads.size() == m_threads.capacity())
            m_threads.reserve(std::max<std::size_t>(8, 2 * m_threads.capacity()));
        m_threads.push_back(m_makeThread([this] { WorkerLoop(); }));
        return {true, {}};
    } catch (const std::system_error& error) {
        m_jobs.pop_back();
        return {false, error.what()};
    } catch (const std::bad_alloc&) {
        m_jobs.pop_back();
        return {false, "out of memory"};
    }
}

std::size_t LiveStatThreads::InFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_jobs.size() + m_running;
}

std::size_t LiveStatThreads::ThreadCount() const
{
    std::lock_guard lock(m_mutex);
    return m_threads.size();
}

void LiveStatThreads::WorkerLoop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_jobAdded.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        --m_idle;
        if (m_stopping)
            return;
        LiveStatJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        ++m_running;
        lock.unlock();
        LiveStatOutcome outcome = RunLiveStatRow(job, m_probes, m_flags, m_clock);
        // Posted before the count drops, so that InFlight() reaching zero
        // means every outcome is in the queue. Nothing may leave the thread:
        // an outcome that cannot be queued for want of memory is lost.
        try {
            m_outcomes.Push(std::move(outcome));
        } catch (...) {
        }
        lock.lock();
        --m_running;
    }
}
