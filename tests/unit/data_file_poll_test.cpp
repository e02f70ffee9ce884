// Two instances on one data file: each polls it, reloads what the other
// wrote (keeping its selection by record id), keeps its records when a read
// fails, and writes live results only over a file nobody else changed.
#include <fstream>

#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/file_size_limit.h"

using testing_support::DocumentFixture;
using testing_support::FileSizeLimit;
namespace fs = std::filesystem;

namespace {

// Fields not set here keep their CHardware defaults, so a later change to one of them, such as a
// comment or a live state, stands out. The caller owns the record and moves it into a document's
// array.
std::unique_ptr<CHardware> Device(int type, int id, const char* name)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_nRecID = id;
    record->m_strName = name;
    record->m_nPriority = 3;
    return record;
}

// Takes the file as raw bytes, so that two calls can be compared to prove that a step did or did
// not write. A file that cannot be opened gives an empty string, not an error.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One running instance: its own profile, clock, screen and host name, with
// the shared file opened and the view's initial update done.
class Instance {
public:
    // The order matters: the host name is set before the document is made, the file is opened
    // before the view is built on the document, and the initial update comes last, as the view
    // needs records to show.
    Instance(const fs::path& file, const char* host)
    {
        f.host.hostName = host;
        auto& doc = f.MakeDocument();
        // A constructor cannot use ASSERT_TRUE, which returns from the function, so a failed open
        // is only reported here and the construction goes on.
        EXPECT_TRUE(doc.OnOpenDocument(file));
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        view->OnInitialUpdate();
        // Taken last, so that whatever opening and the initial update log is left out of Log().
        startupEntries = doc.m_messageLog.Entries().size();
    }

    CTarvelloDoc& doc() { return f.doc(); }
    // Calls the timer handler directly: one call is one tick. No time passes on the fixture's
    // clock unless a test advances it.
    void Poll() { view->OnTimer(TIMER_DATAFILE); }

    // The pointer belongs to the document's array. A reload replaces the records, so tests look a
    // device up again after each Poll() instead of keeping the pointer. Records that are not
    // objects are passed over even if they carry the same id, and an unknown id gives null.
    CHardware* ById(int id)
    {
        for (auto& record : doc().m_arrDevices)
            if (IsObject(record->m_nType) && record->m_nRecID == id)
                return record.get();
        return nullptr;
    }

    // The log's texts since the initial update, without their time stamps.
    std::vector<std::string> Log() const
    {
        auto texts = testing_support::LogTexts(*f.document);
        // The smaller of the two counts is used because erasing beyond the end is undefined: with
        // 5 start-up entries and only 3 texts left in the log, 3 are erased and the result is
        // empty.
        texts.erase(texts.begin(), texts.begin() + std::ptrdiff_t(std::min(startupEntries, texts.size())));
        return texts;
    }
    // Counts over the whole log, start-up entries included, unlike Log().
    long Logged(std::string_view text) const { return testing_support::CountLogged(*f.document, text); }

    // Declared before the view, so it is destroyed after it: the view works on this fixture's
    // document and screen.
    DocumentFixture f;
    std::unique_ptr<CTarvelloView> view;
    std::size_t startupEntries = 0;
};

// The writer only creates the shared file. The instances a and b then open it separately, so the
// file is the one way a change can pass between them.
class DataFilePoll : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three devices get ids 1 to 3, by which the tests find them, and one type each, so
        // that a count by type shows which device is missing.
        auto& doc = writer.MakeDocument();
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_arrDevices.push_back(Device(HWTYPE_COMPUTER, 1, "ws-01"));
        doc.m_arrDevices.push_back(Device(HWTYPE_PRINTER, 2, "prn-02"));
        doc.m_arrDevices.push_back(Device(HWTYPE_SWITCH, 3, "sw-03"));
        ASSERT_TRUE(doc.OnSaveDocument(file));
        // Both open the file after the last write to it, so neither has anything to reload until a
        // test changes something.
        a = std::make_unique<Instance>(file, "DESK-A");
        b = std::make_unique<Instance>(file, "DESK-B");
    }

    // The file as a third instance would read it now.
    std::unique_ptr<Instance> Reader() { return std::make_unique<Instance>(file, "DESK-C"); }

    DocumentFixture writer;
    // The initialiser reads the writer's folder, so this member has to stay below the writer.
    fs::path file = writer.dir / "floor.tl";
    std::unique_ptr<Instance> a;
    std::unique_ptr<Instance> b;
};

} // namespace

