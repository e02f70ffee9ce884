// The document decides what every instance sharing the data file sees: a new
// file's records, what an open takes and what a failed open leaves alone.
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "floorplan/document.h"
#include "livestat/criteria.h"
#include "support/as_ordinary_user.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;

namespace {

// Runs a document against real files in a folder the fixture provides, with settings, clock and
// user interface supplied by the same fixture. Tests fill the record array directly or through
// OnNewDocument, then save, open or close the document. Where saved content matters, a second
// fixture opens the same path, so the values checked come from the file and not from the first
// document's memory. Failures are judged by the return value, the error state and the records left
// in place. Pointers into the record array hold only until a successful open replaces the records.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream closes when the function returns, so the whole content has been handed to the file
// before a test opens it. An existing file is truncated first.
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Sets just the two fields these tests tell records apart by; the rest keep the defaults of
// CHardware. The caller owns the result and moves it into a record array.
std::unique_ptr<CHardware> Object(int type, int id)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_nRecID = id;
    return record;
}

// The file is named after the computer, so "desk-17" gives desk-17.reg. The user name goes in
// between quotes without escaping, so it must not contain a quote or a backslash itself.
void WriteWinlogon(const std::filesystem::path& dir, const char* computer, const char* user)
{
    std::ofstream reg(dir / (std::string(computer) + ".reg"));
    reg << "Windows Registry Editor Version 5.00\r\n\r\n"
           "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon]\r\n"
           "\"DefaultUserName\"=\"" << user << "\"\r\n";
}

} // namespace

TEST(Document, NewDocumentHoldsHeaderOwnersThenCriteria)
{
    DocumentFixture f;
    // The file has to exist before OnNewDocument runs, because the owner records take their user
    // name from it. The computer name is written in lower case here and expected back as DESK-17.
    WriteWinlogon(f.registryDir(), "desk-17", "Front Desk");
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());

    const auto& records = doc.m_arrDevices;
    // Three leading records are the header and the two owners. The criteria run from type (1, 0)
    // to (13, 11), which is 13 times 12, or 156 records.
    ASSERT_EQ(records.size(), 3u + 156u);
    EXPECT_EQ(records[0]->m_nType, HWTYPE_HEADER);
    EXPECT_EQ(records[0]->m_nLiveStat, 2008);
    EXPECT_EQ(records[0]->m_tModified, f.clock.Now());
    // Record 1 must be the Live Stat owner and record 2 the Live Discover owner. Both already
    // carry this computer and user, although neither function is switched on yet.
    for (int i : {1, 2}) {
        EXPECT_EQ(records[std::size_t(i)]->m_nType, i == 1 ? HWTYPE_LS_OWNER : HWTYPE_LD_OWNER);
        EXPECT_EQ(records[std::size_t(i)]->m_nLiveStat, 0) << "owner records start off";
        EXPECT_EQ(records[std::size_t(i)]->m_strName, "DESK-17");
        EXPECT_EQ(records[std::size_t(i)]->m_strUsername, "Front Desk");
    }
    EXPECT_EQ(records[3]->m_nType, CriteriaType(1, 0));
    EXPECT_EQ(records.back()->m_nType, CriteriaType(13, 11));
    EXPECT_EQ(doc.m_strHostName, "DESK-17");
    EXPECT_EQ(doc.m_nFileVersion, 2008);
    // A new document has no file behind it, which is why its title is a placeholder and why a
    // later close has to ask for a path.
    EXPECT_FALSE(doc.HasPath());
    EXPECT_EQ(doc.GetTitle(), "Untitled");
}

