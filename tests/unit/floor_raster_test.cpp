// The selection look is our own pixel code (the screen's device contexts have
// no NOT-source-OR-destination operation): over the blue frame a picture shows
// inverted with full blue, and at the frame's black outline fully inverted.
#include <gtest/gtest.h>

#include "floorplan/raster_ops.h"

namespace {

Rgb At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

} // namespace

TEST(FloorRaster, SelectionLookInvertsThePictureOverTheBlueFrame)
{
    wxImage picture(4, 4);
    picture.SetRGB(wxRect(0, 0, 4, 4), 10, 200, 30);
    picture.SetRGB(2, 2, 255, 255, 255);
    const FloorRect frame{0, 0, 4, 4};
    wxImage look = SelectionLook(picture, frame, frame, wxImage(4, 4));
    ASSERT_TRUE(look.IsOk());
    EXPECT_EQ(At(look, 1, 1), (Rgb{245, 55, 255})) << "inside: NOT source OR blue";
    EXPECT_EQ(At(look, 2, 2), (Rgb{0, 0, 255})) << "a white pixel leaves the blue fill";
    EXPECT_EQ(At(look, 0, 0), (Rgb{245, 55, 225})) << "outline: NOT source OR black";
    EXPECT_EQ(At(look, 3, 1), (Rgb{245, 55, 225}));
}

TEST(FloorRaster, PictureBeyondItsFrameCombinesWithWhatLiesUnder)
{
    wxImage picture(3, 2);
    picture.SetRGB(wxRect(0, 0, 3, 2), 0, 0, 0);
    wxImage under(3, 3);
    under.SetRGB(wxRect(0, 0, 3, 3), 0, 128, 0);
    const FloorRect frame{10, 10, 12, 13};  // 2 x 3
    const FloorRect pictureRect{10, 10, 13, 12}; // 3 x 2
    wxImage look = SelectionLook(picture, frame, pictureRect, under);
    ASSERT_EQ(look.GetWidth(), 3);
    ASSERT_EQ(look.GetHeight(), 3);
    EXPECT_EQ(At(look, 2, 0), (Rgb{255, 255, 255})) << "NOT black OR green is white";
    EXPECT_EQ(At(look, 2, 2), (Rgb{0, 128, 0})) << "outside both: untouched";
    EXPECT_EQ(At(look, 0, 2), (Rgb{0, 0, 0})) << "frame outline below the picture";
}

TEST(FloorRaster, NoPixelsNoImage)
{
    EXPECT_FALSE(StretchNearest(wxImage(4, 4), 0, 4).IsOk());
    EXPECT_FALSE(StretchPicture(wxImage(4, 4), 4, 0).IsOk());
    EXPECT_FALSE(StretchPicture(wxImage(), 4, 4).IsOk());
    EXPECT_FALSE(StretchNearest(wxImage(), 4, 4).IsOk());
    EXPECT_FALSE(ShrinkAveraged(wxImage(100, 100), 0).IsOk());
    EXPECT_EQ(ShrinkAveraged(wxImage(100, 100), 25).GetSize(), wxSize(25, 25));
}

TEST(FloorRaster, ShrinkingKeepsThinLinesVisible)
{
    wxImage map(100, 100);
    map.SetRGB(wxRect(0, 0, 100, 100), 255, 255, 255);
    map.SetRGB(wxRect(41, 0, 1, 100), 0, 0, 0); // a one-pixel wall
    wxImage shrunk = ShrinkAveraged(map, 25);
    int darkest = 255;
    for (int x = 0; x < shrunk.GetWidth(); ++x)
        darkest = std::min<int>(darkest, shrunk.GetRed(x, 12));
    EXPECT_LT(darkest, 230) << "dropping pixels would lose the wall entirely";
}

TEST(FloorRaster, ShrunkPicturesKeepEveryDarkPixelTheyStandFor)
{
    // 8 x 6 on white: a black column at 3, a black row at 5, a red and a
    // green pixel side by side, a grey one.
    wxImage picture(8, 6);
    picture.SetRGB(wxRect(0, 0, 8, 6), 255, 255, 255);
    picture.SetRGB(wxRect(3, 0, 1, 6), 0, 0, 0);
    picture.SetRGB(wxRect(0, 5, 8, 1), 0, 0, 0);
    picture.SetRGB(6, 0, 255, 0, 0);
    picture.SetRGB(7, 0, 0, 255, 0);
    picture.SetRGB(0, 2, 190, 190, 190);
    const wxImage half = StretchPicture(picture, 4, 3);
    ASSERT_EQ(half.GetSize(), wxSize(4, 3));
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    const Rgb want[3][4] = {
        {white, black, white, black},           // red AND green is black
        {{190, 190, 190}, black, white, white}, // grey AND white is grey
        {black, black, black, black},           // rows 4 and 5, with the black row
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(half, x, y), want[y][x]) << x << "," << y;

    // Shrinking one way and growing the other: pixels repeat where it grows.
    const wxImage narrowTall = StretchPicture(picture, 4, 12);
    EXPECT_EQ(At(narrowTall, 1, 0), black);
    EXPECT_EQ(At(narrowTall, 0, 4), (Rgb{190, 190, 190}));
    EXPECT_EQ(At(narrowTall, 0, 5), (Rgb{190, 190, 190}));
    EXPECT_EQ(At(narrowTall, 0, 6), white);
    // Growing both ways repeats pixels, as before.
    EXPECT_EQ(At(StretchPicture(picture, 16, 12), 7, 11), black);
    EXPECT_EQ(At(StretchPicture(picture, 16, 12), 8, 0), white);
}