TEST_F(DataFilePoll, AnotherInstancesSaveIsReloadedWithSelectionAndMarksKeptById)
{
    // The selection and the mark are held in memory and not in the file, so they can survive a
    // reload only if it carries them over to the new records.
    a->ById(2)->m_bSelected = true;
    a->ById(3)->m_bLSNowMark = true;
    a->view->m_bBlinkOn = true;
    a->Poll();
    EXPECT_EQ(a->Logged("Loading from data file, please wait..."), 0) << "nothing changed yet";

    // B deletes the first device, so every index moves, and renames another.
    auto& records = b->doc().m_arrDevices;
    // Device 2 moves down by one index. Carrying the selection over by index would therefore put
    // it on device 3, which the checks below rule out.
    records.erase(std::find_if(records.begin(), records.end(),
                               [](const auto& r) { return r->m_nRecID == 1; }));
    b->ById(2)->m_strName = "prn-02-renamed";
    b->view->SaveChanges();

    a->Poll();
    EXPECT_EQ(a->ById(1), nullptr);
    ASSERT_NE(a->ById(2), nullptr);
    EXPECT_EQ(a->ById(2)->m_strName, "prn-02-renamed");
    EXPECT_TRUE(a->ById(2)->m_bSelected);
    // The test set only the selection; the highlight is expected to come with it on the reloaded
    // record.
    EXPECT_TRUE(a->ById(2)->m_bHighlight);
    EXPECT_TRUE(a->ById(3)->m_bLSNowMark);
    EXPECT_FALSE(a->ById(3)->m_bSelected);
    EXPECT_FALSE(a->view->m_bBlinkOn);
    EXPECT_FALSE(a->view->m_bHoldSave);
    EXPECT_EQ(a->Logged("Loading from data file, please wait..."), 1);
    EXPECT_EQ(a->Logged("Loaded from data file"), 1);
    // After the load both timers are running at their normal intervals. While a reload waits, the
    // data file timer is at 100 and the reminder timer is absent, as the next test shows.
    EXPECT_EQ(a->f.ui.timers[TIMER_DATAFILE], 3000);
    EXPECT_EQ(a->f.ui.timers[TIMER_REMINDER], 4000);
    // The only computer was device 1, so a total still at 1 would be left over from before the
    // reload.
    EXPECT_EQ(a->doc().m_anCount.total[HWTYPE_COMPUTER], 0) << "the objects are counted again";

    a->Poll();
    EXPECT_EQ(a->Logged("Loaded from data file"), 1) << "its own status is now the file's";
}

// A busy worker holds the reload back. Each poll meanwhile asks for a quick next one, keeps saving
// on hold and leaves the records alone; the first poll after the worker is done loads the file.
TEST_F(DataFilePoll, ReloadWaitsForRunningWorkersAndLogsItsStartOnce)
{
    a->doc().m_arrLSWorkers.at(0).m_bBusy = true;
    b->ById(1)->m_strComment = "moved";
    b->view->SaveChanges();

    for (int tick = 0; tick < 3; ++tick) {
        a->Poll();
        EXPECT_EQ(a->f.ui.timers[TIMER_DATAFILE], 100);
        // Uses count() because operator[] on the map would insert the missing timer with the value
        // 0.
        EXPECT_EQ(a->f.ui.timers.count(TIMER_REMINDER), 0u);
        EXPECT_TRUE(a->view->m_bHoldSave);
    }
    EXPECT_EQ(a->ById(1)->m_strComment, "") << "no record is replaced while a worker runs";
    EXPECT_EQ(a->Logged("Loading from data file, please wait..."), 1);

    // Moves the fixture's clock on so that the wait counts as a long one. Two polls follow, to
    // show that the second does not repeat the message.
    a->f.clock.Advance(11);
    a->Poll();
    a->Poll();
    EXPECT_EQ(a->Logged("Still waiting for Live Stat to finish before loading from data file..."), 1);

    // Clearing the flag is enough: the next poll completes the pending reload without logging its
    // start a second time.
    a->doc().m_arrLSWorkers.at(0).m_bBusy = false;
    a->Poll();
    EXPECT_EQ(a->ById(1)->m_strComment, "moved");
    EXPECT_EQ(a->Logged("Loading from data file, please wait..."), 1);
    EXPECT_EQ(a->Logged("Loaded from data file"), 1);
    EXPECT_FALSE(a->view->m_bHoldSave);
    EXPECT_EQ(a->f.ui.timers[TIMER_DATAFILE], 3000);
}

