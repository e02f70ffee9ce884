// One instance with Live Stat wired to hand-run checks: a document saved to a
// data file of its own, the view after its initial update, and a fake runner
// whose checks run only when the test says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/fake_live_stat_runner.h"

namespace testing_support {

class LiveStatFixture {
public:
    // slots: "LSNumPerRun" for the initial update. host: this instance's host name.
    explicit LiveStatFixture(int slots = 1, const char* host = "DESK-17");
    // Another instance on the same data file.
    LiveStatFixture(const std::filesystem::path& file, const char* host, int slots = 1);

    CTarvelloDoc& doc() { return f.doc(); }
    // An object appended to the records: kind or Discovered/Misc type, id, priority, IP.
    CHardware& Add(int type, int id, int priority, const char* ip = "10.0.0.1");
    CHardware* ById(int id);
    CHardware* Owner() { return FindOwnerRecord(doc().m_arrDevices, HWTYPE_LS_OWNER); }

    void Tick() { view->OnTimer(TIMER_LIVESTAT); }
    // Ticks, each followed by running every check it started.
    void TickAndRun(int ticks);
    // Whether timer 4 is armed, and with which period.
    bool LiveStatTimerSet() const { return f.ui.timers.count(TIMER_LIVESTAT) > 0; }
    int LiveStatPeriod() const { return f.ui.timers.at(TIMER_LIVESTAT); }

    // The log's texts since the initial update, without their time stamps,
    // oldest first. The screen's status texts also begin there.
    std::vector<std::string> Log() const;
    bool Logged(const std::string& text) const;
    // The records as the data file now holds them.
    RecordArray FileRecords() const;
    static const CHardware* FindById(const RecordArray& records, int id);

    // Ids of the devices of the checks started so far, in order.
    std::vector<int> StartedIds() const;

    DocumentFixture f;
    std::filesystem::path file;
    std::unique_ptr<CTarvelloView> view;
    FakeLiveStatRunner* runner = nullptr; // owned by the view

private:
    void Attach(int slots);
    std::size_t m_startupEntries = 0;
};

} // namespace testing_support
