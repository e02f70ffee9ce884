// The view prepares every opened or new document (upgrade, header first, To
// Do rows, owner record, zoom, floor size, timers), writes the whole file after
// each change and logs what happened, and keeps the selection across a reload.
#include <fstream>

#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "livestat/criteria.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;

namespace {

// Makes a record with just the fields the tests look at. For a header, liveStat carries the file
// version.
std::unique_ptr<CHardware> Record(int type, int liveStat = 0, int id = 0)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_nLiveStat = liveStat;
    record->m_nRecID = id;
    return record;
}

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into the result.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Puts a little-endian number together: D8 07 00 00 is 0x7D8, or 2008. The top byte is made
// unsigned before the shift, so that one of 0x80 or more does not overflow a signed int. There is
// no bounds check: offset + 3 must lie inside the vector.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return std::int32_t(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                        std::uint32_t(bytes[offset + 3]) << 24);
}

// The fake clock's start, 2008-12-17 14:05:09, in the log's fixed "%c" form.
constexpr const char* kStamp = "12/17/08 14:05:09 - ";

} // namespace

// The header starts at index 3 and changes places with the record at index 0. It is a swap and not
// a shift, so the records at 1 and 2 stay where they are, which the owner check below relies on.
TEST(ViewInitialUpdate, UpgradesAnOlderFileAndMovesTheHeaderFirst)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    doc.m_nFileVersion = 2004;
    auto first = Record(HWTYPE_COMPUTER);
    first->m_strName = "ws-01";
    // Marks like these belong to a running session. They are set here to show that opening a
    // document clears them.
    first->m_bLSNowMark = true;
    first->m_bReminderDue = true;
    doc.m_arrDevices.push_back(std::move(first));
    doc.m_arrDevices.push_back(Record(HWTYPE_LS_OWNER));
    doc.m_arrDevices.push_back(Record(HWTYPE_JACK));
    doc.m_arrDevices.push_back(Record(HWTYPE_HEADER, 2004));

    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    const auto& r = doc.m_arrDevices;
    EXPECT_EQ(r[0]->m_nType, HWTYPE_HEADER);
    EXPECT_EQ(r[0]->m_nLiveStat, 2008);
    EXPECT_EQ(r[3]->m_strName, "ws-01") << "the former first record takes the header's place";
    EXPECT_FALSE(r[3]->m_bLSNowMark);
    EXPECT_FALSE(r[3]->m_bReminderDue);
    // The trailing space is needed, because the next save puts this text directly in front of
    // "changes to data file" in its log line.
    EXPECT_EQ(view.m_strChange, "updated datafile version 2004 to 2008 ");
    EXPECT_EQ(view.m_nPollTicks, 100);
    EXPECT_TRUE(doc.m_bLiveDataDirty);
    EXPECT_EQ(view.m_pOwnerRecord, r[1].get());
    EXPECT_EQ(r.size(), 4u + 13u) << "no To Do rows: thirteen are appended";
    // The thirteen rows go behind the existing records, the first at index 4, and run from
    // CriteriaType(1, 11) to CriteriaType(13, 11).
    EXPECT_EQ(r[4]->m_nType, CriteriaType(1, 11));
    EXPECT_EQ(r.back()->m_nType, CriteriaType(13, 11));
}

// The swap moves the owner from index 0 to 1. An index noted before the swap would afterwards lead
// to the header, so the record's type and name are both checked.
TEST(ViewInitialUpdate, OwnerRecordAtIndexZeroFollowsTheSwap)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    auto owner = Record(HWTYPE_LS_OWNER);
    owner->m_strName = "DESK-9";
    doc.m_arrDevices.push_back(std::move(owner));
    doc.m_arrDevices.push_back(Record(HWTYPE_HEADER, 2008));
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    ASSERT_NE(view.m_pOwnerRecord, nullptr);
    EXPECT_EQ(view.m_pOwnerRecord->m_nType, HWTYPE_LS_OWNER);
    EXPECT_EQ(view.m_pOwnerRecord->m_strName, "DESK-9");
}

