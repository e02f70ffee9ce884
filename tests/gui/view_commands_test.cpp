// The display commands on the main window, as keys and menu items: the zoom
// keys with the settings file read back, Custom through its dialog, kinds and
// the floor map hidden and shown in the painted pixels and the "HIDE" pane,
// a label line switched by its digit, and the print preview.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "gui/custom_zoom_answer.h"
#include "gui/floor_window.h"
#include "gui/no_frame_commands.h"
#include "gui/yield_until.h"
#include "app/command_ids.h"
#include "app/frame_commands.h"
#include "app/main_frame.h"
#include "floorplan/gui/floor_canvas.h"
#include "floorplan/gui/floor_printout.h"
#include "floorplan/startup_settings.h"
#include "support/document_fixture.h"

using namespace cmd;
using gui_testing::At;
using testing_support::AddObject;
using testing_support::DocumentFixture;

namespace {

// Opens a small floor plan in a real main window, drives it with simulated keys or menu events,
// and looks for the change in the document, the settings file, the menu marks and the painted
// picture. Each test calls Open() first, because the view and the frame do not exist before it.
// Command() has done its work when it returns, but typed keys take effect only once events are
// processed, so the tests wait for them with YieldUntil.
constexpr Rgb kMapColour{230, 235, 240};
// Status bar panes are counted from 0, so this is the fifth.
constexpr int kHidePane = 4;

class ViewCommands : public ::testing::Test {
protected:
    // Fills in the settings before a view or frame is created, so they start from the defaults.
    ViewCommands() { WriteMissingDefaults(f.profile); }
    ~ViewCommands() override
    {
        // The frame is null if Open() stopped before creating it. The idle call deletes the frame
        // while the view and the document still exist, since the members go after this body.
        if (frame) {
            frame->Hide();
            frame->Destroy();
        }
        wxTheApp->ProcessIdle();
    }

