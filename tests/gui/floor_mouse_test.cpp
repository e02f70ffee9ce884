// Real mouse input on the floor window, through the X server as a user's hand
// would give it: a drag that moves an object and repaints exactly what a full
// paint shows, Ctrl-click, the rubber-band box, and a drag past the window's
// edge that scrolls the floor.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "gui/floor_window.h"

using gui_testing::At;

namespace {

constexpr Rgb kMap{220, 230, 240};

class FloorMouse : public gui_testing::FloorWindow {
protected:
    void OpenFloor(int width, int height)
    {
        const auto map = f.dir / "map.bmp";
        gui_testing::WritePlainMap(map, width, height, kMap);
        Open(map);
        auto& doc = f.doc();
        doc.m_bLSAutoPerform = false;
        doc.m_bPropertiesComputer = doc.m_bPropertiesIPAddress = false;
        frame->CreateStatusBar(); // the log's lines go to the message pane
        for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
            canvas->Bind(type, [this](wxMouseEvent& event) {
                ++mouseEvents;
                event.Skip();
            });
    }
    CHardware& Add(int type, int id, FloorPoint at)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_nRecID = id;
        record->m_ptPos = at;
        f.doc().m_arrDevices.push_back(std::move(record));
        return *f.doc().m_arrDevices.back();
    }
    CHardware* ById(int id)
    {
        for (auto& record : f.doc().m_arrDevices)
            if (record->m_nType > 0 && record->m_nRecID == id)
                return record.get();
        return nullptr;
    }

    // Each step waits until the window has had the events it caused.
    template <class Step>
    void Input(Step step)
    {
        const int before = mouseEvents;
        step();
        EXPECT_TRUE(YieldUntil([&] { return mouseEvents > before; })) << "the window got no mouse event";
    }
    void MoveTo(FloorPoint client)
    {
        Input([&] { sim.MouseMove(canvas->ClientToScreen(wxPoint(client.x, client.y))); });
    }
    void Down() { Input([&] { sim.MouseDown(); }); }
    void Up() { Input([&] { sim.MouseUp(); }); }
    // What the window shows now: the paints the steps asked for are done
    // first, and no paint of the whole window is asked for.
    wxImage Shown()
    {
        canvas->Update();
        return canvas->Painter().Buffer().ConvertToImage();
    }
    long Saves() { return testing_support::CountLogged(f.doc(), "Saved changes to data file"); }

    wxUIActionSimulator sim;
    int mouseEvents = 0;
};

} // namespace

TEST_F(FloorMouse, DragMovesTheObjectAndRepaintsWhatAFullPaintShows)
{
    OpenFloor(1000, 800);
    Add(HWTYPE_PRINTER, 2, {200, 150});
    Screen();
    MoveTo({50, 40}); // on the computer at (40, 30)
    Down();
    canvas->Update(); // the press's redraw of the whole floor
    for (int step = 1; step <= 10; ++step) {
        MoveTo({50 + 10 * step, 40 + 6 * step});
        canvas->Update();
    }
    EXPECT_EQ(ById(1)->m_ptPos, (FloorPoint{140, 90}));
    EXPECT_TRUE(ById(1)->m_bSelected);
    EXPECT_EQ(Saves(), 0) << "nothing is written while the button is held";

    const wxImage repainted = Shown();
    const wxImage full = Screen();
    ASSERT_TRUE(repainted.IsOk() && full.IsOk());
    int differing = 0;
    for (int y = 0; y < full.GetHeight(); ++y)
        for (int x = 0; x < full.GetWidth(); ++x)
            differing += At(repainted, x, y) != At(full, x, y);
    EXPECT_EQ(differing, 0) << "the repaints of the moves left what a paint of the whole floor draws";
    EXPECT_EQ(At(full, 40 + 16, 30 + 16), kMap) << "the old place shows the map again";

    Up();
    EXPECT_EQ(Saves(), 1);
    EXPECT_FALSE(canvas->HasCapture());
    EXPECT_TRUE(view->m_bMouseUp);
    EXPECT_EQ(At(Screen(), 140 + 16, 90 + 16).b, 255) << "the selection look, tinted blue, at the new place";
}

TEST_F(FloorMouse, CtrlClickAddsTheSecondObjectToTheSelection)
{
    OpenFloor(1000, 800);
    Add(HWTYPE_PRINTER, 2, {200, 150});
    MoveTo({50, 40});
    Input([&] { sim.MouseClick(); });
    ASSERT_TRUE(ById(1)->m_bSelected);
    MoveTo({210, 160});
    sim.KeyDown(WXK_CONTROL);
    YieldUntil([] { return wxGetKeyState(WXK_CONTROL); });
    Input([&] { sim.MouseClick(); });
    sim.KeyUp(WXK_CONTROL);
    YieldUntil([] { return !wxGetKeyState(WXK_CONTROL); });
    EXPECT_TRUE(ById(1)->m_bSelected);
    EXPECT_TRUE(ById(2)->m_bSelected);

    MoveTo({500, 400});
    Input([&] { sim.MouseClick(); });
    EXPECT_FALSE(ById(1)->m_bSelected || ById(2)->m_bSelected) << "a plain click on empty floor deselects";
    EXPECT_FALSE(view->m_bBoxShown);
    EXPECT_EQ(Saves(), 0);
}

TEST_F(FloorMouse, RubberBandIsDrawnWhileDraggedAndStaysAfterTheRelease)
{
    OpenFloor(1000, 800);
    MoveTo({400, 300});
    Down();
    MoveTo({350, 260});
    MoveTo({300, 200});
    Up();
    ASSERT_TRUE(view->m_bBoxShown);
    EXPECT_EQ(view->m_rcBox, (FloorRect{300, 200, 400, 300}));
    const wxImage screen = Screen();
    int black = 0;
    for (int x = 300; x <= 400; ++x)
        black += At(screen, x, 200) == (Rgb{0, 0, 0});
    EXPECT_GT(black, 30) << "the dashed top edge";
    EXPECT_EQ(At(screen, 350, 250), kMap) << "the box is not filled";
}

TEST_F(FloorMouse, DragPastTheWindowEdgeScrollsTheFloorAndTheObjectFollows)
{
    OpenFloor(2000, 1500);
    ASSERT_EQ(canvas->GetViewStart(), wxPoint(0, 0));
    MoveTo({50, 40});
    Down();
    const int right = canvas->GetClientSize().x;
    for (int step = 1; step <= 6; ++step)
        MoveTo({right + 20 + step, 40});
    // Every mouse message outside scrolls by 15; the toolkit may add one when
    // the pointer leaves the window.
    const int scrolled = canvas->GetViewStart().x;
    EXPECT_GE(scrolled, 6 * 15);
    EXPECT_EQ(scrolled % 15, 0);
    EXPECT_EQ(canvas->GetViewStart().y, 0);
    // The object moved as far as the floor point under the pointer: the
    // scroll before the last message plus the client point.
    EXPECT_EQ(view->m_ptMouse.x, scrolled - 15 + right + 26);
    EXPECT_EQ(ById(1)->m_ptPos.x - 40, view->m_ptMouse.x - 50);
    Up();
    EXPECT_EQ(Saves(), 1);
}
