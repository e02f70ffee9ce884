// The worker threads: outcomes come back through the queue, many checks run
// at once, idle threads are reused, a thread that cannot be made is
// reported, and a probe that throws does not take its thread down. Every wait
// is bounded; nothing sleeps for a fixed time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "livestat/criteria.h"
#include "livestat/live_stat_thread.h"
#include "support/fake_ui.h"

namespace {

using testing_support::FakeClock;

using namespace std::chrono_literals;

// A wait that succeeds ends as soon as its condition holds, so a generous bound costs time only in
// a run that fails.
constexpr auto kBound = 10s;

// Pings answer once `needed` pings are in progress at the same time, so a
// batch of checks only succeeds when they really run side by side.
class GatheringProbes : public UnreachableLiveProbes {
public:
    explicit GatheringProbes(int needed) : m_needed(needed) {}

    // Runs on several worker threads at once, so the count is touched only under m_mutex. With
    // `needed` 1 a ping satisfies the condition by itself and answers at once.
    bool Ping(const CString& host) override
    {
        // Thrown before the lock and the count, so a broken probe does not help a later batch to
        // gather.
        if (host == "throw")
            throw std::runtime_error("probe broke");
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_gathered.notify_all();
        // The predicate form returns the predicate's last value: a ping left without company until
        // the bound answers false instead of hanging, and its check then ends with a state other
        // than on.
        return m_gathered.wait_for(lock, kBound, [this] { return m_waiting >= m_needed; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_gathered;
    // It is not lowered when a ping returns. Once the batch has gathered, later pings answer at
    // once, which the second round of the reuse test relies on.
    int m_waiting = 0;
    const int m_needed;
};

// Builds a row 0 check whose outcome can be traced to its job, since the id serves as slot index
// too. The host travels in the device's address, which $tlI in the criteria argument expands to.
LiveStatJob PingJob(int recordId, const char* host)
{
    LiveStatJob job;
    job.slotIndex = recordId;
    job.recordId = recordId;
    job.row = 0;
    job.device.m_nType = HWTYPE_PRINTER;
    job.device.m_nRecID = recordId;
    job.device.m_strIP = host;
    // An unknown state makes an answered ping a change, so the outcome carries a live state to
    // look at.
    job.device.m_nLiveStat = LIVESTAT_UNKNOWN;
    CHardware criteria;
    criteria.m_nType = CriteriaType(HWTYPE_PRINTER, 0);
    criteria.m_strName = kCmdPing;
    criteria.m_strIP = "$tlI";
    criteria.m_strComment = "On";
    job.criteria = criteria;
    return job;
}

// Bounded wait until no job is in flight; every thread is then idle.
bool WaitUntilQuiet(const LiveStatThreads& threads)
{
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (threads.InFlight() != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

class ThreadTest : public testing::Test {
protected:
    // Atomic because worker threads may read the flags while a test runs. As fixture members they
    // outlive the LiveStatThreads object on the test's stack.
    std::atomic<bool> owner{true};
    std::atomic<bool> lsNow{false};
    FakeClock clock;
};

TEST_F(ThreadTest, OutcomeComesBackThroughTheQueue)
{
    // Declared before `threads` so that it is destroyed after it, as the workers call into it.
    GatheringProbes probes(1);
    LiveStatThreads threads(probes, {owner, lsNow}, clock);
    ASSERT_TRUE(threads.Start(PingJob(5, "10.0.0.5")).started);
    const std::optional<LiveStatOutcome> outcome = threads.Outcomes().WaitPop(kBound);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->recordId, 5);
    EXPECT_EQ(outcome->slotIndex, 5);
    ASSERT_TRUE(outcome->liveState);
    EXPECT_EQ(*outcome->liveState, LIVESTAT_ON);
    EXPECT_TRUE(threads.Outcomes().TakeAll().empty());
}

TEST_F(ThreadTest, ManyChecksRunAtOnceAndIdleThreadsAreReused)
{
    constexpr int kChecks = 24;
    GatheringProbes probes(kChecks);
    LiveStatThreads threads(probes, {owner, lsNow}, clock);
    // Start has to return before its check is done: no ping answers until the 24th is in progress.
    for (int id = 1; id <= kChecks; ++id)
        ASSERT_TRUE(threads.Start(PingJob(id, "10.0.0.5")).started);

    std::set<int> ids;
    // Outcomes may arrive in any order, so the ids go into a set; 24 different ids mean that none
    // was lost or doubled.
    for (int i = 0; i < kChecks; ++i) {
        std::optional<LiveStatOutcome> outcome = threads.Outcomes().WaitPop(kBound);
        ASSERT_TRUE(outcome);
        ASSERT_TRUE(outcome->liveState);
        EXPECT_EQ(*outcome->liveState, LIVESTAT_ON) << "check " << outcome->recordId << " ran alone";
        ids.insert(outcome->recordId);
    }
    EXPECT_EQ(ids.size(), std::size_t(kChecks));
    EXPECT_EQ(threads.ThreadCount(), std::size_t(kChecks));

    // A popped outcome does not prove that its thread is idle yet, and a Start that came too early
    // could need a 25th thread.
    ASSERT_TRUE(WaitUntilQuiet(threads));
    for (int id = 1; id <= kChecks; ++id)
        ASSERT_TRUE(threads.Start(PingJob(id, "10.0.0.5")).started);
    for (int i = 0; i < kChecks; ++i)
        ASSERT_TRUE(threads.Outcomes().WaitPop(kBound));
    EXPECT_EQ(threads.ThreadCount(), std::size_t(kChecks));
}

TEST_F(ThreadTest, ThreadThatCannotBeMadeIsReportedAndTheJobNotKept)
{
    GatheringProbes probes(1);
    int calls = 0;
    LiveStatThreads threads(probes, {owner, lsNow}, clock,
                            [&calls](std::function<void()> body) {
                                // Fails the way std::thread does when the system has no thread to
                                // give, but only on the first call, so the second Start can
                                // succeed.
                                if (++calls == 1)
                                    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                                return std::thread(std::move(body));
                            });
    const LiveStatStartResult failed = threads.Start(PingJob(1, "10.0.0.5"));
    EXPECT_FALSE(failed.started);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_EQ(threads.InFlight(), 0u);
    EXPECT_EQ(threads.ThreadCount(), 0u);

    ASSERT_TRUE(threads.Start(PingJob(2, "10.0.0.5")).started);
    const std::optional<LiveStatOutcome> outcome = threads.Outcomes().WaitPop(kBound);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->recordId, 2);
    // Job 1 must not be run late by the thread made for job 2, so one outcome is all there is.
    EXPECT_TRUE(threads.Outcomes().TakeAll().empty());
}

TEST_F(ThreadTest, ProbeThatThrowsLeavesTheThreadWorking)
{
    GatheringProbes probes(1);
    LiveStatThreads threads(probes, {owner, lsNow}, clock);
    ASSERT_TRUE(threads.Start(PingJob(1, "throw")).started);
    std::optional<LiveStatOutcome> outcome = threads.Outcomes().WaitPop(kBound);
    ASSERT_TRUE(outcome);
    // The failed check still delivers an outcome, unchanged and with one notice, so whoever waits
    // for it is not left waiting.
    EXPECT_FALSE(outcome->changed);
    EXPECT_EQ(outcome->notices.size(), 1u);

    ASSERT_TRUE(WaitUntilQuiet(threads));
    ASSERT_TRUE(threads.Start(PingJob(2, "10.0.0.5")).started);
    outcome = threads.Outcomes().WaitPop(kBound);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->changed);
    EXPECT_EQ(threads.ThreadCount(), 1u);
}

TEST(OutcomeQueue, WaitEndsEmptyAfterItsBound)
{
    LiveStatOutcomeQueue queue;
    EXPECT_FALSE(queue.WaitPop(1ms));
    LiveStatOutcome first;
    first.recordId = 1;
    LiveStatOutcome second;
    second.recordId = 2;
    queue.Push(first);
    queue.Push(second);
    // TakeAll hands the outcomes over in the order they were pushed.
    const std::vector<LiveStatOutcome> all = queue.TakeAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].recordId, 1);
    EXPECT_EQ(all[1].recordId, 2);
}

} // namespace
