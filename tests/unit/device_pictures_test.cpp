// The device pictures are how a user reads the floor: every kind must load,
// keep the 32 x 32 size that object extents are measured in, and show its live
// state by colour alone on the one drawing of its kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/image.h>

#include "floorplan/device_pictures.h"
#include "floorplan/document_services.h"
#include "floorplan/hardware.h"

namespace {

namespace fs = std::filesystem;

// The checks read the pictures from the source tree. The install test later compares its installed
// copies against this same folder.
const fs::path kPictureFolder = fs::path(TARVELLO_SOURCE_DIR) / "res";

// Binary mode keeps the bytes unchanged, so offsets and sizes match the file on disk. A file that
// cannot be opened reads as an empty string, which the size check in the format test then reports.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes, starting from its highest byte. The file size
// 3126 is stored as 36 0C 00 00 and comes back as 0x0C36.
std::uint32_t Le(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t v = 0;
    // The cast to an unsigned byte stops values above 127 from being sign-extended where char is
    // signed. An offset past the end throws from at(), so callers check the size first.
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(bytes.at(at + std::size_t(i)));
    return v;
}

// Goes through the same slot and file name lookup that the tests use for their messages. Callers
// check IsOk() before they read pixels, since a failed load has none.
wxImage Picture(int kind, int state)
{
    return LoadBitmapFile(kPictureFolder / DevicePictures::FileName(DevicePictures::Slot(kind, state)));
}

// Green and red are separate parts of coloured. A coloured pixel of another hue, such as blue,
// raises the first count alone.
struct Hues {
    int coloured = 0, green = 0, red = 0;
};

// Only clearly coloured pixels carry a state; white, greys and the pale
// blue-grey of the neutral pictures do not.
Hues CountHues(const wxImage& image)
{
    Hues hues;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            // Chroma is the spread between the strongest and weakest channel. A pale (200, 210,
            // 230) gives 30 and is skipped, while (0, 160, 40) gives 160 and is counted.
            const int hi = std::max({r, g, b}), chroma = hi - std::min({r, g, b});
            if (chroma < 48)
                continue;
            // The usual hue angle in degrees, with a sector chosen by the strongest channel. For
            // (0, 160, 40) it is 60 * 40 / 160 + 120 = 135, a green. The chroma limit above also
            // rules out a division by zero.
            double hue = hi == r ? 60.0 * (g - b) / chroma : hi == g ? 60.0 * (b - r) / chroma + 120
                                                                     : 60.0 * (r - g) / chroma + 240;
            // A negative angle comes from the red sector when blue exceeds green: (200, 0, 40)
            // gives -12, which becomes 348 and counts as red.
            if (hue < 0)
                hue += 360;
            ++hues.coloured;
            hues.green += hue >= 80 && hue <= 160;
            hues.red += hue < 20 || hue > 340;
        }
    }
    return hues;
}

// Returns a row-by-row mask in which anything but pure white is drawn, even (254, 255, 255).
// Comparing two masks therefore compares shapes and ignores which colours fill them.
std::vector<bool> DrawnPixels(const wxImage& image)
{
    std::vector<bool> drawn;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            drawn.push_back(image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255);
    return drawn;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

// Indexed by the live state value, so the order must stay unknown, on, off. The images array in
// the colour test relies on the same numbering.
const char* const kStateSuffix[] = {"Def.bmp", "On.bmp", "Off.bmp"};

} // namespace

TEST(DevicePictureFiles, AreUncompressed24BitBottomUpBitmaps)
{
    for (int slot = 0; slot < DevicePictures::kCount; ++slot) {
        const std::string name = DevicePictures::FileName(slot);
        const std::string bmp = ReadBytes(kPictureFolder / name);
        // The 54 bytes are a 14-byte file header and a 40-byte info header. A row of 32 pixels
        // takes 96 bytes, already a multiple of four, so there is no padding to add. This has to
        // be an ASSERT because the header reads below need those bytes.
        ASSERT_EQ(bmp.size(), 54u + 32 * 32 * 3) << name;
        EXPECT_EQ(bmp.substr(0, 2), "BM") << name;
        EXPECT_EQ(Le(bmp, 2, 4), bmp.size()) << name;
        EXPECT_EQ(Le(bmp, 10, 4), 54u) << name;
        EXPECT_EQ(Le(bmp, 14, 4), 40u) << name << ": BITMAPINFOHEADER";
        EXPECT_EQ(Le(bmp, 18, 4), 32u) << name;
        // The field is read as unsigned, so the negative height of a top-down bitmap would appear
        // as a huge number and fail here.
        EXPECT_EQ(Le(bmp, 22, 4), 32u) << name << ": positive height, rows bottom-up";
        EXPECT_EQ(Le(bmp, 26, 2), 1u) << name;
        EXPECT_EQ(Le(bmp, 28, 2), 24u) << name;
        EXPECT_EQ(Le(bmp, 30, 4), 0u) << name << ": no compression";
    }
}

