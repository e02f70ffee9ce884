// The 37 device pictures: Default, On and Off for each of the twelve device
// kinds, and the Location Marker's. Kept as images so that no display is needed.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <wx/image.h>

class DevicePictures {
public:
    static constexpr int kCount = 37;

    // The picture's slot for a kind (1..13) and live state (0..2); -1 when there
    // is none, so an out-of-range kind or state never indexes past the array.
    // The Location Marker has one picture for every state.
    static int Slot(int kind, int liveState);
    static const char* FileName(int slot);

    // Loads each picture from the first folder that holds a file that decodes;
    // a picture that loads nowhere keeps what its place held. Returns the
    // names of those, in slot order.
    std::vector<std::string> Load(std::span<const std::filesystem::path> folders);

    const wxImage& Picture(int slot) const;
    int Width(int slot) const;
    int Height(int slot) const;

private:
    std::array<wxImage, kCount> m_images;
};

// A BMP file read as a whole regular file and decoded in memory: no FIFO or
// device is ever opened, and a file that does not decode gives an invalid image.
wxImage LoadBitmapFile(const std::filesystem::path& path);