TEST_F(DataFilePoll, FailedReadKeepsTheRecordsAndIsRetriedByTheNextPoll)
{
    a->ById(2)->m_bSelected = true;
    a->doc().m_bLiveDataDirty = true;
    // A live save is due from the sixth tick on. With results pending and the count already at 6,
    // this very poll would write if the failed read did not prevent it, which gives the byte
    // comparison below its force.
    a->view->m_nPollTicks = 6;
    const std::string damaged = "not a data file";
    {
        // The block closes the stream, so the bytes are on disk before the poll looks at the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << damaged;
    }

    a->Poll();
    ASSERT_NE(a->ById(1), nullptr);
    EXPECT_EQ(a->ById(1)->m_strName, "ws-01");
    EXPECT_TRUE(a->ById(2)->m_bSelected);
    EXPECT_EQ(a->Logged("Error reading/loading from datafile!"), 1);
    EXPECT_EQ(a->Logged("Loaded from data file"), 0);
    EXPECT_FALSE(a->view->m_bHoldSave);
    EXPECT_EQ(a->f.ui.timers[TIMER_DATAFILE], 3000);
    EXPECT_EQ(a->f.ui.timers[TIMER_REMINDER], 4000);
    EXPECT_EQ(FileBytes(file), damaged) << "the kept records are not written over the file";
    EXPECT_TRUE(a->doc().m_bLiveDataDirty);

    // The same file is not read again at every poll; a changed one is.
    for (int tick = 0; tick < 10; ++tick)
        a->Poll();
    EXPECT_EQ(a->Logged("Loading from data file, please wait..."), 1);
    EXPECT_EQ(a->Logged("Error reading/loading from datafile!"), 1);
    {
        // Appending makes the file 24 bytes long instead of 15, so the change shows in its size
        // even if the time stamp were too coarse to differ.
        std::ofstream out(file, std::ios::binary | std::ios::app);
        out << " and more";
    }
    a->Poll();
    EXPECT_EQ(a->Logged("Error reading/loading from datafile!"), 2) << "tried again";

    // B never polled and still has good records, so its save replaces the damaged file. A's
    // selection has to last through both failed reads and then this successful one.
    b->ById(1)->m_strName = "ws-01-new";
    b->view->SaveChanges();
    a->Poll();
    EXPECT_EQ(a->ById(1)->m_strName, "ws-01-new");
    EXPECT_TRUE(a->ById(2)->m_bSelected);
    EXPECT_EQ(a->Logged("Loaded from data file"), 1);
}

// Follows one change in each direction between an instance that opened the link and one that
// opened the file itself.
TEST_F(DataFilePoll, AnInstanceThatOpenedTheFileThroughALinkStaysShared)
{
    const fs::path home = writer.dir / "home";
    fs::create_directories(home);
    const fs::path link = home / "floor.tl";
    fs::create_symlink(file, link);
    Instance viaLink(link, "DESK-L");
    viaLink.ById(1)->m_strComment = "through the link";
    ASSERT_TRUE(viaLink.view->SaveChanges());
    // A save that put a new file in the place of the link would cut the two instances apart, so
    // both the link and its target are checked.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), file);

    a->Poll();
    EXPECT_EQ(a->ById(1)->m_strComment, "through the link");
    a->ById(2)->m_strComment = "back again";
    ASSERT_TRUE(a->view->SaveChanges());
    viaLink.Poll();
    EXPECT_EQ(viaLink.ById(2)->m_strComment, "back again");
    viaLink.Poll();
    // The one load is that of A's change. A second would mean that the instance had compared the
    // file with a status other than the one its own save left.
    EXPECT_EQ(viaLink.Logged("Loaded from data file"), 1) << "its own save is not taken for another's";
}

