// Live Discover walks its address ranges one address per tick, pings each
// address no object holds, adds each one that answers once as an Unknown
// device, On, in the Discovered/Misc records, and leaves its place in the
// owner record so that it, or another instance, goes on from there.
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/recording_peers.h"

using testing_support::DocumentFixture;
namespace fs = std::filesystem;

namespace {

// Answers the addresses it is told to and remembers every ping in order.
class FakePinger final : public DiscoverPinger {
public:
    // With the default empty set no address answers, so the walk runs without adding devices.
    explicit FakePinger(std::set<std::string> answering = {}) : m_answering(std::move(answering)) {}

    bool Ping(const CString& address) override
    {
        // Ping can run on a thread of its own while the test thread calls Pinged, so both take the
        // lock around the list.
        std::lock_guard lock(m_mutex);
        m_pinged.push_back(address.str());
        return m_answering.count(address.str()) > 0;
    }
    // Empty unless a test fills in the public field below; a text there stands for a machine that
    // cannot send pings.
    CString UnavailableReason() override { return unavailable; }

    std::vector<std::string> Pinged()
    {
        // The list is copied under the lock, so the caller can compare it while further pings are
        // recorded.
        std::lock_guard lock(m_mutex);
        return m_pinged;
    }

    CString unavailable;

private:
    std::mutex m_mutex;
    std::set<std::string> m_answering;
    std::vector<std::string> m_pinged;
};

// Holds every ping until it is opened.
class GatedPinger final : public DiscoverPinger {
public:
    // The address is ignored and each ping answers yes once the gate is open. A caller on the
    // test's own thread would block here for good, because that thread is the one that has to call
    // Open.
    bool Ping(const CString&) override
    {
        std::unique_lock lock(m_mutex);
        // The predicate covers a spurious wake-up and also a gate opened before the ping got here,
        // in which case the wait returns at once.
        m_opened.wait(lock, [this] { return m_open; });
        return true;
    }
    CString UnavailableReason() override { return {}; }
    void Open()
    {
        {
            // The inner scope gives the lock back before notify_all, so a woken ping can take it
            // straight away.
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_opened.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    // Nothing sets this back to false, so pings started after Open return at once.
    bool m_open = false;
};

// Runs the ping at once on the calling thread, so that every tick finds the
// previous ping ended.
std::thread RunAtOnce(std::function<void()> body)
{
    // The answer is complete before the starter returns, which makes the tests count ticks instead
    // of waiting for threads.
    body();
    // The starter has to hand back a std::thread, so the caller gets a real, joinable one that
    // does nothing.
    return std::thread([] {});
}

// The meaning of name and ip depends on the type: for a range record they carry the first and the
// last address.
std::unique_ptr<CHardware> Record(int type, const char* name = "", const char* ip = "", int id = 0)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_strName = name;
    record->m_strIP = ip;
    record->m_nRecID = id;
    return record;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps line endings as they are on disk, so two results are equal exactly when
    // the bytes are. A file that cannot be opened gives an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

// One instance on the data file, its pings answered by a fake at once.
class Discover {
public:
    Discover(const fs::path& file, const char* host, std::set<std::string> answering = {})
        : pinger(std::move(answering)), m_file(file)
    {
        // Set before Open builds the view, since this is the name the instance writes into the
        // owner record when it takes the walk.
        f.host.hostName = host;
    }

    // A new document with these records, saved to the file; or, without
    // create, the file as it stands.
    void Open(std::vector<std::unique_ptr<CHardware>> records = {}, bool create = true)
    {
        // A failed ASSERT below returns from Open, not from the calling test, and leaves view
        // null.
        auto& doc = f.MakeDocument();
        if (create) {
            ASSERT_TRUE(doc.OnNewDocument());
            for (auto& record : records)
                doc.m_arrDevices.push_back(std::move(record));
            // The records go to disk before the view exists, so a second Discover on the same path
            // can read them with create set to false.
            ASSERT_TRUE(doc.OnSaveDocument(m_file));
        } else {
            ASSERT_TRUE(doc.OnOpenDocument(m_file));
        }
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        view->OnInitialUpdate();
        // Counted after the initial update and before any test action, so that Log can cut off the
        // start-up lines.
        startupEntries = doc.m_messageLog.Entries().size();
        view->SetDiscoverPinger(pinger, RunAtOnce);
    }

    CTarvelloDoc& doc() { return f.doc(); }
    // Calls the timer handler directly. No real time passes; the intervals the view asks for are
    // just recorded in f.ui.timers.
    void Tick() { view->OnTimer(TIMER_DISCOVER); }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            Tick();
    }
    // The result is dereferenced unchecked, so the document must hold an owner record. The
    // reference is good as long as that record stays in the document, so fetch it again after a
    // reload.
    CHardware& Owner() { return *FindOwnerRecord(doc().m_arrDevices, HWTYPE_LD_OWNER); }
    std::vector<const CHardware*> Discovered()
    {
        std::vector<const CHardware*> found;
        // Device types in the Discovered/Misc records are the plain type plus an offset, so a
        // plain HWTYPE_UNKNOWN record is not counted here.
        for (const auto& record : doc().m_arrDevices)
            if (record->m_nType == HWTYPE_UNKNOWN + HWTYPE_MISC_OFFSET)
                found.push_back(record.get());
        return found;
    }
    // The log's texts since the initial update.
    std::vector<std::string> Log() const
    {
        auto texts = testing_support::LogTexts(*f.document);
        // The min keeps the erase within the list should the log have become shorter than it was
        // at start-up: with 10 start-up entries and 4 now, 4 are erased.
        texts.erase(texts.begin(), texts.begin() + std::ptrdiff_t(std::min(startupEntries, texts.size())));
        return texts;
    }
    // Counts over the whole log, start-up lines included, unlike Log.
    long Logged(std::string_view text) const { return testing_support::CountLogged(*f.document, text); }

    // Members are destroyed in reverse order, so the view goes before the pinger and the document
    // it was given.
    DocumentFixture f;
    FakePinger pinger;
    std::unique_ptr<CTarvelloView> view;
    std::size_t startupEntries = 0;

private:
    fs::path m_file;
};

std::unique_ptr<CHardware> Range(const char* first, const char* last)
{
    // The first address lies in m_strName and the last in m_strIP; tests that look up a range
    // compare m_strName.
    return Record(HWTYPE_LD_RANGE, first, last);
}

// An initializer list would have to copy its elements, which unique_ptr forbids, so each record is
// moved in by the fold. Records keep the order of the arguments, and with it the order in which
// ranges are walked.
template <typename... R>
std::vector<std::unique_ptr<CHardware>> Make(R&&... records)
{
    std::vector<std::unique_ptr<CHardware>> list;
    (list.push_back(std::forward<R>(records)), ...);
    return list;
}

class LiveDiscover : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    fs::path file = dir / "floor.tl";
};

} // namespace

