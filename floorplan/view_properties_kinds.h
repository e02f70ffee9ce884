// Which floor objects each dialog of Edit > Properties edits.
#pragma once

#include "floorplan/hardware.h"

inline bool IsJackType(int type) { return type == HWTYPE_JACK; }
inline bool IsMarkerType(int type) { return type == HWTYPE_MARKER; }
// Every other kind on the floor, those outside the twelve included.
inline bool IsEditedDeviceType(int type)
{
    return type > HWTYPE_JACK && type < HWTYPE_MISC_OFFSET && type != HWTYPE_MARKER;
}
