// Pictures stretched beyond what is worth keeping whole: a device picture at
// the print zoom of a high device zoom, with and without the selection look,
// across the bands of a printed page; and a user photo at the largest photo
// scale on the screen. Each is drawn only where it is seen, pixel for pixel
// as the whole stretch would be.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include "gui/floor_window.h"
#include "floorplan/gui/floor_painter.h"
#include "floorplan/raster_ops.h"
#include "floorplan/startup_settings.h"
#include "support/document_fixture.h"

using gui_testing::At;
using testing_support::AddObject;
using testing_support::DocumentFixture;

namespace {

wxImage Gradient(int width, int height)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, std::uint8_t(x * 2), std::uint8_t(y * 3), std::uint8_t(200));
    return image;
}

class LargeStretch : public ::testing::Test {
protected:
    LargeStretch() : doc(f.MakeDocument()), view(doc, f.ui), painter(view)
    {
        WriteMissingDefaults(f.profile);
        doc.m_bmFloor = {1000, 800};
        doc.m_nZoomDevicesPercent = 2000;
    }
    // The page put together from its bands.
    wxImage Page(FloorSize size)
    {
        wxImage page(size.width, size.height);
        painter.DrawPage(1, size, [&](const wxBitmap& band, int top) {
            ++bands;
            page.Paste(band.ConvertToImage(), 0, top);
        });
        return page;
    }

    DocumentFixture f;
    CTarvelloDoc& doc;
    CTarvelloView view;
    FloorPainter painter;
    int bands = 0;
};

} // namespace

TEST_F(LargeStretch, PicturesAtThePrintZoomOfAHighDeviceZoomCrossTheBands)
{
    // Pages of 3000 x 2000: print scale 3, devices at 6000 %, a 1920-pixel picture.
    const FloorSize pageSize{3000, 2000};
    AddObject(doc, HWTYPE_COMPUTER, {20, 10});
    CHardware& selected = AddObject(doc, HWTYPE_PRINTER, {700, 10});
    selected.m_bSelected = true;
    const wxImage page = Page(pageSize);
    ASSERT_GT(bands, 1) << "the picture lies across a band's edge";
    const int size = 1920;
    const wxImage& computer = doc.m_bmpDevice.Picture(DevicePictures::Slot(HWTYPE_COMPUTER, LIVESTAT_UNKNOWN));
    const wxImage& printer = doc.m_bmpDevice.Picture(DevicePictures::Slot(HWTYPE_PRINTER, LIVESTAT_UNKNOWN));
    const wxImage stretchedComputer = StretchNearest(computer, size, size);
    const wxImage stretchedPrinter = StretchNearest(printer, size, size);
    int wrong = 0;
    int wrongLook = 0;
    for (int y = 1; y < size - 1; y += 37) {
        const int pageY = 30 + y;
        if (pageY >= pageSize.height)
            break;
        for (int x = 1; x < size - 1; x += 37) {
            wrong += At(page, 60 + x, pageY) != At(stretchedComputer, x, y);
            // The printer starts at 2100: the part on the page, inverted on blue.
            if (2100 + x < pageSize.width) {
                const Rgb p = At(stretchedPrinter, x, y);
                wrongLook += At(page, 2100 + x, pageY) != (Rgb{std::uint8_t(255 - p.r), std::uint8_t(255 - p.g), 255});
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(wrongLook, 0);
}

TEST_F(LargeStretch, PhotoAtTheLargestScaleIsDrawnWhereItIsSeen)
{
    const auto folder = f.dir / "photos";
    std::filesystem::create_directories(folder);
    const wxImage photo = Gradient(128, 100);
    ASSERT_TRUE(photo.SaveFile(wxString::FromUTF8((folder / "jdoe.bmp").string()), wxBITMAP_TYPE_BMP));
    doc.m_strPhotoFolder = CString(folder.string());
    view.m_dPhotoFactor = ClampPhotoScale(1000000) * 4 * 0.01;
    CHardware& pc = AddObject(doc, HWTYPE_COMPUTER, {700, 50});
    pc.m_strUsername = "jdoe";
    pc.m_bHighlight = true;
    // A 640-pixel picture: the photo is 25600 x 20000 pixels, right edge at x 700.
    const FloorSize client{800, 600};
    wxBitmap target(client.width, client.height, 24);
    {
        wxMemoryDC dc(target);
        painter.OnDraw(dc, {}, client, wxRect(0, 0, client.width, client.height));
    }
    const wxImage screen = target.ConvertToImage();
    const wxImage whole = StretchNearestPart(photo, 25600, 20000, {24900 + 350, 300 - 50, 24900 + 351, 300 - 49});
    ASSERT_TRUE(whole.IsOk());
    EXPECT_EQ(At(screen, 350, 300), At(whole, 0, 0));
    EXPECT_EQ(At(screen, 699, 590), At(photo, 127, 540 * 100 / 20000));
}