TEST_F(LiveDiscover, WalksTheRangesOneAddressPerTickAndStartsOverAfterTheLast)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> ranges;
        std::vector<std::string> pings;
    };
    const Case cases[] = {
        {"one range wraps to its start",
         {{"10.0.0.1", "10.0.0.3"}},
         {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.1", "10.0.0.2"}},
        {"the last number carries into the one before",
         {{"10.0.0.254", "10.0.1.1"}},
         {"10.0.0.254", "10.0.0.255", "10.0.1.0", "10.0.1.1", "10.0.0.254"}},
        {"two ranges follow each other",
         {{"10.0.0.1", "10.0.0.2"}, {"20.0.0.1", "20.0.0.2"}},
         {"10.0.0.1", "10.0.0.2", "20.0.0.1", "20.0.0.2", "10.0.0.1"}},
        {"256.0.0.0 is no address and ends the range",
         {{"255.255.255.254", "255.255.255.255"}},
         {"255.255.255.254", "255.255.255.255", "255.255.255.254"}},
        {"a range whose first address is above its last is pinged once",
         {{"10.0.0.5", "10.0.0.1"}, {"20.0.0.1", "20.0.0.1"}},
         {"10.0.0.5", "20.0.0.1", "10.0.0.5", "20.0.0.1"}},
        {"leading zeros are decimal",
         {{"010.0.0.8", "10.0.0.9"}},
         {"010.0.0.8", "10.0.0.9", "010.0.0.8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A directory for each case keeps the place saved by one walk out of the next.
        testing_support::TempDir caseDir;
        Discover d(caseDir / "floor.tl", "DESK-17");
        std::vector<std::unique_ptr<CHardware>> records;
        for (const auto& [first, last] : c.ranges)
            records.push_back(Range(first, last));
        d.Open(std::move(records));
        // Starting sends no ping yet; the first one belongs to the first tick, so pings and ticks
        // match one to one.
        d.view->OnToolsLiveDiscover();
        ASSERT_TRUE(d.doc().m_bLDOn);
        EXPECT_EQ(d.f.ui.timers[TIMER_DISCOVER], 5000);
        d.Ticks(int(c.pings.size()));
        EXPECT_EQ(d.pinger.Pinged(), c.pings);
        // Each expected list holds its first address twice, once at the start and once after
        // wrapping.
        EXPECT_EQ(d.Logged("Live Discover Enabled: Pinging " + c.pings.front()), 2);
        EXPECT_EQ(d.f.ui.timers[TIMER_DISCOVER], 5000);
    }
}

TEST_F(LiveDiscover, AnAnsweringAddressIsAddedOnceAsUnknownOnInTheDiscoveredRecords)
{
    Discover d(file, "DESK-17", {"10.0.0.2"});
    // The computer's address lies outside the range, so nothing is skipped on the first pass.
    // Record IDs 1 and 2 are taken, which makes 3 the one expected for the new device.
    d.Open(Make(Range("10.0.0.1", "10.0.0.3"), Record(HWTYPE_COMPUTER, "ws-01", "10.9.9.9", 1),
                Record(HWTYPE_JACK, "j-02", "", 2)));
    d.view->OnToolsLiveDiscover();
    d.Ticks(2);
    EXPECT_TRUE(d.Discovered().empty()) << "the answer is handled by the next tick";

    // Attached after two ticks, so the calls recorded are those of the tick that adds the device.
    testing_support::RecordingPeers peers;
    d.view->AttachPeers(&peers);
    // Moves the clock away from the time of the take-over, so the time checks below can tell the
    // two apart.
    d.f.clock.Advance(60);
    d.Tick();
    ASSERT_EQ(d.Discovered().size(), 1u);
    // The new record is appended, so its row is the last index, one less than the record count.
    EXPECT_EQ(peers.rowUpdates, (std::vector{std::pair(d.doc().m_arrDevices.size() - 1, ViewPeers::RowUpdate::Insert)}))
        << "the List View gets the new device's row";
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"AutoExport", "RedrawDiscovered"}))
        << "the Discovered/Misc window shows it";
    const CHardware& added = *d.Discovered().front();
    EXPECT_EQ(added.m_strIP, "10.0.0.2");
    EXPECT_EQ(added.m_nLiveStat, LIVESTAT_ON);
    EXPECT_EQ(added.m_strComment, "NEW");
    EXPECT_EQ(added.m_nPriority, 1);
    EXPECT_EQ(added.m_nRecID, 3);
    EXPECT_EQ(added.m_tModified, d.f.clock.Now());
    EXPECT_FALSE(added.m_bSelected);
    EXPECT_EQ(d.Owner().m_tModified, d.f.clock.Now()) << "the time of the last answer";
    // A Misc device counts in the total for its plain type as well as in the misc count.
    EXPECT_EQ(d.doc().m_anCount.total[HWTYPE_UNKNOWN], 1);
    EXPECT_EQ(d.doc().m_anCount.misc[HWTYPE_UNKNOWN], 1);
    EXPECT_EQ(d.Logged("Discover added a new device"), 1);
    EXPECT_EQ(d.Logged("Saved changes to data file"), 2) << "the take-over, then the addition";
    EXPECT_EQ(d.f.ui.timers[TIMER_DATAFILE], 3000);

    // Later passes find the address held by the new object and skip it.
    d.Ticks(4);
    EXPECT_EQ(d.pinger.Pinged(),
              (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.1", "10.0.0.3",
                                        "10.0.0.1"}));
    EXPECT_EQ(d.Discovered().size(), 1u);

    // A separate instance reads the file, which shows that the addition was saved and not just
    // held in memory.
    Discover reader(file, "DESK-C");
    reader.Open({}, false);
    ASSERT_EQ(reader.Discovered().size(), 1u);
    EXPECT_EQ(reader.Discovered().front()->m_strIP, "10.0.0.2");
}

