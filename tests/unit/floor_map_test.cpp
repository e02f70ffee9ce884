// The floor map named by the shared data file is loaded at every open and
// chosen with Tools > Floor Map: what the user is told, what is stored and
// saved, and how far the floor reaches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/fake_view_window.h"

using testing_support::DocumentFixture;
using FakeWindow = testing_support::FakeViewWindow;

namespace {

// Writes a real bitmap of the given size. The function returns void because ASSERT_TRUE needs
// that; a failed assertion leaves this helper but doesn't stop the calling test.
void WriteMap(const std::filesystem::path& path, int width, int height)
{
    // The handler list is global to the process, so the handler is added by the first call and
    // found by later ones.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler); // wx owns its handlers
    wxImage map(width, height);
    map.SetRGB(wxRect(0, 0, width, height), 250, 250, 250);
    ASSERT_TRUE(map.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_BMP));
}

// Reads in binary mode so that two snapshots compare byte for byte; a file that can't be opened
// gives an empty vector.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FloorMap : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so f must stay ahead of doc and view,
    // which are made from it.
    FloorMap() : doc(f.MakeDocument()), view(doc, f.ui) { view.AttachWindow(&window); }

    // A data file holding a floor record that names `map`, opened as the user would.
    void OpenWithMap(const CString& map, std::vector<std::unique_ptr<CHardware>> extra = {})
    {
        // Goes through a save and an open instead of setting the document directly, so the map
        // path has to survive the data file. The initial update comes last because it gives the
        // floor its size from the loaded map or, without one, from the client area.
        EXPECT_TRUE(doc.OnNewDocument());
        auto floor = std::make_unique<CHardware>();
        floor->m_nType = HWTYPE_FLOOR;
        floor->m_strName = map;
        // The floor record reuses the fields of ordinary objects: the map path is in m_strName and
        // the photo folder in m_strUsername.
        floor->m_strUsername = "/srv/photos";
        doc.m_arrDevices.push_back(std::move(floor));
        for (auto& record : extra)
            doc.m_arrDevices.push_back(std::move(record));
        path = f.dir / "floor.tl";
        EXPECT_TRUE(doc.OnSaveDocument(path));
        EXPECT_TRUE(doc.OnOpenDocument(path));
        view.OnInitialUpdate();
    }
    static std::unique_ptr<CHardware> Object(int type, int x, int y)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_ptPos = {x, y};
        return record;
    }

    DocumentFixture f;
    CTarvelloDoc& doc;
    CTarvelloView view;
    FakeWindow window;
    std::filesystem::path path;
};

} // namespace

TEST_F(FloorMap, OpenLoadsTheMapAndThePhotoFolder)
{
    const auto map = f.dir / "floor.bmp";
    WriteMap(map, 400, 300);
    OpenWithMap(CString(map.string()));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(doc.m_bmpFloor.IsOk());
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{400, 300}));
    EXPECT_EQ(doc.m_sizeFloorScroll, (FloorSize{400, 300}));
    EXPECT_EQ(doc.m_strPhotoFolder, "/srv/photos");
    ASSERT_FALSE(window.scrollSizes.empty());
    EXPECT_EQ(window.scrollSizes.back(), (FloorSize{400, 300}));
}

TEST_F(FloorMap, MissingMapIsAnnouncedOnceAndTheFloorTakesTheClientArea)
{
    const CString missing = CString((f.dir / "gone.bmp").string());
    // A size set for this test alone, so the floor size below can only come from the client area.
    f.ui.clientSize = {700, 500};
    OpenWithMap(missing);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Floor map file " + missing + " does not exist!");
    EXPECT_EQ(f.ui.messages[0].icon, platform::MessageIcon::Stop);
    EXPECT_EQ(f.ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(doc.m_strFloorBitmap, missing) << "the stored path stays";
    EXPECT_FALSE(doc.m_bmpFloor.IsOk());
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{700, 500}));
}