// A floor without device pictures draws nothing for its objects: the log
// says which pictures were found nowhere, and where they were looked for.
TEST(Document, PicturesFoundNowhereAreLoggedWithTheFoldersSearched)
{
    DocumentFixture f;
    std::filesystem::create_directories(f.dir / "half");
    // Two pictures are present in one folder, so the search has to go picture by picture instead
    // of accepting or rejecting a folder as a whole.
    for (const char* name : {"PCDef.bmp", "PCOn.bmp"})
        std::filesystem::copy_file(std::filesystem::path(TARVELLO_SOURCE_DIR) / "res" / name, f.dir / "half" / name);
    // The first folder is never created. It must still be listed in the message, in search order,
    // and must not stop the search from reaching the second one.
    f.pictureFolders = {f.dir / "empty", f.dir / "half"};
    auto& doc = f.MakeDocument();
    // PCOff.bmp is named and 34 more are counted, 35 missing pictures in one log line. A line for
    // each would flood the log.
    EXPECT_EQ(testing_support::LogTexts(doc),
              std::vector<std::string>{"Error loading device pictures: PCOff.bmp and 34 more found in none of " +
                                       (f.dir / "empty").string() + ", " + (f.dir / "half").string()});
    // The pictures that were found are loaded in spite of the missing ones.
    EXPECT_EQ(doc.m_bmpDevice.Width(0), 32);

    // The counterpart: with the fixture's own folders nothing is missing, and the log has to stay
    // empty.
    DocumentFixture whole;
    EXPECT_TRUE(testing_support::LogTexts(whole.MakeDocument()).empty());
}

TEST(Document, LogonNameFallsBackToTheAccountRunningTheProgram)
{
    // No registry file is written for this fixture, so the lookup of the logon name finds nothing
    // and the account name is used, both in the document and in the owner record.
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_strUserName, "jdoe");
    EXPECT_EQ(doc.m_arrDevices[1]->m_strUsername, "jdoe");
}

TEST(Document, FreeRecordIdSkipsSpecialRecordsAndCountsWaitingObjects)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    // An empty array gives 1, not 0: ids start at 1.
    EXPECT_EQ(doc.GetFreeRecordID(), 1);
    // These two hold ids 1 and 2 but are an owner and a criteria record, so 1 is still free for an
    // object.
    doc.m_arrDevices.push_back(Object(HWTYPE_LS_OWNER, 1));
    doc.m_arrDevices.push_back(Object(CriteriaType(2, 0), 2));
    EXPECT_EQ(doc.GetFreeRecordID(), 1) << "special records never block an id";
    doc.m_arrDevices.push_back(Object(HWTYPE_COMPUTER, 1));
    // A waiting object carries its kind plus HWTYPE_MISC_OFFSET and still occupies its id. With 1,
    // 2 and 4 taken the lowest gap is 3; once that is filled, the next free id is 5.
    doc.m_arrDevices.push_back(Object(HWTYPE_SWITCH + HWTYPE_MISC_OFFSET, 2));
    doc.m_arrDevices.push_back(Object(HWTYPE_JACK, 4));
    EXPECT_EQ(doc.GetFreeRecordID(), 3);
    doc.m_arrDevices.push_back(Object(HWTYPE_PRINTER, 3));
    EXPECT_EQ(doc.GetFreeRecordID(), 5);
}

// Many objects added in a row take exactly the ids that one GetFreeRecordID
// after the other would give them, duplicates and gaps in the ids included.
TEST(Document, FreeIdsInARowAreTheIdsGetFreeRecordIdWouldGive)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    // Unsorted on purpose, with 4 twice and two values below 1. None of these may shift the
    // result: the ids in use that matter are 1, 2, 4 and 7.
    for (int id : {7, 1, 4, 2, 4, -3, 0})
        doc.m_arrDevices.push_back(Object(HWTYPE_JACK, id));
    // A header with id 3 does not block that id, so 3 is the first one handed out.
    doc.m_arrDevices.push_back(Object(HWTYPE_HEADER, 3));
    // Built once before the loop, while the document gains a record in each round. It therefore
    // has to keep track of the ids it has given out already.
    FreeRecordIds ids(doc.m_arrDevices);
    for (int i = 0; i < 6; ++i) {
        const int expected = doc.GetFreeRecordID();
        // Peek comes before Next and must return the same id, which shows that looking does not
        // use the id up.
        EXPECT_EQ(ids.Peek(), expected);
        EXPECT_EQ(ids.Next(), expected);
        // Storing the object under the expected id makes GetFreeRecordID move on in the next
        // round; without it the reference value would stay at 3.
        doc.m_arrDevices.push_back(Object(HWTYPE_JACK, expected));
    }
    EXPECT_EQ(doc.m_arrDevices.back()->m_nRecID, 10) << "3, 5, 6, 8, 9, 10";
}