// A new document already has a current header and its To Do rows. A second set of rows, or a
// change text without an upgrade, would mean that opening a file alters it.
TEST(ViewInitialUpdate, CurrentFileWithToDoRowsIsLeftAlone)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto count = doc.m_arrDevices.size();
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    EXPECT_EQ(doc.m_arrDevices.size(), count);
    EXPECT_EQ(view.m_strChange, "");
    EXPECT_FALSE(doc.m_bLiveDataDirty);
}

// With no records there is no header to swap and no owner to find; each of these steps has to cope
// with that, and the owner pointer stays null.
TEST(ViewInitialUpdate, EmptyArrayGetsNothing)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    EXPECT_TRUE(doc.m_arrDevices.empty());
    EXPECT_EQ(view.m_pOwnerRecord, nullptr);
    EXPECT_TRUE(f.ui.messages.empty()) << "no floor record, so no map is looked for";
}

// Without a map the floor takes the size of the client area, 640 by 480. The scroll size is that
// size at the current zoom: at 50 % it is 320 by 240, while m_bmFloor itself stays unscaled.
TEST(ViewInitialUpdate, NewDocumentTakesTheClientAreaAndStartsBothTimers)
{
    DocumentFixture f;
    f.profile.WriteProfileInt("Settings", "ZoomPercent", 50);
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    f.ui.clientSize = {640, 480};
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{640, 480}));
    EXPECT_EQ(doc.m_sizeFloorScroll, (FloorSize{320, 240}));
    EXPECT_EQ(f.ui.timers, (std::map<int, int>{{TIMER_REMINDER, 5000}, {TIMER_DATAFILE, 3000}}));
    EXPECT_GE(f.ui.redraws, 1);
    EXPECT_EQ(view.m_nLabelFontHeight, 5) << "50 % is in the 30..69 step";
}

// Settings may hold any number, so they are limited when the view reads them, and the font step is
// looked up with the limited zoom.
TEST(ViewInitialUpdate, ZoomAndScalesFromTheProfileAreClamped)
{
    struct Case {
        int zoom, devices, fontScale, photoScale;
        int wantZoom, wantDevices, wantFont;
        double wantPhoto;
    };
    // The font height is the step for the zoom plus the limited font scale. In the first row zoom
    // 0 becomes 1 with step 2, and -40 becomes -10, which gives -8. In the second, zoom 2000 has
    // step 32 and 99 becomes 50, which gives 82. The photo factor is the scale divided by 25, so
    // 50 gives 2.0.
    const Case cases[] = {
        {0, -5, -40, 50, 1, 1, -10 + 2, 2.0},
        {1000000, 2001, 99, 100, 2000, 2000, 50 + 32, 4.0},
        {100, 100, 0, 25, 100, 100, 12, 1.0},
    };
    for (const auto& c : cases) {
        DocumentFixture f;
        f.profile.WriteProfileInt("Settings", "ZoomPercent", c.zoom);
        f.profile.WriteProfileInt("Settings", "ZoomDevicesPercent", c.devices);
        f.profile.WriteProfileInt("Settings", "ZoomFontScale", c.fontScale);
        f.profile.WriteProfileInt("Settings", "PhotoScale", c.photoScale);
        auto& doc = f.MakeDocument();
        CTarvelloView view(doc, f.ui);
        view.OnInitialUpdate();
        EXPECT_EQ(doc.m_nZoomPercent, c.wantZoom) << c.zoom;
        EXPECT_EQ(doc.m_nZoomDevicesPercent, c.wantDevices) << c.devices;
        EXPECT_EQ(view.m_nLabelFontHeight, c.wantFont) << c.fontScale;
        EXPECT_DOUBLE_EQ(view.m_dPhotoFactor, c.wantPhoto) << c.photoScale;
    }
}

