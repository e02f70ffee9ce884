// The dialogs of Edit > Properties as the command sees them: each runs
// modally on its form and tells whether it was confirmed. The main frame
// gives the wx dialogs; until it does, and in tests that give none, every
// dialog counts as cancelled and nothing is shown.
#pragma once

#include "floorplan/floor_properties_form.h"
#include "floorplan/label_jack_form.h"
#include "floorplan/location_marker_form.h"
#include "floorplan/properties_form.h"

class PropertiesDialogs {
public:
    virtual ~PropertiesDialogs() = default;

    // Each returns true for OK; the form then holds what the user chose.
    virtual bool RunProperties(PropertiesForm& /*form*/) { return false; }
    virtual bool RunLabelJack(LabelJackForm& /*form*/) { return false; }
    // "Mark Area" confirms too and sets the form's m_bMarkArea.
    virtual bool RunLocationMarker(LocationMarkerForm& /*form*/) { return false; }
    virtual void RunFloorProperties(const FloorPropertiesForm& /*form*/) {}
};