// None of these four paths holds a usable bitmap, but all of them exist, so the message about a
// missing file must not appear.
TEST_F(FloorMap, PathsThatAreNoBitmapLoadNothingAndNeverHang)
{
    std::filesystem::create_directory(f.dir / "folder.bmp");
    // Opening a named pipe for reading blocks until a writer comes, and none does here. A loader
    // that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((f.dir / "pipe.bmp").c_str(), 0600), 0);
    // Begins with the two letters that open a real bitmap file, so a check of the signature alone
    // would let it through.
    std::ofstream(f.dir / "text.bmp") << "BM but not really a bitmap";
    std::ofstream(f.dir / "empty.bmp");
    for (const char* name : {"folder.bmp", "pipe.bmp", "text.bmp", "empty.bmp"}) {
        SCOPED_TRACE(name);
        f.ui.messages.clear();
        OpenWithMap(CString((f.dir / name).string()));
        EXPECT_TRUE(f.ui.messages.empty()) << "the file exists: no message";
        EXPECT_FALSE(doc.m_bmpFloor.IsOk());
    }
}

// A floor record can exist for its photo folder alone. An empty path then means that no map was
// chosen, which is different from a map that is missing.
TEST_F(FloorMap, EmptyMapPathOfAPhotoOnlyFloorRecordSaysNothing)
{
    OpenWithMap("");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_FALSE(doc.m_bmpFloor.IsOk());
}

TEST_F(FloorMap, OpeningAnotherFileDropsThePreviousMap)
{
    const auto map = f.dir / "floor.bmp";
    WriteMap(map, 400, 300);
    OpenWithMap(CString(map.string()));
    ASSERT_TRUE(doc.m_bmpFloor.IsOk());
    // Differs from the 400 x 300 of the first map, so a size left over from it would show.
    f.ui.clientSize = {640, 480};
    OpenWithMap(CString((f.dir / "gone.bmp").string()));
    EXPECT_FALSE(doc.m_bmpFloor.IsOk());
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{640, 480}));
}

TEST_F(FloorMap, FloorGrowsToHoldEveryObjectInFloorPixels)
{
    // Stored before the file is opened, so that the zoom is in force when the floor is measured.
    f.profile.WriteProfileInt("Settings", "ZoomPercent", 50);
    const auto map = f.dir / "floor.bmp";
    WriteMap(map, 1000, 600);
    std::vector<std::unique_ptr<CHardware>> objects;
    objects.push_back(Object(HWTYPE_COMPUTER, 2000, 100));
    objects.push_back(Object(HWTYPE_PRINTER, 500, 1500));
    // At half size it stands at 450,250 and reaches 466,266, within the zoomed map of 500 x 300.
    objects.push_back(Object(HWTYPE_PHONE, 900, 500)); // on the map: changes nothing
    OpenWithMap(CString(map.string()), std::move(objects));
    // Zoomed: the map is 500 x 300; the computer at 1000 reaches 1000 + 16, the printer at 750 reaches 766.
    EXPECT_EQ(doc.m_sizeFloorScroll, (FloorSize{1016, 766}));
    // The zoomed extent is converted back: 1016 * 100 / 50 = 2032 and 766 * 100 / 50 = 1532.
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{2032, 1532})) << "kept in floor pixels, not zoomed ones";
}

TEST_F(FloorMap, ChoosingAMapStoresItInTheFloorRecordAndSaves)
{
    // A new document gets no floor record from the test, so the first choice has to work without
    // one prepared here.
    ASSERT_TRUE(doc.OnNewDocument());
    path = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    view.OnInitialUpdate();
    // Sets up a hidden map with its path parked; choosing a new map must end both states.
    doc.m_bFloorMapHidden = true;
    doc.m_strFloorBitmapParked = "/old/map.bmp";
    const auto map = f.dir / "new.bmp";
    WriteMap(map, 320, 240);
    window.choice = map;
    // Drops the timers started so far, so the entry checked below must come from the command
    // itself.
    f.ui.timers.clear();

    view.OnToolsFloorMap();
    EXPECT_EQ(doc.m_strFloorBitmap, CString(map.string()));
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{320, 240}));
    EXPECT_FALSE(doc.m_bFloorMapHidden) << "the chosen map shows";
    EXPECT_EQ(doc.m_strFloorBitmapParked, "");
    EXPECT_EQ(f.ui.timers[TIMER_DATAFILE], 3000) << "the poll resumes";

    // Reads the data file back from disk, since the document in memory would look right even if
    // nothing had been saved.
    auto read = ReadDataFile(FileBytes(path), 2008);
    ASSERT_TRUE(read.ok);
    const CHardware* floor = FindFirstRecord(read.records, HWTYPE_FLOOR);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->m_strName, CString(map.string()));
    ASSERT_FALSE(doc.m_messageLog.Entries().empty());
    EXPECT_EQ(doc.m_messageLog.Entries().back(), "12/17/08 14:05:09 - Saved changes to data file");

    // A second choice reuses the floor record.
    window.choice = f.dir / "new.bmp";
    view.OnToolsFloorMap();
    read = ReadDataFile(FileBytes(path), 2008);
    int floors = 0;
    for (const auto& record : read.records)
        floors += record->m_nType == HWTYPE_FLOOR;
    EXPECT_EQ(floors, 1);
    // The file dialog is offered the current map's path, which is the one chosen the first time.
    EXPECT_EQ(window.offered.back(), CString(map.string()));
}

