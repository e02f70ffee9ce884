// The Live Stat worker threads: each job runs on a thread of a pool that
// grows to as many checks as run at once, and every outcome is posted to a
// queue that the user-interface thread drains on its timer ticks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "livestat/live_probes.h"
#include "livestat/live_stat_job.h"
#include "livestat/live_stat_outcome.h"
#include "platform/clock.h"

class LiveStatOutcomeQueue {
public:
    void Push(LiveStatOutcome outcome);
    // Every outcome posted so far, in posting order; never blocks.
    std::vector<LiveStatOutcome> TakeAll();
    // The oldest outcome, waiting at most timeout for one to arrive.
    std::optional<LiveStatOutcome> WaitPop(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<LiveStatOutcome> m_outcomes;
};

struct LiveStatStartResult {
    bool started = false;
    std::string error;  // why no thread could take the job
};

class LiveStatThreads {
public:
    // Makes a thread that runs the body; may throw std::system_error.
    using ThreadMaker = std::function<std::thread(std::function<void()> body)>;

    // probes, flags and clock must outlive this object.
    LiveStatThreads(LiveProbes& probes, LiveStatRunFlags flags, const platform::Clock& clock);
    LiveStatThreads(LiveProbes& probes, LiveStatRunFlags flags, const platform::Clock& clock,
                    ThreadMaker makeThread);
    LiveStatThreads(const LiveStatThreads&) = delete;
    LiveStatThreads& operator=(const LiveStatThreads&) = delete;
    // Joins every thread; jobs no thread has begun yet are dropped.
    ~LiveStatThreads();

    // Hands the job to an idle thread, or to a new one. When no thread can be
    // made the job is not kept: the caller keeps its row for a later tick.
    LiveStatStartResult Start(LiveStatJob job);

    LiveStatOutcomeQueue& Outcomes() { return m_outcomes; }

    // Jobs started whose outcome has not been posted yet.
    std::size_t InFlight() const;
    std::size_t ThreadCount() const;

private:
    void WorkerLoop();

    LiveProbes& m_probes;
    LiveStatRunFlags m_flags;
    const platform::Clock& m_clock;
    ThreadMaker m_makeThread;
    LiveStatOutcomeQueue m_outcomes;

    mutable std::mutex m_mutex;
    std::condition_variable m_jobAdded;
    std::deque<LiveStatJob> m_jobs;
    std::size_t m_idle = 0;
    std::size_t m_running = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