TEST(Document, RecountSplitsFloorAndWaitingObjects)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    doc.m_arrDevices.push_back(Object(HWTYPE_SWITCH, 1));
    // The offset marks a switch that waits and is not on the floor. It counts under the plain
    // switch type in the total and in misc, but not in floor.
    doc.m_arrDevices.push_back(Object(HWTYPE_SWITCH + HWTYPE_MISC_OFFSET, 2));
    doc.m_arrDevices.push_back(Object(HWTYPE_MARKER, 3));
    doc.m_arrDevices.push_back(Object(500, 4)); // no kind: kept but never counted
    auto app = Object(HWTYPE_APPLICATION, 0);
    app->m_nLiveStat = 1;
    doc.m_arrDevices.push_back(std::move(app));
    doc.m_arrDevices.push_back(Object(HWTYPE_APPLICATION, 0));
    auto foreignFlag = Object(HWTYPE_APPLICATION, 0);
    foreignFlag->m_nLiveStat = 2; // written elsewhere; the menu shows it too
    doc.m_arrDevices.push_back(std::move(foreignFlag));
    doc.RecountObjects();
    EXPECT_EQ(doc.m_anCount.total[HWTYPE_SWITCH], 2);
    EXPECT_EQ(doc.m_anCount.floor[HWTYPE_SWITCH], 1);
    EXPECT_EQ(doc.m_anCount.misc[HWTYPE_SWITCH], 1);
    EXPECT_EQ(doc.m_anCount.total[HWTYPE_MARKER], 1);
    EXPECT_EQ(doc.m_anCount.applications, 3);
    // Flags 1 and 2 count as on the menu and 0 does not, so two of three applications are
    // expected. A comparison with exactly 1 would give one.
    EXPECT_EQ(doc.m_anCount.applicationsOnMenu, 2);
}

TEST(Document, SaveWritesTheHeaderFirstAndReopens)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    auto pc = Object(HWTYPE_COMPUTER, 1);
    pc->m_strName = "ws-01";
    // Puts a computer in front of the header, so the order in memory is wrong for the file and the
    // save has to move the header to the front.
    doc.m_arrDevices.insert(doc.m_arrDevices.begin(), std::move(pc));
    const auto path = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));

    auto bytes = FileBytes(path);
    // The reads below reach up to byte 24, so a shorter file must end the test here instead of
    // being indexed past its end.
    ASSERT_GT(bytes.size(), 25u);
    // Assembles four bytes with the lowest first, whatever the byte order of the machine. For 2008
    // the bytes are D8 07 00 00.
    auto int32At = [&](std::size_t offset) {
        return std::int32_t(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                            bytes[offset + 3] << 24);
    };
    // The version sits at byte 17 and the type of the first record follows at byte 21. Checking
    // raw bytes pins the layout itself, which a save and reopen by the same code could not.
    EXPECT_EQ(int32At(17), 2008);
    EXPECT_EQ(int32At(21), HWTYPE_HEADER);

    // A separate fixture starts without records, so everything compared below was read from the
    // file.
    DocumentFixture other;
    auto& reopened = other.MakeDocument();
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_EQ(reopened.m_arrDevices.size(), doc.m_arrDevices.size());
    EXPECT_EQ(reopened.m_arrDevices[0]->m_nType, HWTYPE_HEADER);
    // Looked up by type, not by position, since the save changed the order.
    EXPECT_EQ(FindFirstRecord(reopened.m_arrDevices, HWTYPE_COMPUTER)->m_strName, "ws-01");
    EXPECT_EQ(reopened.GetTitle(), "floor.tl");
    EXPECT_TRUE(reopened.m_bOpenedFromFile);
}

TEST(Document, SaveWithoutHeaderInsertsOne)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    // OnNewDocument is not called here, so the array holds a lone phone and no header at all.
    doc.m_arrDevices.push_back(Object(HWTYPE_PHONE, 1));
    const auto path = f.dir / "noheader.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The header is added to the document's own array too, not just to the file, so memory and
    // file agree after the save.
    ASSERT_EQ(doc.m_arrDevices.size(), 2u);
    EXPECT_EQ(doc.m_arrDevices[0]->m_nType, HWTYPE_HEADER);
    EXPECT_EQ(doc.m_arrDevices[0]->m_nLiveStat, 2008);
    DocumentFixture other;
    EXPECT_TRUE(other.MakeDocument().OnOpenDocument(path)) << "the file must open again";
}

