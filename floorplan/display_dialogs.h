// The two small dialogs of the display commands as the view sees them:
// something that runs modally on the values it is given and, on OK, hands
// back what the user entered.
#pragma once

#include "platform/cstring.h"

struct CustomZoomValues {
    int zoomFloormap = 0; // floor zoom, percent
    int zoomDevices = 0;  // device zoom, percent
    int fontScale = 0;    // added to the label font step
};

class CustomZoomDialog {
public:
    virtual ~CustomZoomDialog() = default;
    // True on OK, with the values entered; on Cancel `values` is unchanged.
    virtual bool Run(CustomZoomValues& values) = 0;
};

struct UserPhotoValues {
    CString photoFolder;
    int photoScale = 0; // percent
};

class UserPhotoSettingsDialog {
public:
    virtual ~UserPhotoSettingsDialog() = default;
    virtual bool Run(UserPhotoValues& values) = 0;
};
