// A floor in a real window for GUI tests: a frame whose one child is the
// floor canvas, over a data file with a floor record and one computer, and
// the modal dialogs answered at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

namespace gui_testing {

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

inline Rgb At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// A map of one colour, written as a bitmap file.
inline void WritePlainMap(const std::filesystem::path& path, int width, int height, Rgb colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.r, colour.g, colour.b);
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_BMP));
}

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

    // A data file whose floor record names `map`, with the objects that
    // `addObjects` adds, by default one computer at (40, 30).
    void Open(const std::filesystem::path& map, const std::function<void(CTarvelloDoc&)>& addObjects = {})
    {
        auto& doc = f.MakeDocument();
        ASSERT_TRUE(doc.OnNewDocument());
        testing_support::AddObject(doc, HWTYPE_FLOOR, {}).m_strName = CString(map.string());
        if (addObjects) {
            addObjects(doc);
        } else {
            CHardware& pc = testing_support::AddObject(doc, HWTYPE_COMPUTER, {40, 30});
            pc.m_strName = "ws-01";
            pc.m_strIP = "127.0.0.1";
        }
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

    testing_support::DocumentFixture f;
    wxFrame* frame = nullptr;
    std::unique_ptr<platform::WxUiServices> ui;
    std::unique_ptr<CTarvelloView> view;
    FloorCanvas* canvas = nullptr;
    int paints = 0;
    RecordingDialogHook dialogs;
};

} // namespace gui_testing
