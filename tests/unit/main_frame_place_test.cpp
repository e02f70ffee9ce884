// Window places survive restarts through four settings per window. The
// names mislead ("BotX" is a width), 65535 marks a value as missing, and the
// main frame and the other windows restore by different rules.
#include <gtest/gtest.h>

#include "app/window_place.h"
#include "support/temp_dir.h"

using testing_support::TempDir;
using window_place::Rect;

namespace {

// One window's place in the order of its keys: left, top, width, height, as the writing test below
// confirms.
struct Stored {
    int topX, topY, botX, botY;
};

// Builds each key from prefix and name, "WindowMLog" and "TopX" giving "WindowMLogTopX". A failing
// ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test runs on.
void Store(platform::ProfileStore& profile, const char* prefix, Stored values)
{
    const std::pair<const char*, int> keys[] = {
        {"TopX", values.topX}, {"TopY", values.topY}, {"BotX", values.botX}, {"BotY", values.botY}};
    for (const auto& [name, value] : keys)
        ASSERT_TRUE(profile.WriteProfileInt("Settings", std::string(prefix) + name, value));
}

} // namespace

TEST(WindowPlace, MainFrameTakesEachStoredValueOnItsOwn)
{
    // None of the defaults equals a usable stored value in the table, so each expected field shows
    // where it came from. In {10, 65535, 65535, 600} only top and width fall back, giving {10, -1,
    // 900, 600}.
    const Rect defaults{-1, -1, 900, 650};
    struct Case {
        Stored stored;
        Rect expected;
    };
    const Case cases[] = {
        {{10, 20, 800, 600}, {10, 20, 800, 600}},
        {{65535, 20, 800, 600}, {-1, 20, 800, 600}},
        {{10, 65535, 65535, 600}, {10, -1, 900, 600}},
        {{65535, 65535, 65535, 65535}, defaults},
        // A size that would make the window vanish counts as missing.
        {{10, 20, 0, -5}, {10, 20, 900, 650}},
        // Places off every screen are taken as they are.
        {{-3000, 40000, 1, 1}, {-3000, 40000, 1, 1}},
    };
    for (const auto& c : cases) {
        // A new directory for each row keeps values of the row before out of the profile.
        TempDir dir;
        platform::ProfileStore profile(dir / "p.ini");
        Store(profile, "Window", c.stored);
        EXPECT_EQ(window_place::EachStoredValue(window_place::Read(profile, "Window"), defaults),
                  c.expected)
            << c.stored.topX << "," << c.stored.topY << "," << c.stored.botX << "," << c.stored.botY;
    }
}

TEST(WindowPlace, NothingStoredKeepsTheDefaults)
{
    TempDir dir;
    platform::ProfileStore profile(dir / "p.ini");
    const Rect defaults{-1, -1, 900, 650};
    // Keys that were never written count as missing just like 65535.
    EXPECT_EQ(window_place::EachStoredValue(window_place::Read(profile, "Window"), defaults), defaults);
    EXPECT_FALSE(window_place::WholePlace(window_place::Read(profile, "WindowMLog")));
}

TEST(WindowPlace, OtherWindowsMoveOnlyWithTheirWholePlace)
{
    TempDir dir;
    platform::ProfileStore profile(dir / "p.ini");
    Store(profile, "WindowMLog", {30, 40, 500, 300});
    EXPECT_EQ(window_place::WholePlace(window_place::Read(profile, "WindowMLog")),
              (Rect{30, 40, 500, 300}));
    // Marks one key at a time as missing while the other three hold good values, so each key by
    // itself is shown to spoil the place.
    for (const char* missing : {"TopX", "TopY", "BotX", "BotY"}) {
        ASSERT_TRUE(profile.WriteProfileInt("Settings", std::string("WindowMLog") + missing, 65535));
        EXPECT_FALSE(window_place::WholePlace(window_place::Read(profile, "WindowMLog"))) << missing;
        // Puts the overwritten key back; otherwise later rounds would fail for the key of an
        // earlier one.
        Store(profile, "WindowMLog", {30, 40, 500, 300});
    }
    // Each window has keys of its own.
    EXPECT_FALSE(window_place::WholePlace(window_place::Read(profile, "WindowLV")));
}

TEST(WindowPlace, WritesLeftTopWidthAndHeight)
{
    TempDir dir;
    platform::ProfileStore profile(dir / "p.ini");
    // The raw keys are read back instead of going through Read, since a swap of width and height
    // made in both directions would cancel out unnoticed.
    ASSERT_TRUE(window_place::Write(profile, "Window", {120, 80, 800, 600}));
    EXPECT_EQ(profile.ReadInt("Settings", "WindowTopX"), 120);
    EXPECT_EQ(profile.ReadInt("Settings", "WindowTopY"), 80);
    EXPECT_EQ(profile.ReadInt("Settings", "WindowBotX"), 800);
    EXPECT_EQ(profile.ReadInt("Settings", "WindowBotY"), 600);
    ASSERT_TRUE(window_place::Write(profile, "WindowMLog", {5, 6, 7, 8}));
    EXPECT_EQ(profile.ReadInt("Settings", "WindowMLogBotY"), 8);
    // "Window" is also the beginning of "WindowMLog", so this makes sure that the second write
    // left the main frame's height at 600.
    EXPECT_EQ(profile.ReadInt("Settings", "WindowBotY"), 600);
}