TEST_F(DataFilePoll, ANewDocumentIsNeverPolledOrSaved)
{
    // Uses a fixture of its own, as a and b both have a file open.
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    const auto logged = doc.m_messageLog.Entries().size();
    doc.m_bLiveDataDirty = true;
    // Ten ticks go past the sixth, where pending results of an opened file would be written. Here
    // they stay pending and nothing is logged.
    for (int tick = 0; tick < 10; ++tick)
        view.OnTimer(TIMER_DATAFILE);
    EXPECT_EQ(doc.m_messageLog.Entries().size(), logged);
    EXPECT_TRUE(doc.m_bLiveDataDirty);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DataFilePoll, LiveResultsAreSavedAtTheSixthPollAndReachTheOtherInstance)
{
    const std::string before = FileBytes(file);
    // The live state is a stored field, so writing it must change the bytes of the file.
    a->ById(3)->m_nLiveStat = LIVESTAT_ON;
    a->doc().m_bLiveDataDirty = true;
    for (int tick = 0; tick < 5; ++tick)
        a->Poll();
    EXPECT_EQ(FileBytes(file), before);
    a->Poll();
    EXPECT_NE(FileBytes(file), before);
    EXPECT_EQ(a->Logged("Saved Live Stat changes to data file"), 1);
    EXPECT_FALSE(a->doc().m_bLiveDataDirty);
    // The count starts again after a save, so the next live results wait for six more polls.
    EXPECT_EQ(a->view->m_nPollTicks, 0);

    b->Poll();
    EXPECT_EQ(b->ById(3)->m_nLiveStat, LIVESTAT_ON);
}

TEST_F(DataFilePoll, LiveResultsNeverGoOverAWriteOfAnotherInstance)
{
    // Nothing is pending during these polls, so they only bring the tick count to the point where
    // a live save is due at once. Without them the last poll would reload but not save.
    for (int tick = 0; tick < 6; ++tick)
        a->Poll();
    a->ById(3)->m_nLiveStat = LIVESTAT_ON;
    a->doc().m_bLiveDataDirty = true;
    b->ById(1)->m_strComment = "B's change";
    b->view->SaveChanges();
    const std::string written = FileBytes(file);

    // The direct call shows the guard on its own: it reports false and leaves B's bytes as they
    // are. The poll below then goes through reload and save together.
    EXPECT_FALSE(a->view->SaveUnlessChangedOnDisk());
    EXPECT_EQ(FileBytes(file), written);

    // The poll reloads first, losing the results written into the old
    // records; the results stay pending, so the same tick saves the
    // reloaded records, with B's change.
    a->Poll();
    EXPECT_EQ(a->ById(3)->m_nLiveStat, LIVESTAT_UNKNOWN);
    EXPECT_EQ(a->Logged("Saved Live Stat changes to data file"), 1);
    EXPECT_EQ(Reader()->ById(1)->m_strComment, "B's change");
}

TEST_F(DataFilePoll, AnUpgradeIsSavedAtTheFirstPollWithItsOwnText)
{
    Instance old(file, "DESK-OLD");
    // The file itself is current. Setting the version in memory and running the initial update
    // again is what makes the view treat the document as an upgraded one.
    old.doc().m_nFileVersion = 2004;
    old.view->OnInitialUpdate();
    // One poll is enough: an upgrade does not wait for the sixth tick as live results do.
    old.Poll();
    EXPECT_EQ(old.Logged("Saved updated datafile version 2004 to 2008 changes to data file"), 1);
    EXPECT_FALSE(old.doc().m_bLiveDataDirty);

    // However long the instance then stays idle, a later live save keeps its own text.
    for (int tick = 0; tick < 150; ++tick)
        old.Poll();
    old.doc().m_bLiveDataDirty = true;
    // The idle ticks have already passed six, so a single poll saves. The text must be the live
    // one, neither the upgrade text again nor the plain text used when a failed save is retried.
    old.Poll();
    EXPECT_EQ(old.Logged("Saved Live Stat changes to data file"), 1);
    EXPECT_EQ(old.Logged("Saved changes to data file"), 0);
}

