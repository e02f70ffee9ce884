// The status bar's indicator panes, from the state they show. Each pane must
// also be wide enough for its sizing text, which the GUI tests check.
#include <gtest/gtest.h>

#include "app/status_indicators.h"

using namespace status_indicators;

// A row builds the texts of all panes from one state but compares a single pane, so a failure
// points at one rule. State{} serves as the quiet state for which a pane stays empty.
TEST(StatusIndicators, EachPaneFollowsItsState)
{
    struct Case {
        const char* what;
        State state;
        Pane pane;
        const char* expected;
    };
    State dueState;
    dueState.anyReminderDue = true;
    dueState.remindersDue = 12;
    State ownerWithText;
    ownerWithText.liveStatOwner = true;
    ownerWithText.liveIndicator = "ZOZI!:7";
    // The text alone must not fill the Live Stat pane: with liveStatOwner left unset the row
    // expects an empty text, however current the indicator looks.
    State textWithoutOwner;
    textWithoutOwner.liveIndicator = "ZOZI!:7";
    State discover;
    discover.liveDiscoverOn = true;
    State hiddenKind;
    // All bits set except bit 4: one cleared bit is enough for "HIDE".
    hiddenKind.showFlags = -1 & ~(1 << 4);
    State allHidden;
    allHidden.showFlags = 0;
    State shownAgainByKind;
    shownAgainByKind.showFlags = kAllKindsShown; // Hide All, then each kind shown again
    State mapHidden;
    // The kind flags keep their default here, so "HIDE" can only come from the hidden map.
    mapHidden.floorMapHidden = true;
    State locks;
    locks.capsLock = locks.numLock = locks.scrollLock = true;

    const Case cases[] = {
        {"nothing due", State{}, Due, ""},
        {"reminders due", dueState, Due, "[F4]Due:12"},
        {"Live Discover off", State{}, LiveDiscover, ""},
        {"Live Discover on", discover, LiveDiscover, "LD!"},
        {"Live Stat runs here", ownerWithText, LiveStat, "ZOZI!:7"},
        {"Live Stat runs elsewhere", textWithoutOwner, LiveStat, ""},
        {"everything shown", State{}, Hide, ""},
        {"one kind hidden", hiddenKind, Hide, "HIDE"},
        {"all hidden", allHidden, Hide, "HIDE"},
        {"kinds shown again one by one", shownAgainByKind, Hide, ""},
        {"map hidden, every kind shown", mapHidden, Hide, "HIDE"},
        {"no lock keys", State{}, CapsLock, ""},
        {"caps lock", locks, CapsLock, "CAP"},
        {"num lock", locks, NumLock, "NUM"},
        {"scroll lock", locks, ScrollLock, "SCRL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(c.state)[c.pane], CString(c.expected)) << c.what;
}

TEST(StatusIndicators, NoPaneOutgrowsItsSizingText)
{
    // Every input is set so that its pane shows its longest expected text: 9999 reminders give
    // "[F4]Due:9999", 12 characters. A new pane needs its longest state added here, or its sizing
    // text goes unchecked.
    State busiest;
    busiest.anyReminderDue = true;
    busiest.remindersDue = 9999;
    busiest.liveDiscoverOn = true;
    busiest.liveStatOwner = true;
    busiest.liveIndicator = "ZOZI!:99";
    busiest.showFlags = 0;
    busiest.capsLock = busiest.numLock = busiest.scrollLock = true;
    const auto texts = Texts(busiest);
    // Texts and sizing texts share one index, so both arrays must keep the order of Pane. Lengths
    // count characters, not pixels, and an equal length passes.
    for (std::size_t pane = 0; pane < kCount; ++pane)
        EXPECT_LE(texts[pane].GetLength(), int(std::string_view(kSizingTexts[pane]).size()))
            << kSizingTexts[pane];
}
