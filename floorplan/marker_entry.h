// One Location Marker's entry in the toolbar's marker list: its name, 75
// blanks and its record id. The blanks push the id out of sight in the
// narrow list; the selection reads it back from the entry's end.
#pragma once

#include "floorplan/hardware.h"

CString MarkerListEntry(const CHardware& marker);
