// How the view's Delete runs: whether it asks first, and which window's
// objects it removes.
#pragma once

struct DeleteState {
    // Delete asks before it deletes; Cut clears it around its delete.
    bool m_bConfirmDelete = true;
    // Set by the Discovered/Misc window around its Delete: that window's
    // selected objects go, not the floor's.
    bool m_bOnDiscovered = false;
};
