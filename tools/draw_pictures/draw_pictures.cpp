// Draws the 37 device pictures (32 x 32, 24-bit BMP) and the program icon
// (64 x 64 PNG) so that they can be drawn again after a change. Not part of the
// build; from the repository root:
//   g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic tools/draw_pictures/draw_pictures.cpp -o /tmp/draw_pictures && /tmp/draw_pictures res/

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// Picture units with y growing downwards; on a canvas with the default placement one unit is one
// pixel.
struct Pt {
    double x, y;
};

// A shape is a signed distance in picture units: negative inside, positive
// outside. Growing or shrinking a shape is then only a shift of the threshold,
// which is how outlines of any shape are drawn.
struct Shape {
    // Limits the scan in Canvas::Fill, so samples beyond these bounds (widened by the growth) are
    // not tested: bounds that are too tight would cut the shape off.
    double x0, y0, x1, y1; // bounds
    std::function<double(Pt)> distance;
};

double SegmentDistance(Pt p, Pt a, Pt b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The clamp holds the nearest point between the ends, which is what rounds the ends of a
    // stroke. If both ends coincide, len2 is 0 and t stays 0, so the segment acts as a single
    // point instead of dividing by zero.
    const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Covers the pixels x0 .. x1-1 and y0 .. y1-1 when the corners are whole numbers.
Shape Rect(double x0, double y0, double x1, double y1, double radius = 0)
{
    // The half sizes are reduced by the radius and the radius is taken off the distance again,
    // which rounds the corners. With radius 0, Rect(0, 0, 10, 10) gives 2 at (12, 5), where qx = 7
    // - 5, and -4 at (5, 4), where the nearest edge is the top one.
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const double hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return {x0, y0, x1, y1, [=](Pt p) {
                const double qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
                const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
                return outside + std::min(std::max(qx, qy), 0.0) - radius;
            }};
}

Shape Circle(double cx, double cy, double r)
{
    return {cx - r, cy - r, cx + r, cy + r, [=](Pt p) { return std::hypot(p.x - cx, p.y - cy) - r; }};
}

Shape Ellipse(double cx, double cy, double rx, double ry)
{
    // Exact only on the edge, where it is zero; elsewhere it is a scaled estimate. With radii 6
    // and 1.6, a point 12 units to the right of the centre gives (2 - 1) * 1.6 = 1.6, though it is
    // 6 units from the edge. Both radii must be above zero.
    return {cx - rx, cy - ry, cx + rx, cy + ry, [=](Pt p) {
                return (std::hypot((p.x - cx) / rx, (p.y - cy) / ry) - 1) * std::min(rx, ry);
            }};
}

// A stroke with round ends.
Shape Line(Pt a, Pt b, double width)
{
    const double h = width / 2;
    return {std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::max(a.x, b.x) + h,
            std::max(a.y, b.y) + h, [=](Pt p) { return SegmentDistance(p, a, b) - h; }};
}

// The last point is joined to the first, so callers don't repeat it, and the points may run in
// either direction.
Shape Polygon(std::vector<Pt> points)
{
    // The bounds are worked out before the points are moved into the lambda, which then owns them.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const Pt& q : points) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1, y1, [points = std::move(points)](Pt p) {
                double nearest = 1e9;
                bool inside = false;
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const Pt& a = points[i];
                    const Pt& b = points[j];
                    nearest = std::min(nearest, SegmentDistance(p, a, b));
                    // Counts the edges crossed by a ray going right from p; an odd number means
                    // inside. The first test takes only edges whose ends lie on different sides of
                    // p.y, so horizontal edges are skipped and b.y - a.y is never zero in the
                    // division.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                        inside = !inside;
                }
                return inside ? -nearest : nearest;
            }};
}