TEST_F(LiveDiscover, AnAddressAnObjectHoldsIsSkippedOneSecondLaterWithoutAPing)
{
    struct Case {
        int type;
        const char* ip;
        bool held;
    };
    const Case cases[] = {
        {HWTYPE_COMPUTER, "10.0.0.2", true},
        {HWTYPE_COMPUTER, " 10.0.0.2 >> ", true},
        {HWTYPE_COMPUTER, "10.0.0.2>>", true},
        {HWTYPE_MARKER, "10.0.0.2", true},
        {HWTYPE_SWITCH + HWTYPE_MISC_OFFSET, "10.0.0.2", true},
        {HWTYPE_COMPUTER, "10.0.0.20", false},
        {HWTYPE_COMPUTER, "10.0.0.2 >>x", false},
        {HWTYPE_LD_RANGE, "10.0.0.2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.ip + "\" type " + std::to_string(c.type));
        testing_support::TempDir caseDir;
        Discover d(caseDir / "floor.tl", "DESK-17");
        d.Open(Make(Range("10.0.0.1", "10.0.0.3"), Record(c.type, "", c.ip, 1)));
        d.view->OnToolsLiveDiscover();
        d.Ticks(2);
        EXPECT_EQ(d.f.ui.timers[TIMER_DISCOVER], c.held ? 1000 : 5000);
        d.Tick();
        const std::vector<std::string> held{"10.0.0.1", "10.0.0.3"};
        const std::vector<std::string> all{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
        EXPECT_EQ(d.pinger.Pinged(), c.held ? held : all);
    }
}

TEST_F(LiveDiscover, StoppingReleasesTheRecordAndAnotherInstanceGoesOnWhereItStopped)
{
    Discover a(file, "DESK-A");
    a.Open(Make(Range("10.0.0.1", "10.0.0.4")));
    a.view->OnToolsLiveDiscover();
    a.Ticks(2);
    // The same command switches off a walk that is on. It just asks for the stop; the release is
    // left to the next tick.
    a.view->OnToolsLiveDiscover();
    EXPECT_FALSE(a.doc().m_bLDOn);
    EXPECT_EQ(a.Logged("Live Discover is being disabled, please wait..."), 1);
    EXPECT_EQ(a.Logged("Live Discover disabled."), 0);

    a.Tick();
    EXPECT_EQ(a.Logged("Live Discover disabled."), 1);
    // Absence is checked with count because operator[] on a map would insert the key.
    EXPECT_EQ(a.f.ui.timers.count(TIMER_DISCOVER), 0u);
    EXPECT_EQ(a.view->m_pLDWork, nullptr);
    EXPECT_EQ(a.pinger.Pinged(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));

    Discover b(file, "DESK-B");
    b.Open({}, false);
    // Read from the file by the second instance, so the checks cover what the first one saved on
    // release.
    const CHardware& owner = b.Owner();
    EXPECT_EQ(owner.m_nLiveStat, 0);
    EXPECT_EQ(owner.m_strName, "");
    EXPECT_EQ(owner.m_strUsername, "");
    // The owner record keeps the walk's place in fields named for other things: m_strMAC and
    // m_strComment hold the current range's ends, m_strIP the address to ping next. After pings to
    // .1 and .2 that is .3.
    EXPECT_EQ(owner.m_strMAC, "10.0.0.1");
    EXPECT_EQ(owner.m_strComment, "10.0.0.4");
    EXPECT_EQ(owner.m_strIP, "10.0.0.3");

    b.view->OnToolsLiveDiscover();
    EXPECT_TRUE(b.f.ui.messages.empty()) << "a released record is taken without a question";
    b.Ticks(2);
    EXPECT_EQ(b.pinger.Pinged(), (std::vector<std::string>{"10.0.0.3", "10.0.0.4"}));
}

TEST_F(LiveDiscover, StoppingWaitsForTheRunningPingBeforeItReleases)
{
    Discover d(file, "DESK-17");
    d.Open(Make(Range("10.0.0.1", "10.0.0.3")));
    GatedPinger gated;
    // Leaves out RunAtOnce, because a ping on this thread would wait for the Open further down and
    // hang the test.
    d.view->SetDiscoverPinger(gated);
    d.view->OnToolsLiveDiscover();
    d.Tick();
    ASSERT_TRUE(d.doc().m_bLDBusy);
    d.Tick();
    EXPECT_EQ(d.f.ui.timers[TIMER_DISCOVER], 5000) << "a tick during the ping ends at once";

    d.view->OnToolsLiveDiscover();
    d.Tick();
    // While a stop waits for the ping, the timer runs at 300 instead of 5000, and the record still
    // says enabled so that no other instance takes it early.
    EXPECT_EQ(d.f.ui.timers[TIMER_DISCOVER], 300);
    EXPECT_NE(d.view->m_pLDWork, nullptr);
    EXPECT_EQ(d.Owner().m_nLiveStat, 1);

    gated.Open();
    // The ping ends on its own thread at no fixed moment, so the test ticks until the view removes
    // its timer instead of counting ticks.
    while (d.f.ui.timers.count(TIMER_DISCOVER))
        d.Tick();
    EXPECT_EQ(d.view->m_pLDWork, nullptr);
    EXPECT_EQ(d.Owner().m_nLiveStat, 0);
    EXPECT_EQ(d.Logged("Live Discover disabled."), 1);
}

TEST_F(LiveDiscover, TakingOverFromAnotherInstanceAsksFirst)
{
    for (const auto answer : {platform::MessageAnswer::No, platform::MessageAnswer::Yes}) {
        testing_support::TempDir caseDir;
        const fs::path path = caseDir / "floor.tl";
        Discover d(path, "DESK-17");
        d.Open(Make(Range("10.0.0.1", "10.0.0.3")));
        // Fakes a walk run elsewhere: an enabled owner record with a foreign host and user, saved
        // so that file and memory agree.
        CHardware& owner = d.Owner();
        owner.m_nLiveStat = 1;
        owner.m_strName = "OTHER";
        owner.m_strUsername = "bob";
        owner.m_strIP = "10.0.0.2";
        d.view->SaveChanges();
        // Taken after the save, so after a No the bytes show whether the refused take-over wrote
        // anything.
        const std::string before = FileBytes(path);

        // Queued beforehand, since the question is asked and answered within the call below.
        d.f.ui.answers.push_back(answer);
        d.view->OnToolsLiveDiscover();
        ASSERT_EQ(d.f.ui.messages.size(), 1u);
        EXPECT_EQ(d.f.ui.messages[0].text,
                  "Live Discover is enabled by OTHER\\bob. Do you want to continue to enable Live "
                  "Discover? Doing so will prompt the other user to disable Live Discover.");
        EXPECT_EQ(d.f.ui.messages[0].icon, platform::MessageIcon::Question);
        EXPECT_EQ(d.f.ui.timers[TIMER_DATAFILE], 3000) << "the poll goes on after the question";
        if (answer == platform::MessageAnswer::No) {
            EXPECT_FALSE(d.doc().m_bLDOn);
            EXPECT_EQ(d.f.ui.timers.count(TIMER_DISCOVER), 0u);
            EXPECT_EQ(FileBytes(path), before);
        } else {
            EXPECT_TRUE(d.doc().m_bLDOn);
            Discover reader(path, "DESK-C");
            reader.Open({}, false);
            EXPECT_EQ(reader.Owner().m_strName, "DESK-17");
            EXPECT_EQ(reader.Owner().m_strUsername, "jdoe");
            EXPECT_EQ(reader.Owner().m_nLiveStat, 1);
            EXPECT_EQ(reader.Owner().m_strIP, "10.0.0.2") << "the walk's place stays";
        }
    }
}

TEST_F(LiveDiscover, WithoutRangesNothingStartsAndRemovedRangesStopTheWalk)
{
    Discover d(file, "DESK-17");
    d.Open(Make(Record(HWTYPE_COMPUTER, "ws-01", "10.0.0.1", 1)));
    // With no range the command returns without a log line or a timer, and the flag stays off.
    d.view->OnToolsLiveDiscover();
    EXPECT_FALSE(d.doc().m_bLDOn);
    EXPECT_TRUE(d.Log().empty());
    EXPECT_EQ(d.f.ui.timers.count(TIMER_DISCOVER), 0u);

    d.doc().m_arrDevices.push_back(Range("10.0.0.1", "10.0.0.2"));
    d.view->OnToolsLiveDiscover();
    d.Tick();
    // Taken out of memory while the walk is on. The next tick finds no range and switches off; the
    // tick after that does the release and removes the timer.
    std::erase_if(d.doc().m_arrDevices, [](const auto& r) { return r->m_nType == HWTYPE_LD_RANGE; });
    d.Tick();
    EXPECT_FALSE(d.doc().m_bLDOn);
    EXPECT_EQ(d.Logged("Live Discover does not have IP range(s) to discover."), 1);
    d.Tick();
    EXPECT_EQ(d.Logged("Live Discover disabled."), 1);
    EXPECT_EQ(d.f.ui.timers.count(TIMER_DISCOVER), 0u);
}

TEST_F(LiveDiscover, DeletingTheRangeBeingWalkedGoesOnWithTheFirstRange)
{
    Discover d(file, "DESK-17");
    d.Open(Make(Range("10.0.0.1", "10.0.0.2"), Range("20.0.0.1", "20.0.0.3")));
    d.view->OnToolsLiveDiscover();
    d.Ticks(3);
    auto& records = d.doc().m_arrDevices;
    records.erase(std::find_if(records.begin(), records.end(), [](const auto& r) {
        return r->m_nType == HWTYPE_LD_RANGE && r->m_strName == "20.0.0.1";
    }));
    d.Ticks(2);
    EXPECT_EQ(d.pinger.Pinged(),
              (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "20.0.0.1", "10.0.0.1", "10.0.0.2"}));
}

