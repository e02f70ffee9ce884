// Stretches too large to make whole (a device picture or a photo at the zoom
// of a printed page) are made one part at a time: every part must be the
// whole stretch's pixels there, and the selection look made over a part the
// whole look's.
#include <gtest/gtest.h>

#include "floorplan/raster_ops.h"

namespace {

// Every pixel different, so a part taken from the wrong place shows.
wxImage Gradient(int width, int height)
{
    wxImage image(width, height);
    // The casts wrap at 256, but 7 and 11 are odd, so red differs across 256 columns and green
    // across 256 rows. The largest picture made here is 128 x 96.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x * 3 + y * 5));
    return image;
}

// The rectangle is in the whole's pixels, with right and bottom just outside it. Sizes are
// compared first because the byte comparison relies on the part holding that many pixels.
bool SamePixels(const wxImage& part, const wxImage& whole, FloorRect at)
{
    if (!part.IsOk() || part.GetWidth() != at.Width() || part.GetHeight() != at.Height())
        return false;
    const wxImage there = whole.GetSubImage(wxRect(at.left, at.top, at.Width(), at.Height()));
    // wxImage keeps three bytes per pixel with no padding between rows, so one run covers the full
    // rectangle.
    return std::equal(part.GetData(), part.GetData() + 3 * at.Width() * at.Height(), there.GetData());
}

} // namespace

TEST(RasterParts, APartOfAStretchIsThatPartOfTheWholeStretch)
{
    struct Case {
        FloorSize picture, stretched;
        FloorRect part;
    };
    // Uneven ratios matter most: 32 to 450 gives 14.0625 columns per picture column, so scaling
    // restarted at a part's own left edge would pick other columns than the whole does.
    const Case cases[] = {
        {{32, 32}, {96, 96}, {0, 0, 96, 96}},
        {{32, 32}, {96, 96}, {10, 20, 50, 77}},
        {{32, 32}, {450, 450}, {449, 0, 450, 450}},
        {{32, 20}, {100, 63}, {33, 7, 99, 62}},
        {{128, 96}, {40, 30}, {5, 5, 35, 25}},   // shrunk
        {{32, 32}, {32, 32}, {8, 8, 16, 16}},    // as it is
        {{7, 3}, {1000, 9}, {990, 0, 1000, 9}},
    };
    for (const auto& c : cases) {
        const wxImage picture = Gradient(c.picture.width, c.picture.height);
        const wxImage whole = StretchNearest(picture, c.stretched.width, c.stretched.height);
        const wxImage part = StretchNearestPart(picture, c.stretched.width, c.stretched.height, c.part);
        EXPECT_TRUE(SamePixels(part, whole, c.part))
            << c.picture.width << "x" << c.picture.height << " to " << c.stretched.width << "x" << c.stretched.height
            << " at " << c.part.left << "," << c.part.top;
    }
}

TEST(RasterParts, PartsOutsideTheStretchAreCutOrEmpty)
{
    const wxImage picture = Gradient(8, 8);
    // Only columns 70 to 80 and rows 0 to 5 of this rectangle lie in the 80 x 80 stretch, which
    // leaves 10 x 5 pixels.
    const wxImage cut = StretchNearestPart(picture, 80, 80, {70, -10, 120, 5});
    EXPECT_EQ(cut.GetWidth(), 10);
    EXPECT_EQ(cut.GetHeight(), 5);
    // A part that starts at the right edge, 80, shares no pixel with the stretch, so the result is
    // an image that is not Ok.
    EXPECT_FALSE(StretchNearestPart(picture, 80, 80, {80, 0, 90, 10}).IsOk());
    EXPECT_FALSE(StretchNearestPart(picture, 0, 80, {0, 0, 10, 10}).IsOk());
    EXPECT_FALSE(StretchNearestPart(wxImage(), 80, 80, {0, 0, 10, 10}).IsOk());
}

TEST(RasterParts, SelectionLookOverAPartIsThatPartOfTheWholeLook)
{
    const wxImage picture = Gradient(16, 12);
    const FloorRect frame{100, 50, 148, 98};   // 48 x 48
    const FloorRect shown{100, 50, 164, 98};   // the picture reaches past the frame
    const FloorRect box = UnionRect(frame, shown);
    wxImage under(box.Width(), box.Height());
    under.SetRGB(wxRect(0, 0, box.Width(), box.Height()), 0, 128, 0);
    const wxImage stretched = StretchNearest(picture, shown.Width(), shown.Height());
    const wxImage whole = SelectionLook(stretched, frame, shown, under);
    ASSERT_TRUE(whole.IsOk());

    // The areas are the full box, one across the frame's right edge at 148, and a strip of 3 x 1
    // that starts on the frame's last pixel.
    for (const FloorRect area : {FloorRect{100, 50, 164, 98}, FloorRect{120, 60, 160, 70}, FloorRect{147, 97, 150, 98}}) {
        // Box coordinates, in which the whole look is stored: {120, 60, 160, 70} becomes {20, 10,
        // 60, 20}.
        const FloorRect local{area.left - box.left, area.top - box.top, area.right - box.left, area.bottom - box.top};
        const FloorRect inPicture = IntersectRect(shown, area);
        const wxImage part = StretchNearestPart(picture, shown.Width(), shown.Height(),
                                                {inPicture.left - shown.left, inPicture.top - shown.top,
                                                 inPicture.right - shown.left, inPicture.bottom - shown.top});
        // This overload takes a picture and a background already cut to the area, while frame and
        // shown stay in full coordinates.
        const wxImage look =
            SelectionLook(part, frame, shown, area, under.GetSubImage(wxRect(local.left, local.top, area.Width(), area.Height())));
        EXPECT_TRUE(SamePixels(look, whole, local)) << area.left << "," << area.top;
    }
}