// A band of the circle of radius r around c, with round ends, running
// counter-clockwise from `from` to `to` degrees (0 is three o'clock).
Shape Arc(Pt c, double r, double width, double from, double to)
{
    const double h = width / 2;
    const double span = to - from;
    const double rad = std::numbers::pi / 180;
    // The centres of the round ends. The sine is subtracted because y grows downwards while the
    // angles run counter-clockwise.
    const Pt a{c.x + r * std::cos(from * rad), c.y - r * std::sin(from * rad)};
    const Pt b{c.x + r * std::cos(to * rad), c.y - r * std::sin(to * rad)};
    return {c.x - r - h, c.y - r - h, c.x + r + h, c.y + r + h, [=](Pt p) {
                const double angle = std::atan2(c.y - p.y, p.x - c.x) / rad;
                // Adding 720 keeps the left operand of fmod positive for the angles used here, so
                // a band may pass the jump of atan2 at 180 degrees. For 138 to 222, a point at 210
                // degrees comes back as -150: -150 - 138 + 720 = 432, which leaves 72, within the
                // span of 84.
                if (std::fmod(angle - from + 720, 360) <= span)
                    return std::abs(std::hypot(p.x - c.x, p.y - c.y) - r) - h;
                // Beyond the span only the two end circles count.
                return std::min(std::hypot(p.x - a.x, p.y - a.y), std::hypot(p.x - b.x, p.y - b.y)) - h;
            }};
}

Shape Union(Shape a, Shape b)
{
    // The smaller distance wins, so a point is as deep as in the part that holds it deepest. Where
    // parts overlap well, an outline therefore runs around the whole and not along the seam.
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1),
            [a = a.distance, b = b.distance](Pt p) { return std::min(a(p), b(p)); }};
}

// Positive degrees turn the shape clockwise on the picture, because y grows downwards.
Shape Rotate(Shape s, Pt c, double degrees)
{
    const double rad = degrees * std::numbers::pi / 180;
    const double cs = std::cos(rad), sn = std::sin(rad);
    // Bounds of the turned bounding box: enough for the painter's scan.
    const double r = std::max({std::hypot(s.x0 - c.x, s.y0 - c.y), std::hypot(s.x1 - c.x, s.y0 - c.y),
                               std::hypot(s.x0 - c.x, s.y1 - c.y), std::hypot(s.x1 - c.x, s.y1 - c.y)});
    return {c.x - r, c.y - r, c.x + r, c.y + r, [=, d = s.distance](Pt p) {
                const double dx = p.x - c.x, dy = p.y - c.y;
                // The shape stays as it is and the sample point is turned back by the same angle
                // around c. Turning keeps lengths, so outlines keep their width.
                return d({c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs});
            }};
}

struct Rgba {
    std::uint8_t r, g, b, a;
};

// Paints shapes on samples eight times finer than the pixels, then averages
// them, so that curves and slopes are smooth while whole-number rectangles
// stay crisp.
class Canvas {
public:
    // Gives 8 * 8 = 64 samples for each pixel.
    static constexpr int kFine = 8;

    // An opaque canvas starts as white paper with all samples set; otherwise the samples start
    // unset and become transparent wherever nothing is painted.
    Canvas(int size, bool opaque)
        : m_size(size), m_samples(std::size_t(size * kFine) * std::size_t(size * kFine),
                                  Sample{{255, 255, 255}, opaque})
    {
    }

    int Size() const { return m_size; }

    // Maps picture units to pixels: pixel = offset + unit * scale.
    void Place(double x, double y, double scale) { m_ox = x, m_oy = y, m_scale = scale; }

