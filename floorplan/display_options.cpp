/*
 * Ties each display option to its profile key through two constant tables, one indexed by device
 * kind and one by label option. The document's settings readers ask here for the hide keys but
 * spell the label option keys out themselves, so a label key changed here must change there too.
 */
#include "floorplan/display_options.h"

#include <array>

namespace {

// By kind 1..13; mapped by name because start-up lists them in another order.
constexpr std::array<const char*, HWTYPE_KIND_COUNT> kHideKeys = {
    "HideJacks",   "HideComputers", "HidePrinters", "HideLaptops", "HideSwitches",
    "HideRouters", "HidePhones",    "HideCameras",  "HideUnknowns", "HideUPS",
    "HideCards",   "HideWireless",  "HideMarkers",
};

struct OptionSetting {
    bool CTarvelloDoc::*member;
    const char* key;
};

// Rows must stand in the order of LabelOption, whose value is the index: Jack is 4 and finds
// "PropertiesJack". A new option needs its row at the same place and a larger array size.
constexpr std::array<OptionSetting, 14> kOptions = {{
    {&CTarvelloDoc::m_bPropertiesComputer, "PropertiesComputer"},
    {&CTarvelloDoc::m_bPropertiesIPAddress, "PropertiesIPAddress"},
    {&CTarvelloDoc::m_bPropertiesUsername, "PropertiesUsername"},
    {&CTarvelloDoc::m_bPropertiesMACAddress, "PropertiesMACAddress"},
    {&CTarvelloDoc::m_bPropertiesJack, "PropertiesJack"},
    {&CTarvelloDoc::m_bPropertiesComment, "PropertiesComment"},
    {&CTarvelloDoc::m_bPropertiesSlash, "PropertiesSlash"},
    {&CTarvelloDoc::m_bPropertiesBackslash, "PropertiesBackslash"},
    {&CTarvelloDoc::m_bPropertiesHorz, "PropertiesHorz"},
    {&CTarvelloDoc::m_bPropertiesVert, "PropertiesVert"},
    {&CTarvelloDoc::m_bPropertiesSlashDraw, "PropertiesSlashDraw"},
    {&CTarvelloDoc::m_bPropertiesBackslashDraw, "PropertiesBackslashDraw"},
    {&CTarvelloDoc::m_bPropertiesHorzDraw, "PropertiesHorzDraw"},
    {&CTarvelloDoc::m_bPropertiesVertDraw, "PropertiesVertDraw"},
}};

const OptionSetting& SettingOf(LabelOption option)
{
    return kOptions[std::size_t(option)];
}

} // namespace

const char* HideSettingKey(int kind)
{
    if (kind < 1 || kind > HWTYPE_KIND_COUNT)
        return nullptr;
    // Kinds start at 1 and the table at 0, so kind 13 reads entry 12, "HideMarkers".
    return kHideKeys[std::size_t(kind - 1)];
}

bool CTarvelloDoc::*OptionMember(LabelOption option)
{
    return SettingOf(option).member;
}

const char* OptionSettingKey(LabelOption option)
{
    return SettingOf(option).key;
}
