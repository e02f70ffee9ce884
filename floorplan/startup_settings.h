// The 42 display, label and Live Stat settings that every start-up makes sure
// exist, and the reading rules shared by everything that reads them.
#pragma once

#include <span>
#include <string_view>

#include "platform/profile_store.h"

inline constexpr std::string_view kSettingsSection = "Settings";

struct StartupSetting {
    const char* key;
    int defaultValue;
};

// In the order start-up writes them.
std::span<const StartupSetting> StartupSettings();

// Writes the default of each setting that is missing: a read that gives the
// marker 99 (or 0 for "LSRunSec" and "LSNumPerRun") counts as missing, so a
// stored marker value is replaced too. Returns how many were written.
int WriteMissingDefaults(platform::ProfileStore& profile);

// Values that break arithmetic are clamped where they are read; the stored
// value is left as it is.
int ClampZoomPercent(int value);       // 1..2000
int ClampFontScale(int value);         // -10..50
int ClampPhotoScale(int value);        // 0..1000
int ClampLiveStatCount(int value);     // 1..65000 ("LSRunSec", "LSNumPerRun")