    // Later fills replace earlier ones sample by sample, without blending, so the drawing
    // functions work from back to front. A negative grow shrinks the shape; it is in picture units
    // and so follows the scale.
    void Fill(const Shape& s, Rgb colour, double grow = 0)
    {
        const int fine = m_size * kFine;
        // The scan range in samples, one wider on each side against rounding and clipped to the
        // canvas, so a shape may reach past the edge of the picture.
        auto first = [&](double u, double o) { return std::max(0, int(std::floor((o + (u - grow) * m_scale) * kFine)) - 1); };
        auto last = [&](double u, double o) { return std::min(fine, int(std::ceil((o + (u + grow) * m_scale) * kFine)) + 1); };
        for (int y = first(s.y0, m_oy); y < last(s.y1, m_oy); ++y) {
            for (int x = first(s.x0, m_ox); x < last(s.x1, m_ox); ++x) {
                // Tests the middle of each sample, mapped back to picture units. At scale 1 the
                // middles lie at sixteenths such as 0.0625, never on a whole number, so a
                // rectangle with whole corners covers its pixels fully or not at all.
                const Pt p{((x + 0.5) / kFine - m_ox) / m_scale, ((y + 0.5) / kFine - m_oy) / m_scale};
                if (s.distance(p) <= grow)
                    m_samples[std::size_t(y) * std::size_t(fine) + std::size_t(x)] = {colour, true};
            }
        }
    }

    // The outline lies inside the shape's bounds.
    void Outlined(const Shape& s, Rgb fill, Rgb outline, double width = 1)
    {
        // The whole shape goes down in the outline colour, then a copy shrunk by the width covers
        // its middle. For Rect(3, 3, 30, 30) and width 1 the fill covers 4 to 29, leaving a rim of
        // one pixel.
        Fill(s, outline);
        Fill(s, fill, -width);
    }

    // Returns the pixels row by row from the top. The colour is averaged over the set samples only
    // and the alpha is their share, so half-covered edges keep their full colour, as PNG expects.
    std::vector<Rgba> Pixels() const
    {
        std::vector<Rgba> out;
        const int fine = m_size * kFine;
        for (int py = 0; py < m_size; ++py) {
            for (int px = 0; px < m_size; ++px) {
                double r = 0, g = 0, b = 0, a = 0;
                for (int y = py * kFine; y < (py + 1) * kFine; ++y) {
                    for (int x = px * kFine; x < (px + 1) * kFine; ++x) {
                        const Sample& s = m_samples[std::size_t(y) * std::size_t(fine) + std::size_t(x)];
                        if (!s.set)
                            continue;
                        r += s.colour.r, g += s.colour.g, b += s.colour.b, a += 1;
                    }
                }
                // A pixel without set samples becomes 0, 0, 0, 0, which avoids dividing by zero.
                auto channel = [a](double v) { return std::uint8_t(a > 0 ? std::lround(v / a) : 0); };
                // With 16 of 64 samples set the alpha is 16 * 255 / 64 = 63.75, rounded to 64.
                out.push_back({channel(r), channel(g), channel(b),
                               std::uint8_t(std::lround(a * 255 / (kFine * kFine)))});
            }
        }
        return out;
    }

private:
    struct Sample {
        Rgb colour;
        bool set;
    };

    int m_size;
    std::vector<Sample> m_samples;
    double m_ox = 0, m_oy = 0, m_scale = 1;
};

// Appends the low bytes of v, lowest first, as BMP and deflate want them; bytes may be at most 4.
void PutLe(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

// Highest byte first, the order PNG uses for lengths, sizes and checksums.
void PutBe(std::string& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

// Uncompressed 24-bit bottom-up rows, each padded to four bytes.
std::string EncodeBmp(const Canvas& canvas)
{
    // The alpha is dropped here, so the canvas has to be an opaque one: pixels never painted on a
    // transparent canvas would come out black.
    const auto pixels = canvas.Pixels();
    const int n = canvas.Size();
    // Rounds the row up to a multiple of four. For 32 pixels: 96 + 3 = 99, cut to 96, so no
    // padding; for 30 pixels: 90 becomes 92 and two zero bytes follow each row.
    const std::uint32_t stride = (std::uint32_t(n) * 3 + 3) & ~3u;
    const std::uint32_t imageSize = stride * std::uint32_t(n);
    std::string out = "BM";
    // The pixels start after the 14-byte file header and the 40-byte info header, hence 54. A 32 x
    // 32 picture takes 54 + 3072 = 3126 bytes.
    PutLe(out, 54 + imageSize, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4); // BITMAPINFOHEADER
    PutLe(out, std::uint32_t(n), 4);
    // A positive height tells readers that the bottom row comes first, which the loop below must
    // match.
    PutLe(out, std::uint32_t(n), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4); // no compression
    PutLe(out, imageSize, 4);
    PutLe(out, 2835, 4); // 72 dots per inch
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const Rgba& p = pixels[std::size_t(y * n + x)];
            out.push_back(char(p.b));
            out.push_back(char(p.g));
            out.push_back(char(p.r));
        }
        out.append(stride - std::uint32_t(n) * 3, '\0');
    }
    return out;
}

