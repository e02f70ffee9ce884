// The settings file is shared by every instance of the user and read back by
// later runs, so these tests look at what another store on the same file, or
// the file's bytes, show after each operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "platform/profile_store.h"
#include "support/temp_dir.h"

using namespace std::string_literals;
using platform::ProfileStore;
using testing_support::TempDir;

namespace {

constexpr std::string_view kSettings = "Settings";

// An absent or empty file gives an empty string: inserting a buffer without characters only sets
// the failbit of text, which str() does not look at.
std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts a file in place without going through a store. The folders come first because ofstream does
// not create them, binary mode keeps "\r\n" as given, and the temporary stream is closed on
// return, so a store never sees half of the text.
void WriteText(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// GoogleTest builds a new fixture object for each test, so no test sees the settings file of
// another.
class ProfileStoreTest : public testing::Test {
protected:
    // Must stay above file, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    TempDir dir;
    std::filesystem::path file = dir / "config" / "Tarvello Zozi!" / "Tarvello Zozi!.ini";
};

} // namespace

TEST_F(ProfileStoreTest, FirstWriteCreatesTheFolderAndWritesPlainLines)
{
    ProfileStore store(file);
    EXPECT_EQ(store.Path(), file);
    // Constructing a store must not touch the disk; the folder may appear only with the first
    // write.
    EXPECT_FALSE(std::filesystem::exists(file.parent_path()));
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "ZoomPercent", 100));
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "ZoomFontScale", -3));
    ASSERT_TRUE(store.WriteProfileString("Recent File List", "File1", "/home/jdoe/plans/floor 2.tl"));
    // Compares the whole file, which fixes the format: sections and keys in the order they were
    // first written, one blank line between sections, none at the end.
    EXPECT_EQ(FileText(file), "[Settings]\n"
                              "ZoomPercent=100\n"
                              "ZoomFontScale=-3\n"
                              "\n"
                              "[Recent File List]\n"
                              "File1=/home/jdoe/plans/floor 2.tl\n");
    // Only the file and the writers' lock file: no temporary file is left.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives entries in no specified order, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Tarvello Zozi!.ini", "Tarvello Zozi!.ini.lock"}));
}

TEST_F(ProfileStoreTest, AbsentIsToldApartFromStoredValues)
{
    ProfileStore store(file);
    // The Read methods tell absence as nullopt while the GetProfile methods replace it with the
    // caller's default, so each state is checked through both.
    EXPECT_EQ(store.ReadInt(kSettings, "LSRunSec"), std::nullopt);
    EXPECT_EQ(store.GetProfileInt(kSettings, "LSRunSec", 99), 99);
    EXPECT_EQ(store.ReadString(kSettings, "ExportFilename"), std::nullopt);
    EXPECT_EQ(store.GetProfileString(kSettings, "ExportFilename", "none"), "none");

    // Zero and the empty string are real values. A store that took them for absent would answer 99
    // and "none" below.
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "LSRunSec", 0));
    ASSERT_TRUE(store.WriteProfileString(kSettings, "ExportFilename", ""));
    EXPECT_EQ(store.ReadInt(kSettings, "LSRunSec"), 0);
    EXPECT_EQ(store.GetProfileInt(kSettings, "LSRunSec", 99), 0);
    EXPECT_EQ(store.ReadString(kSettings, "ExportFilename"), CString(""));
    EXPECT_EQ(store.GetProfileString(kSettings, "ExportFilename", "none"), "");
    // The same key in another section is another value.
    EXPECT_EQ(store.ReadInt("Recent File List", "LSRunSec"), std::nullopt);
}

TEST_F(ProfileStoreTest, KeysAndSectionsCompareWithoutRegardToCase)
{
    ProfileStore store(file);
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "ZoomPercent", 150));
    EXPECT_EQ(store.ReadInt("settings", "zoompercent"), 150);
    // Has to find the entry written under another spelling and change it; adding a second one
    // would leave two lines that name the same key.
    ASSERT_TRUE(store.WriteProfileInt("SETTINGS", "ZOOMPERCENT", 120));
    EXPECT_EQ(store.ReadInt(kSettings, "ZoomPercent"), 120);
    // One entry, still spelled as first written.
    EXPECT_EQ(FileText(file), "[Settings]\nZoomPercent=120\n");
}

