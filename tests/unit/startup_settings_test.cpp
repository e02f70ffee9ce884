// Start-up must leave every instance with the same 42 settings, and repair
// the marker values without touching anything the user chose.
#include <fstream>
#include <sstream>

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "floorplan/recent_files.h"
#include "floorplan/startup_settings.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

// The return value counts the settings written. Values are read back through the profile, while
// their order can be seen only in the raw text of the file.
TEST(StartupSettings, FirstRunWritesAll42InTableOrder)
{
    TempDir dir;
    platform::ProfileStore profile(dir / "p.ini");
    EXPECT_EQ(WriteMissingDefaults(profile), 42);
    for (const auto& setting : StartupSettings())
        EXPECT_EQ(profile.ReadInt("Settings", setting.key), setting.defaultValue) << setting.key;
    // This key is not among the defaults, so start-up must leave it absent and not write a value
    // for it.
    EXPECT_FALSE(profile.ReadInt("Settings", "LSStatusDeviceShow").has_value());
    EXPECT_EQ(profile.ReadInt("Settings", "LSNumPerRun"), 30);
    EXPECT_EQ(profile.ReadInt("Settings", "PropertiesUsername"), 1);

    std::ifstream in(dir / "p.ini");
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    // Each key must start further on than the one before. Starting from 0 works for the first key
    // too, because the section header stands in front of it.
    std::size_t last = 0;
    for (const auto& setting : StartupSettings()) {
        // The "=" is part of the search so that a key which is only the beginning of a longer key
        // does not match there.
        auto at = file.find(std::string(setting.key) + "=");
        ASSERT_NE(at, std::string::npos) << setting.key;
        EXPECT_GT(at, last) << setting.key << " out of order";
        last = at;
    }
    EXPECT_EQ(WriteMissingDefaults(profile), 0) << "a second start writes nothing";
}

// The marker depends on the key: 99 for the zoom, scale and show settings, 0 for the two LS
// counts. A marker is replaced by the key's default, which differs by key: 99 becomes 100 for
// ZoomPercent but 0 for ZoomFontScale.
TEST(StartupSettings, MarkerValuesCountAsMissing)
{
    TempDir dir;
    platform::ProfileStore profile(dir / "p.ini");
    // The last four rows are ordinary values that must survive. 99 is a marker elsewhere but a
    // valid LSNumPerRun, so a check for 99 that ignored the key would fail here.
    const struct {
        const char* key;
        int stored;
        int after;
    } cases[] = {
        {"ZoomPercent", 99, 100},      {"ZoomDevicesPercent", 99, 100},
        {"PhotoScale", 99, 100},       {"ZoomFontScale", 99, 0},
        {"ReminderDeviceShow", 99, 1}, {"HideCameras", 99, 0},
        {"LSNumPerRun", 0, 30},        {"LSRunSec", 0, 3},
        {"LSNumPerRun", 99, 99},       {"LSRunSec", 7, 7},
        {"ZoomPercent", 150, 150},     {"HideCameras", 1, 1},
    };
    for (const auto& c : cases) {
        // One profile serves the whole table, so a later row for the same key overwrites what the
        // earlier row left.
        profile.WriteProfileInt("Settings", c.key, c.stored);
        WriteMissingDefaults(profile);
        EXPECT_EQ(profile.ReadInt("Settings", c.key), c.after) << c.key << " stored " << c.stored;
    }
}

// Values outside a range move to its nearer end: zoom 1 to 2000, font scale -10 to 50, live stat
// count 1 to 65000. The lower end of 1 keeps a zoom or count of zero out of later calculations.
TEST(StartupSettings, ClampsKeepArithmeticSane)
{
    EXPECT_EQ(ClampZoomPercent(0), 1);
    EXPECT_EQ(ClampZoomPercent(100), 100);
    EXPECT_EQ(ClampZoomPercent(99999), 2000);
    EXPECT_EQ(ClampFontScale(-99), -10);
    EXPECT_EQ(ClampFontScale(60), 50);
    EXPECT_EQ(ClampPhotoScale(-5), 0);
    EXPECT_EQ(ClampLiveStatCount(0), 1);
    EXPECT_EQ(ClampLiveStatCount(70000), 65000);
}

// After a to d the list is d, c, b, a. Adding e drops a, the oldest, and gives e, d, c, b. Adding
// c again moves it to the front without dropping anything: c, e, d, b.
TEST(RecentFiles, KeepsFourNewestFirstWithoutDuplicates)
{
    TempDir dir;
    platform::ProfileStore profile(dir / "p.ini");
    {
        // This list is gone before the second one is made, so the checks see what reached the
        // profile and not what was held in memory.
        RecentFileList recent(profile);
        for (const char* name : {"a.tl", "b.tl", "c.tl", "d.tl", "e.tl", "c.tl"})
            recent.Add(dir / name);
    }
    RecentFileList reread(profile);
    ASSERT_EQ(reread.Files().size(), 4u);
    EXPECT_EQ(reread.Files()[0], dir / "c.tl");
    EXPECT_EQ(reread.Files()[1], dir / "e.tl");
    EXPECT_EQ(reread.Files()[3], dir / "b.tl");
    // The stored keys count from 1, so File1 matches Files()[0].
    EXPECT_EQ(profile.ReadString("Recent File List", "File1"), CString((dir / "c.tl").string()));
}

// Start-up writes the missing defaults with one replace of the settings
// file, however many are missing and however large the file is, and keeps
// every value that was there.
TEST(StartupSettings, MissingDefaultsAreWrittenInOneReplace)
{
    TempDir dir;
    const auto ini = dir / "p.ini";
    // Ten MiB in a single value makes the file large enough for repeated rewriting, or a
    // fixed-size read buffer, to matter.
    const std::string big(10 * 1024 * 1024, 'x');
    {
        std::ofstream out(ini, std::ios::binary);
        out << "[Settings]\nZoomPercent=150\nExportAuto/srv/floor.tl=" << big << "\n";
    }
    platform::ProfileStore profile(ini);
    // Non-blocking, so that the read loop below ends with an error once the queue is empty, where
    // a blocking read would wait for ever.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // With the moves away of the temporary files in between, the kernel
    // keeps each move onto the file as an event of its own.
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_FROM | IN_MOVED_TO), 0);

    // 42 settings less ZoomPercent, which the file already has. The long export entry is not one
    // of the 42 and does not change the count.
    EXPECT_EQ(WriteMissingDefaults(profile), 41);

    int replaced = 0;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment. One
    // read can return several events.
    alignas(inotify_event) char events[4096];
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (char* at = events; at < events + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            // The name is present only when len is above zero. Comparing it leaves out the moves
            // of temporary files, which the watch reports as well.
            if ((event->mask & IN_MOVED_TO) && event->len > 0 && std::string(event->name) == "p.ini")
                ++replaced;
            // Events vary in size: len covers the name with its padding, so header plus len leads
            // exactly to the next event.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(profile.ReadInt("Settings", "ZoomPercent"), 150);
    EXPECT_EQ(profile.ReadString("Settings", "ExportAuto/srv/floor.tl"), CString(big));
    EXPECT_EQ(profile.ReadInt("Settings", "LSNumPerRun"), 30);
}