// The CRC that PNG requires, worked out bit by bit without a table.
std::uint32_t Crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    // Unsigned, so that bytes from 0x80 up are not sign-extended into the upper bits of the
    // checksum.
    for (unsigned char c : bytes) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutChunk(std::string& out, const std::string& type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers type and data. A chunk without
    // data, such as IEND, still has all its other fields.
    PutBe(out, std::uint32_t(data.size()));
    const std::string body = type + data;
    out += body;
    PutBe(out, Crc32(body));
}

// RGBA PNG with stored (uncompressed) deflate blocks: an icon this small needs
// no compressor.
std::string EncodePng(const Canvas& canvas)
{
    const auto pixels = canvas.Pixels();
    const int n = canvas.Size();
    std::string raw;
    // Each row takes 1 + 4 * n bytes, so the 64 x 64 icon gives 64 * 257 = 16448 bytes, which fit
    // in one stored block.
    for (int y = 0; y < n; ++y) {
        raw.push_back('\0'); // no row filter
        for (int x = 0; x < n; ++x) {
            const Rgba& p = pixels[std::size_t(y * n + x)];
            raw += {char(p.r), char(p.g), char(p.b), char(p.a)};
        }
    }
    // The two bytes of the zlib header; read as one big-endian number they must be divisible by
    // 31, and 0x7801 = 30721 = 31 * 991.
    std::string zlib = {'\x78', '\x01'};
    // A stored block holds at most 65535 bytes because its length is a 16-bit field. The length is
    // followed by its complement, which decoders compare.
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + len == raw.size() ? '\1' : '\0'); // last block
        PutLe(zlib, std::uint32_t(len), 2);
        PutLe(zlib, std::uint32_t(~len & 0xffff), 2);
        zlib.append(raw, at, len);
    }
    // Adler-32 over the unpacked rows, without the block headers. It closes the zlib stream
    // highest byte first, unlike the block lengths.
    std::uint32_t s1 = 1, s2 = 0;
    for (unsigned char c : raw)
        s1 = (s1 + c) % 65521, s2 = (s2 + s1) % 65521;
    PutBe(zlib, (s2 << 16) | s1);

    std::string header;
    PutBe(header, std::uint32_t(n));
    PutBe(header, std::uint32_t(n));
    // Appended as a list of characters because a string literal would end at the first zero byte.
    // With the two sizes the header has the 13 bytes PNG demands.
    header += {'\x08', '\x06', '\0', '\0', '\0'}; // 8 bits, RGBA, deflate, no filter, no interlace
    std::string out = "\x89PNG\r\n\x1a\n";
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", "");
    return out;
}

// The state is carried by colour alone: the same drawing in blue-grey
// (not yet checked), green (answers) or red (does not answer).
struct Palette {
    // The drawing functions use body for the main faces, light and shade for brighter and darker
    // parts, outline for edges and signal for small lamps.
    Rgb light, body, shade, outline, signal;
};

constexpr Palette kDefault{{222, 228, 236}, {164, 178, 196}, {112, 128, 150}, {54, 64, 80}, {92, 146, 208}};
constexpr Palette kOn{{196, 238, 196}, {72, 186, 82}, {34, 138, 50}, {18, 82, 30}, {150, 250, 120}};
constexpr Palette kOff{{248, 202, 196}, {224, 74, 64}, {170, 36, 36}, {100, 20, 20}, {255, 130, 110}};

