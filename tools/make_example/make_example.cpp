// Writes the example floor: a floor-map bitmap drawn here (floor.bmp), a user
// photo (photos/jdoe.bmp) and a data file (building.tl) with a dozen devices
// on loopback addresses and a Location Marker, through the program's own
// record and data-file code. The floor record names the map and the photo
// folder relative to res/ ("../examples/..."): tools/run.sh starts the program
// there, so both are found from any fresh clone.
//   tools/make_example/make_example.sh        (writes examples/)

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "floorplan/data_file.h"
#include "livestat/criteria.h"

namespace {

// The walls, rooms and device positions below are fixed pixel positions on a map of this size.
constexpr int kMapWidth = 960;
constexpr int kMapHeight = 640;
// 2024-03-01 09:00:00 UTC, so the file's bytes are the same at every run.
constexpr std::int32_t kCreated = 1709283600;

// The map's colours; the file is a 4-bit BMP with this palette.
enum Colour : std::uint8_t { kWhite, kCorridor, kMeetingFloor, kWall, kDesk, kCable, kSkin, kHair, kShirt };
// Red, green, blue, in the order of Colour, whose values are the indexes into this table. A 4-bit
// picture has room for 16 colours.
constexpr std::uint8_t kPalette[][3] = {
    {255, 255, 255}, {238, 240, 244}, {245, 250, 240}, {60, 60, 60},  {222, 200, 170},
    {120, 120, 200}, {240, 200, 170}, {90, 60, 40},    {70, 110, 170},
};

// Keeps one palette index per byte while drawing; Bmp packs two into each byte.
class Picture {
public:
    Picture(int width, int height, Colour background)
        : m_width(width), m_height(height), m_pixels(std::size_t(width) * std::size_t(height), background)
    {
    }
    // Doesn't clip: the rectangle must lie inside the picture, or the writes leave the row or the
    // buffer. A width or height of zero or less paints nothing.
    void Fill(int x, int y, int w, int h, Colour colour)
    {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                m_pixels[std::size_t(row) * std::size_t(m_width) + std::size_t(col)] = colour;
    }
    std::vector<std::uint8_t> Bmp() const
    {
        // Two pixels to a byte, rounded up for odd widths and then to a multiple of four: 960
        // pixels give 480 bytes, the 40-pixel photo gives 20.
        const std::uint32_t rowBytes = (std::uint32_t(m_width + 1) / 2 + 3) / 4 * 4;
        const std::uint32_t paletteBytes = 16 * 4;
        // 14 + 40 + 64 = 118, so the map takes 118 + 480 * 640 = 307318 bytes.
        const std::uint32_t offset = 14 + 40 + paletteBytes;
        const std::uint32_t size = offset + rowBytes * std::uint32_t(m_height);
        std::vector<std::uint8_t> out;
        auto u16 = [&](std::uint32_t v) { out.push_back(std::uint8_t(v)); out.push_back(std::uint8_t(v >> 8)); };
        auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
        out.push_back('B');
        out.push_back('M');
        u32(size); u32(0); u32(offset);
        u32(40); u32(std::uint32_t(m_width)); u32(std::uint32_t(m_height)); u16(1); u16(4); u32(0);
        u32(rowBytes * std::uint32_t(m_height));
        u32(2835); u32(2835); u32(16); u32(0);
        // The header announces 16 colours, so 16 entries are written, with white in the unused
        // ones. Each is stored as blue, green, red and a zero byte.
        for (int i = 0; i < 16; ++i) {
            const auto* c = i < int(std::size(kPalette)) ? kPalette[i] : kPalette[0];
            out.insert(out.end(), {c[2], c[1], c[0], 0});
        }
        // Bottom row first, as the positive height in the header says.
        for (int row = m_height - 1; row >= 0; --row) {
            std::vector<std::uint8_t> line(rowBytes, 0);
            for (int col = 0; col < m_width; ++col) {
                const std::uint8_t index = m_pixels[std::size_t(row) * std::size_t(m_width) + std::size_t(col)];
                // The left pixel of a pair goes into the high half: kWall (3) then kDesk (4) give
                // 0x34. The line must start as zeros because the halves are merged with |=.
                line[std::size_t(col / 2)] |= col % 2 ? index : std::uint8_t(index << 4);
            }
            out.insert(out.end(), line.begin(), line.end());
        }
        return out;
    }

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

// A floor of offices along a corridor, walls in dark grey with door gaps.
Picture DrawFloorMap()
{
    Picture map(kMapWidth, kMapHeight, kWhite);
    // The floor areas come first, because the walls painted later have to lie on top of them.
    map.Fill(20, 280, 920, 80, kCorridor);
    map.Fill(640, 380, 300, 240, kMeetingFloor);
    auto hwall = [&](int x, int y, int w) { map.Fill(x, y, w, 3, kWall); };
    auto vwall = [&](int x, int y, int h) { map.Fill(x, y, 3, h, kWall); };
    // Outer walls.
    hwall(20, 20, 923);
    hwall(20, 617, 923);
    vwall(20, 20, 600);
    vwall(940, 20, 600);
    // Corridor walls with a door gap into every room.
    for (int x = 20; x < 940; x += 230) {
        hwall(x, 280, 150);
        // Upper rooms get a gap of 40 pixels from x + 150, lower ones from x + 60. The std::min
        // keeps the wall within the outer wall at 943; at the last x, 710, there are 43 and 133
        // pixels left, so the full 40 and 130 are drawn.
        hwall(x + 190, 280, std::min(40, 943 - x - 190));
        hwall(x, 360, 60);
        hwall(x + 100, 360, std::min(130, 943 - x - 100));
    }
    // Rooms.
    for (int x = 250; x < 940; x += 230)
        vwall(x, 20, 260);
    vwall(320, 360, 260);
    vwall(640, 360, 260);
    // Desks, and thin one-pixel cable runs between them.
    for (int x = 60; x < 900; x += 230) {
        map.Fill(x, 60, 120, 50, kDesk);
        map.Fill(x, 180, 120, 50, kDesk);
        // Runs from 110 to 180, exactly from the lower edge of one desk to the upper edge of the
        // next.
        map.Fill(x + 60, 110, 1, 70, kCable);
    }
    map.Fill(700, 450, 180, 90, kDesk); // meeting table
    return map;
}

// A user photo for the hover look: head and shoulders on a light background.
Picture DrawPhoto()
{
    Picture photo(40, 48, kCorridor);
    photo.Fill(12, 6, 16, 6, kHair);
    photo.Fill(12, 12, 16, 16, kSkin);
    // The neck joins the face, which ends at 28, to the shirt, which starts at 32 and reaches the
    // lower edge.
    photo.Fill(18, 28, 4, 4, kSkin);
    photo.Fill(4, 32, 32, 16, kShirt);
    return photo;
}

class Records {
public:
    // The record lives on the heap, so the returned reference stays good when the array grows.
    CHardware& Add(int type)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_tModified = CTime(kCreated);
        m_records.push_back(std::move(record));
        return *m_records.back();
    }
    CHardware& Device(int type, int x, int y, const char* name, const char* ip, int state)
    {
        CHardware& d = Add(type);
        // Numbers start at 1 and follow the order of the calls; records made through Add alone get
        // none here. A device inserted in the middle shifts the numbers of those after it.
        d.m_nRecID = ++m_lastId;
        d.m_ptPos = {x, y};
        d.m_strName = name;
        d.m_strIP = ip;
        d.m_nLiveStat = state;
        d.m_nPriority = 3;
        return d;
    }
    RecordArray& All() { return m_records; }

private:
    RecordArray m_records;
    int m_lastId = 0;
};

RecordArray BuildBuilding()
{
    Records r;
    // The header record carries the data version in its live-state field.
    r.Add(HWTYPE_HEADER).m_nLiveStat = DATA_VERSION;
    r.Add(HWTYPE_LS_OWNER);
    r.Add(HWTYPE_LD_OWNER);
    BuildDefaultCriteria(r.All(), false);
    // The floor record reuses device fields: the name holds the map's path and the user name the
    // photo folder.
    CHardware& floor = r.Add(HWTYPE_FLOOR);
    floor.m_strName = "../examples/floor.bmp";
    floor.m_strUsername = "../examples/photos";

    r.Device(HWTYPE_COMPUTER, 80, 120, "ws-accounts-1", "127.0.0.11", LIVESTAT_ON).m_strUsername = "mkeller";
    r.Device(HWTYPE_COMPUTER, 150, 120, "ws-accounts-2", "127.0.0.12", LIVESTAT_OFF).m_strUsername = "[asmith]";
    r.Device(HWTYPE_PRINTER, 180, 40, "prn-accounts", "127.0.0.13", LIVESTAT_ON).m_strComment = "Toner\r\nordered";
    // The user name equals the stem of photos/jdoe.bmp, the one photo that main writes.
    r.Device(HWTYPE_LAPTOP, 320, 130, "nb-sales-4", "127.0.0.14", LIVESTAT_UNKNOWN).m_strUsername = "jdoe";
    CHardware& phone = r.Device(HWTYPE_PHONE, 420, 200, "phone-210", "127.0.0.15", LIVESTAT_ON);
    phone.m_strMAC = "00:1b:44:11:3a:b7";
    phone.m_bReminder = true;
    phone.m_strToDo = "swap handset";
    CHardware& sw = r.Device(HWTYPE_SWITCH, 560, 300, "sw-floor-2", "127.0.0.2", LIVESTAT_ON);
    sw.m_strSlashText = "uplink 10G";
    sw.m_bDrawSlash = true;
    r.Device(HWTYPE_ROUTER, 620, 300, "gw-floor-2", "127.0.0.1", LIVESTAT_ON).m_strComment = "Core router";
    r.Device(HWTYPE_CAMERA, 880, 300, "cam-corridor", "127.0.0.16", LIVESTAT_OFF).m_bDrawBackslash = true;
    r.Device(HWTYPE_UPS, 660, 40, "ups-rack", "127.0.0.17", LIVESTAT_ON).m_strDashText = "runtime 18 min";
    r.Device(HWTYPE_WIRELESS, 760, 400, "ap-meeting", "127.0.0.18", LIVESTAT_ON);
    r.Device(HWTYPE_CARD, 590, 240, "card-slot-3", "127.0.0.19", LIVESTAT_UNKNOWN);
    r.Device(HWTYPE_UNKNOWN, 400, 500, "", "127.0.0.20", LIVESTAT_OFF);
    // A jack has neither name nor address here; its label is in m_strJack.
    CHardware& jack = r.Device(HWTYPE_JACK, 300, 560, "", "", LIVESTAT_UNKNOWN);
    jack.m_strJack = "J-2.14";
    CHardware& marker = r.Device(HWTYPE_MARKER, 660, 390, "", "", LIVESTAT_UNKNOWN);
    marker.m_strComment = "Meeting room";
    // For a marker the same field holds an outline as x,y pairs: four corners just inside the
    // meeting room's walls, with the first repeated at the end to close it.
    marker.m_strJack = "645,385,935,385,935,612,645,612,645,385,";
    // All returns a reference, so without std::move this would ask for a copy of the array, which
    // its unique_ptr elements don't allow.
    return std::move(r.All());
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "examples";
    std::error_code created;
    // With an error_code argument this doesn't throw; an existing folder is fine.
    std::filesystem::create_directories(folder, created);
    std::string error;
    const auto map = folder / "floor.bmp";
    // The first failed write ends the run with 1, and files written before it stay.
    if (!WriteFileAtomically(map, DrawFloorMap().Bmp(), error)) {
        std::fprintf(stderr, "make_example: cannot write %s: %s\n", map.c_str(), error.c_str());
        return 1;
    }
    std::filesystem::create_directories(folder / "photos", created);
    const auto photo = folder / "photos" / "jdoe.bmp";
    if (!WriteFileAtomically(photo, DrawPhoto().Bmp(), error)) {
        std::fprintf(stderr, "make_example: cannot write %s: %s\n", photo.c_str(), error.c_str());
        return 1;
    }
    const auto data = folder / "building.tl";
    // Written last, after the map and the photo that its records refer to.
    if (!WriteFileAtomically(data, WriteDataFile(BuildBuilding()), error)) {
        std::fprintf(stderr, "make_example: cannot write %s: %s\n", data.c_str(), error.c_str());
        return 1;
    }
    std::printf("wrote %s and %s\n", map.c_str(), data.c_str());
    return 0;
}
