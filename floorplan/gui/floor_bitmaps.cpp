/*
 * Keeps converted and stretched bitmaps between paints, so that a paint mostly looks up what an
 * earlier one made. Map, shrunken map and photo each have one slot that a changed source replaces,
 * while pictures and selection looks collect in maps keyed by size. Label lines are bounded by a
 * pixel budget: Label looks a line up or renders it, and Remember stores it if MakeRoom finds
 * space. BeginPaint must come before a paint's labels, since its counter tells which lines that
 * paint needs and so may not be dropped.
 */
#include "floorplan/gui/floor_bitmaps.h"

#include <algorithm>

#include "floorplan/raster_ops.h"

namespace {

// Rendered label lines of up to 32 M pixels (at most 128 MB, as a bitmap
// takes no more than four bytes a pixel): every label of a full window of a
// crowded floor, about 10 M pixels for 2,000 objects of three lines, with
// room for scrolling. Past it a paint renders the rest anew each time.
constexpr std::size_t kLabelPixelBudget = std::size_t(32) << 20;
// A 1024 x 1024 stretch at most: every picture of the screen's zooms.
constexpr std::int64_t kLargestCachedStretch = std::int64_t(1) << 20;

// Returned by reference wherever there is nothing to draw, so callers test IsOk instead of a
// pointer.
const wxBitmap kNoBitmap;

// Zero for an invalid bitmap, so an entry that holds only a width costs nothing of the label
// budget.
std::size_t PixelsOf(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? std::size_t(bitmap.GetWidth()) * std::size_t(bitmap.GetHeight()) : 0;
}

bool Inside(FloorRect inner, FloorRect outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

FloorBitmaps::FloorBitmaps(const DevicePictures& pictures) : m_pictures(pictures) {}

bool FloorBitmaps::Caches(int width, int height)
{
    // Widened before multiplying, so that large print sizes cannot overflow an int. 1024 x 1024 is
    // exactly the limit and is still kept.
    return std::int64_t(width) * height <= kLargestCachedStretch;
}

const wxBitmap& FloorBitmaps::Map(const wxImage& image)
{
    if (!image.IsOk())
        return kNoBitmap;
    // IsSameAs compares the shared image data, not the pixels, so the test is cheap. Holding
    // m_mapImage keeps that data alive, so a new image cannot turn up at the same address and pass
    // for the old one.
    if (!m_map.IsOk() || !image.IsSameAs(m_mapImage)) {
        m_mapImage = image;
        m_map = wxBitmap(image, 24);
    }
    return m_map;
}

const wxBitmap& FloorBitmaps::ShrunkMap(const wxImage& image, int percent)
{
    if (!image.IsOk())
        return kNoBitmap;
    // Source and percent are noted before shrinking, so a shrink that fails is not tried again at
    // each paint; it answers with the invalid bitmap until either one changes.
    if (!image.IsSameAs(m_shrunkSource) || percent != m_shrunkPercent) {
        m_shrunkSource = image;
        m_shrunkPercent = percent;
        wxImage shrunk = ShrinkAveraged(image, percent);
        m_shrunk = shrunk.IsOk() ? wxBitmap(shrunk, 24) : wxBitmap();
    }
    return m_shrunk.IsOk() ? m_shrunk : kNoBitmap;
}

const wxBitmap& FloorBitmaps::Picture(int slot, int width, int height)
{
    if (width < 1 || height < 1 || !Caches(width, height) || !m_pictures.Picture(slot).IsOk())
        return kNoBitmap;
    auto key = std::make_tuple(slot, width, height);
    auto it = m_stretched.find(key);
    if (it == m_stretched.end())
        it = m_stretched.emplace(key, wxBitmap(StretchPicture(m_pictures.Picture(slot), width, height), 24)).first;
    return it->second;
}

const wxBitmap& FloorBitmaps::SelectionLookInsideFrame(const SelectionLookOp& op)
{
    const FloorRect frame = op.frame;
    const FloorRect picture = op.picture;
    if (frame.Width() < 1 || frame.Height() < 1 || !Caches(frame.Width(), frame.Height()) || !Inside(picture, frame))
        return kNoBitmap;
    // The picture's place is keyed relative to the frame, so a look is reused wherever the object
    // stands or scrolls: a frame at 100 with its picture at 104 has the same key as one at 500 and
    // 504.
    auto key = std::make_tuple(op.slot, frame.Width(), frame.Height(), picture.left - frame.left,
                               picture.top - frame.top, picture.Width(), picture.Height());
    auto it = m_looks.find(key);
    if (it == m_looks.end()) {
        const FloorRect localFrame{0, 0, frame.Width(), frame.Height()};
        const FloorRect localPicture{picture.left - frame.left, picture.top - frame.top,
                                     picture.right - frame.left, picture.bottom - frame.top};
        wxImage stretched = StretchPicture(m_pictures.Picture(op.slot), picture.Width(), picture.Height());
        wxImage look = SelectionLook(stretched, localFrame, localPicture, wxImage(frame.Width(), frame.Height()));
        it = m_looks.emplace(key, wxBitmap(look, 24)).first;
    }
    return it->second;
}

const wxBitmap& FloorBitmaps::Photo(const wxImage& photo, int width, int height)
{
    if (!photo.IsOk() || width < 1 || height < 1 || !Caches(width, height))
        return kNoBitmap;
    // A new photo or size overwrites the one slot, and with it the bitmap behind a reference
    // returned earlier.
    if (!m_photo.IsOk() || !photo.IsSameAs(m_photoImage) || m_photoSize != wxSize(width, height)) {
        m_photoImage = photo;
        m_photoSize = wxSize(width, height);
        m_photo = wxBitmap(StretchNearest(photo, width, height), 24);
    }
    return m_photo;
}

std::size_t FloorBitmaps::LabelKeyHash::operator()(const LabelKey& key) const
{
    std::size_t hash = std::hash<std::string_view>{}(key.text);
    // Each pair of 32-bit values fills one 64-bit word. The casts to unsigned keep a negative
    // value, such as a `from` of -1, from spreading its sign bits over the other half.
    for (const std::uint64_t part : {std::uint64_t(std::uint32_t(key.height)) << 32 | key.look,
                                     std::uint64_t(std::uint32_t(key.from)) << 32 | std::uint32_t(key.shown)})
        hash ^= std::hash<std::uint64_t>{}(part) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash;
}

// Looks up the whole line first. If that entry holds a bitmap it is used; if it holds only a
// width, the line was too wide before and need not be measured again. A wide line is then looked
// up a second time by the columns that show.
FloorBitmaps::LabelPart FloorBitmaps::Label(const TextOp& op, int boxHeight, int windowWidth)
{
    const CString& text = op.text;
    const int x = op.at.x;
    if (text.IsEmpty() || boxHeight < 1)
        return {kNoBitmap, x};
    const Rgb background = op.background;
    // The colour sits in bits 1 to 24 above the underline bit: plain blue gives 510, underlined
    // white 0x1FFFFFF. The key borrows the op's text, so it serves for lookups during this call
    // only.
    LabelKey key{text.view(), boxHeight,
                 std::uint32_t(background.r) << 17 | std::uint32_t(background.g) << 9 |
                     std::uint32_t(background.b) << 1 | std::uint32_t(op.underlined)};
    int width = -1;
    if (auto it = m_labels.find(key); it != m_labels.end()) {
        RenderedLabel& entry = *it->second;
        entry.lastPaint = m_paint;
        if (entry.bitmap.IsOk())
            return {entry.bitmap, x};
        width = entry.width; // a wide line: its parts are kept apart
    }
    if (width < 0)
        width = m_renderer.Width(text, boxHeight, op.underlined);
    int from = 0;
    int shown = width;
    if (width > windowWidth) {
        MarkWide(key, width);
        // Clips the line to the window in the line's own columns. For a width of 2000 at x = -300
        // in a window of 800, `from` is 300 and `shown` is 1100 - 300 = 800, and the part goes to
        // x = 0. A line wholly to one side gets 0 columns.
        from = std::clamp(-x, 0, width);
        shown = std::clamp(windowWidth - x, 0, width) - from;
        key.from = from;
        key.shown = shown;
        if (auto it = m_labels.find(key); it != m_labels.end()) {
            it->second->lastPaint = m_paint;
            return {it->second->bitmap, x + from};
        }
    }
    if (shown < 1)
        return {kNoBitmap, x};
    const wxImage line = m_renderer.Render(text, boxHeight, op.underlined, background, from, shown);
    if (!line.IsOk())
        return {kNoBitmap, x};
    return Remember(key, line, width, x + from);
}

// Stores the width under the whole-line key, without a bitmap, so that later paints can skip
// measuring.
void FloorBitmaps::MarkWide(const LabelKey& key, int width)
{
    if (auto it = m_labels.find(key); it != m_labels.end())
        return;
    RenderedLabel entry;
    entry.width = width;
    Insert(key, std::move(entry));
}

void FloorBitmaps::Insert(const LabelKey& key, RenderedLabel entry)
{
    entry.lastPaint = m_paint;
    entry.text.assign(key.text);
    // The entry lives on the heap so that its text keeps its address when the table rehashes; the
    // stored key is pointed at that text before it goes in, as the caller's text may not last.
    auto held = std::make_unique<RenderedLabel>(std::move(entry));
    LabelKey stored = key;
    stored.text = held->text;
    m_labelPixels += PixelsOf(held->bitmap);
    m_labels.emplace(stored, std::move(held));
}

FloorBitmaps::LabelPart FloorBitmaps::Remember(const LabelKey& key, const wxImage& line, int width, int left)
{
    const std::size_t pixels = std::size_t(line.GetWidth()) * std::size_t(line.GetHeight());
    if (!MakeRoom(pixels)) {
        // No room: the bitmap goes into the single passing slot, which the next such line
        // overwrites. The caller must draw it before asking for another label.
        m_passing = wxBitmap(line, 24);
        return {m_passing, left};
    }
    RenderedLabel entry;
    entry.bitmap = wxBitmap(line, 24);
    entry.width = width;
    Insert(key, std::move(entry));
    return {m_labels.find(key)->second->bitmap, left};
}

bool FloorBitmaps::MakeRoom(std::size_t pixels)
{
    // A line larger than the whole budget could never fit, so nothing is dropped for it.
    if (pixels > kLabelPixelBudget)
        return false;
    if (m_labelPixels + pixels <= kLabelPixelBudget)
        return true;
    // Once a paint has found too little to drop, its later lines do not repeat the walk and sort.
    if (m_fullInPaint == m_paint)
        return false;
    // The lines no paint has needed for longest go first, down to three
    // quarters of the budget, so that the next lines need no search again.
    std::vector<std::pair<std::uint64_t, const LabelKey*>> idle;
    // Lines already used in this paint are left out, which also keeps the bitmap references handed
    // out during it valid.
    for (const auto& [key, entry] : m_labels)
        if (entry->lastPaint != m_paint)
            idle.emplace_back(entry->lastPaint, &key);
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::size_t goal = kLabelPixelBudget / 4 * 3;
    std::vector<LabelKey> dropped;
    for (const auto& [paint, key] : idle) {
        // The goal counts the new line as well: of the 32 M pixels, at most 24 M are in use
        // afterwards if enough idle lines exist.
        if (m_labelPixels + pixels <= goal)
            break;
        dropped.push_back(*key);
        m_labelPixels -= PixelsOf(m_labels.find(*key)->second->bitmap);
    }
    // Erased after the walk: each key's text lives in the entry it names.
    for (const LabelKey& key : dropped)
        m_labels.erase(m_labels.find(key));
    // Missing the goal is fine as long as the line fits the full budget; only then failing marks
    // the paint as full.
    if (m_labelPixels + pixels <= kLabelPixelBudget)
        return true;
    m_fullInPaint = m_paint;
    return false;
}

int FloorBitmaps::LabelWidth(const CString& text, int boxHeight, bool underlined)
{
    return text.IsEmpty() || boxHeight < 1 ? 0 : m_renderer.Width(text, boxHeight, underlined);
}
