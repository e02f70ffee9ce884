#include "floorplan/gui/floor_bitmaps.h"

#include "floorplan/raster_ops.h"

namespace {

// About 32 MB of rendered label lines: every label of a large floor's visible
// part several times over.
constexpr std::size_t kLabelPixelBudget = std::size_t(8) << 20;
// A 1024 x 1024 stretch at most: every picture of the screen's zooms.
constexpr std::int64_t kLargestCachedStretch = std::int64_t(1) << 20;

const wxBitmap kNoBitmap;

bool Inside(FloorRect inner, FloorRect outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

FloorBitmaps::FloorBitmaps(const DevicePictures& pictures) : m_pictures(pictures) {}

bool FloorBitmaps::Caches(int width, int height)
{
    return std::int64_t(width) * height <= kLargestCachedStretch;
}

const wxBitmap& FloorBitmaps::Map(const wxImage& image)
{
    if (!image.IsOk())
        return kNoBitmap;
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
        it = m_stretched.emplace(key, wxBitmap(StretchNearest(m_pictures.Picture(slot), width, height), 24)).first;
    return it->second;
}

const wxBitmap& FloorBitmaps::SelectionLookInsideFrame(const SelectionLookOp& op)
{
    const FloorRect frame = op.frame;
    const FloorRect picture = op.picture;
    if (frame.Width() < 1 || frame.Height() < 1 || !Caches(frame.Width(), frame.Height()) || !Inside(picture, frame))
        return kNoBitmap;
    auto key = std::make_tuple(op.slot, frame.Width(), frame.Height(), picture.left - frame.left,
                               picture.top - frame.top, picture.Width(), picture.Height());
    auto it = m_looks.find(key);
    if (it == m_looks.end()) {
        const FloorRect localFrame{0, 0, frame.Width(), frame.Height()};
        const FloorRect localPicture{picture.left - frame.left, picture.top - frame.top,
                                     picture.right - frame.left, picture.bottom - frame.top};
        wxImage stretched = StretchNearest(m_pictures.Picture(op.slot), picture.Width(), picture.Height());
        wxImage look = SelectionLook(stretched, localFrame, localPicture, wxImage(frame.Width(), frame.Height()));
        it = m_looks.emplace(key, wxBitmap(look, 24)).first;
    }
    return it->second;
}

const wxBitmap& FloorBitmaps::Photo(const wxImage& photo, int width, int height)
{
    if (!photo.IsOk() || width < 1 || height < 1 || !Caches(width, height))
        return kNoBitmap;
    if (!m_photo.IsOk() || !photo.IsSameAs(m_photoImage) || m_photoSize != wxSize(width, height)) {
        m_photoImage = photo;
        m_photoSize = wxSize(width, height);
        m_photo = wxBitmap(StretchNearest(photo, width, height), 24);
    }
    return m_photo;
}

const wxBitmap& FloorBitmaps::Label(const CString& text, int boxHeight, bool underlined, Rgb background)
{
    if (text.IsEmpty() || boxHeight < 1)
        return kNoBitmap;
    m_key.assign(text.str());
    m_key += '\0';
    m_key += std::to_string(boxHeight);
    m_key += underlined ? 'u' : 'n';
    m_key += char(background.r);
    m_key += char(background.g);
    m_key += char(background.b);
    if (auto it = m_labels.find(m_key); it != m_labels.end()) {
        m_labelAges.splice(m_labelAges.end(), m_labelAges, it->second.age);
        return it->second.bitmap;
    }

    const wxImage line = m_renderer.Render(text, boxHeight, underlined, background);
    if (!line.IsOk())
        return kNoBitmap;
    const wxBitmap bitmap(line, 24);
    const int width = line.GetWidth();
    const std::size_t pixels = std::size_t(width) * std::size_t(boxHeight);
    while (!m_labelAges.empty() && m_labelPixels + pixels > kLabelPixelBudget) {
        auto oldest = m_labels.find(m_labelAges.front());
        m_labelPixels -= std::size_t(oldest->second.bitmap.GetWidth()) * std::size_t(oldest->second.bitmap.GetHeight());
        m_labels.erase(oldest);
        m_labelAges.pop_front();
    }
    m_labelAges.push_back(m_key);
    m_labelPixels += pixels;
    auto& entry = m_labels[m_key];
    entry.bitmap = bitmap;
    entry.age = std::prev(m_labelAges.end());
    return entry.bitmap;
}

int FloorBitmaps::LabelWidth(const CString& text, int boxHeight, bool underlined)
{
    return text.IsEmpty() || boxHeight < 1 ? 0 : m_renderer.Width(text, boxHeight, underlined);
}
