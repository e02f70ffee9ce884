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

namespace {

// The source pixels [first, last) along one axis that destination pixel i
// stands for when `from` pixels become `to`: one when it grows, all those it
// replaces when it shrinks.
std::pair<int, int> SourceSpan(int i, int from, int to)
{
    const int first = int(std::int64_t(i) * from / to);
    const int last = std::max(first + 1, int(std::int64_t(i + 1) * from / to));
    return {first, last};
}

} // namespace

wxImage StretchPicture(const wxImage& picture, int width, int height)
{
    if (!picture.IsOk() || width < 1 || height < 1)
        return {};
    const int sourceWidth = picture.GetWidth();
    const int sourceHeight = picture.GetHeight();
    if (width >= sourceWidth && height >= sourceHeight)
        return StretchNearest(picture, width, height);
    wxImage out(width, height, false);
    const unsigned char* in = picture.GetData();
    unsigned char* pixel = out.GetData();
    for (int y = 0; y < height; ++y) {
        const auto [top, bottom] = SourceSpan(y, sourceHeight, height);
        for (int x = 0; x < width; ++x) {
            const auto [left, right] = SourceSpan(x, sourceWidth, width);
            unsigned char kept[3] = {255, 255, 255};
            for (int sy = top; sy < bottom; ++sy) {
                const unsigned char* row = in + 3 * std::size_t(sy) * std::size_t(sourceWidth);
                for (int sx = left; sx < right; ++sx)
                    for (int c = 0; c < 3; ++c)
                        kept[c] &= row[3 * std::size_t(sx) + std::size_t(c)];
            }
            for (int c = 0; c < 3; ++c)
                *pixel++ = kept[c];
        }
    }
    return out;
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
    const bool aEmpty = a.Width() < 1 || a.Height() < 1;
    const bool bEmpty = b.Width() < 1 || b.Height() < 1;
    if (aEmpty)
        return bEmpty ? FloorRect{} : b;
    if (bEmpty)
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

wxImage SelectionLook(const wxImage& stretched, FloorRect frame, FloorRect picture, wxImage backdrop)
{
    const FloorRect box = UnionRect(frame, picture);
    if (!backdrop.IsOk() || backdrop.GetWidth() != box.Width() || backdrop.GetHeight() != box.Height())
        return {};
    unsigned char* out = backdrop.GetData();
    const int stride = box.Width();
    auto pixel = [&](int x, int y) { return out + 3 * (std::size_t(y - box.top) * std::size_t(stride) + std::size_t(x - box.left)); };

    for (int y = frame.top; y < frame.bottom; ++y) {
        for (int x = frame.left; x < frame.right; ++x) {
            const bool outline = x == frame.left || y == frame.top || x == frame.right - 1 || y == frame.bottom - 1;
            const Rgb colour = outline ? floor_colours::kBlack : floor_colours::kBlue;
            unsigned char* p = pixel(x, y);
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
    if (!stretched.IsOk() || stretched.GetWidth() != picture.Width() || stretched.GetHeight() != picture.Height())
        return backdrop;
    const unsigned char* in = stretched.GetData();
    for (int y = picture.top; y < picture.bottom; ++y) {
        for (int x = picture.left; x < picture.right; ++x) {
            const unsigned char* s =
                in + 3 * (std::size_t(y - picture.top) * std::size_t(picture.Width()) + std::size_t(x - picture.left));
            unsigned char* p = pixel(x, y);
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(~s[c] | p[c]);
        }
    }
    return backdrop;
}