TEST_F(ProfileStoreTest, KeyNamesStayRaw)
{
    // Export options are kept per data file: the key holds the file's path.
    const CString unixKey = "ExportAuto/home/jdoe/plans/Floor 2/building=a.tl";
    // The doubled backslashes are C++ escapes, so the key holds single ones, which must not be
    // read as escapes of the file format.
    const CString windowsKey = "ExportAutoC:\\Data\\Plans\\b.tl";
    ProfileStore store(file);
    ASSERT_TRUE(store.WriteProfileInt(kSettings, unixKey, 1));
    ASSERT_TRUE(store.WriteProfileInt(kSettings, windowsKey, 0));
    // This key is a prefix of both path keys and must remain an entry of its own, which makes four
    // entries with "a/b".
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "ExportAuto", 1));
    ASSERT_TRUE(store.WriteProfileString(kSettings, "a/b", "$HOME"));

    // A store that has written nothing has only the file to go by, so its answers show what was
    // really saved.
    ProfileStore reader(file);
    EXPECT_EQ(reader.ReadInt(kSettings, unixKey), 1);
    // Case is ignored over the whole key, the path part included, so two data files whose paths
    // differ only in case share one entry.
    EXPECT_EQ(reader.ReadInt(kSettings, "exportauto/HOME/jdoe/plans/floor 2/BUILDING=A.TL"), 1);
    EXPECT_EQ(reader.ReadInt(kSettings, windowsKey), 0);
    EXPECT_EQ(reader.ReadInt(kSettings, "ExportAuto"), 1);
    // A path key cut off at a slash names nothing: slashes do not form groups. For the same reason
    // "a" is no section below, although the key "a/b" exists.
    EXPECT_EQ(reader.ReadInt(kSettings, "ExportAuto/home/jdoe/plans/Floor 2"), std::nullopt);
    EXPECT_EQ(reader.ReadString(kSettings, "a/b"), CString("$HOME"));
    EXPECT_EQ(reader.ReadSection(kSettings).size(), 4u);
    EXPECT_TRUE(reader.ReadSection("a").empty());
}

TEST_F(ProfileStoreTest, AnyKeyAndValueBytesRoundTrip)
{
    // Each pair holds bytes that mean something in a line-based file: separators, line ends, outer
    // blanks, brackets, comment signs and backslashes. The value with "\\x41" already looks like
    // an escape and must not come back as "A". The explicit lengths 8 and 4 keep the NUL bytes, at
    // which a plain literal would end.
    const std::pair<std::string, std::string> cases[] = {
        {"equals=in=key", "a=b"},
        {"back\\slash\\", "C:\\Data\\"},
        {"line\r\nbreak", "two\nlines\r"},
        {" leading", "  padded value  "},
        {"trailing\t", "\ttab"},
        {"[not a section]", "[x]"},
        {";not a comment", "; still a value"},
        {"#hash", "#"},
        {std::string("nul\0byte", 8), std::string("\0\x01\x7f\xff", 4)},
        {"caf\xe9", "\x80uro \\x41 \\n"},
        {"", "empty key"},
        {"blank value", " "},
    };
    {
        // The inner block ends the writer before the reader starts, so nothing can depend on a
        // store that is still alive.
        ProfileStore writer(file);
        for (const auto& [key, value] : cases)
            ASSERT_TRUE(writer.WriteProfileString(kSettings, key, CString(value)));
    }
    ProfileStore reader(file);
    for (const auto& [key, value] : cases)
        EXPECT_EQ(reader.ReadString(kSettings, key), CString(value)) << key;
    // One line per entry: nothing broke a line.
    const std::string text = FileText(file);
    // Twelve entries and the section heading make 13 line feeds; a raw one from "two\nlines\r"
    // would raise the count.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::ptrdiff_t(std::size(cases) + 1));
    EXPECT_EQ(reader.ReadSection(kSettings).size(), std::size(cases));
}

