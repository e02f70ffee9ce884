// What the view keeps for Edit > Properties: the dialogs it runs and the
// holds on the data-file poll while they are open.
#pragma once

#include "floorplan/properties_dialogs.h"

struct PropertiesEditState {
    PropertiesEditState() = default;
    PropertiesEditState(const PropertiesEditState&) = delete;
    PropertiesEditState& operator=(const PropertiesEditState&) = delete;

    PropertiesDialogs none;
    PropertiesDialogs* dialogs = &none;
    // Commands holding the data-file poll; while any does, it neither reloads nor saves.
    int pollHolds = 0;
};
