// The floor in a real window: the missing-map message as the user sees it,
// map paths that are no bitmap, scrolling, and the hover look painted where
// the mouse rests.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "gui/yield_until.h"
#include "floorplan/gui/floor_canvas.h"
#include "floorplan/startup_settings.h"
#include "platform/wx/wx_ui_services.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;

namespace {

// Answers every modal dialog at once and keeps the message boxes' texts.
class RecordingDialogHook final : public wxModalDialogHook {
public:
    RecordingDialogHook() { Register(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage().utf8_string());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    std::vector<std::string> messages;
};

class FloorWindow : public ::testing::Test {
protected:
    FloorWindow()
    {
        WriteMissingDefaults(f.profile);
        frame = new wxFrame(nullptr, wxID_ANY, "floor"); // wx owns top-level windows
        frame->SetClientSize(640, 480);
        ui = std::make_unique<platform::WxUiServices>(frame, [](int) {});
    }
    ~FloorWindow() override
    {
        if (canvas)
            canvas->Destroy();
        frame->Destroy();
        wxTheApp->ProcessIdle(); // deletes the frame
    }

    // A data file whose floor record names `map`, with one computer at (40, 30).
    void Open(const std::filesystem::path& map)
    {
        auto& doc = f.MakeDocument();
        ASSERT_TRUE(doc.OnNewDocument());
        auto floor = std::make_unique<CHardware>();
        floor->m_nType = HWTYPE_FLOOR;
        floor->m_strName = CString(map.string());
        doc.m_arrDevices.push_back(std::move(floor));
        auto pc = std::make_unique<CHardware>();
        pc->m_nType = HWTYPE_COMPUTER;
        pc->m_nRecID = 1;
        pc->m_ptPos = {40, 30};
        pc->m_strName = "ws-01";
        pc->m_strIP = "127.0.0.1";
        doc.m_arrDevices.push_back(std::move(pc));
        const auto path = f.dir / "floor.tl";
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_TRUE(doc.OnOpenDocument(path));
        view = std::make_unique<CTarvelloView>(doc, *ui);
        canvas = new FloorCanvas(frame, *view); // owned by the frame
        canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        });
        ui->SetWindow(frame);
        frame->Show();
        frame->SendSizeEvent(); // the frame's one child fills its client area
        view->OnInitialUpdate();
        ASSERT_TRUE(YieldUntil([&] { return canvas->IsShownOnScreen(); }));
    }
    wxImage Screen()
    {
        // A paint of the whole window through its paint event; the buffer it
        // copied to the window is what the window shows.
        const int before = paints;
        canvas->Refresh(false);
        EXPECT_TRUE(YieldUntil([&] { return paints > before; })) << "no paint came";
        return canvas->Painter().Buffer().ConvertToImage();
    }

    DocumentFixture f;
    wxFrame* frame = nullptr;
    std::unique_ptr<platform::WxUiServices> ui;
    std::unique_ptr<CTarvelloView> view;
    FloorCanvas* canvas = nullptr;
    int paints = 0;
    RecordingDialogHook dialogs;
};

Rgb At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

} // namespace

TEST_F(FloorWindow, MissingMapIsAnnouncedInAMessageBox)
{
    const auto missing = f.dir / "nowhere" / "floor.bmp";
    Open(missing);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Floor map file " + missing.string() + " does not exist!"});
    EXPECT_EQ(f.doc().m_bmFloor, (FloorSize{canvas->GetClientSize().x, canvas->GetClientSize().y}))
        << "the floor takes the window's size";
    const wxImage screen = Screen();
    ASSERT_TRUE(screen.IsOk());
    EXPECT_EQ(At(screen, 600, 400), (Rgb{255, 255, 255})) << "no map layer";
}

TEST_F(FloorWindow, MapPathsThatAreNoBitmapNeitherHangNorCrash)
{
    std::filesystem::create_directory(f.dir / "folder.bmp");
    ASSERT_EQ(::mkfifo((f.dir / "pipe.bmp").c_str(), 0600), 0);
    std::ofstream(f.dir / "text.bmp") << "this is no bitmap";
    for (const char* name : {"folder.bmp", "pipe.bmp", "text.bmp"}) {
        SCOPED_TRACE(name);
        Open(f.dir / name);
        EXPECT_TRUE(dialogs.messages.empty()) << "the file exists: nothing to announce";
        const wxImage screen = Screen();
        ASSERT_TRUE(screen.IsOk());
        EXPECT_EQ(At(screen, 600, 400), (Rgb{255, 255, 255}));
        canvas->Destroy();
        canvas = nullptr;
    }
}

TEST_F(FloorWindow, ScrollingMovesTheFloorAndHoverShowsTheLook)
{
    const auto map = f.dir / "map.bmp";
    wxImage image(2000, 1500);
    image.SetRGB(wxRect(0, 0, 2000, 1500), 220, 230, 240);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(map.string()), wxBITMAP_TYPE_BMP));
    Open(map);
    ASSERT_TRUE(dialogs.messages.empty());
    auto& doc = f.doc();
    doc.m_bPropertiesComputer = doc.m_bPropertiesIPAddress = false;
    const wxImage& picture = doc.m_bmpDevice.Picture(DevicePictures::Slot(HWTYPE_COMPUTER, 0));

    wxImage screen = Screen();
    EXPECT_EQ(At(screen, 40 + 16, 30 + 16), At(picture, 16, 16));
    EXPECT_EQ(At(screen, 300, 300), (Rgb{220, 230, 240}));

    canvas->Scroll(20, 10);
    screen = Screen();
    EXPECT_EQ(At(screen, 20 + 16, 20 + 16), At(picture, 16, 16)) << "drawn at its place minus the scroll";

    // The mouse over the picture: both texts on grey below it.
    wxMouseEvent move(wxEVT_MOTION);
    move.SetPosition(wxPoint(20 + 5, 20 + 5));
    canvas->GetEventHandler()->ProcessEvent(move);
    EXPECT_TRUE(doc.m_arrDevices.back()->m_bHighlight);
    screen = Screen();
    int grey = 0;
    for (int x = 20; x < 50; ++x)
        grey += At(screen, x, 20 + 32 + 11) == (Rgb{190, 190, 190});
    EXPECT_GT(grey, 10) << "the IP line's box under the name's";

    move.SetPosition(wxPoint(400, 400));
    canvas->GetEventHandler()->ProcessEvent(move);
    EXPECT_FALSE(doc.m_arrDevices.back()->m_bHighlight);
    screen = Screen();
    EXPECT_EQ(At(screen, 25, 20 + 32 + 11), (Rgb{220, 230, 240})) << "the labels are gone again";
}
