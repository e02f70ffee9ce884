// The floor in a real window: the missing-map message as the user sees it,
// map paths that are no bitmap, scrolling, and the hover look painted where
// the mouse rests.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "gui/floor_window.h"

using gui_testing::At;
using gui_testing::FloorWindow;

TEST_F(FloorWindow, MissingMapIsAnnouncedInAMessageBox)
{
    // The folder is missing too, not just the file.
    const auto missing = f.dir / "nowhere" / "floor.bmp";
    Open(missing);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Floor map file " + missing.string() + " does not exist!"});
    EXPECT_EQ(f.doc().m_bmFloor, (FloorSize{canvas->GetClientSize().x, canvas->GetClientSize().y}))
        << "the floor takes the window's size";
    const wxImage screen = Screen();
    ASSERT_TRUE(screen.IsOk());
    // With no map to draw, this point of the floor is plain white.
    EXPECT_EQ(At(screen, 600, 400), (Rgb{255, 255, 255})) << "no map layer";
}

TEST_F(FloorWindow, MapPathsThatAreNoBitmapNeitherHangNorCrash)
{
    std::filesystem::create_directory(f.dir / "folder.bmp");
    // Opening a pipe for reading blocks until something writes to it, so a loader that simply
    // opened this path would hang the program.
    ASSERT_EQ(::mkfifo((f.dir / "pipe.bmp").c_str(), 0600), 0);
    std::ofstream(f.dir / "text.bmp") << "this is no bitmap";
    for (const char* name : {"folder.bmp", "pipe.bmp", "text.bmp"}) {
        SCOPED_TRACE(name);
        Open(f.dir / name);
        EXPECT_TRUE(dialogs.messages.empty()) << "the file exists: nothing to announce";
        const wxImage screen = Screen();
        ASSERT_TRUE(screen.IsOk());
        EXPECT_EQ(At(screen, 600, 400), (Rgb{255, 255, 255}));
        // The next path gets a canvas of its own, and the pointer is cleared so that it does not
        // refer to the destroyed one.
        canvas->Destroy();
        canvas = nullptr;
    }
}

TEST_F(FloorWindow, ScrollingMovesTheFloorAndHoverShowsTheLook)
{
    const auto map = f.dir / "map.bmp";
    gui_testing::WritePlainMap(map, 2000, 1500, {220, 230, 240});
    Open(map);
    ASSERT_TRUE(dialogs.messages.empty());
    auto& doc = f.doc();
    // With both labels switched off, whatever text appears below the picture later is due to the
    // hover.
    doc.m_bPropertiesComputer = doc.m_bPropertiesIPAddress = false;
    const wxImage& picture = doc.m_bmpDevice.Picture(DevicePictures::Slot(HWTYPE_COMPUTER, 0));

    wxImage screen = Screen();
    // The device's picture starts at (40, 30), and 16 further each way is the middle of its 32
    // pixels.
    EXPECT_EQ(At(screen, 40 + 16, 30 + 16), At(picture, 16, 16));
    EXPECT_EQ(At(screen, 300, 300), (Rgb{220, 230, 240}));

    // Scrolled by (20, 10), the picture moves from (40, 30) to (20, 20).
    canvas->Scroll(20, 10);
    screen = Screen();
    EXPECT_EQ(At(screen, 20 + 16, 20 + 16), At(picture, 16, 16)) << "drawn at its place minus the scroll";

    // The mouse over the picture: both texts on grey below it.
    wxMouseEvent move(wxEVT_MOTION);
    // Five pixels inside the scrolled picture, in window coordinates.
    move.SetPosition(wxPoint(20 + 5, 20 + 5));
    canvas->GetEventHandler()->ProcessEvent(move);
    EXPECT_TRUE(doc.m_arrDevices.back()->m_bHighlight);
    screen = Screen();
    // Row 63 is 11 pixels below the picture. Letters cover part of the grey box, so more than 10
    // grey pixels out of 30 are enough.
    int grey = 0;
    for (int x = 20; x < 50; ++x)
        grey += At(screen, x, 20 + 32 + 11) == (Rgb{190, 190, 190});
    EXPECT_GT(grey, 10) << "the IP line's box under the name's";

    // Off the picture again, which must clear the highlight and bring the map's colour back.
    move.SetPosition(wxPoint(400, 400));
    canvas->GetEventHandler()->ProcessEvent(move);
    EXPECT_FALSE(doc.m_arrDevices.back()->m_bHighlight);
    screen = Screen();
    EXPECT_EQ(At(screen, 25, 20 + 32 + 11), (Rgb{220, 230, 240})) << "the labels are gone again";
}