TEST_F(FloorMap, AChosenFileThatDoesNotLoadIsNotStored)
{
    const auto good = f.dir / "good.bmp";
    WriteMap(good, 200, 100);
    OpenWithMap(CString(good.string()));
    // Taken after the good map was saved. Any later write that changes the file would show up in
    // the comparison.
    const auto before = FileBytes(path);
    std::ofstream(f.dir / "bad.bmp") << "no bitmap";
    window.choice = f.dir / "bad.bmp";

    view.OnToolsFloorMap();
    EXPECT_EQ(doc.m_strFloorBitmap, CString(good.string())) << "the old path stays";
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{200, 100}));
    EXPECT_EQ(FileBytes(path), before) << "nothing is saved";
    ASSERT_FALSE(doc.m_messageLog.Entries().empty());
    EXPECT_EQ(doc.m_messageLog.Entries().back(),
              "12/17/08 14:05:09 - Error loading floor map " + CString((f.dir / "bad.bmp").string()));
    // The poll of the data file must run again after a failed load too, not just after a
    // successful choice.
    EXPECT_EQ(f.ui.timers[TIMER_DATAFILE], 3000);
}

// No choice is set in the fake window, which stands for Cancel. The timers are cleared first so
// that the poll's entry can come only from the command.
TEST_F(FloorMap, CancelChangesNothingAndResumesThePoll)
{
    OpenWithMap("");
    const auto before = FileBytes(path);
    const auto logged = doc.m_messageLog.Entries().size();
    f.ui.timers.clear();
    view.OnToolsFloorMap();
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(f.ui.timers[TIMER_DATAFILE], 3000);
    EXPECT_EQ(doc.m_messageLog.Entries().size(), logged);
}

// A client area of 0 x 0 leaves the floor without a size. The first usable size reported later is
// taken, and from then on the floor no longer follows the window, even when that shrinks to 300 x
// 200.
TEST_F(FloorMap, FloorWithoutWindowSizeWaitsForTheCanvas)
{
    ASSERT_TRUE(doc.OnNewDocument());
    f.ui.clientSize = {0, 0};
    view.OnInitialUpdate();
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{0, 0}));
    f.ui.clientSize = {900, 600};
    view.OnClientSized();
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{900, 600}));
    f.ui.clientSize = {300, 200};
    view.OnClientSized();
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{900, 600})) << "later resizes keep the floor";
}

// Unlike a zero size, 20 x 20 looks usable. The view must therefore ask whether the window is
// shown, or the floor would be fixed at that size.
TEST_F(FloorMap, FloorOfAWindowNotYetOnTheScreenWaitsForItsRealSize)
{
    ASSERT_TRUE(doc.OnNewDocument());
    window.shown = false;
    f.ui.clientSize = {20, 20}; // what a toolkit reports before the window shows
    view.OnInitialUpdate();
    // Set before OnClientSized, because a size reported while the window is still hidden would be
    // passed over again.
    window.shown = true;
    f.ui.clientSize = {1024, 700};
    view.OnClientSized();
    EXPECT_EQ(doc.m_bmFloor, (FloorSize{1024, 700}));
    EXPECT_EQ(window.scrollSizes.back(), (FloorSize{1024, 700}));
}