TEST_F(LiveDiscover, APingThatCannotStartIsTriedAgainAndLoggedOnce)
{
    Discover d(file, "DESK-17");
    d.Open(Make(Range("10.0.0.1", "10.0.0.3")));
    int refusals = 2;
    // Throws what std::thread throws when the system has no thread to give. The counter is
    // captured by reference, so two ticks fail and later ones ping.
    d.view->SetDiscoverPinger(d.pinger, [&refusals](std::function<void()> body) {
        if (refusals > 0) {
            --refusals;
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return RunAtOnce(std::move(body));
    });
    d.view->OnToolsLiveDiscover();
    d.Ticks(2);
    EXPECT_FALSE(d.doc().m_bLDBusy);
    EXPECT_TRUE(d.pinger.Pinged().empty());
    const auto log = d.Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) {
                                // Just the beginning is compared, because the rest is the system's
                                // error text and differs between platforms.
                                return line.starts_with("Live Discover could not start a ping: ");
                            }),
              1);
    d.Ticks(2);
    // The walk did not move on while starts failed: its first ping is still 10.0.0.1.
    EXPECT_EQ(d.pinger.Pinged(), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
}

TEST_F(LiveDiscover, NoEchoSocketIsLoggedOnce)
{
    Discover d(file, "DESK-17");
    d.pinger.unavailable = "ICMP echo is not allowed for this process";
    d.Open(Make(Range("10.0.0.1", "10.0.0.3")));
    d.view->OnToolsLiveDiscover();
    d.Ticks(5);
    EXPECT_EQ(d.Logged("ICMP echo is not allowed for this process"), 1);
    EXPECT_TRUE(d.Discovered().empty());
}

