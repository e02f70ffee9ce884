// Which of a Location Marker's pictures may be handed to the desktop's
// opener. The paths come from the shared data file, so only an existing
// regular file that is an image by name and by its first bytes is opened:
// the opener would run a script or a desktop entry just as readily.
#pragma once

#include <filesystem>

enum class PictureCheck {
    Viewable,
    NotFound,    // its status cannot be read
    NotAPicture, // a folder, a FIFO, a device, or a file that is no image
};

PictureCheck CheckPictureToView(const std::filesystem::path& path);
