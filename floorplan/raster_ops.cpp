/*
 * Works directly on wxImage's RGB bytes, three per pixel, row after row from the top. Rectangles
 * are half-open: right and bottom lie one past the last pixel, and a width or height below 1 means
 * empty. To draw a selected object in part, StretchNearestPart can make the visible piece, which
 * the area form of SelectionLook then lays over the backdrop. An invalid wxImage signals failure,
 * so a result needs an IsOk test.
 */
#include "floorplan/raster_ops.h"

#include <algorithm>

wxImage StretchNearest(const wxImage& picture, int width, int height)
{
    if (!picture.IsOk() || width < 1 || height < 1)
        return {};
    if (width == picture.GetWidth() && height == picture.GetHeight())
        return picture;
    return picture.Scale(width, height, wxIMAGE_QUALITY_NEAREST);
}

wxImage StretchNearestPart(const wxImage& picture, int width, int height, FloorRect part)
{
    // Clipping also guards the divisions below: a width or height below 1 leaves an empty part,
    // which returns before either step is computed.
    part = IntersectRect(part, {0, 0, width, height});
    if (!picture.IsOk() || part.Width() < 1 || part.Height() < 1)
        return {};
    // The same 16.16 fixed-point steps as the image's own nearest-neighbour
    // scaling, so a part matches the whole stretch pixel for pixel.
    const std::uint64_t sourceWidth = std::uint64_t(picture.GetWidth());
    // Rounding the step down keeps the source index in range: 100 pixels stretched to 300 give a
    // step of 21845, and the last x, 299, reads source pixel 99.
    const std::uint64_t xStep = (sourceWidth << 16) / std::uint64_t(width);
    const std::uint64_t yStep = (std::uint64_t(picture.GetHeight()) << 16) / std::uint64_t(height);
    wxImage result(part.Width(), part.Height(), false);
    const unsigned char* in = picture.GetData();
    unsigned char* out = result.GetData();
    for (int y = part.top; y < part.bottom; ++y) {
        const unsigned char* row = in + 3 * ((std::uint64_t(y) * yStep >> 16) * sourceWidth);
        for (int x = part.left; x < part.right; ++x) {
            const unsigned char* s = row + 3 * (std::uint64_t(x) * xStep >> 16);
            *out++ = s[0];
            *out++ = s[1];
            *out++ = s[2];
        }
    }
    return result;
}

wxImage ShrinkAveraged(const wxImage& map, int percent)
{
    if (!map.IsOk())
        return {};
    const int width = int(Zoomed(map.GetWidth(), percent));
    const int height = int(Zoomed(map.GetHeight(), percent));
    if (width < 1 || height < 1)
        return {};
    return map.Scale(width, height, wxIMAGE_QUALITY_HIGH);
}

FloorRect UnionRect(FloorRect a, FloorRect b)
{
    // Emptiness is tested first because min and max would take in an empty rectangle's corner: all
    // zeros with {10, 10, 20, 20} would give {0, 0, 20, 20}.
    const bool aEmpty = a.Width() < 1 || a.Height() < 1;
    const bool bEmpty = b.Width() < 1 || b.Height() < 1;
    if (aEmpty)
        return bEmpty ? FloorRect{} : b;
    if (bEmpty)
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

FloorRect IntersectRect(FloorRect a, FloorRect b)
{
    const FloorRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                      std::min(a.bottom, b.bottom)};
    return r.Width() < 1 || r.Height() < 1 ? FloorRect{} : r;
}

wxImage SelectionLook(const wxImage& stretched, FloorRect frame, FloorRect picture, wxImage backdrop)
{
    return SelectionLook(stretched, frame, picture, UnionRect(frame, picture), std::move(backdrop));
}

wxImage SelectionLook(const wxImage& stretchedPart, FloorRect frame, FloorRect picture, FloorRect area,
                      wxImage backdrop)
{
    // The sizes must agree because pixel() uses the area's width as the row length of the
    // backdrop.
    if (!backdrop.IsOk() || backdrop.GetWidth() != area.Width() || backdrop.GetHeight() != area.Height())
        return {};
    unsigned char* out = backdrop.GetData();
    const std::size_t stride = std::size_t(area.Width());
    // Does no range check, so both loops below run only over rectangles clipped to the area.
    auto pixel = [&](int x, int y) {
        return out + 3 * (std::size_t(y - area.top) * stride + std::size_t(x - area.left));
    };

    const FloorRect fill = IntersectRect(frame, area);
    for (int y = fill.top; y < fill.bottom; ++y) {
        for (int x = fill.left; x < fill.right; ++x) {
            // Measured against the frame, not the clipped fill, so an area that cuts through the
            // frame gets no false outline along the cut.
            const bool outline = x == frame.left || y == frame.top || x == frame.right - 1 || y == frame.bottom - 1;
            const Rgb colour = outline ? floor_colours::kBlack : floor_colours::kBlue;
            unsigned char* p = pixel(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
    const FloorRect shown = IntersectRect(picture, area);
    // A missing or wrongly sized picture still leaves the frame drawn.
    if (!stretchedPart.IsOk() || stretchedPart.GetWidth() != shown.Width() ||
        stretchedPart.GetHeight() != shown.Height())
        return backdrop;
    const unsigned char* in = stretchedPart.GetData();
    for (int y = shown.top; y < shown.bottom; ++y) {
        for (int x = shown.left; x < shown.right; ++x) {
            const unsigned char* s =
                in + 3 * (std::size_t(y - shown.top) * std::size_t(shown.Width()) + std::size_t(x - shown.left));
            unsigned char* p = pixel(x, y);
            // Reads what the fill has just written, so the fill must come first. White in the
            // picture (255) keeps the destination, black (0) turns it white; the cast drops the
            // high bits that ~ sets in the promoted int.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(~s[c] | p[c]);
        }
    }
    return backdrop;
}