TEST_F(DataFilePoll, AFailedSaveKeepsTheResultsPendingAndTheNextPollWritesThem)
{
    for (int tick = 0; tick < 6; ++tick)
        a->Poll();
    a->ById(3)->m_nLiveStat = LIVESTAT_OFF;
    a->doc().m_bLiveDataDirty = true;
    {
        // The limit holds only inside this block, so the poll in it fails to write and the next
        // one can.
        FileSizeLimit limit;
        a->Poll();
    }
    EXPECT_EQ(a->Logged("Error accessing datafile " + file.string()), 1);
    EXPECT_TRUE(a->doc().m_bLiveDataDirty);
    // A third instance can still open the file and finds the old state, so the failed write did
    // not damage it.
    EXPECT_EQ(Reader()->ById(3)->m_nLiveStat, LIVESTAT_UNKNOWN);

    // The failed save leaves the tick count as due; had it started again from 0, this poll would
    // write nothing.
    a->Poll();
    EXPECT_EQ(a->Logged("Saved Live Stat changes to data file"), 1) << "not six polls later";
    EXPECT_FALSE(a->doc().m_bLiveDataDirty);
    EXPECT_EQ(Reader()->ById(3)->m_nLiveStat, LIVESTAT_OFF);
}

// Pending live results alone do not bring a missing file back, in contrast to a failed
// SaveChanges(), whose retry creates the file again once the folder exists.
TEST_F(DataFilePoll, AMissingFileLogsBothErrorsOnceAndKeepsTheResultsPending)
{
    a->doc().m_bLiveDataDirty = true;
    fs::remove(file);
    for (int tick = 0; tick < 20; ++tick)
        a->Poll();
    EXPECT_EQ(a->Log(), (std::vector<std::string>{"Error reading/loading from datafile!",
                                                  "Error writing to datafile!"}));
    EXPECT_TRUE(a->doc().m_bLiveDataDirty);
    EXPECT_FALSE(fs::exists(file));

    // Once the file is back the next outage is logged again.
    b->view->SaveChanges();
    a->Poll();
    fs::remove(file);
    a->Poll();
    EXPECT_EQ(a->Logged("Error reading/loading from datafile!"), 2);
    EXPECT_EQ(a->Logged("Error writing to datafile!"), 2);
}

// The retry of a failed save runs at every poll: the failure is logged once,
// however long it lasts, and the records in memory reach the file as soon as
// its folder is there again.
TEST_F(DataFilePoll, ASaveThatFailsIsLoggedOnceAndReachesTheFileWhenItsFolderIsBack)
{
    const fs::path folder = file.parent_path();
    // With the folder gone even creating the file fails, so SaveChanges() returns false and leaves
    // a retry to the polls.
    fs::remove_all(folder);
    a->ById(1)->m_strComment = "while the folder was gone";
    EXPECT_FALSE(a->view->SaveChanges());
    for (int tick = 0; tick < 400; ++tick)
        a->Poll();
    // A second failure within the same outage adds no log entry. The later retry writes the
    // records as they are then, so this change reaches the file together with the first.
    a->ById(2)->m_strComment = "a second change";
    EXPECT_FALSE(a->view->SaveChanges());
    EXPECT_EQ(a->Logged("Error accessing datafile " + file.string()), 1);
    EXPECT_LT(a->Log().size(), 10u) << "the log keeps what came before the outage";

    fs::create_directories(folder);
    // No SaveChanges() is called after the folder is back; this poll alone writes the file.
    a->Poll();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(a->Logged("Saved changes to data file"), 1);
    const auto reader = Reader();
    EXPECT_EQ(reader->ById(1)->m_strComment, "while the folder was gone");
    EXPECT_EQ(reader->ById(2)->m_strComment, "a second change");

    a->Poll();
    EXPECT_EQ(a->Logged("Saved changes to data file"), 1) << "nothing is left to retry";
    // The successful write ended the first outage, so the same error may be logged once more.
    fs::remove_all(folder);
    EXPECT_FALSE(a->view->SaveChanges());
    EXPECT_EQ(a->Logged("Error accessing datafile " + file.string()), 2) << "a new outage";
}