    // A data file with a 600 x 400 map, a computer at (100, 80) and a
    // printer at (300, 200), opened in a shown main window.
    void Open()
    {
        auto& doc = f.MakeDocument();
        ASSERT_TRUE(doc.OnNewDocument());
        const auto map = f.dir / "floor.bmp";
        gui_testing::WritePlainMap(map, 600, 400, kMapColour);
        // The floor record carries the path of the map in its name field.
        AddObject(doc, HWTYPE_FLOOR, {}).m_strName = CString(map.string());
        AddObject(doc, HWTYPE_COMPUTER, {100, 80}).m_strName = "ws-01";
        AddObject(doc, HWTYPE_PRINTER, {300, 200});
        const auto path = f.dir / "floor.tl";
        ASSERT_TRUE(doc.OnSaveDocument(path));
        // Opening the saved file again makes the document load its records and map the way a
        // user's file is loaded, not keep what was built in memory.
        ASSERT_TRUE(doc.OnOpenDocument(path));
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows
        frame->Show();
        ASSERT_TRUE(YieldUntil([&] { return frame->IsShownOnScreen(); }));
        view->OnInitialUpdate();
        ASSERT_TRUE(doc.m_bmpFloor.IsOk());
    }
    void Command(int wxId)
    {
        wxCommandEvent event(wxEVT_MENU, wxId);
        frame->ProcessWindowEvent(event);
    }
    bool Checked(int wxId)
    {
        wxMenuItem* item = frame->GetMenuBar()->FindItem(wxId);
        // Runs the update handlers for this menu; without that the item could still show the mark
        // it had before the command.
        item->GetMenu()->UpdateUI(frame);
        return item->IsChecked();
    }
    // The keyboard follows the pointer without a window manager.
    void TypeOnTheFloor(std::function<void(wxUIActionSimulator&)> type)
    {
        frame->Raise();
        frame->Canvas()->SetFocus();
        wxUIActionSimulator keys;
        keys.MouseMove(frame->Canvas()->GetScreenRect().GetPosition() + wxPoint(300, 250));
        wxYield();
        // The keys are merely sent here. The caller has to process events until their effect
        // shows.
        type(keys);
    }
    std::string SettingsFile() const
    {
        std::ifstream in(f.profile.Path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The line end is part of the search, so "ZoomPercent=10" is not found in a file that says
    // "ZoomPercent=105".
    bool FileSays(const std::string& line) const { return SettingsFile().find(line + "\n") != std::string::npos; }
    wxImage Screen()
    {
        FloorCanvas& canvas = *frame->Canvas();
        // Forces a repaint at once and then reads the painter's own buffer, so windows lying over
        // the canvas do not affect the result.
        canvas.Refresh(false);
        canvas.Update();
        wxYield();
        return canvas.Painter().Buffer().ConvertToImage();
    }
    CString HidePane()
    {
        // Gives the frame an idle pass in which to bring the pane up to date before it is read.
        wxTheApp->ProcessIdle();
        return CString(frame->GetStatusBar()->GetStatusText(kHidePane).utf8_string());
    }
    const wxImage& Picture(int kind) const
    {
        return f.document->m_bmpDevice.Picture(DevicePictures::Slot(kind, LIVESTAT_UNKNOWN));
    }
    // Counts the pixels that equal the kind's picture when its top left corner is laid at (x0,
    // y0). A count equal to width times height means the picture is drawn there whole, with
    // nothing over it.
    int PicturePixelsAt(const wxImage& screen, int kind, int x0, int y0) const
    {
        const wxImage& picture = Picture(kind);
        int same = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                same += At(screen, x0 + x, y0 + y) == At(picture, x, y);
        return same;
    }

    // f comes first because commands is built from its profile and the view refers to its
    // document; members are destroyed in the reverse order.
    DocumentFixture f;
    NoFrameCommands commands{f.profile};
    std::unique_ptr<CTarvelloView> view;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(ViewCommands, ZoomKeysAndMenuItemsGoToTheSettingsFile)
{
    Open();
    auto& doc = f.doc();
    // Plus and star are sent with Shift, as they are typed on a US keyboard. One press moves the
    // zoom by 5, here from 100 to 105.
    TypeOnTheFloor([](wxUIActionSimulator& keys) { keys.Char('+', wxMOD_SHIFT); });
    ASSERT_TRUE(YieldUntil([&] { return doc.m_nZoomPercent == 105; }));
    EXPECT_TRUE(FileSays("ZoomPercent=105"));
    // While Zoom Floormap is on, the device zoom moves together with the floor zoom.
    EXPECT_TRUE(FileSays("ZoomDevicesPercent=105"));
    TypeOnTheFloor([](wxUIActionSimulator& keys) { keys.Char('-'); });
    ASSERT_TRUE(YieldUntil([&] { return doc.m_nZoomPercent == 100; }));
    EXPECT_TRUE(FileSays("ZoomPercent=100"));

    Command(WxId(ID_VIEW_ZOOM_200));
    EXPECT_TRUE(FileSays("ZoomPercent=200"));
    // The 600 x 400 map at 200 percent gives 1200 x 800.
    EXPECT_EQ(frame->Canvas()->GetVirtualSize(), wxSize(1200, 800)) << "the window scrolls over the zoomed floor";
    TypeOnTheFloor([](wxUIActionSimulator& keys) { keys.Char('*', wxMOD_SHIFT); });
    ASSERT_TRUE(YieldUntil([&] { return doc.m_nZoomPercent == 100; }));

    // With Zoom Floormap off the keys change the device zoom only.
    EXPECT_TRUE(Checked(WxId(ID_VIEW_ZOOM_FLOORMAP)));
    Command(WxId(ID_VIEW_ZOOM_FLOORMAP));
    EXPECT_FALSE(Checked(WxId(ID_VIEW_ZOOM_FLOORMAP)));
    EXPECT_TRUE(FileSays("ZoomFloormap=0"));
    TypeOnTheFloor([](wxUIActionSimulator& keys) { keys.Char('+', wxMOD_SHIFT); });
    // The device zoom is awaited this time, because the floor zoom must stay at 100 and could not
    // show that the key has arrived.
    ASSERT_TRUE(YieldUntil([&] { return doc.m_nZoomDevicesPercent == 105; }));
    EXPECT_EQ(doc.m_nZoomPercent, 100);
    EXPECT_TRUE(FileSays("ZoomDevicesPercent=105"));
}

TEST_F(ViewCommands, SlashOpensCustomZoomAndOkWritesItsValues)
{
    Open();
    bool typed = false;
    // The hook answers the dialog in place of a user: when the key opens it, the function below
    // runs and its result becomes the dialog's. The key press and the wait therefore both have to
    // sit inside the macro.
    wxTEST_DIALOG(
        {
            TypeOnTheFloor([](wxUIActionSimulator& keys) { keys.Char('/'); });
            typed = YieldUntil([&] { return f.doc().m_nZoomPercent == 250; });
        },
        CustomZoomAnswer([](CCustomZoomDlg& dialog) {
            // The dialog is answered without being shown, so the values that showing it would put
            // into the fields are transferred by hand.
            dialog.TransferDataToWindow();
            auto field = [&](int id) { return wxStaticCast(dialog.FindWindow(id), wxTextCtrl); };
            EXPECT_EQ(field(CCustomZoomDlg::IDC_ZOOM_FLOORMAP)->GetValue(), "100") << "from the settings file";
            field(CCustomZoomDlg::IDC_ZOOM_FLOORMAP)->ChangeValue("250");
            field(CCustomZoomDlg::IDC_ZOOM_DEVICES)->ChangeValue("40");
            field(CCustomZoomDlg::IDC_FONT_SCALE)->ChangeValue("-3");
            return CustomZoomAnswer::PressOk(dialog);
        }));
    ASSERT_TRUE(typed);
    EXPECT_EQ(f.doc().m_nZoomDevicesPercent, 40);
    // The label font is 14 plus the scale, so -3 gives a height of 11.
    EXPECT_EQ(view->m_nLabelFontHeight, -3 + 14);
    EXPECT_TRUE(FileSays("ZoomPercent=250"));
    EXPECT_TRUE(FileSays("ZoomDevicesPercent=40"));
    EXPECT_TRUE(FileSays("ZoomFontScale=-3"));
}

TEST_F(ViewCommands, HiddenKindsAndMapLeaveThePaintingAndShowInThePane)
{
    Open();
    wxImage screen = Screen();
    const int computerPixels = Picture(HWTYPE_COMPUTER).GetWidth() * Picture(HWTYPE_COMPUTER).GetHeight();
    // Proves that the computer is painted whole at first; otherwise its absence later would mean
    // nothing.
    ASSERT_EQ(PicturePixelsAt(screen, HWTYPE_COMPUTER, 100, 80), computerPixels);
    EXPECT_EQ(HidePane(), "");

    Command(WxId(ID_VIEW_HIDE_COMPUTERS));
    screen = Screen();
    // The point lies 16 pixels right of and below the computer's corner at (100, 80), so the map
    // colour there means that no picture covers it.
    EXPECT_EQ(At(screen, 116, 96), kMapColour) << "the computer is gone";
    EXPECT_EQ(PicturePixelsAt(screen, HWTYPE_PRINTER, 300, 200),
              Picture(HWTYPE_PRINTER).GetWidth() * Picture(HWTYPE_PRINTER).GetHeight());
    EXPECT_TRUE(Checked(WxId(ID_VIEW_HIDE_COMPUTERS)));
    EXPECT_FALSE(Checked(WxId(ID_VIEW_HIDE_PRINTERS)));
    EXPECT_TRUE(FileSays("HideComputers=1"));
    EXPECT_EQ(HidePane(), "HIDE");

    Command(WxId(ID_VIEW_HIDE_FLOORMAP));
    screen = Screen();
    // The point is far from both devices, so it shows the map or, when that is hidden, the white
    // behind it.
    EXPECT_EQ(At(screen, 500, 350), (Rgb{255, 255, 255})) << "the map is hidden";
    EXPECT_TRUE(Checked(WxId(ID_VIEW_HIDE_FLOORMAP)));

    // Hide None undoes both kinds of hiding: the computer and the floor map come back, and their
    // marks are cleared.
    Command(WxId(ID_VIEW_HIDE_NONE));
    screen = Screen();
    EXPECT_EQ(PicturePixelsAt(screen, HWTYPE_COMPUTER, 100, 80), computerPixels);
    EXPECT_EQ(At(screen, 500, 350), kMapColour);
    EXPECT_FALSE(Checked(WxId(ID_VIEW_HIDE_COMPUTERS)));
    EXPECT_FALSE(Checked(WxId(ID_VIEW_HIDE_FLOORMAP)));
    EXPECT_EQ(HidePane(), "");

    // Hide All takes away the devices but leaves the map: the points inside the printer and the
    // computer both show its colour.
    Command(WxId(ID_VIEW_HIDE_ALL));
    screen = Screen();
    EXPECT_EQ(At(screen, 316, 216), kMapColour);
    EXPECT_EQ(At(screen, 116, 96), kMapColour);
    EXPECT_EQ(HidePane(), "HIDE");
    // The setting is written although this floor has no marker.
    EXPECT_TRUE(FileSays("HideMarkers=1"));
}

TEST_F(ViewCommands, DigitOneSwitchesTheNameLine)
{
    Open();
    auto& doc = f.doc();
    ASSERT_FALSE(doc.m_bPropertiesComputer);
    const int fontHeight = view->m_nLabelFontHeight;
    // A strip that starts right under the computer's picture, where the first label line is drawn:
    // 30 pixels wide and about one line of text high.
    const wxRect nameLine(100, 80 + Picture(HWTYPE_COMPUTER).GetHeight(), 30, fontHeight);
    // Counts the pixels with a red value below 100. The map's red is 230, so the bare floor counts
    // 0 and the letters stand out.
    auto dark = [&](const wxImage& screen) {
        int count = 0;
        for (int y = nameLine.y; y < nameLine.GetBottom(); ++y)
            for (int x = nameLine.x; x < nameLine.GetRight(); ++x)
                count += At(screen, x, y).r < 100;
        return count;
    };
    EXPECT_EQ(dark(Screen()), 0);
    TypeOnTheFloor([](wxUIActionSimulator& keys) { keys.Char('1'); });
    ASSERT_TRUE(YieldUntil([&] { return doc.m_bPropertiesComputer; }));
    // The limit is low because the exact number of dark pixels depends on the font.
    EXPECT_GT(dark(Screen()), 10) << "\"ws-01\" is drawn under the computer";
    EXPECT_TRUE(FileSays("PropertiesComputer=1"));
    EXPECT_TRUE(Checked(WxId(ID_VIEW_PROPERTIES_COMPUTERNAME)));
}

TEST_F(ViewCommands, PreviewShowsEachPageWholeInItsWindow)
{
    Open();
    FloorPrinting printing(*view);
    wxPrintPreview* pages = printing.Preview(frame);
    ASSERT_NE(pages, nullptr);
    wxFrame* window = pages->GetFrame();
    ASSERT_TRUE(YieldUntil([&] { return window->IsShownOnScreen(); }));
    wxYield();
    EXPECT_EQ(pages->GetMaxPage(), 1) << "the 600 x 400 floor fits one page";
    // At zoom 100 a preview shows the page at its size on the screen.
    int width = 0, height = 0, screenX = 0, screenY = 0, printerX = 0, printerY = 0;
    // The page size is in printer pixels, so it is scaled by the ratio of the two resolutions and
    // then by the zoom. A page 3300 pixels high at 300 dpi is 1100 high on a 100 dpi screen, and
    // 550 at zoom 50.
    pages->GetPrintout()->GetPageSizePixels(&width, &height);
    pages->GetPrintout()->GetPPIScreen(&screenX, &screenY);
    pages->GetPrintout()->GetPPIPrinter(&printerX, &printerY);
    // The height is divided by this value below.
    ASSERT_GT(printerY, 0);
    const double shown = double(height) * screenY / printerY * pages->GetZoom() / 100;
    const wxSize room = pages->GetCanvas()->GetClientSize();
    EXPECT_LE(shown, room.y) << "the whole page is in the window";
    EXPECT_GT(shown, room.y * 0.8) << "and fills it";
    EXPECT_LE(double(width) * screenX / printerX * pages->GetZoom() / 100, room.x);
    // Closes the preview and lets the idle pass delete it while printing, which created it, is
    // still in scope.
    window->Close(true);
    wxTheApp->ProcessIdle();
}

TEST_F(ViewCommands, PrintCancelledInTheDialogChangesNothing)
{
    Open();
    auto& doc = f.doc();
    // The frame's place is written when it settles; the display settings must stay.
    auto displaySettings = [&] {
        auto all = f.profile.ReadSection("Settings");
        // Drops the entries whose key starts with "Window", which may change without any display
        // command.
        std::erase_if(all, [](const auto& entry) { return entry.first.Left(6) == "Window"; });
        return all;
    };
    const auto settings = displaySettings();
    const auto logged = doc.m_messageLog.Entries().size();
    // The print dialog runs its own loop; Escape is pressed until it has gone.
    bool printing = true;
    int escapes = 0;
    wxTimer escape;
    escape.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // A tick that comes after the dialog has gone must not send Escape to the main window.
        if (!printing)
            return;
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        ++escapes;
    });
    // The timer repeats because a first Escape may come before the dialog is ready to take it.
    escape.Start(500);
    Command(wxID_PRINT);
    printing = false;
    escape.Stop();
    EXPECT_GE(escapes, 1) << "the dialog was shown";
    EXPECT_EQ(doc.m_nZoomPercent, 100);
    // Compares the remaining settings as a whole, so a change to one that the test does not name
    // would show too.
    EXPECT_EQ(displaySettings(), settings);
    EXPECT_EQ(doc.m_messageLog.Entries().size(), logged) << "a cancel is no error";
}