TEST_F(ProfileStoreTest, OnlySigned32BitDecimalsAreNumbers)
{
    // Written by hand, since WriteProfileInt takes an int and could not store such texts. The
    // limits come in pairs: 2147483647 is read, while 2147483648 is one too many and counts as no
    // number instead of being clamped or wrapped.
    WriteText(file, "[Settings]\n"
                    "min=-2147483648\nmax=2147483647\nplus=+7\nzeros=007\nblanks =  42  \n"
                    "over=2147483648\nunder=-2147483649\nhuge=99999999999999999999\n"
                    "text=abc\nsuffix=12abc\nempty=\nhex=0x10\nsign=+\ndouble=--1\nspace=1 2\n"
                    "fraction=1.5\n");
    ProfileStore store(file);
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"min", INT32_MIN}, {"max", INT32_MAX},      {"plus", 7},
        {"zeros", 7},       {"blanks", 42},          {"over", std::nullopt},
        {"under", std::nullopt}, {"huge", std::nullopt}, {"text", std::nullopt},
        {"suffix", std::nullopt}, {"empty", std::nullopt}, {"hex", std::nullopt},
        {"sign", std::nullopt}, {"double", std::nullopt}, {"space", std::nullopt},
        {"fraction", std::nullopt},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(store.ReadInt(kSettings, key), expected) << key;
        // A text that is no number is treated like an absent key: "12abc" gives the default 99,
        // not the leading 12.
        EXPECT_EQ(store.GetProfileInt(kSettings, key, 99), expected.value_or(99)) << key;
    }
    // Only the number is refused; the text itself stays readable as a string.
    EXPECT_EQ(store.ReadString(kSettings, "suffix"), CString("12abc"));
}

TEST_F(ProfileStoreTest, DamagedFileReadsAsFarAsItCanAndIsRepairedOnWrite)
{
    // The s suffix at the end makes this a std::string with its full length. As a plain literal
    // the text would end at the first NUL byte, before the lines that follow the binary one.
    WriteText(file, "orphan=1\r\n"
                                "\x01\x02\xff garbage without equals\r\n"
                                "[Settings]\r\n"
                                "ZoomPercent=200\r\n"
                                "ZoomPercent=300\r\n"
                                "PhotoScale=abc\r\n"
                                "[Broken section\r\n"
                                "   LSRunSec = 5   \r\n"
                                "\0\0\0binary\0=x\r\n"
                                "; a comment\r\n"
                                "[settings]\r\n"
                                "HideJacks=1\r\n"
                                "[Empty]\r\n"
                                "[Recent File List]\r\n"
                                "File1=/a.tl"s);
    ProfileStore store(file);
    // The line stands before the first heading, so it belongs to no section, and not to the one
    // that comes next.
    EXPECT_EQ(store.ReadInt(kSettings, "orphan"), std::nullopt);
    // Of two entries with the same key the first counts: 200, not 300.
    EXPECT_EQ(store.ReadInt(kSettings, "ZoomPercent"), 200);
    EXPECT_EQ(store.GetProfileInt(kSettings, "PhotoScale", 100), 100);
    // "[Broken section" has no closing bracket and so opens no section: the line after it still
    // belongs to Settings. Its outer blanks are dropped, which leaves 5.
    EXPECT_EQ(store.ReadInt(kSettings, "LSRunSec"), 5);
    // "[settings]" differs from the first heading only in case, so its entries join the same
    // section.
    EXPECT_EQ(store.ReadInt(kSettings, "HideJacks"), 1);
    // The last line has no line end and still counts.
    EXPECT_EQ(store.ReadString("Recent File List", "File1"), CString("/a.tl"));

    // One write puts the whole file in order. The orphan, the garbage, the second ZoomPercent, the
    // comment and the empty section go, both Settings parts become one, and "\r\n" becomes "\n".
    // PhotoScale changes from abc to 100 at its old place, and the NUL bytes of the binary key are
    // written as \x00.
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "PhotoScale", 100));
    EXPECT_EQ(FileText(file), std::string("[Settings]\n"
                                          "ZoomPercent=200\n"
                                          "PhotoScale=100\n"
                                          "LSRunSec=5\n"
                                          "\\x00\\x00\\x00binary\\x00=x\n"
                                          "HideJacks=1\n"
                                          "\n"
                                          "[Recent File List]\n"
                                          "File1=/a.tl\n"));
}

