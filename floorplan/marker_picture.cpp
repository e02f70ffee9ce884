/*
 * Classifies a path by file status, then file type, then content, and stops at the first test that
 * fails. The content test needs the lowered extension and the leading bytes to match in the same
 * table row.
 */
#include "floorplan/marker_picture.h"

#include <algorithm>
#include <string_view>
#include <sys/stat.h>

#include "platform/ascii_text.h"
#include "platform/file_io.h"

namespace {

struct ImageKind {
    std::string_view extension;
    std::string_view signature;
};

using namespace std::string_view_literals;

// The sv suffix keeps the zero byte inside the TIFF signatures; read as plain C strings they would
// lose it.
constexpr ImageKind kImageKinds[] = {
    {".bmp", "BM"sv},
    {".png", "\x89PNG\r\n\x1a\n"sv},
    {".jpg", "\xff\xd8\xff"sv},
    {".jpeg", "\xff\xd8\xff"sv},
    {".gif", "GIF87a"sv},
    {".gif", "GIF89a"sv},
    {".tif", "II*\0"sv},
    {".tif", "MM\0*"sv},
    {".tiff", "II*\0"sv},
    {".tiff", "MM\0*"sv},
};

// As long as the longest signature above, the 8 bytes of PNG; a longer one needs this raised.
constexpr std::size_t kSignatureBytes = 8;

} // namespace

PictureCheck CheckPictureToView(const std::filesystem::path& path)
{
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return PictureCheck::NotFound;
    if (!S_ISREG(info.st_mode))
        return PictureCheck::NotAPicture;
    // Opened without blocking and checked again: the name may have been
    // replaced by a FIFO since.
    const auto head = ReadWholeFile(path, kSignatureBytes);
    if (!head.ok)
        return PictureCheck::NotAPicture;
    const std::string extension = AsciiLowered(path.extension().string());
    const std::string_view bytes(reinterpret_cast<const char*>(head.bytes.data()), head.bytes.size());
    // A file shorter than a signature yields a shorter substr, which compares unequal.
    const bool image = std::any_of(std::begin(kImageKinds), std::end(kImageKinds), [&](const ImageKind& kind) {
        return kind.extension == extension && bytes.substr(0, kind.signature.size()) == kind.signature;
    });
    return image ? PictureCheck::Viewable : PictureCheck::NotAPicture;
}