TEST_F(LiveDiscover, AnAnswerIsNotAddedOverAFileAnotherInstanceChanged)
{
    Discover a(file, "DESK-A", {"10.0.0.1"});
    a.Open(Make(Range("10.0.0.1", "10.0.0.2")));
    a.view->OnToolsLiveDiscover();
    // The ping has been answered, but the answer waits for the next tick, which leaves room for
    // the other instance to save in between.
    a.Tick();

    Discover b(file, "DESK-B");
    b.Open({}, false);
    b.doc().m_arrDevices.push_back(Record(HWTYPE_PRINTER, "prn", "10.5.5.5", 7));
    // The second instance loaded the owner record naming the first, so its save writes that record
    // back along with the printer.
    b.view->SaveChanges();

    a.Tick();
    EXPECT_TRUE(a.Discovered().empty());
    // The data file poll reloads the changed file; after that the first instance can save on top
    // of the printer.
    a.view->OnTimer(TIMER_DATAFILE);
    EXPECT_TRUE(a.doc().m_bLDOn) << "the reloaded record still names A";
    a.Ticks(3);
    ASSERT_EQ(a.Discovered().size(), 1u);

    Discover reader(file, "DESK-C");
    reader.Open({}, false);
    EXPECT_EQ(reader.Discovered().size(), 1u);
    const auto& records = reader.doc().m_arrDevices;
    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                            [](const auto& r) { return r->m_strName == "prn"; }))
        << "B's change is kept";
}