// The label font follows the floor zoom in steps; each boundary is the first
// zoom of the next step.
TEST(ViewLabelFont, StepTableAtEveryBoundary)
{
    // Pairs stand on both sides of each boundary, such as 29 and 30 or 119 and 120. At 199 and 200
    // the step stays 14, and 2000 is the largest zoom the limits allow.
    const std::pair<int, int> cases[] = {
        {1, 2},    {25, 2},   {29, 2},   {30, 5},   {69, 5},   {70, 12},  {100, 12},
        {119, 12}, {120, 13}, {169, 13}, {170, 14}, {199, 14}, {200, 14}, {299, 14},
        {300, 16}, {499, 16}, {500, 18}, {799, 18}, {800, 32}, {1000, 32}, {2000, 32},
    };
    for (auto [zoom, step] : cases)
        EXPECT_EQ(CTarvelloView::LabelFontStep(zoom), step) << zoom << " %";
}

// The Live Stat slots are sized at start-up as later by the options: the log
// and the status bar say how many were added, and a later open that finds
// the right number says nothing and leaves every slot empty.
TEST(ViewInitialUpdate, SaysHowManyChecksPerRunItAdds)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    // The document starts without slots, so all 30 of the default setting count as added.
    const CString line = CString(kStamp) + "adding 30 more device checks per run";
    EXPECT_EQ(std::vector<CString>(doc.m_messageLog.Entries().begin(), doc.m_messageLog.Entries().end()),
              std::vector<CString>{line});
    EXPECT_EQ(f.ui.statusTexts, std::vector<CString>{line});
    ASSERT_EQ(doc.m_arrLSWorkers.size(), 30u);
    EXPECT_EQ(doc.m_nLSSlotCount, 30);

    // Leaves one slot in use, as if a check were under way when the document is replaced. Its id
    // and row refer to records that are then gone, so the slot must be freed even though the
    // number of slots does not change.
    doc.m_arrLSWorkers[3].m_nRecID = 7;
    doc.m_arrLSWorkers[3].m_nRow = 2;
    ASSERT_TRUE(doc.OnNewDocument());
    view.OnInitialUpdate();
    EXPECT_EQ(doc.m_messageLog.Entries().size(), 1u);
    for (const auto& slot : doc.m_arrLSWorkers)
        EXPECT_TRUE(slot.IsFree());
}

// Starts every test from a document that has a file on disk and has been through the initial
// update, so that a save really writes.
class ViewSave : public ::testing::Test {
protected:
    ViewSave() : doc(f.MakeDocument()), view(doc, f.ui)
    {
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(doc.OnNewDocument());
        path = f.dir / "floor.tl";
        EXPECT_TRUE(doc.OnSaveDocument(path));
        view.OnInitialUpdate();
        // The initial update writes log lines of its own. Their number is noted so that Log() can
        // skip them, and the status bar texts are cleared for the same reason.
        startupEntries = doc.m_messageLog.Entries().size();
        f.ui.statusTexts.clear();
    }
    // What the log and the status bar got after the initial update.
    std::vector<CString> Log() const
    {
        return {doc.m_messageLog.Entries().begin() + std::ptrdiff_t(startupEntries), doc.m_messageLog.Entries().end()};
    }

    // The order of these members matters: doc is made by f, and view is built from both, so f has
    // to come first and is destroyed last.
    DocumentFixture f;
    CTarvelloDoc& doc;
    CTarvelloView view;
    std::filesystem::path path;
    std::size_t startupEntries = 0;
};

TEST_F(ViewSave, UserChangeIsWrittenHeaderFirstAndLoggedWithTheStatusBar)
{
    auto pc = Record(HWTYPE_COMPUTER, 1, 7);
    pc->m_strName = "ws-07";
    // Inserting at the front pushes the header to index 1, so the save has to put it back before
    // it writes.
    doc.m_arrDevices.insert(doc.m_arrDevices.begin(), std::move(pc));
    view.SaveChanges();

    const auto bytes = FileBytes(path);
    ASSERT_GT(bytes.size(), 25u);
    // With the header first in the file, bytes 17 to 20 hold its m_nLiveStat, the file version,
    // and bytes 21 to 24 its type. The size check above covers both reads.
    EXPECT_EQ(Int32At(bytes, 17), 2008) << "the header moved to index 0 before the write";
    EXPECT_EQ(Int32At(bytes, 21), HWTYPE_HEADER);
    auto read = ReadDataFile(bytes, 2008);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(FindFirstRecord(read.records, HWTYPE_COMPUTER)->m_strName, "ws-07");

    const CString line = CString(kStamp) + "Saved changes to data file";
    EXPECT_EQ(Log(), std::vector<CString>{line});
    EXPECT_EQ(f.ui.statusTexts, std::vector<CString>{line});
    EXPECT_FALSE(doc.IsModified());
    // The view keeps the status of the file as it is after the write; the one from before would no
    // longer match the file on disk.
    EXPECT_EQ(view.m_fsDataFile, ReadFileStatus(path));
}