TEST(Document, FailedOpenKeepsRecordsPathAndVersion)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto good = f.dir / "good.tl";
    ASSERT_TRUE(doc.OnSaveDocument(good));
    const auto before = doc.m_arrDevices.size();
    // Kept for an address comparison only. Equal content would not show whether the records were
    // thrown away and rebuilt; the same address does.
    const CHardware* first = doc.m_arrDevices[0].get();

    auto damaged = FileBytes(good);
    // Half of a good file still begins correctly, so the open fails after it has started to read
    // records. That is the case in which a partly filled array could leak into the document.
    damaged.resize(damaged.size() / 2);
    const auto bad = f.dir / "bad.tl";
    WriteBytes(bad, damaged);
    auto unknownVersion = FileBytes(good);
    // Byte 17 is the low byte of the version. Changing D8 to 07 turns 0x07D8, which is 2008, into
    // 0x0707, which is 1799, while everything else stays well formed.
    unknownVersion[17] = 0x07;
    const auto odd = f.dir / "odd.tl";
    WriteBytes(odd, unknownVersion);

    // Four ways to fail: a file cut short, an unknown version, a path that does not exist and a
    // folder in place of a file.
    for (const auto& path : {bad, odd, f.dir / "missing.tl", f.dir.path()}) {
        // Cleared in each round, otherwise the flag from the first failure would satisfy the check
        // for the later ones.
        doc.m_bSaveError = false;
        EXPECT_FALSE(doc.OnOpenDocument(path)) << path;
        EXPECT_TRUE(doc.m_bSaveError);
        EXPECT_FALSE(doc.LastError().IsEmpty());
        EXPECT_EQ(doc.m_arrDevices.size(), before);
        EXPECT_EQ(doc.m_arrDevices[0].get(), first);
        // The path must stay on the good file: a later save would otherwise go to the file that
        // could not be read.
        EXPECT_EQ(doc.GetPathName(), good);
        EXPECT_EQ(doc.m_nFileVersion, 2008);
    }
    EXPECT_TRUE(f.ui.messages.empty()) << "data-file failures never show a message box";
}

TEST(Document, AFileLargerThanOneGibibyteIsRefusedUnread)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto huge = f.dir / "huge.tl";
    ASSERT_TRUE(doc.OnSaveDocument(huge));
    // One byte above 1073741824, the smallest size refused. The shift is done in uintmax_t so that
    // it does not depend on the width of int. The valid start of the file is untouched, so the
    // size is what the error has to be about.
    std::filesystem::resize_file(huge, (std::uintmax_t(1) << 30) + 1); // sparse: no disk space taken
    const auto before = doc.m_arrDevices.size();
    EXPECT_FALSE(doc.OnOpenDocument(huge));
    // Find gives -1 when the text is absent. The wording is checked because it tells the user the
    // limit.
    EXPECT_NE(doc.LastError().Find("larger than 1 GiB (about five million objects)"), -1) << doc.LastError().str();
    EXPECT_EQ(doc.m_arrDevices.size(), before);
}