TEST_F(ProfileStoreTest, TwoStoresOnOneFileKeepEachOthersWrites)
{
    ProfileStore first(file);
    ProfileStore second(file);
    EXPECT_EQ(first.ReadInt(kSettings, "ZoomPercent"), std::nullopt); // now cached as absent
    ASSERT_TRUE(second.WriteProfileInt(kSettings, "ZoomPercent", 150));
    EXPECT_EQ(first.ReadInt(kSettings, "ZoomPercent"), 150);
    // The first store has to write its key on top of what the file holds now; writing from old
    // memory would drop a value that the second one saved in the meantime.
    ASSERT_TRUE(first.WriteProfileInt(kSettings, "PhotoScale", 80));
    // The second store has not read since the first wrote PhotoScale, so this write must pick that
    // value up to preserve it.
    ASSERT_TRUE(second.WriteProfileString("Recent File List", "File1", "/b.tl"));
    for (ProfileStore* store : {&first, &second}) {
        EXPECT_EQ(store->ReadInt(kSettings, "ZoomPercent"), 150);
        EXPECT_EQ(store->ReadInt(kSettings, "PhotoScale"), 80);
        EXPECT_EQ(store->ReadString("Recent File List", "File1"), CString("/b.tl"));
    }
    // 175 is as long as 150, so the file keeps its size and the second store cannot notice the
    // change by size alone.
    ASSERT_TRUE(first.WriteProfileInt(kSettings, "ZoomPercent", 175));
    EXPECT_EQ(second.ReadInt(kSettings, "ZoomPercent"), 175);
}

TEST_F(ProfileStoreTest, ConcurrentWritersLoseNothing)
{
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 25;
    // One store per thread: the writers share only the file, as separate instances would, and no
    // object in memory that could put them in order. The vector is filled before the first thread
    // starts and not changed while they run.
    std::vector<std::unique_ptr<ProfileStore>> stores;
    for (int i = 0; i < kWriters; ++i)
        stores.push_back(std::make_unique<ProfileStore>(file));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    // The lambda takes i by value because the loop variable moves on while the thread is running;
    // stores and failures are shared by reference.
    for (int i = 0; i < kWriters; ++i)
        threads.emplace_back([&, i] {
            ProfileStore& store = *stores[std::size_t(i)];
            for (int k = 0; k < kKeysEach; ++k)
                if (!store.WriteProfileInt(kSettings, "Key" + std::to_string(i) + "_" + std::to_string(k), k))
                    ++failures;
        });
    // All threads must have ended before the counter and the file are judged.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    ProfileStore reader(file);
    // 4 writers with 25 different keys each make 100 entries; one write based on an outdated copy
    // of the file would leave fewer.
    EXPECT_EQ(reader.ReadSection(kSettings).size(), std::size_t(kWriters * kKeysEach));
    for (int i = 0; i < kWriters; ++i)
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(reader.ReadInt(kSettings, "key" + std::to_string(i) + "_" + std::to_string(k)), k);
}

TEST_F(ProfileStoreTest, ReadsSeeAFileEditedInPlace)
{
    ProfileStore store(file);
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "ZoomPercent", 100));
    EXPECT_EQ(store.ReadInt(kSettings, "ZoomPercent"), 100);
    // Same inode, another size.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "[Settings]\nZoomPercent=1500\n";
    // The store still holds 100 from its own write and must notice the change without being told.
    // The same goes for the removal below, after which the value is absent.
    EXPECT_EQ(store.ReadInt(kSettings, "ZoomPercent"), 1500);
    std::filesystem::remove(file);
    EXPECT_EQ(store.ReadInt(kSettings, "ZoomPercent"), std::nullopt);
}

