// Sizes, rectangles, colours and the zoom arithmetic of the floor. Every zoomed
// value is trunc(v x percent / 100), computed in 64 bits so that no position
// of a shared data file can overflow it.
#pragma once

#include <cstdint>

#include "floorplan/hardware.h"

struct FloorSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FloorSize&, const FloorSize&) = default;
};

// Left and top inside, right and bottom outside, as the drawing's rectangles.
struct FloorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const FloorRect&, const FloorRect&) = default;
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace floor_colours {
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGrey{190, 190, 190};
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kAreaYellow{240, 240, 0};
inline constexpr Rgb kBlack{0, 0, 0};
} // namespace floor_colours

// trunc(v x percent / 100), truncating toward zero.
constexpr std::int64_t Zoomed(std::int64_t value, int percent)
{
    return value * percent / 100;
}

// trunc(v x 100 / percent): from zoomed pixels back to floor pixels.
constexpr std::int64_t Unzoomed(std::int64_t value, int percent)
{
    return percent > 0 ? value * 100 / percent : value;
}

// Narrows a 64-bit coordinate to what a screen or device context can take.
constexpr int ToCoordinate(std::int64_t value)
{
    constexpr std::int64_t kLimit = 1 << 30;
    return int(value < -kLimit ? -kLimit : value > kLimit ? kLimit : value);
}
