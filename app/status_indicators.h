// The texts of the status bar's indicator panes, from the state they show.
// The frame computes them when idle and sets a pane only when its text changed.
#pragma once

#include <array>
#include <cstddef>

#include "platform/cstring.h"

namespace status_indicators {

// Panes after the message pane, in their order on the bar.
enum Pane : std::size_t { Due, LiveDiscover, LiveStat, Hide, CapsLock, NumLock, ScrollLock, kCount };

// The widest text each pane shows; a pane is made wide enough for it.
inline constexpr std::array<const char*, kCount> kSizingTexts = {
    "DUE(F4):9999", "LD!", "ZOZI!:99", "HIDE", "CAP", "NUM", "SCRL"};

// Every kind 1..13 shown.
inline constexpr int kAllKindsShown = 0x1FFF;

struct State {
    bool anyReminderDue = false;
    int remindersDue = 0;
    bool liveDiscoverOn = false;
    bool liveStatOwner = false;
    CString liveIndicator;
    int showFlags = -1;
    bool floorMapHidden = false;
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

inline std::array<CString, kCount> Texts(const State& state)
{
    std::array<CString, kCount> texts;
    if (state.anyReminderDue)
        texts[Due].Format("[F4]Due:%d", state.remindersDue);
    if (state.liveDiscoverOn)
        texts[LiveDiscover] = "LD!";
    if (state.liveStatOwner)
        texts[LiveStat] = state.liveIndicator;
    // Only the bits of the thirteen kinds count: Hide All followed by showing
    // each kind again leaves the other bits clear.
    if ((state.showFlags & kAllKindsShown) != kAllKindsShown || state.floorMapHidden)
        texts[Hide] = "HIDE";
    if (state.capsLock)
        texts[CapsLock] = "CAP";
    if (state.numLock)
        texts[NumLock] = "NUM";
    if (state.scrollLock)
        texts[ScrollLock] = "SCRL";
    return texts;
}

} // namespace status_indicators
