// What the view keeps between the mouse messages of one click or drag, and
// what the last hover pass found.
#pragma once

// The buttons a mouse message reports as held.
struct MouseFlags {
    bool leftButton = false;
    bool middleButton = false;
};

struct MouseEditState {
    // The pointer moved with the button held since the press.
    bool m_bDragged = false;
    // A Ctrl press hit an object that was already selected.
    bool m_bCtrlClickOnSelected = false;
    // Since the press an object moved or an area point was added: the release saves.
    bool m_bChangedByMouse = false;
    // Set only while a press (or Find) runs the hover pass, which then
    // highlights by position alone.
    bool m_bHoverAfterClick = false;
    // The last hover pass found the pointer inside some Location Marker's marked area.
    bool m_bInMarkerArea = false;
};
