/*
 * Holds the table of settings with their defaults, fills the gaps in the profile from it, and
 * limits values after they are read. WriteMissingDefaults first collects what is missing and then
 * writes it in one call, so the profile is not touched when nothing is missing.
 */
#include "floorplan/startup_settings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int kMissingMarker = 99;

// The array size must match the rows: with a row too few, the last key would be null, which strcmp
// in ZeroMeansMissing cannot take.
constexpr std::array<StartupSetting, 42> kSettings{{
    {"Toolbar", 0},
    {"Statusbar", 0},
    {"ReminderDeviceShow", 1},
    {"ReminderTitlebarShow", 1},
    {"PhotoScale", 100},
    {"LSRunSec", 3},
    {"LSNumPerRun", 30},
    {"LSAutoStart", 1},
    {"LSAutoPerform", 1},
    {"LSIncludeMisc", 1},
    {"HideJacks", 0},
    {"HideComputers", 0},
    {"HidePrinters", 0},
    {"HideLaptops", 0},
    {"HideRouters", 0},
    {"HideSwitches", 0},
    {"HidePhones", 0},
    {"HideCameras", 0},
    {"HideUnknowns", 0},
    {"HideUPS", 0},
    {"HideCards", 0},
    {"HideWireless", 0},
    {"HideMarkers", 0},
    {"PropertiesComputer", 0},
    {"PropertiesIPAddress", 0},
    {"PropertiesUsername", 1},
    {"PropertiesMACAddress", 0},
    {"PropertiesJack", 0},
    {"PropertiesComment", 0},
    {"PropertiesSlash", 0},
    {"PropertiesBackslash", 0},
    {"PropertiesHorz", 0},
    {"PropertiesVert", 0},
    {"PropertiesSlashDraw", 1},
    {"PropertiesBackslashDraw", 1},
    {"PropertiesHorzDraw", 1},
    {"PropertiesVertDraw", 1},
    {"ZoomPercent", 100},
    {"ZoomDevicesPercent", 100},
    {"ZoomFontScale", 0},
    {"ZoomDevices", 1},
    {"ZoomFloormap", 1},
}};

// These two use 0 as the marker, so a stored 0 is replaced by the default; for a switch such as
// "HideJacks" a stored 0 is a real value and stays.
bool ZeroMeansMissing(const char* key)
{
    return std::strcmp(key, "LSRunSec") == 0 || std::strcmp(key, "LSNumPerRun") == 0;
}

} // namespace

std::span<const StartupSetting> StartupSettings()
{
    return kSettings;
}

int WriteMissingDefaults(platform::ProfileStore& profile)
{
    std::vector<std::pair<std::string_view, int>> missing;
    for (const auto& setting : kSettings) {
        const int marker = ZeroMeansMissing(setting.key) ? 0 : kMissingMarker;
        // The marker is passed as the fallback, so an absent key and a stored marker look alike: a
        // "PhotoScale" of 99 becomes 100.
        if (profile.GetProfileInt(kSettingsSection, setting.key, marker) == marker)
            missing.emplace_back(setting.key, setting.defaultValue);
    }
    // One replace of the file for all of them. A failed write is not
    // reported: the readers fall back to their own defaults.
    if (missing.empty() || !profile.WriteProfileInts(kSettingsSection, missing))
        return 0;
    return int(missing.size());
}

// Values outside the range move to the nearer limit: 0 becomes 1 and 5000 becomes 2000.
int ClampZoomPercent(int value) { return std::clamp(value, 1, 2000); }
int ClampFontScale(int value) { return std::clamp(value, -10, 50); }
int ClampPhotoScale(int value) { return std::clamp(value, 0, 1000); }
int ClampLiveStatCount(int value) { return std::clamp(value, 1, 65000); }
