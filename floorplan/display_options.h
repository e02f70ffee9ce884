// The per-user display options that the View menu switches, with the profile
// key of each: the thirteen Hide keys by kind, and the label and line-mark
// options of View > Properties.
#pragma once

#include "floorplan/document.h"

// "HideJacks", "HideComputers", ... for kind 1..13; nullptr for any other type.
const char* HideSettingKey(int kind);

// The ten label lines and the four line marks, in their menu's order.
enum class LabelOption {
    ComputerName,
    IPAddress,
    Username,
    MACAddress,
    Jack,
    Comment,
    SlashText,
    BackslashText,
    DashText,
    PipeText,
    DrawSlash,
    DrawBackslash,
    DrawDash,
    DrawPipe,
};

bool CTarvelloDoc::*OptionMember(LabelOption option);
const char* OptionSettingKey(LabelOption option);
