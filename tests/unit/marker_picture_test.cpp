// A Location Marker's picture comes from the shared data file: only an
// existing regular file that is an image by name and by content may reach
// the desktop's opener; a FIFO must not hang the check.
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "floorplan/marker_picture.h"
#include "support/temp_dir.h"

namespace {

// Returns the path so that a table row can create its file in place. The temporary stream closes
// at the end of its statement, so the bytes are written before anyone checks the file.
std::filesystem::path Write(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST(MarkerPicture, OnlyImagesByNameAndContentAreViewable)
{
    testing_support::TempDir dir;
    using namespace std::string_view_literals;
    // Opening a FIFO for reading blocks until a writer comes, and none does here. The mode lets
    // the owner read it, so permissions are not what turns it down.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.png");
    // The target is never created: the link exists but leads nowhere, which counts as NotFound,
    // while link.bmp is judged by the file it leads to.
    std::filesystem::create_symlink(dir / "gone.png", dir / "dangling.png");
    std::filesystem::create_symlink(Write(dir / "real.bmp", "BM....."), dir / "link.bmp");
    struct Case {
        std::filesystem::path path;
        PictureCheck expected;
    };
    // The sv suffix keeps the zero bytes: without it "BM6\0\0\0" would end after three. NotFound
    // means that nothing is there; NotAPicture covers what exists but fails by kind, name or
    // content. script.png has only the name and image.sh only the content, so neither test can
    // stand in for the other.
    const Case cases[] = {
        {Write(dir / "plan.bmp", "BM6\0\0\0"sv), PictureCheck::Viewable},
        {Write(dir / "photo.PNG", "\x89PNG\r\n\x1a\n...."sv), PictureCheck::Viewable},
        {Write(dir / "door.jpeg", "\xff\xd8\xff\xe0"sv), PictureCheck::Viewable},
        {Write(dir / "door.jpg", "\xff\xd8\xff\xe1"sv), PictureCheck::Viewable},
        {Write(dir / "a.gif", "GIF89a"sv), PictureCheck::Viewable},
        {Write(dir / "scan.tiff", "MM\0*...."sv), PictureCheck::Viewable},
        {Write(dir / "scan.tif", "II*\0...."sv), PictureCheck::Viewable},
        {dir / "link.bmp", PictureCheck::Viewable},
        {dir / "missing.png", PictureCheck::NotFound},
        {dir / "dangling.png", PictureCheck::NotFound},
        {"", PictureCheck::NotFound},
        {dir / "folder.png", PictureCheck::NotAPicture},
        {dir / "pipe.png", PictureCheck::NotAPicture},
        {"/dev/zero", PictureCheck::NotAPicture},
        {Write(dir / "run.desktop", "[Desktop Entry]\nExec=rm -rf ~\n"), PictureCheck::NotAPicture},
        {Write(dir / "script.png", "#!/bin/sh\nrm -rf ~\n"), PictureCheck::NotAPicture},
        {Write(dir / "image.sh", "BM6\0\0\0"sv), PictureCheck::NotAPicture},
        {Write(dir / "short.png", "\x89PN"sv), PictureCheck::NotAPicture},
        {Write(dir / "empty.bmp", ""), PictureCheck::NotAPicture},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckPictureToView(c.path), c.expected) << c.path;
}
