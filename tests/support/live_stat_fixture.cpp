/*
 * Sets up a document, its view and a hand-run runner, so a test can tick Live Stat and compare the
 * records in memory with those in the data file. Both constructors name the host, get a document
 * with a file behind it and end in Attach, which lets the view do its initial update before it
 * gets the runner. Log, StartedIds and FileRecords then show what the ticks led to.
 */
#include "support/live_stat_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "floorplan/file_status.h"

namespace testing_support {

LiveStatFixture::LiveStatFixture(int slots, const char* host)
{
    // Set before MakeDocument, so the document has this identity from the start.
    f.host.hostName = host;
    auto& document = f.MakeDocument();
    EXPECT_TRUE(document.OnNewDocument());
    file = f.dir / "floor.tl";
    EXPECT_TRUE(document.OnSaveDocument(file));
    Attach(slots);
}

LiveStatFixture::LiveStatFixture(const std::filesystem::path& shared, const char* host, int slots)
    : file(shared)
{
    f.host.hostName = host;
    auto& document = f.MakeDocument();
    EXPECT_TRUE(document.OnOpenDocument(file));
    Attach(slots);
}

void LiveStatFixture::Attach(int slots)
{
    auto& document = doc();
    // Has to be in place before OnInitialUpdate runs below.
    document.m_nLSNumPerRun = slots;
    view = std::make_unique<CTarvelloView>(document, f.ui);
    view->OnInitialUpdate();
    // Marks where Log starts; the status texts are cleared at the same point, so startup messages
    // show up in neither.
    m_startupEntries = document.m_messageLog.Entries().size();
    f.ui.statusTexts.clear();
    // The runner keeps a reference to the clock in f, which is declared before view and so
    // outlives the view and its runner.
    auto fake = std::make_unique<FakeLiveStatRunner>(LiveStatRunFlags{document.m_bLSOwner, document.m_bLSNow},
                                                     f.clock);
    // Taken before the move empties fake; the pointer is good only as long as the view keeps this
    // runner.
    runner = fake.get();
    view->AttachLiveStatRunner(std::move(fake));
}

CHardware& LiveStatFixture::Add(int type, int id, int priority, const char* ip)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_nRecID = id;
    record->m_nPriority = priority;
    record->m_strIP = ip;
    record->m_strName.Format("device-%d", id);
    doc().m_arrDevices.push_back(std::move(record));
    return *doc().m_arrDevices.back();
}

const CHardware* LiveStatFixture::FindById(const RecordArray& records, int id)
{
    for (const auto& record : records)
        if (IsObject(record->m_nType) && record->m_nRecID == id)
            return record.get();
    return nullptr;
}

CHardware* LiveStatFixture::ById(int id)
{
    // FindById only adds the const; the record belongs to this fixture's own modifiable document.
    return const_cast<CHardware*>(FindById(doc().m_arrDevices, id));
}

void LiveStatFixture::TickAndRun(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        Tick();
        // Runs after the tick, so the outcomes of the last tick are posted but not yet taken when
        // the loop ends.
        runner->RunPending();
    }
}

std::vector<std::string> LiveStatFixture::Log() const
{
    std::vector<std::string> texts;
    const auto& entries = f.document->m_messageLog.Entries();
    // The min keeps the start within the log should it now hold fewer entries than at startup; the
    // result is then empty.
    for (auto it = entries.begin() + std::ptrdiff_t(std::min(m_startupEntries, entries.size())); it != entries.end();
         ++it) {
        const auto& entry = *it;
        const auto& line = entry.str();
        const auto dash = line.find(" - ");
        texts.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
    }
    return texts;
}

bool LiveStatFixture::Logged(const std::string& text) const
{
    const auto log = Log();
    return std::find(log.begin(), log.end(), text) != log.end();
}

RecordArray LiveStatFixture::FileRecords() const
{
    // Reads from disk each time, so changes not yet saved do not show here.
    auto bytes = ReadWholeFile(file);
    EXPECT_TRUE(bytes.ok);
    auto read = ReadDataFile(bytes.bytes, DATA_VERSION);
    EXPECT_TRUE(read.ok);
    // A member of a local is not moved on return by itself, hence the explicit move.
    return std::move(read.records);
}

std::vector<int> LiveStatFixture::StartedIds() const
{
    std::vector<int> ids;
    for (const auto& job : runner->started)
        ids.push_back(job.recordId);
    return ids;
}

} // namespace testing_support