TEST_F(DataFilePoll, SlotsFollowTheirDevicesByIdAcrossAReload)
{
    auto& slots = a->doc().m_arrLSWorkers;
    ASSERT_GE(slots.size(), 2u);
    // The indexes 99 and 98 are not taken from the array, so only a lookup by record id can put
    // them right. No slot is marked busy, so the reload does not wait.
    slots[0].m_nRecID = 3;
    slots[0].m_nIndex = 99;
    slots[0].m_nRow = 4;
    slots[1].m_nRecID = 1;
    slots[1].m_nIndex = 98;
    slots[1].m_nRow = 2;
    auto& records = b->doc().m_arrDevices;
    records.erase(std::find_if(records.begin(), records.end(),
                               [](const auto& r) { return r->m_nRecID == 1; }));
    b->view->SaveChanges();

    a->Poll();
    ASSERT_NE(a->ById(3), nullptr);
    // Compares addresses: the index has to lead to the new record of device 3, not merely to some
    // valid entry. The row belongs to the slot and is kept.
    EXPECT_EQ(a->doc().m_arrDevices.at(std::size_t(slots[0].m_nIndex)).get(), a->ById(3));
    EXPECT_EQ(slots[0].m_nRow, 4);
    EXPECT_TRUE(slots[1].IsFree()) << "its device is gone";
}

// Sets up a takeover that A has not seen yet, so the test's next poll of A is the one that
// discovers it.
class DataFilePollOwnership : public DataFilePoll {
protected:
    // A claims the owner record of ownerType and has its claim in the file;
    // then B takes it over and saves.
    void ClaimedByAThenTakenByB(int ownerType)
    {
        // The user is the same on both sides, so the host name alone tells A's claim from B's.
        CHardware* owner = FindOwnerRecord(a->doc().m_arrDevices, ownerType);
        TakeOwnership(*owner, {"DESK-A", "jdoe"});
        // Each kind of ownership has its own flag in the document. It has to be on, since A is
        // asked only about something it believes it is running.
        if (ownerType == HWTYPE_LS_OWNER)
            a->doc().m_bLSOwner = true;
        else
            a->doc().m_bLDOn = true;
        a->view->SaveChanges();
        // B first loads A's claim, so that its own save afterwards is a real takeover and not a
        // stale copy.
        b->Poll();
        TakeOwnership(*FindOwnerRecord(b->doc().m_arrDevices, ownerType), {"DESK-B", "jdoe"});
        b->view->SaveChanges();
        // Kept so that a test can prove that A wrote nothing after B.
        afterB = FileBytes(file);
    }
    std::string afterB;
};

