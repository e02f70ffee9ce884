// The floor the GUI benchmarks draw: a 4000 x 3000 map like a scanned floor
// plan and a number of objects of every kind and state spread over it, each
// with three label lines, some selected, some with line marks.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <cstdio>

#include <unistd.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "floorplan/startup_settings.h"
#include "floorplan/view_core.h"

namespace bench_floor {

inline constexpr FloorSize kMap{4000, 3000};

class QuietHost final : public HostInfo {
public:
    CString HostName() const override { return "BENCH"; }
    CString LoginName() const override { return "bench"; }
};

inline CString Text(const char* format, int value)
{
    CString text;
    text.Format(format, value);
    return text;
}

// A light floor with walls every 50 pixels.
inline wxImage MakeMap()
{
    wxImage map(kMap.width, kMap.height);
    map.SetRGB(wxRect(0, 0, kMap.width, kMap.height), 245, 245, 240);
    for (int x = 0; x < kMap.width; x += 50)
        map.SetRGB(wxRect(x, 0, 2, kMap.height), 40, 40, 40);
    for (int y = 0; y < kMap.height; y += 50)
        map.SetRGB(wxRect(0, y, kMap.width, 2), 40, 40, 40);
    return map;
}

// A document with `objects` objects on the map and its view, drawing
// through `ui`; the profile lives in a folder of its own, removed at the end.
struct Floor {
    Floor(int objects, const std::string& name, platform::UiServices& screen)
        : folder(std::filesystem::temp_directory_path() /
                 (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(objects))),
          profile(folder / "profile.ini"), registry(folder / "registry")
    {
        WriteMissingDefaults(profile);
        document = std::make_unique<CTarvelloDoc>(DocumentServices{
            profile, registry, clock, screen, host, {std::filesystem::path(TARVELLO_SOURCE_DIR) / "res"}});
        auto& doc = *document;
        doc.OnNewDocument();
        doc.m_strFloorBitmap = "bench.bmp";
        doc.m_bmpFloor = MakeMap();
        doc.m_bmFloor = kMap;
        doc.m_bPropertiesComputer = doc.m_bPropertiesIPAddress = doc.m_bPropertiesUsername = true;
        for (int i = 0; i < objects; ++i) {
            auto r = std::make_unique<CHardware>();
            r->m_nType = 1 + i % HWTYPE_KIND_COUNT;
            r->m_nRecID = i + 1;
            r->m_nLiveStat = i % 3;
            r->m_ptPos = {int((i * 7919L) % (kMap.width - 40)), int((i * 104729L) % (kMap.height - 40))};
            r->m_strName = Text("PC-WORKSTN-%05d", i);
            r->m_strIP = Text("127.0.%d.", (i / 250) % 256) + Text("%d", 1 + i % 250);
            r->m_strUsername = Text("user%04d", i % 5000);
            r->m_bSelected = i % 97 == 0;
            r->m_bDrawSlash = i % 4 == 0;
            doc.m_arrDevices.push_back(std::move(r));
        }
        view = std::make_unique<CTarvelloView>(doc, screen);
    }
    ~Floor()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    std::filesystem::path folder;
    platform::ProfileStore profile;
    platform::RegistryStore registry;
    platform::SystemClock clock;
    QuietHost host;
    std::unique_ptr<CTarvelloDoc> document;
    std::unique_ptr<CTarvelloView> view;
};

// Starts the toolkit for a benchmark that draws; false, with a line on
// standard error, when there is no display.
inline bool StartToolkit(int& argc, char** argv, const char* program)
{
    wxApp::SetInstance(new wxApp); // wx owns the application object
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "%s needs an X display: run it under xvfb-run\n", program);
        return false;
    }
    wxInitAllImageHandlers();
    return true;
}

} // namespace bench_floor
