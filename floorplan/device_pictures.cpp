/*
 * Loads the bitmap for each device kind and live state and serves it by slot number. Slot turns a
 * kind and state into an index, -1 if either is out of range; the other lookups accept that index
 * and answer with an empty name, an empty picture or size 0. Load fills the slots from a list of
 * folders, and until it has run each picture is empty.
 */
#include "floorplan/device_pictures.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "floorplan/data_file.h"
#include "floorplan/hardware.h"

namespace {

// Slots run Computer, Laptop, Printer, Switch, Router, Phone, Camera, Unknown,
// UPS, Card Module, Wireless, Jack (three each), then the Location Marker.
constexpr const char* kFiles[DevicePictures::kCount] = {
    "PCDef.bmp",       "PCOn.bmp",       "PCOff.bmp",
    "LaptopDef.bmp",   "LaptopOn.bmp",   "LaptopOff.bmp",
    "PrinterDef.bmp",  "PrinterOn.bmp",  "PrinterOff.bmp",
    "SwitchDef.bmp",   "SwitchOn.bmp",   "SwitchOff.bmp",
    "RouterDef.bmp",   "RouterOn.bmp",   "RouterOff.bmp",
    "PhoneDef.bmp",    "PhoneOn.bmp",    "PhoneOff.bmp",
    "CameraDef.bmp",   "CameraOn.bmp",   "CameraOff.bmp",
    "UnknownDef.bmp",  "UnknownOn.bmp",  "UnknownOff.bmp",
    "UPSDef.bmp",      "UPSOn.bmp",      "UPSOff.bmp",
    "CardDef.bmp",     "CardOn.bmp",     "CardOff.bmp",
    "WirelessDef.bmp", "WirelessOn.bmp", "WirelessOff.bmp",
    "RJ45Def.bmp",     "RJ45On.bmp",     "RJ45Off.bmp",
    "LocationMarker.bmp",
};

// Index of each kind's first slot, by type code 1..12.
constexpr int kFirstSlot[HWTYPE_KIND_COUNT] = {
    33, // Jack
    0,  // Computer
    6,  // Printer
    3,  // Laptop
    9,  // Switch
    12, // Router
    15, // Phone
    18, // Camera
    21, // Unknown
    24, // UPS
    27, // Card Module
    30, // Wireless
    36, // Location Marker
};

// Picture returns a reference, so the empty answer has to be an object that outlives the call.
const wxImage kNoPicture;

} // namespace

int DevicePictures::Slot(int kind, int liveState)
{
    if (kind < 1 || kind > HWTYPE_KIND_COUNT || liveState < 0 || liveState > 2)
        return -1;
    // The marker has a single picture; adding a live state to slot 36 would run past the table.
    if (kind == HWTYPE_MARKER)
        return kFirstSlot[kind - 1];
    // Kinds start at 1, so kind 3 with live state 2 gives kFirstSlot[2] + 2 = 8, "PrinterOff.bmp".
    return kFirstSlot[kind - 1] + liveState;
}

const char* DevicePictures::FileName(int slot)
{
    return slot >= 0 && slot < kCount ? kFiles[slot] : "";
}

wxImage LoadBitmapFile(const std::filesystem::path& path)
{
    auto file = ReadWholeFile(path);
    if (!file.ok || file.bytes.empty())
        return {};
    // Handlers are shared by the whole program, so the BMP one is added only if it is not there
    // yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler); // wx owns its handlers
    wxLogNull quiet; // a damaged file is "no picture", not a log window
    // The stream reads straight from file.bytes without a copy, so the buffer must outlive it.
    wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
    wxImage image;
    if (!image.LoadFile(stream, wxBITMAP_TYPE_BMP) || image.GetWidth() < 1 || image.GetHeight() < 1)
        return {};
    return image;
}

std::vector<std::string> DevicePictures::Load(std::span<const std::filesystem::path> folders)
{
    std::vector<std::string> missing;
    for (int slot = 0; slot < kCount; ++slot) {
        bool loaded = false;
        // The order of the folders is their rank: the first one with a readable bitmap wins, and a
        // damaged file there lets the next folder have its turn.
        for (const auto& folder : folders) {
            wxImage image = LoadBitmapFile(folder / kFiles[slot]);
            if (image.IsOk()) {
                m_images[std::size_t(slot)] = image;
                loaded = true;
                break;
            }
        }
        // The slot is reported but not cleared, so on a repeated Load it keeps the picture it had.
        if (!loaded)
            missing.emplace_back(kFiles[slot]);
    }
    return missing;
}

const wxImage& DevicePictures::Picture(int slot) const
{
    return slot >= 0 && slot < kCount ? m_images[std::size_t(slot)] : kNoPicture;
}

int DevicePictures::Width(int slot) const
{
    const auto& image = Picture(slot);
    // wxImage must not be asked for its size while it holds no picture, so that case gives 0 here.
    return image.IsOk() ? image.GetWidth() : 0;
}

int DevicePictures::Height(int slot) const
{
    const auto& image = Picture(slot);
    return image.IsOk() ? image.GetHeight() : 0;
}
