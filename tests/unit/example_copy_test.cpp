// tools/run.sh opens the example floor from the user's own copy, so that
// the program, which saves the file it opens, never changes the clone.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "floorplan/document.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

const fs::path kSource = TARVELLO_SOURCE_DIR;

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the script with this environment and returns what it printed.
std::string RunExampleCopy(const std::string& environment)
{
    const std::string command = "env -u XDG_DATA_HOME " + environment + " '" +
                                (kSource / "tools" / "example_copy.sh").string() + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

} // namespace

TEST(ExampleCopy, TheFirstRunCopiesTheExampleAndLaterRunsKeepTheCopy)
{
    TempDir home;
    const std::string example = Bytes(kSource / "examples" / "building.tl");
    const fs::path copy = home / ".local" / "share" / "Tarvello Zozi!" / "examples" / "building.tl";
    EXPECT_EQ(RunExampleCopy("HOME='" + home.path().string() + "'"), copy.string());
    EXPECT_EQ(Bytes(copy), example);

    // The floor record names the map and the photos relative to the working
    // folder, which run.sh makes the copy's folder: both are found there.
    const auto read = ReadDataFile(std::vector<std::uint8_t>(example.begin(), example.end()), DATA_VERSION);
    ASSERT_TRUE(read.ok) << read.error;
    const CHardware* floor = FindFirstRecord(read.records, HWTYPE_FLOOR);
    ASSERT_NE(floor, nullptr);
    const fs::path map = copy.parent_path() / floor->m_strName.str();
    EXPECT_EQ(Bytes(map), Bytes(kSource / "examples" / "floor.bmp")) << map;
    const fs::path photos = copy.parent_path() / floor->m_strUsername.str();
    EXPECT_EQ(Bytes(photos / "jdoe.bmp"), Bytes(kSource / "examples" / "photos" / "jdoe.bmp")) << photos;

    // What the program saved into the copy stays; the clone's example too.
    std::ofstream(copy, std::ios::binary | std::ios::app) << "saved by the program";
    const std::string changed = Bytes(copy);
    EXPECT_EQ(RunExampleCopy("HOME='" + home.path().string() + "'"), copy.string());
    EXPECT_EQ(Bytes(copy), changed);
    EXPECT_EQ(Bytes(kSource / "examples" / "building.tl"), example);
}

TEST(ExampleCopy, TheCopyGoesToTheUsersDataFolder)
{
    TempDir home;
    TempDir data;
    EXPECT_EQ(RunExampleCopy("HOME='" + home.path().string() + "' XDG_DATA_HOME='" + data.path().string() + "'"),
              (data / "Tarvello Zozi!" / "examples" / "building.tl").string());
    EXPECT_EQ(RunExampleCopy("HOME='" + home.path().string() + "' XDG_DATA_HOME=relative/data"),
              (home / ".local" / "share" / "Tarvello Zozi!" / "examples" / "building.tl").string())
        << "a relative XDG_DATA_HOME is ignored, as the program ignores it";
}