// These colours don't depend on the state, so screens, paper and contacts look the same in all
// three variants.
constexpr Rgb kInk{44, 48, 56};
constexpr Rgb kGlass{64, 74, 90};
constexpr Rgb kGlassShine{116, 128, 146};
constexpr Rgb kPaper{252, 252, 252};
constexpr Rgb kPaperEdge{150, 154, 160};
constexpr Rgb kPrint{170, 174, 180};
constexpr Rgb kMetal{196, 200, 206};
constexpr Rgb kGold{214, 172, 56};

void Screen(Canvas& c, double x0, double y0, double x1, double y1)
{
    c.Fill(Rect(x0, y0, x1, y1), kGlass);
    // The shine is a 45-degree band three units wide. Nothing clips it to the glass, so the screen
    // must be at least two units wider than it is high: the laptop's, 18 by 13, has room.
    c.Fill(Polygon({{x0, y1 - 1}, {x0 + (y1 - y0) - 1, y0}, {x0 + (y1 - y0) + 2, y0}, {x0 + 3, y1 - 1}}), kGlassShine);
}

void DrawJack(Canvas& c, const Palette& p)
{
    c.Outlined(Rect(3, 3, 30, 30, 3), p.body, p.outline);
    c.Fill(Circle(16.5, 6.5, 1.2), p.shade);
    c.Fill(Circle(16.5, 26.5, 1.2), p.shade);
    const Shape socket = Polygon({{8, 10}, {25, 10}, {25, 21}, {20, 21}, {20, 24}, {13, 24}, {13, 21}, {8, 21}});
    c.Outlined(socket, kInk, p.outline);
    // Eight contacts at a pitch of two fill 9 to 24, exactly the width left inside the socket's
    // outline.
    for (int i = 0; i < 8; ++i)
        c.Fill(Rect(9 + 2 * i, 11, 10 + 2 * i, 15), kGold);
}

void DrawComputer(Canvas& c, const Palette& p)
{
    c.Outlined(Rect(1, 3, 22, 19, 1.5), p.body, p.outline);
    Screen(c, 3, 5, 20, 16);
    c.Fill(Rect(9, 19, 14, 22), p.shade);
    c.Outlined(Rect(6, 21, 17, 24, 1), p.body, p.outline);
    c.Outlined(Rect(23, 5, 31, 29, 1), p.body, p.outline);
    c.Fill(Rect(25, 8, 29, 10), p.shade);
    c.Fill(Rect(25, 11, 29, 13), p.shade);
    c.Fill(Circle(27, 25, 1.3), p.signal);
    c.Outlined(Rect(1, 25, 21, 30, 1), p.light, p.outline);
    for (int i = 0; i < 8; ++i)
        c.Fill(Rect(3 + 2 * i, 27, 4 + 2 * i, 28), p.shade);
}

// Painted from back to front: the case hides the foot of the upper sheet, and the lower sheet
// covers part of the dark slot, so it seems to come out of it.
void DrawPrinter(Canvas& c, const Palette& p)
{
    c.Outlined(Rect(8, 2, 24, 13), kPaper, kPaperEdge);
    c.Outlined(Rect(2, 10, 30, 25, 2), p.body, p.outline);
    c.Fill(Rect(3, 19, 29, 24), p.shade);
    c.Fill(Rect(6, 12, 26, 14), kInk);
    c.Fill(Rect(20, 15, 24, 17), kGlass);
    c.Fill(Circle(26.5, 16, 1.3), p.signal);
    c.Fill(Rect(6, 19, 26, 21), kInk);
    c.Outlined(Rect(8, 20, 24, 31), kPaper, kPaperEdge);
    for (int i = 0; i < 3; ++i)
        c.Fill(Rect(10, 23 + 2 * i, i == 1 ? 19 : 22, 24 + 2 * i), kPrint);
}