TEST(DiscoverPingThread, OneThreadAtATimeAndTheAnswerOnlyOnceItEnded)
{
    // Declared before the thread object so that it outlives it.
    GatedPinger pinger;

    DiscoverPingThread thread(pinger);
    // Nothing was started yet, so there is no answer to take.
    EXPECT_FALSE(thread.TakeAnswer());
    std::string error;
    ASSERT_TRUE(thread.Start("10.0.0.1", &error));
    EXPECT_TRUE(thread.Started());
    EXPECT_FALSE(thread.TakeAnswer()) << "still pinging";
    // The refused start leaves the running ping alone and gives its reason through error.
    EXPECT_FALSE(thread.Start("10.0.0.2", &error));
    EXPECT_EQ(error, "a ping is still running");

    pinger.Open();
    std::optional<DiscoverPingAnswer> answer;
    // Polls until the ping's thread has ended; an empty result means not yet, not that the address
    // was silent.
    while (!(answer = thread.TakeAnswer()))
        std::this_thread::yield();
    EXPECT_TRUE(answer->answered);
    // Taking the answer is what clears the started state and permits another Start. The gate is
    // still open, so the ping below does not block.
    EXPECT_FALSE(thread.Started());
    EXPECT_TRUE(thread.Start("10.0.0.2", &error)) << "the next ping may start";
}

TEST(DiscoverPingThread, APingerThatThrowsCountsAsNoAnswer)
{
    class ThrowingPinger final : public DiscoverPinger {
    public:
        // An exception that left a thread's body would end the whole process, so it has to be
        // caught around the ping.
        bool Ping(const CString&) override { throw std::runtime_error("broken"); }
        CString UnavailableReason() override { return {}; }
    } pinger;
    DiscoverPingThread thread(pinger, RunAtOnce);
    std::string error;
    ASSERT_TRUE(thread.Start("10.0.0.1", &error));
    const auto answer = thread.TakeAnswer();
    // An answer must exist even though the ping failed; without one a caller would go on waiting
    // for it.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->answered);
}
