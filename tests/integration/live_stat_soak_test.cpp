// Live Stat with the program's worker threads and probes over several
// hundred devices on loopback addresses, run after run: every device ends On
// with its own field values, nothing lands on another device, and a change of
// the searched file reaches every device. Timer 4 is fired by hand; the only
// waits are for the outcomes of checks that are out. Pings go to 127.0.0.1 to
// 127.0.0.254 only. Run under ThreadSanitizer by tools/run_sanitizers.sh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "livestat/criteria.h"
#include "livestat/icmp_echo.h"
#include "livestat/live_probes_system.h"
#include "support/live_stat_fixture.h"

using testing_support::LiveStatFixture;
namespace fs = std::filesystem;

namespace {

constexpr int kDevices = 400;
constexpr int kSlots = 30;
constexpr int kCommentRow = 6;  // Set Value
constexpr int kDashRow = 9;     // Search in Text File

CString Text(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

CString Name(int id) { return Text("DEV-%04d", id); }
CString Address(int id) { return Text("127.0.0.%d", 1 + (id - 1) % 254); }
CString Owner(const char* prefix, int id) { return CString(prefix) + Text("-%04d", id); }

// One line per device, "name,address,owner"; the file's time is set apart
// from the last one so that a rewrite within the same second counts.
void WriteInventory(const fs::path& file, const char* ownerPrefix, int secondsLater)
{
    std::ofstream out(file, std::ios::trunc);
    for (int id = kDevices; id >= 1; --id)
        out << Name(id).str() << ',' << Address(id).str() << ',' << Owner(ownerPrefix, id).str() << "\r\n";
    out.close();
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(secondsLater));
}

class LiveStatSoak : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!LoadIcmpLibrary())
            GTEST_SKIP() << CIcmpLibrary::Get().UnavailableMessage().str();
        inventory = t.f.dir / "inventory.txt";
        WriteInventory(inventory, "Owner", 0);

        auto& doc = t.doc();
        CHardware* setValue = doc.FindCriteria(HWTYPE_PRINTER, kCommentRow);
        setValue->m_strName = kCmdSetValue;
        setValue->m_strIP = "seen $tln at $TLI";
        setValue->m_strComment = "On";  // runs only once the ping made the device On
        CHardware* search = doc.FindCriteria(HWTYPE_PRINTER, kDashRow);
        search->m_strName = kCmdSearchTextFile;
        search->m_strIP = CString(inventory.string());
        search->m_strMAC = "^$TLN,";
        search->m_strUsername = ",";
        search->m_nLiveStat = 3;
        search->m_strComment = "On/Off";

        for (int id = 1; id <= kDevices; ++id)
            t.Add(HWTYPE_PRINTER, id, 1 + id % 5, Address(id).c_str()).m_strName = Name(id);
        // Never checked: a Location Marker on a pinged address.
        t.Add(HWTYPE_MARKER, kDevices + 1, 5, "127.0.0.1").m_strName = "Marker";

        t.view->AttachLiveStatRunner(std::make_unique<ThreadedLiveStatRunner>(
            std::make_unique<SystemLiveProbes>(), LiveStatRunFlags{doc.m_bLSOwner, doc.m_bLSNow}, t.f.clock));
        t.runner = nullptr;
        t.view->OnToolsLiveStat();
        ASSERT_TRUE(doc.m_bLSOwner);
    }

    void TearDown() override
    {
        if (t.view)
            t.view->OnDestroy();
    }

    // Fires timer 4 while it is set; at each run end the checks still out
    // are waited for, so the next run starts on idle slots. Stops after the
    // run at whose end done() holds, after maxRuns runs, or when the timer
    // was killed. midRun(run) is called once in each run, with checks out.
    template <class Done, class MidRun>
    void RunUntil(Done done, int maxRuns, MidRun midRun)
    {
        for (int run = 0; run < maxRuns; ++run) {
            int tick = 0;
            do {
                t.Tick();
                if (!t.LiveStatTimerSet())
                    return;
                if (++tick == 5)
                    midRun(run);
            } while (t.LiveStatPeriod() != t.doc().m_nLSPeriodMs);
            t.view->WaitUntilLiveStatQuiet();
            if (done())
                return;
        }
    }
    template <class Done>
    void RunUntil(Done done, int maxRuns)
    {
        RunUntil(done, maxRuns, [](int) {});
    }

    void Resize(int slots)
    {
        t.doc().m_nLSNumPerRun = slots;
        t.view->ResizeLiveStatSlots();
    }

    bool AllOwnedBy(const char* prefix)
    {
        for (int id = 1; id <= kDevices; ++id) {
            const CHardware* device = t.ById(id);
            if (device->m_nLiveStat != LIVESTAT_ON || device->m_strDashText != Owner(prefix, id) ||
                device->m_strComment != "seen " + Name(id) + " at " + Address(id))
                return false;
        }
        return true;
    }

    void ExpectEveryDeviceOwnedBy(const char* prefix)
    {
        for (int id = 1; id <= kDevices; ++id) {
            const CHardware* device = t.ById(id);
            ASSERT_NE(device, nullptr);
            EXPECT_EQ(device->m_nLiveStat, LIVESTAT_ON) << id;
            EXPECT_EQ(device->m_strName, Name(id)) << id;
            EXPECT_EQ(device->m_strIP, Address(id)) << id;
            EXPECT_EQ(device->m_strComment, "seen " + Name(id) + " at " + Address(id)) << id;
            EXPECT_EQ(device->m_strDashText, Owner(prefix, id)) << id;
        }
        const CHardware* marker = t.ById(kDevices + 1);
        EXPECT_EQ(marker->m_nLiveStat, LIVESTAT_UNKNOWN);
        EXPECT_TRUE(marker->m_strComment.IsEmpty());
        EXPECT_TRUE(marker->m_strDashText.IsEmpty());
    }

    LiveStatFixture t{kSlots};
    fs::path inventory;
};

} // namespace

TEST_F(LiveStatSoak, EveryDeviceEndsOnWithItsOwnFieldsRunAfterRun)
{
    // Three rows of 400 devices over 30 slots, priority 1 only in every
    // fifth loop: a few hundred runs.
    RunUntil([&] { return AllOwnedBy("Owner"); }, 2000);
    ExpectEveryDeviceOwnedBy("Owner");

    // The slots grow and then shrink while checks are out: shrinking waits
    // for them on the worker threads.
    WriteInventory(inventory, "Moved", 10);
    RunUntil([&] { return AllOwnedBy("Moved"); }, 2000, [&](int run) {
        if (run == 3)
            Resize(2 * kSlots);
        if (run == 10)
            Resize(kSlots / 3);
    });
    EXPECT_EQ(t.doc().m_arrLSWorkers.size(), std::size_t(kSlots / 3));
    ExpectEveryDeviceOwnedBy("Moved");

    // Switched off: the stopping step frees every slot and releases the owner record.
    t.view->OnToolsLiveStat();
    RunUntil([] { return false; }, 50);
    EXPECT_FALSE(t.LiveStatTimerSet());
    EXPECT_TRUE(t.Logged("Live Stat disabled"));
    EXPECT_TRUE(t.view->IsLiveStatQuiet());
}
