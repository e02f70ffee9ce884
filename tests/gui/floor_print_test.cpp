// A floor printed to a PDF file and read back by an independent reader
// (poppler's pdfinfo and pdftoppm): the page count at the printer's
// resolution, the map and the device pictures at the print zoom on the right
// pages, an object beyond the map printed on a page of its own, the box
// print, and the window on the screen exactly as it was before.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <regex>

#include <gtest/gtest.h>

#include "gui/floor_window.h"
#include "gui/pdf_export.h"
#include "floorplan/gui/floor_printout.h"
#include "floorplan/raster_ops.h"

extern char** environ;

using gui_testing::At;
using testing_support::AddObject;

namespace {

constexpr Rgb kMapColour{230, 235, 240};
constexpr Rgb kBlockColour{250, 200, 100};
constexpr Rgb kWhite{255, 255, 255};
constexpr int kDpi = 300; // A4 is 2480 x 3508 pixels: print scale 3
constexpr int kScale = 3;
constexpr FloorSize kA4{2480, 3508};

bool Near(Rgb a, Rgb b, int tolerance = 12)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// What a program started with `argv` writes to standard output; nullopt when
// it could not be started or failed.
std::optional<std::string> OutputOf(const std::vector<std::string>& argv)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; started == 0 && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, std::size_t(got));
    close(pipeFds[0]);
    if (started != 0)
        return std::nullopt;
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

int PdfPageCount(const std::filesystem::path& pdf)
{
    const auto info = OutputOf({"pdfinfo", pdf.string()});
    std::smatch match;
    if (!info || !std::regex_search(*info, match, std::regex(R"(Pages:\s+(\d+))")))
        return -1;
    return std::stoi(match[1]);
}

// A 800 x 1000 map: a light floor with an orange block at (100, 100)-(140, 140).
void WriteFloorMap(const std::filesystem::path& path)
{
    wxImage map(800, 1000);
    map.SetRGB(wxRect(0, 0, 800, 1000), kMapColour.r, kMapColour.g, kMapColour.b);
    map.SetRGB(wxRect(100, 100, 40, 40), kBlockColour.r, kBlockColour.g, kBlockColour.b);
    ASSERT_TRUE(map.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_BMP));
}

class FloorPrint : public gui_testing::FloorWindow {
protected:
    // The data file: the map, an On computer, a selected printer and a router
    // beyond the map's right edge.
    void Open()
    {
        const auto map = f.dir / "floor.bmp";
        WriteFloorMap(map);
        FloorWindow::Open(map, [](CTarvelloDoc& doc) {
            AddObject(doc, HWTYPE_COMPUTER, {200, 300}, LIVESTAT_ON);
            AddObject(doc, HWTYPE_PRINTER, {400, 500});
            AddObject(doc, HWTYPE_ROUTER, {900, 200});
        });
        for (auto& record : f.doc().m_arrDevices)
            record->m_bSelected = record->m_nType == HWTYPE_PRINTER;
    }
    // Prints to a PDF file and reads every page back at the print's resolution.
    std::vector<wxImage> PrintAndRead()
    {
        const auto pdf = f.dir / "floor.pdf";
        FloorPrintout printout(*view);
        const std::string error = PrintToPdf(printout, pdf, kDpi);
        EXPECT_EQ(error, "");
        pages = PdfPageCount(pdf);
        std::vector<wxImage> images;
        const auto prefix = f.dir / "page";
        if (!OutputOf({"pdftoppm", "-r", std::to_string(kDpi), "-png", pdf.string(), prefix.string()}))
            return images;
        for (int page = 1; page <= pages; ++page) {
            wxImage image(wxString::FromUTF8((prefix.string() + "-" + std::to_string(page) + ".png")), wxBITMAP_TYPE_PNG);
            EXPECT_TRUE(image.IsOk()) << "page " << page;
            images.push_back(image);
        }
        return images;
    }
    const wxImage& Picture(int kind, int state) const
    {
        return f.document->m_bmpDevice.Picture(DevicePictures::Slot(kind, state));
    }
    // The picture, three times its size, is on `page` with its corner at (x0, y0).
    int WrongPixels(const wxImage& page, const wxImage& picture, int x0, int y0, bool selectedLook = false)
    {
        const int size = kScale * picture.GetWidth();
        const wxImage drawn = StretchNearest(picture, size, size);
        int wrong = 0;
        // The reader places the page's image a fraction of a pixel off and
        // blends across that edge: each picture pixel is read from its last
        // printed pixel, and the last row and column, which blend with what
        // lies beyond the picture, are left out.
        for (int y = kScale - 1; y < size - kScale; y += kScale) {
            for (int x = kScale - 1; x < size - kScale; x += kScale) {
                Rgb want = At(drawn, x, y);
                // NOT picture OR blue: inside the look's one-pixel outline.
                if (selectedLook)
                    want = {std::uint8_t(255 - want.r), std::uint8_t(255 - want.g), 255};
                wrong += !Near(At(page, x0 + x, y0 + y), want);
            }
        }
        return wrong;
    }