TEST_F(DataFilePollOwnership, LiveStatTakenElsewhereAnsweredNoStopsHereAndLeavesTheRecord)
{
    ClaimedByAThenTakenByB(HWTYPE_LS_OWNER);
    // The timer and the slot in use are planted so that stopping has something to remove.
    a->f.ui.timers[TIMER_LIVESTAT] = 3000;
    a->doc().m_arrLSWorkers.at(0).m_nRecID = 2;
    // Queued before the poll, because the question is asked and answered inside it.
    a->f.ui.answers.push_back(platform::MessageAnswer::No);
    a->Poll();
    // An assertion, as the next lines index the first message.
    ASSERT_EQ(a->f.ui.messages.size(), 1u);
    EXPECT_EQ(a->f.ui.messages[0].text,
              "Live stat is enabled by DESK-B\\jdoe. Do you want to continue to enable Live stat? "
              "Doing so will prompt the other user to disable Live stat.");
    EXPECT_EQ(a->f.ui.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(a->f.ui.messages[0].icon, platform::MessageIcon::Question);
    EXPECT_FALSE(a->doc().m_bLSOwner);
    EXPECT_EQ(a->f.ui.timers.count(TIMER_LIVESTAT), 0u);
    EXPECT_TRUE(a->doc().m_arrLSWorkers[0].IsFree());
    EXPECT_EQ(FileBytes(file), afterB) << "the record stays B's and nothing is saved";
    EXPECT_FALSE(a->view->m_bHoldSave);
}

TEST_F(DataFilePollOwnership, LiveStatTakenElsewhereAnsweredYesIsTakenBack)
{
    ClaimedByAThenTakenByB(HWTYPE_LS_OWNER);
    a->f.ui.answers.push_back(platform::MessageAnswer::Yes);
    a->Poll();
    EXPECT_TRUE(a->doc().m_bLSOwner);
    // The reader is kept in a variable because the owner pointer below leads into its records.
    const auto reader = Reader();
    const CHardware* owner = FindOwnerRecord(reader->doc().m_arrDevices, HWTYPE_LS_OWNER);
    // A claimed owner record holds the host in its name field and 1 in its live state. Reading it
    // through a new instance proves that the claim is in the file, not just in A's memory.
    EXPECT_EQ(owner->m_strName, "DESK-A");
    EXPECT_EQ(owner->m_nLiveStat, 1);
    EXPECT_FALSE(a->view->m_bHoldSave);
}

TEST_F(DataFilePollOwnership, LiveDiscoverTakenElsewhereAnsweredNoStopsItsTimer)
{
    ClaimedByAThenTakenByB(HWTYPE_LD_OWNER);
    a->f.ui.timers[TIMER_DISCOVER] = 5000;
    a->f.ui.answers.push_back(platform::MessageAnswer::No);
    a->Poll();
    ASSERT_EQ(a->f.ui.messages.size(), 1u);
    EXPECT_EQ(a->f.ui.messages[0].text,
              "Live Discover is enabled by DESK-B\\jdoe. Do you want to continue to enable Live "
              "Discover? Doing so will prompt the other user to disable Live Discover.");
    EXPECT_FALSE(a->doc().m_bLDOn);
    // The timer set above must be gone altogether, not merely have another interval.
    EXPECT_EQ(a->f.ui.timers.count(TIMER_DISCOVER), 0u);
    EXPECT_EQ(FileBytes(file), afterB);
}

TEST_F(DataFilePollOwnership, AClaimThatAStaleWriteErasedIsWrittenAgainWithoutAQuestion)
{
    // A takes Live Stat; B, which read the file before, saves its own copy
    // afterwards and so writes the record back to free.
    a->doc().m_bLSOwner = true;
    TakeOwnership(*FindOwnerRecord(a->doc().m_arrDevices, HWTYPE_LS_OWNER), {"DESK-A", "jdoe"});
    a->view->SaveChanges();
    // B does not poll first, so it writes the file without A's claim.
    b->view->SaveChanges();

    a->Poll();
    // The record names no other owner, so there is nobody to ask about; A keeps the role and saves
    // its claim again.
    EXPECT_TRUE(a->f.ui.messages.empty());
    EXPECT_TRUE(a->doc().m_bLSOwner);
    const auto reader = Reader();
    const CHardware* owner = FindOwnerRecord(reader->doc().m_arrDevices, HWTYPE_LS_OWNER);
    EXPECT_EQ(owner->m_nLiveStat, 1);
    EXPECT_EQ(owner->m_strName, "DESK-A");
}

TEST_F(DataFilePollOwnership, AReloadWithoutObjectsSwitchesLiveStatOff)
{
    a->doc().m_bLSOwner = true;
    auto& records = b->doc().m_arrDevices;
    // Only the objects go; the owner records stay in the file, so what switches Live Stat off is
    // that no devices are left.
    std::erase_if(records, [](const auto& r) { return IsObject(r->m_nType); });
    b->view->SaveChanges();
    a->Poll();
    EXPECT_FALSE(a->doc().m_bLSOwner);
    EXPECT_EQ(a->Logged("Live Stat is being disabled, please wait..."), 1);
    EXPECT_TRUE(a->f.ui.messages.empty());
}