void DrawLaptop(Canvas& c, const Palette& p)
{
    c.Outlined(Rect(5, 3, 27, 20, 1.5), p.body, p.outline);
    Screen(c, 7, 5, 25, 18);
    const Shape base = Polygon({{5, 19}, {27, 19}, {31, 26}, {31, 29}, {1, 29}, {1, 26}});
    c.Outlined(base, p.body, p.outline);
    c.Fill(Rect(2, 26, 30, 28), p.shade);
    c.Fill(Polygon({{7, 21}, {25, 21}, {26.5, 24}, {5.5, 24}}), p.light);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 9; ++i)
            c.Fill(Rect(8 + 2 * i - row, 21.5 + 1.5 * row, 9 + 2 * i - row, 22.5 + 1.5 * row), p.shade);
}

void DrawSwitch(Canvas& c, const Palette& p)
{
    c.Outlined(Polygon({{4, 6}, {28, 6}, {31, 11}, {1, 11}}), p.light, p.outline);
    c.Outlined(Rect(1, 10, 31, 24), p.body, p.outline);
    // At a pitch of three the last port ends at 26, just before the panel at 27.
    for (int i = 0; i < 8; ++i) {
        const int x = 3 + 3 * i;
        c.Fill(Rect(x, 12, x + 2, 14), p.signal);
        c.Fill(Rect(x, 15, x + 2, 21), kInk);
        c.Fill(Rect(x + 0.5, 19, x + 1.5, 21), p.shade);
    }
    c.Fill(Rect(27, 14, 29, 22), p.shade);
}

void DrawRouter(Canvas& c, const Palette& p)
{
    // The antennas come first so that the case covers their lower ends.
    c.Fill(Line({7, 15}, {4, 3}, 2), p.outline);
    c.Fill(Line({25, 15}, {28, 3}, 2), p.outline);
    c.Outlined(Polygon({{5, 13}, {27, 13}, {30, 17}, {2, 17}}), p.light, p.outline);
    c.Outlined(Rect(2, 16, 30, 27, 2), p.body, p.outline);
    c.Fill(Rect(3, 24, 29, 26), p.shade);
    for (int i = 0; i < 5; ++i)
        c.Fill(Rect(6 + 3 * i, 20, 8 + 3 * i, 22), p.signal);
    c.Fill(Polygon({{22, 19}, {27, 19}, {27, 22}, {22, 22}}), kInk);
    c.Fill(Rect(4, 27, 7, 29), p.outline);
    c.Fill(Rect(25, 27, 28, 29), p.outline);
}

void DrawPhone(Canvas& c, const Palette& p)
{
    c.Outlined(Polygon({{6, 13}, {26, 13}, {30, 29}, {2, 29}}), p.body, p.outline);
    c.Fill(Rect(3, 26, 29, 28), p.shade);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            c.Fill(Rect(11 + 4 * col, 16 + 3 * row, 13 + 4 * col, 18 + 3 * row), p.light);
    // Joined into one shape before outlining, so that no lines cross the handset where its three
    // parts meet; it is painted over the base.
    const Shape handset = Union(Union(Rect(4, 3, 28, 8, 2.5), Rect(1, 4, 10, 13, 2.5)), Rect(22, 4, 31, 13, 2.5));
    c.Outlined(handset, p.body, p.outline);
    c.Fill(Rect(3, 10, 8, 11.5), p.shade);
    c.Fill(Rect(24, 10, 29, 11.5), p.shade);
}

void DrawCamera(Canvas& c, const Palette& p)
{
    c.Outlined(Rect(25, 16, 31, 30, 1), p.light, p.outline);
    c.Fill(Line({20, 15}, {27.5, 23}, 3), p.outline);
    // All parts of the camera's head turn around this one point and so keep their places relative
    // to each other. The negative tilt lowers the left end, where the lens is.
    const Pt hinge{14, 11};
    const double tilt = -16;
    c.Outlined(Rotate(Rect(3, 7, 26, 16, 2), hinge, tilt), p.body, p.outline);
    c.Fill(Rotate(Rect(4, 13, 25, 15), hinge, tilt), p.shade);
    c.Outlined(Rotate(Rect(1, 4, 27, 8, 1), hinge, tilt), p.light, p.outline);
    c.Outlined(Rotate(Circle(4.5, 11.5, 3.6), hinge, tilt), kGlass, p.outline);
    c.Fill(Rotate(Circle(3.8, 10.6, 1.1), hinge, tilt), kGlassShine);
    c.Fill(Rotate(Circle(22, 11, 1.2), hinge, tilt), p.signal);
}