    int pages = 0;
};

} // namespace

TEST_F(FloorPrint, PagesHoldTheMapAndEveryObjectAtThePrintZoom)
{
    Open();
    const auto images = PrintAndRead();
    // 2400 x 3000 of map, and the router at 2700: two pages side by side.
    ASSERT_EQ(pages, 2);
    ASSERT_EQ(images.size(), 2u);
    for (const wxImage& image : images) {
        // A4 is 595.3 x 841.9 points: the reader rounds up.
        EXPECT_EQ(image.GetWidth(), kA4.width + 1);
        EXPECT_EQ(image.GetHeight(), kA4.height);
    }
    const wxImage& first = images[0];
    EXPECT_TRUE(Near(At(first, 150, 150), kMapColour)) << "the map";
    EXPECT_TRUE(Near(At(first, 360, 360), kBlockColour)) << "the block at (100, 100) prints at (300, 300)";
    EXPECT_TRUE(Near(At(first, 2440, 100), kWhite)) << "beyond the map's 2400 pixels";
    EXPECT_EQ(WrongPixels(first, Picture(HWTYPE_COMPUTER, LIVESTAT_ON), 600, 900), 0) << "the On computer";
    // The selected printer shows the selection look: its picture inverted on blue.
    EXPECT_EQ(WrongPixels(first, Picture(HWTYPE_PRINTER, LIVESTAT_UNKNOWN), 1200, 1500, true), 0);

    const wxImage& second = images[1];
    EXPECT_EQ(WrongPixels(second, Picture(HWTYPE_ROUTER, LIVESTAT_UNKNOWN), 2700 - kA4.width, 600), 0)
        << "the router beyond the map is on the second page";
    EXPECT_TRUE(Near(At(second, 1000, 1000), kWhite));
}

TEST_F(FloorPrint, ABoxPrintsItsContentOnly)
{
    Open();
    view->m_bBoxShown = true;
    view->m_rcBox = {150, 250, 600, 700};
    const auto images = PrintAndRead();
    ASSERT_EQ(pages, 1) << "the box is 1350 x 1350 at the print zoom";
    ASSERT_EQ(images.size(), 1u);
    const wxImage& page = images[0];
    // The box's corner is the page's: the computer at (200, 300) is at (150, 150).
    EXPECT_EQ(WrongPixels(page, Picture(HWTYPE_COMPUTER, LIVESTAT_ON), 150, 150), 0);
    EXPECT_EQ(WrongPixels(page, Picture(HWTYPE_PRINTER, LIVESTAT_UNKNOWN), 750, 750, true), 0);
    EXPECT_TRUE(Near(At(page, 100, 100), kMapColour));
    EXPECT_TRUE(Near(At(page, 1400, 100), kWhite)) << "the map ends at the box's edge";
    EXPECT_TRUE(Near(At(page, 100, 1400), kWhite));
}

TEST_F(FloorPrint, TheScreenIsTheSameAfterPrinting)
{
    Open();
    auto& doc = f.doc();
    doc.m_nZoomPercent = 75;
    view->m_nLabelFontHeight = 16; // as a fit to height at 75 % leaves it
    view->ApplyZoom();
    const wxImage before = Screen();
    const wxSize virtualSize = canvas->GetVirtualSize();
    const FloorSize scrollSize = doc.m_sizeFloorScroll;
    ASSERT_EQ(PrintAndRead().size(), 1u);
    EXPECT_EQ(doc.m_nZoomPercent, 75);
    EXPECT_EQ(doc.m_nZoomDevicesPercent, 100);
    EXPECT_EQ(view->m_nLabelFontHeight, 16);
    EXPECT_EQ(doc.m_sizeFloorScroll, scrollSize);
    EXPECT_EQ(canvas->GetVirtualSize(), virtualSize);
    const wxImage after = Screen();
    ASSERT_EQ(after.GetSize(), before.GetSize());
    EXPECT_EQ(std::memcmp(after.GetData(), before.GetData(), std::size_t(after.GetWidth() * after.GetHeight() * 3)), 0)
        << "the window shows what it showed";
}