TEST_F(ProfileStoreTest, WriteKeepsTheFileModeAndReportsFailure)
{
    ProfileStore store(file);
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "Toolbar", 0));
    // Set after the first write, so the next one must carry the mode over instead of falling back
    // to the one a new file gets.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_TRUE(store.WriteProfileInt(kSettings, "Statusbar", 0));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // The mask strips the file type bits that st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // A folder that cannot be made: the write says so and nothing changes.
    WriteText(dir / "plain-file", "x");
    // The parent of this path is a regular file, so no folder of that name can be created.
    ProfileStore blocked(dir / "plain-file" / "Tarvello Zozi!.ini");
    EXPECT_FALSE(blocked.WriteProfileInt(kSettings, "Toolbar", 1));
    // The refused value must not linger in the store either, or the setting would seem saved until
    // the next start.
    EXPECT_EQ(blocked.ReadInt(kSettings, "Toolbar"), std::nullopt);

    // A directory where the file should be cannot be replaced.
    std::filesystem::create_directories(dir / "shadowed" / "Tarvello Zozi!.ini");
    ProfileStore shadowed(dir / "shadowed" / "Tarvello Zozi!.ini");
    EXPECT_FALSE(shadowed.WriteProfileInt(kSettings, "Toolbar", 1));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "shadowed"),
                            std::filesystem::directory_iterator()),
              2); // the directory and the lock file, no temporary file
}

// A file too large to be read whole is never written: a write would drop
// everything past what was read. The refusal is told once, also to a
// handler that comes later (start-up writes before there is a log).
TEST_F(ProfileStoreTest, AFileTooLargeToReadWholeIsNeverWrittenAndSaysWhyOnce)
{
    // Big alone takes 17 MiB, which lifts the file over the limit of 16 MiB. ZoomPercent lies
    // before the limit and can be read; Last lies behind it and would be the part lost.
    std::string text = "[Settings]\nZoomPercent=150\nBig=";
    text.append(17 * 1024 * 1024, 'x');
    text += "\nLast=7\n";
    WriteText(file, text);
    ProfileStore store(file);
    EXPECT_EQ(store.ReadInt(kSettings, "ZoomPercent"), 150) << "what was read is used";
    EXPECT_FALSE(store.WriteProfileInt(kSettings, "ZoomPercent", 200));
    EXPECT_FALSE(store.WriteProfileString(kSettings, "Other", "y"));
    EXPECT_EQ(FileText(file), text) << "nothing past the first 16 MiB is lost";
    EXPECT_EQ(store.ReadInt(kSettings, "ZoomPercent"), 150);

    std::vector<std::string> notices;
    // Installed after two refused writes. The third, below, must bring one notice in total, not
    // one for each refusal.
    store.SetNoticeHandler([&notices](const CString& notice) { notices.push_back(notice.str()); });
    EXPECT_FALSE(store.WriteProfileInt(kSettings, "ZoomPercent", 250));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Settings are not saved: " + file.string() +
                              " is larger than 16 MiB, more than a settings file may hold");

    // Once the file is small again writes go through, and a later refusal is told again.
    WriteText(file, "[Settings]\nZoomPercent=150\n");
    // A write that succeeds ends the refused state, so the refusal after it counts as new and
    // brings the second notice.
    EXPECT_TRUE(store.WriteProfileInt(kSettings, "ZoomPercent", 300));
    WriteText(file, text);
    EXPECT_FALSE(store.WriteProfileInt(kSettings, "ZoomPercent", 400));
    EXPECT_EQ(notices.size(), 2u);
}

TEST(ProfileStoreDefaultPath, FollowsXdgConfigHome)
{
    // The values are copied at once, since setenv may invalidate what getenv returned. Afterwards
    // the two pointers serve only to tell whether the variable was set.
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
    EXPECT_EQ(ProfileStore::DefaultPath(), "/xdg/config/Tarvello Zozi!/Tarvello Zozi!.ini");
    ::setenv("HOME", "/home/jdoe", 1);
    ::setenv("XDG_CONFIG_HOME", "", 1);
    // An empty XDG_CONFIG_HOME counts as unset, and the path falls back to .config below HOME.
    EXPECT_EQ(ProfileStore::DefaultPath(), "/home/jdoe/.config/Tarvello Zozi!/Tarvello Zozi!.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProfileStore::DefaultPath(), "/home/jdoe/.config/Tarvello Zozi!/Tarvello Zozi!.ini");

    // The environment belongs to the whole process, so later tests would see the changes.
    // XDG_CONFIG_HOME was unset last and needs no else branch; HOME was set and does.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}