// A text in m_strChange goes between "Saved " and "changes", and its presence keeps the line off
// the status bar. It must be cleared after use, or the next change by the user would be logged as
// a Live Stat one.
TEST_F(ViewSave, LiveStatOrUpgradeSaveGoesToTheLogOnly)
{
    view.m_strChange = "Live Stat ";
    view.SaveChanges();
    EXPECT_EQ(Log(), std::vector<CString>{CString(kStamp) + "Saved Live Stat changes to data file"});
    EXPECT_TRUE(f.ui.statusTexts.empty());
    EXPECT_EQ(view.m_strChange, "") << "the text is used once";
}

TEST_F(ViewSave, HoldFlagWritesNothingAndLogsNothing)
{
    const auto before = FileBytes(path);
    // A change that a save would write, so that an unchanged file proves the hold and not merely a
    // lack of changes.
    doc.m_arrDevices.push_back(Record(HWTYPE_PHONE, 0, 3));
    view.m_bHoldSave = true;
    view.SaveChanges();
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(f.ui.statusTexts.empty());
}

// The save fails because its folder is gone. The error is reported once, in the log and on the
// status bar, and the records in memory stay complete for a later attempt.
TEST_F(ViewSave, FailedWriteLogsTheErrorAndKeepsTheRecords)
{
    const auto folder = f.dir / "gone";
    std::filesystem::create_directories(folder);
    const auto target = folder / "floor.tl";
    // This first save has to succeed, as it gives the document the path that fails afterwards.
    ASSERT_TRUE(doc.OnSaveDocument(target));
    std::filesystem::remove_all(folder);
    const auto count = doc.m_arrDevices.size();

    view.SaveChanges();
    const CString line = CString(kStamp) + "Error accessing datafile " + CString(target.string());
    EXPECT_EQ(Log(), std::vector<CString>{line});
    EXPECT_EQ(f.ui.statusTexts, std::vector<CString>{line});
    EXPECT_FALSE(doc.m_bSaveError) << "cleared after it was reported";
    EXPECT_EQ(doc.m_arrDevices.size(), count);
    EXPECT_TRUE(f.ui.messages.empty()) << "data-file failures never show a message box";
}

// Without a path there is nowhere to write, so the save only sets the modified flag and adds no
// log line.
TEST(ViewSaveUnnamed, NewDocumentIsOnlyMarkedModified)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();
    const auto logged = doc.m_messageLog.Entries().size();
    view.SaveChanges();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_messageLog.Entries().size(), logged);
}