TEST(DevicePictureFiles, EveryPictureLoadsAtThirtyTwoPixels)
{
    DevicePictures pictures;
    const std::array folders{kPictureFolder};
    ASSERT_EQ(pictures.Load(folders), std::vector<std::string>{});
    for (int slot = 0; slot < DevicePictures::kCount; ++slot) {
        EXPECT_EQ(pictures.Width(slot), 32) << DevicePictures::FileName(slot);
        EXPECT_EQ(pictures.Height(slot), 32) << DevicePictures::FileName(slot);
    }
}

// Started from any folder, the program finds its pictures beside itself: in
// the build tree (build/res beside build/tarvello) and where it is
// installed (PREFIX/share/tarvello beside PREFIX/bin/tarvello), after the
// working folder.
TEST(DevicePictureFolders, TheProgramsOwnFoldersComeAfterTheWorkingFolder)
{
    const fs::path program = fs::path(TARVELLO_BINARY_DIR) / "tarvello";
    const fs::path elsewhere = fs::temp_directory_path();
    const auto folders = PictureFoldersFor(program, elsewhere);
    // Three entries are enough because the last one may coincide with the third, when the
    // configured share folder is the one beside the build folder.
    ASSERT_GE(folders.size(), 3u);
    EXPECT_EQ(folders[0], elsewhere);
    EXPECT_EQ(folders[1], fs::path(TARVELLO_BINARY_DIR) / "res");
    EXPECT_EQ(folders[2], fs::path(TARVELLO_BINARY_DIR).parent_path() / "share" / "tarvello");
    EXPECT_EQ(folders.back(), fs::path(TARVELLO_SHARE_DIR));
    // The build tree holds copies of the pictures in some configurations but not in others, so
    // this part runs when one of them is present.
    if (fs::exists(fs::path(TARVELLO_BINARY_DIR) / "res" / "PCDef.bmp")) {
        DevicePictures pictures;
        EXPECT_EQ(pictures.Load(folders), std::vector<std::string>{}) << "every picture found in the build tree";
    }

    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path prefix = fs::temp_directory_path() / ("tarvello-prefix-" + std::to_string(getpid()));
    // The destructor also runs when an ASSERT leaves the test early or a copy throws, so the
    // temporary tree is removed on those paths too.
    struct RemoveAfter {
        fs::path path;
        ~RemoveAfter() { fs::remove_all(path); }
    } cleanup{prefix};
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "tarvello");
    for (int slot = 0; slot < DevicePictures::kCount; ++slot)
        fs::copy_file(kPictureFolder / DevicePictures::FileName(slot),
                      prefix / "share" / "tarvello" / DevicePictures::FileName(slot));
    // No program file is created under bin. Its path alone has to lead to the share folder next to
    // it.
    DevicePictures installed;
    EXPECT_EQ(installed.Load(PictureFoldersFor(prefix / "bin" / "tarvello", elsewhere)), std::vector<std::string>{});
    EXPECT_EQ(installed.Width(0), 32);

    // Going two levels up from PREFIX/share/tarvello gives PREFIX, so this program path leads back
    // to the configured share folder. The working folder is that folder as well, which makes three
    // sources name one folder.
    const auto once = PictureFoldersFor(fs::path(TARVELLO_SHARE_DIR).parent_path().parent_path() / "bin" / "tarvello",
                                        fs::path(TARVELLO_SHARE_DIR));
    EXPECT_EQ(std::count(once.begin(), once.end(), fs::path(TARVELLO_SHARE_DIR)), 1) << "each folder once";
}