// A save cut short (kill -9, power loss) leaves its hidden temporary file
// behind. Opening the file clears away this program's own leftovers of that
// file, but nothing another instance may be writing now, and nothing else.
TEST(Document, OpenRemovesStaleTemporaryFilesOfThatFileOnly)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto shared = f.dir / "shared";
    std::filesystem::create_directories(shared);
    const auto path = shared / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The link lies in another folder than the file. Leftovers sit next to the real file, so the
    // cleanup has to follow the link before it searches and must use the target's name.
    const auto link = f.dir / "floor.tl";
    std::filesystem::create_symlink(path, link);

    const struct {
        const char* name;
        int ageSeconds;
        bool removed;
    } cases[] = {
        {".floor.tl.4711.0.tmp", 11 * 60, true},
        {".floor.tl.4711.12.tmp", 3600 * 24, true},
        {".floor.tl.4712.0.tmp", 60, false},        // another instance may be saving
        {".other.tl.4711.0.tmp", 3600, false},      // another data file's
        {".floor.tl.tmp", 3600, false},             // not a name a save gives
        {".floor.tl.47x1.0.tmp", 3600, false},
        {"floor.tl.4711.0.tmp", 3600, false},
        {".floor.tl.4711.0.tmp.keep", 3600, false},
    };
    // The ages count back from the system time, not from the fixture's clock, because they are
    // compared with the times of real files.
    const time_t now = ::time(nullptr);
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement. Were it still open when the
        // times are set, the late write could make the file look new again.
        std::ofstream(shared / c.name) << "partial";
        // The two entries are access time and modification time, and both are set back. Eleven
        // minutes is old enough for removal and one minute is not.
        const struct timespec times[2] = {{now - c.ageSeconds, 0}, {now - c.ageSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (shared / c.name).c_str(), times, 0), 0);
    }
    // The name fits the pattern and the age is sufficient, so its being a folder is the sole
    // reason to leave it alone.
    std::filesystem::create_directory(shared / ".floor.tl.9.9.tmp");
    const struct timespec old[2] = {{now - 3600, 0}, {now - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (shared / ".floor.tl.9.9.tmp").c_str(), old, 0), 0);

    DocumentFixture other;
    ASSERT_TRUE(other.MakeDocument().OnOpenDocument(link)) << "reached through a link, as users do";
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(shared / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(shared / ".floor.tl.9.9.tmp")) << "only regular files";
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(Document, OpenAppliesHideAndLabelSettings)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto path = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    for (const char* key : {"HideJacks", "HideComputers", "HidePrinters", "HideLaptops",
                            "HideSwitches", "HideRouters", "HidePhones", "HideUnknowns",
                            "HideUPS", "HideCards", "HideWireless", "HideMarkers"})
        f.profile.WriteProfileInt("Settings", key, 0);
    // A hide key of 1 switches a kind off. The twelve others are written as 0, so all thirteen
    // keys have a known value and just one bit should be clear.
    f.profile.WriteProfileInt("Settings", "HideCameras", 1);
    f.profile.WriteProfileInt("Settings", "PropertiesIPAddress", 0);

    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The mask covers thirteen kinds, one bit each. A kind's bit is its type number less one, so
    // the cleared bit 7 belongs to type 8, the camera.
    EXPECT_EQ(doc.m_nShowFlags & 0x1FFF, 0x1FFF & ~(1 << 7));
    EXPECT_FALSE(doc.m_bPropertiesIPAddress);
    EXPECT_TRUE(doc.m_bPropertiesComputer) << "a missing label key counts as on";

    // The same document opens the file again, which shows that the settings are read at each open
    // and not kept from the first one.
    f.profile.WriteProfileInt("Settings", "HideSwitches", 1);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.m_nShowFlags & (1 << (HWTYPE_SWITCH - 1)), 0) << "keys map to kinds by name";
    // The router's bit is checked as well, so that a key applied to the wrong kind is noticed.
    EXPECT_NE(doc.m_nShowFlags & (1 << (HWTYPE_ROUTER - 1)), 0);
}

TEST(Document, SettingsAreClampedWhenRead)
{
    DocumentFixture f;
    // All values are written before MakeDocument, because the document reads these settings while
    // it is being set up and no file is opened in this test.
    f.profile.WriteProfileInt("Settings", "ZoomPercent", 0);
    f.profile.WriteProfileInt("Settings", "ZoomDevicesPercent", 900000);
    f.profile.WriteProfileInt("Settings", "LSRunSec", 5000000);
    f.profile.WriteProfileInt("Settings", "LSNumPerRun", -4);
    f.profile.WriteProfileInt("Settings", "PhotoScale", -1);
    f.profile.WriteProfileInt("Settings", "LSStatusDeviceShow", 0);
    auto& doc = f.MakeDocument();
    EXPECT_EQ(doc.m_nZoomPercent, 1);
    EXPECT_EQ(doc.m_nZoomDevicesPercent, 2000);
    // The setting is in seconds and the member in milliseconds. 5000000 is first cut to 65000, and
    // the product 65000000 fits in a 32-bit int; 5000000 times 1000 would not.
    EXPECT_EQ(doc.m_nLSPeriodMs, 65000 * 1000);
    EXPECT_EQ(doc.m_nLSNumPerRun, 1);
    EXPECT_EQ(doc.m_nPhotoScale, 0);
    EXPECT_FALSE(doc.m_bLSStatusDeviceShow);
    // Clamping affects the value in use and is not written back to the profile.
    EXPECT_EQ(f.profile.ReadInt("Settings", "ZoomPercent"), 0) << "the stored value stays";
}