void DrawUnknown(Canvas& c, const Palette& p)
{
    c.Outlined(Circle(16, 16, 14.5), p.body, p.outline, 1.2);
    const Rgb mark{255, 255, 255};
    // The bow starts at -50 degrees, at about (19.2, 15.3), which is where the next stroke takes
    // over; moving one means moving the other.
    c.Fill(Arc({16, 11.5}, 5, 3.4, -50, 165), mark);
    c.Fill(Line({19.2, 15.3}, {16, 18}, 3.4), mark);
    c.Fill(Line({16, 18}, {16, 19.5}, 3.4), mark);
    c.Fill(Circle(16, 24.5, 2.1), mark);
}

void DrawUps(Canvas& c, const Palette& p)
{
    c.Outlined(Rect(6, 2, 26, 30, 2), p.body, p.outline);
    c.Fill(Rect(7, 27, 25, 29), p.shade);
    c.Fill(Rect(9, 5, 23, 8), kGlass);
    c.Fill(Rect(14, 10, 18, 13), p.outline);
    c.Outlined(Rect(10, 12, 22, 25, 1), p.light, p.outline);
    c.Fill(Polygon({{17.5, 13.5}, {12, 19.5}, {15.5, 19.5}, {14, 24}, {20, 17.5}, {16.5, 17.5}, {18.5, 13.5}}), p.shade);
}

void DrawCard(Canvas& c, const Palette& p)
{
    // Painted before the board, which covers their top unit, so they stick out from 23 to 27.
    for (int i = 0; i < 10; ++i)
        c.Fill(Rect(9 + 2 * i, 22, 10 + 2 * i, 27), kGold);
    c.Outlined(Rect(5, 6, 31, 23), p.body, p.outline);
    c.Outlined(Rect(1, 3, 5, 29), kMetal, kPaperEdge);
    c.Fill(Rect(1, 3, 8, 5), kPaperEdge);
    c.Fill(Rect(9, 9, 18, 18), kInk);
    for (int i = 0; i < 4; ++i) {
        c.Fill(Rect(10 + 2 * i, 8, 11 + 2 * i, 9), kMetal);
        c.Fill(Rect(10 + 2 * i, 18, 11 + 2 * i, 19), kMetal);
    }
    c.Fill(Rect(21, 9, 28, 13), kInk);
    c.Fill(Rect(21, 15, 28, 19), kInk);
    c.Fill(Line({18, 20.5}, {29, 20.5}, 1), p.shade);
    c.Fill(Line({7, 20.5}, {16, 20.5}, 1), p.shade);
}

void DrawWireless(Canvas& c, const Palette& p)
{
    const Pt top{16, 9};
    c.Fill(Line(top, {9.5, 30}, 2), p.outline);
    c.Fill(Line(top, {22.5, 30}, 2), p.outline);
    c.Fill(Line({12, 22}, {20.5, 22}, 1.3), p.outline);
    c.Fill(Line({11.2, 24.5}, {20.8, 29}, 1.3), p.outline);
    c.Fill(Line({20.8, 24.5}, {11.2, 29}, 1.3), p.outline);
    c.Fill(Line({13.5, 16}, {18.5, 16}, 1.3), p.outline);
    c.Fill(Line({13.5, 16}, {19.6, 21.5}, 1.3), p.outline);
    for (double r : {6.0, 10.5}) {
        // The waves are mirrored: 42 degrees either side of 0 on the right and either side of 180
        // on the left.
        c.Fill(Arc(top, r, 2.4, -42, 42), p.body);
        c.Fill(Arc(top, r, 2.4, 138, 222), p.body);
    }
    c.Outlined(Circle(top.x, top.y, 3), p.body, p.outline);
}