TEST(DevicePictureFiles, StateIsShownByColourOnOneDrawing)
{
    // Holds the masks of the kinds already visited, so each new kind is compared with all earlier
    // ones. The message below turns an index into a kind by adding one, which ties it to the kind
    // the loop starts from.
    std::vector<std::vector<bool>> kindDrawings;
    for (int kind = HWTYPE_JACK; kind <= HWTYPE_WIRELESS; ++kind) {
        std::array<wxImage, 3> images;
        for (int state : {LIVESTAT_UNKNOWN, LIVESTAT_ON, LIVESTAT_OFF}) {
            const std::string name = DevicePictures::FileName(DevicePictures::Slot(kind, state));
            ASSERT_TRUE(name.ends_with(kStateSuffix[state])) << name;
            images[std::size_t(state)] = Picture(kind, state);
            ASSERT_TRUE(images[std::size_t(state)].IsOk()) << name;
            const wxImage& image = images[std::size_t(state)];
            EXPECT_TRUE(IsWhite(image, 0, 0) && IsWhite(image, 31, 0) && IsWhite(image, 0, 31) &&
                        IsWhite(image, 31, 31))
                << name << ": white background";

            const Hues hues = CountHues(image);
            if (state == LIVESTAT_ON) {
                // At least 70 percent in whole numbers: with 200 coloured pixels, 140 must be
                // green. The remainder may have other hues, but not red.
                EXPECT_GE(hues.green * 10, hues.coloured * 7) << name;
                EXPECT_EQ(hues.red, 0) << name;
            } else if (state == LIVESTAT_OFF) {
                EXPECT_GE(hues.red * 10, hues.coloured * 7) << name;
                EXPECT_EQ(hues.green, 0) << name;
            } else {
                // The neutral picture may still contain colour, as long as none of it falls in the
                // two hue ranges that signal a state.
                EXPECT_EQ(hues.green + hues.red, 0) << name;
            }
        }
        const auto drawing = DrawnPixels(images[0]);
        EXPECT_TRUE(DrawnPixels(images[1]) == drawing) << "kind " << kind << ": On is the Default drawing";
        EXPECT_TRUE(DrawnPixels(images[2]) == drawing) << "kind " << kind << ": Off is the Default drawing";
        for (std::size_t other = 0; other < kindDrawings.size(); ++other)
            EXPECT_FALSE(kindDrawings[other] == drawing) << "kinds " << other + 1 << " and " << kind << " look alike";
        kindDrawings.push_back(drawing);
    }

    const wxImage marker = Picture(HWTYPE_MARKER, LIVESTAT_UNKNOWN);
    ASSERT_TRUE(marker.IsOk());
    const Hues hues = CountHues(marker);
    EXPECT_GT(hues.coloured, 0);
    EXPECT_EQ(hues.green + hues.red, 0) << "the marker shows no live state";
}

TEST(DevicePictureFiles, InstallPutsPicturesDesktopEntryAndTypeUnderShare)
{
    const fs::path build = TARVELLO_BINARY_DIR;
    if (!fs::exists(build / "res" / "PCDef.bmp"))
        GTEST_SKIP() << "configured without the program, so nothing of res/ is installed";
    const fs::path prefix = fs::temp_directory_path() / ("tarvello-install-" + std::to_string(getpid()));
    fs::remove_all(prefix);
    struct RemoveAfter {
        fs::path path;
        ~RemoveAfter() { fs::remove_all(path); }
    } cleanup{prefix};

    // The quotes keep build and prefix paths with spaces in one piece. Normal output is discarded,
    // but error output still reaches the test log.
    const std::string command = "cmake --install '" + build.string() + "' --component data --prefix '" +
                                prefix.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const fs::path share = prefix / "share";
    for (int slot = 0; slot < DevicePictures::kCount; ++slot) {
        const std::string name = DevicePictures::FileName(slot);
        EXPECT_EQ(ReadBytes(share / "tarvello" / name), ReadBytes(kPictureFolder / name)) << name;
        EXPECT_TRUE(fs::exists(build / "res" / name)) << name << " in the build tree";
    }

    const std::string desktop = ReadBytes(share / "applications" / "tarvello.desktop");
    // The newlines around an entry pin the whole line, so a longer value with the same beginning
    // does not match. The group header has none in front because it may open the file.
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Tarvello Zozi!\n",
                             "\nExec=tarvello %f\n", "\nIcon=tarvello\n",
                             "\nMimeType=application/x-tarvello-document;\n", "\nCategories=Network;Monitor;\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;

    const std::string mime = ReadBytes(share / "mime" / "packages" / "tarvello-mime.xml");
    for (const char* part : {"<mime-type type=\"application/x-tarvello-document\">",
                             "<comment>Tarvello Document</comment>", "<glob pattern=\"*.tl\"/>"})
        EXPECT_NE(mime.find(part), std::string::npos) << part;
    // The cache file shows that the MIME database was rebuilt under this prefix. Without it there
    // is no generated type file to expect.
    if (fs::exists(share / "mime" / "mime.cache")) {
        EXPECT_TRUE(fs::exists(share / "mime" / "application" / "x-tarvello-document.xml"))
            << "the MIME database was rebuilt without our type";
    }

    const std::string icon = ReadBytes(share / "icons" / "hicolor" / "64x64" / "apps" / "tarvello.png");
    // A PNG starts with an 8-byte signature, a 4-byte length and the 4-byte IHDR name. Width and
    // height follow as big-endian numbers at offsets 16 and 20, hence the 24 bytes.
    ASSERT_GE(icon.size(), 24u);
    EXPECT_EQ(icon.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The explicit length is needed because the text begins with a zero byte, which would
    // otherwise end it at once.
    EXPECT_EQ(icon.substr(16, 8), std::string("\0\0\0\x40\0\0\0\x40", 8)) << "64 x 64";
}