TEST(Document, ClosingWhileOwningLiveStatReleasesOurClaimOnly)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    CHardware* owner = FindFirstRecord(doc.m_arrDevices, HWTYPE_LS_OWNER);
    owner->m_nLiveStat = 1;
    // Remembered before the close, since releasing the claim must clear the flag and both names
    // but leave this time as it was.
    const CTime beat = owner->m_tModified;
    const auto path = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));

    // Set after the save, so the file names this computer as owner and the document knows that the
    // claim is its own.
    doc.m_bLSOwner = true;
    EXPECT_TRUE(doc.SaveModified());
    DocumentFixture reader;
    auto& seen = reader.MakeDocument();
    ASSERT_TRUE(seen.OnOpenDocument(path));
    const CHardware* released = FindFirstRecord(seen.m_arrDevices, HWTYPE_LS_OWNER);
    EXPECT_EQ(released->m_nLiveStat, 0);
    EXPECT_EQ(released->m_strName, "");
    EXPECT_EQ(released->m_strUsername, "");
    EXPECT_EQ(released->m_tModified, beat) << "the heart-beat stays";

    // Another instance took Live Stat over and saved; closing here must not erase that.
    CHardware* taken = FindFirstRecord(seen.m_arrDevices, HWTYPE_LS_OWNER);
    taken->m_nLiveStat = 1;
    taken->m_strName = "OTHER-PC";
    taken->m_strUsername = "someone";
    ASSERT_TRUE(seen.OnSaveDocument(path));
    // The document again believes it owns Live Stat, while the file now names OTHER-PC. The
    // release has to compare with the file; going by this flag or by its own records would wipe
    // the other claim.
    doc.m_bLSOwner = true;
    EXPECT_TRUE(doc.SaveModified());
    DocumentFixture last;
    auto& after = last.MakeDocument();
    ASSERT_TRUE(after.OnOpenDocument(path));
    EXPECT_EQ(FindFirstRecord(after.m_arrDevices, HWTYPE_LS_OWNER)->m_strName, "OTHER-PC");
}

TEST(Document, ClosingAnUnsavedUnnamedDocumentAsks)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(doc.SaveModified()) << "nothing changed: no question";
    EXPECT_TRUE(f.ui.messages.empty());

    doc.SetModifiedFlag();
    // Cancel has to come back as false, which tells the caller not to close.
    f.ui.answers = {platform::MessageAnswer::Cancel};
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Save changes to Untitled?");

    // Yes on an untitled document needs a path as well, which the scripted Save As answer
    // supplies. True then means that the save went through and the close may go on.
    f.ui.answers = {platform::MessageAnswer::Yes};
    f.ui.saveAsPath = f.dir / "chosen.tl";
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(std::filesystem::exists(f.dir / "chosen.tl"));
    EXPECT_FALSE(doc.IsModified());
}

