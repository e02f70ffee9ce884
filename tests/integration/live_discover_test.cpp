// Live Discover over real ICMP echo: the loopback addresses 127.0.0.1 to
// 127.0.0.3 answer, so one pass adds each of them once and the next pass
// skips them all. No traffic leaves the machine.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "livestat/icmp_echo.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;

namespace {

std::vector<const CHardware*> Discovered(const CTarvelloDoc& doc)
{
    std::vector<const CHardware*> found;
    for (const auto& record : doc.m_arrDevices)
        if (record->m_nType == HWTYPE_UNKNOWN + HWTYPE_MISC_OFFSET)
            found.push_back(record.get());
    return found;
}

long Logged(const CTarvelloDoc& doc, std::string_view text)
{
    return testing_support::CountLogged(doc, text);
}

} // namespace

TEST(LiveDiscoverLoopback, EachAnsweringAddressIsAddedOnceAndThenSkipped)
{
    if (!LoadIcmpLibrary())
        GTEST_SKIP() << CIcmpLibrary::Get().UnavailableMessage().str();

    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    auto range = std::make_unique<CHardware>();
    range->m_nType = HWTYPE_LD_RANGE;
    range->m_strName = "127.0.0.1";
    range->m_strIP = "127.0.0.3";
    doc.m_arrDevices.push_back(std::move(range));
    const auto file = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(file));
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();

    view.OnToolsLiveDiscover();
    ASSERT_TRUE(doc.m_bLDOn);
    // A tick while a ping runs ends at once; the first tick after it ended
    // takes the answer and starts the next ping. The bound only keeps a
    // broken network from hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Discovered(doc).size() < 3 && std::chrono::steady_clock::now() < giveUp) {
        view.OnTimer(TIMER_DISCOVER);
        std::this_thread::yield();
    }
    ASSERT_EQ(Discovered(doc).size(), 3u);
    for (int tick = 0; tick < 3; ++tick)
        view.OnTimer(TIMER_DISCOVER);
    EXPECT_EQ(f.ui.timers[TIMER_DISCOVER], 1000) << "every address is now held";
    for (const char* address : {"127.0.0.1", "127.0.0.2", "127.0.0.3"}) {
        EXPECT_EQ(Logged(doc, std::string("Live Discover Enabled: Pinging ") + address), 1) << address;
    }
    EXPECT_EQ(Logged(doc, "Discover added a new device"), 3);

    view.OnToolsLiveDiscover();
    while (f.ui.timers.count(TIMER_DISCOVER))
        view.OnTimer(TIMER_DISCOVER);
    EXPECT_EQ(Logged(doc, "Live Discover disabled."), 1);

    DocumentFixture readerFixture;
    auto& reader = readerFixture.MakeDocument();
    ASSERT_TRUE(reader.OnOpenDocument(file));
    std::vector<std::string> addresses;
    for (const CHardware* device : Discovered(reader)) {
        addresses.push_back(device->m_strIP.str());
        EXPECT_EQ(device->m_nLiveStat, LIVESTAT_ON);
        EXPECT_EQ(device->m_strComment, "NEW");
    }
    EXPECT_EQ(addresses, (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
    EXPECT_EQ(FindOwnerRecord(reader.m_arrDevices, HWTYPE_LD_OWNER)->m_nLiveStat, 0);
}