// Takes no palette because the marker has a single look.
void DrawLocationMarker(Canvas& c)
{
    const Rgb fill{52, 120, 220}, edge{22, 54, 120};
    c.Fill(Ellipse(16, 29.5, 6, 1.6), kMetal);
    // The upper corners of the triangle lie about 9.3 units from the circle's centre, inside its
    // radius of 9.5, so the sides run out of the round head without a step.
    const Shape pin = Union(Circle(16, 11.5, 9.5), Polygon({{7.6, 15.5}, {24.4, 15.5}, {16, 30}}));
    c.Outlined(pin, fill, edge, 1.2);
    c.Outlined(Circle(16, 11.5, 4), {255, 255, 255}, edge);
}

// A floor plan seen from above with one answering computer on it.
void DrawIcon(Canvas& c)
{
    const Rgb paper{238, 242, 248}, edge{96, 106, 122}, wall{60, 66, 80};
    // What lies outside these rounded corners stays transparent, as the icon's canvas starts
    // unset.
    c.Outlined(Rect(2, 2, 62, 62, 6), paper, edge, 2);
    c.Fill(Rect(8, 8, 56, 11), wall);
    c.Fill(Rect(8, 53, 56, 56), wall);
    c.Fill(Rect(8, 8, 11, 56), wall);
    c.Fill(Rect(53, 8, 56, 56), wall);
    c.Fill(Rect(26, 8, 29, 20), wall);
    c.Fill(Rect(26, 29, 29, 56), wall);
    c.Fill(Rect(8, 33, 18, 36), wall);
    c.Fill(Circle(18, 20, 2.5), kDefault.shade);
    c.Fill(Circle(42, 19, 2.5), kOff.body);
    // Shrinks the 32-unit computer to three quarters inside the right-hand room: its left edge at
    // 1 lands on pixel 30 + 0.75 = 30.75. The placement is put back afterwards, so later fills use
    // plain pixels again.
    c.Place(30, 29.5, 0.75);
    DrawComputer(c, kOn);
    c.Place(0, 0, 1);
}

// The stem is the first part of the file name; main adds the state's suffix, so "PC" and "On" give
// PCOn.bmp.
struct Kind {
    const char* stem;
    void (*draw)(Canvas&, const Palette&);
};

// Twelve kinds in three states make 36 pictures, and the location marker is the 37th. A new row
// here is enough to have another device drawn.
constexpr Kind kKinds[] = {
    {"RJ45", DrawJack},      {"PC", DrawComputer},      {"Printer", DrawPrinter}, {"Laptop", DrawLaptop},
    {"Switch", DrawSwitch},  {"Router", DrawRouter},    {"Phone", DrawPhone},     {"Camera", DrawCamera},
    {"Unknown", DrawUnknown}, {"UPS", DrawUps},         {"Card", DrawCard},       {"Wireless", DrawWireless},
};

bool Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the test so that an error while flushing the last bytes counts too. A failed
    // open, for example in a folder that doesn't exist, ends in the same branch.
    out.close();
    if (!out) {
        std::cerr << "draw_pictures: cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: draw_pictures FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const struct {
        const char* suffix;
        const Palette& palette;
    } states[] = {{"Def", kDefault}, {"On", kOn}, {"Off", kOff}};

    bool ok = true;
    for (const Kind& kind : kKinds) {
        for (const auto& state : states) {
            Canvas canvas(32, true);
            kind.draw(canvas, state.palette);
            // &= still evaluates the right side after a failure, so one unwritable file doesn't
            // stop the others; the exit code tells at the end.
            ok &= Write(folder / (std::string(kind.stem) + state.suffix + ".bmp"), EncodeBmp(canvas));
        }
    }
    Canvas marker(32, true);
    DrawLocationMarker(marker);
    ok &= Write(folder / "LocationMarker.bmp", EncodeBmp(marker));

    // The only canvas that isn't opaque, since PNG can store the alpha.
    Canvas icon(64, false);
    DrawIcon(icon);
    ok &= Write(folder / "tarvello.png", EncodePng(icon));
    return ok ? 0 : 1;
}