// When the session ends nothing may wait for the user: Live Stat is given
// back as at any close, and unsaved changes are saved without a question,
// an untitled document's to a new file of its own in the recovery folder.
TEST(Document, AnUnattendedCloseReleasesAndSavesWithoutAsking)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    CHardware* owner = FindFirstRecord(doc.m_arrDevices, HWTYPE_LS_OWNER);
    owner->m_nLiveStat = 1;
    const auto path = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    doc.m_bLSOwner = true;
    const auto recovery = f.dir / "data" / "recovery";

    EXPECT_EQ(doc.SaveModifiedUnattended(recovery), std::nullopt) << "a named file has no recovery copy";
    // The claim is dropped in memory too, so a second close would not try to release it again.
    EXPECT_FALSE(doc.m_bLSOwner);
    DocumentFixture reader;
    ASSERT_TRUE(reader.MakeDocument().OnOpenDocument(path));
    EXPECT_EQ(FindFirstRecord(reader.doc().m_arrDevices, HWTYPE_LS_OWNER)->m_nLiveStat, 0);
    // The recovery folder must not appear when there was nothing to put in it.
    EXPECT_FALSE(std::filesystem::exists(recovery));

    // Two untitled documents with changes ending in the same second: each
    // gets a file of its own, and nothing is asked.
    std::vector<std::filesystem::path> written;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(doc.OnNewDocument());
        // Phone 7 goes into the first document and phone 8 into the second, so each file can be
        // recognised by its content.
        doc.m_arrDevices.push_back(Object(HWTYPE_PHONE, 7 + round));
        // Without the flag the document counts as unchanged and no file would be written.
        doc.SetModifiedFlag();
        const auto file = doc.SaveModifiedUnattended(recovery);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->parent_path(), recovery);
        EXPECT_EQ(file->extension(), ".tl");
        written.push_back(*file);
        EXPECT_EQ(testing_support::LogTexts(doc).back(), "Saved the untitled document to " + file->string());
    }
    // The clock is not advanced between the rounds, so a name made from the time alone would be
    // the same twice and the second save would replace the first.
    EXPECT_NE(written[0], written[1]);
    for (int round = 0; round < 2; ++round) {
        DocumentFixture check;
        ASSERT_TRUE(check.MakeDocument().OnOpenDocument(written[std::size_t(round)]));
        int phones = 0;
        // Adds 1 for each phone with this round's id. Exactly one shows that the file holds its
        // own document and not the other.
        for (const auto& record : check.doc().m_arrDevices)
            phones += record->m_nType == HWTYPE_PHONE && record->m_nRecID == 7 + round;
        EXPECT_EQ(phones, 1);
    }
    EXPECT_TRUE(f.ui.messages.empty()) << "no question";
    EXPECT_TRUE(f.ui.savePrompts.empty());
}

// Several users share the file: a save keeps its owner and group, and says
// once in the log when the system does not allow it.
TEST(Document, SaveKeepsTheSharedFilesOwnerOrLogsThatItCannot)
{
    // Giving a file to another user takes root rights, so an ordinary run skips the test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs files of other users";
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto path = f.dir / "shared" / "floor.tl";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(doc.OnSaveDocument(path));
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // This second save replaces a file that now belongs to someone else; owner, group and mode are
    // compared after it.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_TRUE(testing_support::LogTexts(doc).empty());

    // As another user the file cannot go back to its owner: one line says so,
    // and the saves after it, of a file that is now that user's, say nothing.
    ASSERT_EQ(::chown(path.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    // The other user must be able to enter the folders and create files there, otherwise the save
    // itself would fail and status 1 would hide the case meant here.
    for (const auto& folder : {f.dir.path(), path.parent_path()})
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    // The outcome travels back as an exit status, so the function returns a distinct code for each
    // failure in place of using the test macros.
    const int status = testing_support::ExitStatusAsOrdinaryUser([&] {
        if (!doc.OnSaveDocument(path) || !doc.OnSaveDocument(path))
            return 1;
        const auto log = testing_support::LogTexts(doc);
        // The size is tested first, so log[0] is not read from an empty log.
        const bool once = log.size() == 1 && log[0] == "Cannot keep the owner and group root:root of " +
                                                           path.string() + ": Operation not permitted";
        return once ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: not saved, 2: not logged once";
}

TEST(MessageLog, TimeStampedLinesAtMost400)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    doc.AddMessageLog("Saved changes to data file");
    ASSERT_EQ(doc.m_messageLog.Entries().size(), 1u);
    EXPECT_EQ(doc.m_messageLog.Text(), "12/17/08 14:05:09 - Saved changes to data file\r\n");
    EXPECT_EQ(f.ui.logChanges, 1);
    for (int i = 0; i < 450; ++i) {
        f.clock.Advance(1);
        // With the line above, 451 entries are added in all. The limit of 400 drops 51 of them:
        // that first line and entries 0 to 49.
        doc.AddMessageLog(CString("entry ") + CString(std::to_string(i)));
    }
    const auto& entries = doc.m_messageLog.Entries();
    ASSERT_EQ(entries.size(), 400u);
    // The stamp "12/17/08 14:05:09 - " is 20 characters long, so Mid(20) leaves the text alone.
    EXPECT_EQ(entries.front().Mid(20), "entry 50") << "the oldest go first";
    EXPECT_EQ(entries.back().Mid(20), "entry 449");
}