// Record pointers and positions do not outlive a reload, so the selection and the check marks are
// kept as ids: true stores them, false finds the objects again in the new array.
TEST(ViewSelection, SurvivesAReloadByRecordId)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    CTarvelloView view(doc, f.ui);
    auto selected = Record(HWTYPE_COMPUTER, 0, 4);
    selected->m_bSelected = true;
    auto marked = Record(HWTYPE_PRINTER, 0, 9);
    marked->m_bLSNowMark = true;
    auto special = Record(HWTYPE_FLOOR, 0, 4);
    special->m_bSelected = true; // special records never count
    doc.m_arrDevices.push_back(std::move(selected));
    doc.m_arrDevices.push_back(std::move(marked));
    doc.m_arrDevices.push_back(std::move(special));
    doc.m_arrLSWorkers.resize(3);
    // Slot 1 is at work on object 9, at row 6. The row is tied to the old contents, the id is not.
    doc.m_arrLSWorkers[1].m_nRecID = 9;
    doc.m_arrLSWorkers[1].m_nRow = 6;

    view.SaveRestoreSelection(true);
    EXPECT_EQ(view.m_arrKeepSelected, std::vector<unsigned>{4});
    EXPECT_EQ(view.m_arrKeepLSNow, std::vector<unsigned>{9});

    // The reload: the file now holds another order, a new object and no id 4 twice.
    doc.m_arrDevices.clear();
    // The special record with id 4 now comes before the object with that id, so a search by id
    // alone would stop at the wrong one.
    doc.m_arrDevices.push_back(Record(HWTYPE_FLOOR, 0, 4));
    doc.m_arrDevices.push_back(Record(HWTYPE_PRINTER, 0, 9));
    doc.m_arrDevices.push_back(Record(HWTYPE_COMPUTER, 0, 4));
    doc.m_arrDevices.push_back(Record(HWTYPE_COMPUTER, 0, 4));
    auto stale = Record(HWTYPE_SWITCH, 0, 12);
    // This mark came with the reloaded record and was not among the kept ids.
    stale->m_bLSNowMark = true;
    doc.m_arrDevices.push_back(std::move(stale));
    view.SaveRestoreSelection(false);

    const auto& r = doc.m_arrDevices;
    EXPECT_FALSE(r[0]->m_bSelected) << "a special record with the id is not an object";
    EXPECT_TRUE(r[2]->m_bSelected);
    EXPECT_TRUE(r[2]->m_bHighlight);
    EXPECT_FALSE(r[3]->m_bSelected) << "only the first object with the id";
    EXPECT_TRUE(r[1]->m_bLSNowMark);
    EXPECT_FALSE(r[4]->m_bLSNowMark) << "marks not kept are cleared";
    EXPECT_EQ(doc.m_arrLSWorkers[1].m_nRow, -1) << "the slot serves the object from its first row again";
    // The kept ids are used up by the restore; left in place, they could select objects again
    // after a later reload.
    EXPECT_TRUE(view.m_arrKeepSelected.empty());
    EXPECT_TRUE(view.m_arrKeepLSNow.empty());
}

// The id is read from the end of the entry, so digits in the name do not disturb it: "Room 10"
// with its 75 spaces and "42" gives 42, not 10. Text without an id gives 0, which can stand for
// none because object ids start at 1.
TEST(ViewMarkerList, EntryEndsInTheRecordId)
{
    const CString name = "Room 10";
    const CString entry = name + CString(' ', 75) + "42";
    EXPECT_EQ(CTarvelloView::MarkerIdFromEntry(entry), 42);
    EXPECT_EQ(CTarvelloView::MarkerIdFromEntry("no id here"), 0);
    EXPECT_EQ(CTarvelloView::MarkerIdFromEntry(""), 0);
}

// SaveChanges is called directly both times here. A failed write returns false and raises
// m_bSaveRetry, and only a write that succeeds lowers it again.
TEST(ViewSaveRetry, AFailedSaveIsRetriedByThePollUntilItIsWritten)
{
    testing_support::DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto folder = f.dir / "share";
    std::filesystem::create_directories(folder);
    const auto path = folder / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CTarvelloView view(doc, f.ui);
    view.OnInitialUpdate();

    std::filesystem::remove_all(folder); // the share went away
    EXPECT_FALSE(view.SaveChanges());
    EXPECT_TRUE(view.m_bSaveRetry);
    EXPECT_EQ(testing_support::LogTexts(doc).back(), "Error accessing datafile " + path.string());

    // The folder comes back empty. The second save must therefore write the complete file from the
    // records in memory, without needing the old one.
    std::filesystem::create_directories(folder); // and came back
    EXPECT_TRUE(view.SaveChanges());
    EXPECT_FALSE(view.m_bSaveRetry);
    EXPECT_EQ(testing_support::LogTexts(doc).back(), "Saved changes to data file");
    // After the failure the kept file status must be renewed as well, so that it describes the
    // file just written.
    EXPECT_EQ(view.m_fsDataFile, ReadFileStatus(path));
}
