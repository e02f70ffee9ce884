// The wx dialogs of Edit > Properties, each made for one run and shown
// modally over the main window.
#pragma once

#include <wx/weakref.h>
#include <wx/window.h>

#include "floorplan/properties_dialogs.h"

class WxPropertiesDialogs final : public PropertiesDialogs {
public:
    explicit WxPropertiesDialogs(wxWindow* parent) : m_parent(parent) {}

    bool RunProperties(PropertiesForm& form) override;
    bool RunLabelJack(LabelJackForm& form) override;
    bool RunLocationMarker(LocationMarkerForm& form) override;
    void RunFloorProperties(const FloorPropertiesForm& form) override;

private:
    wxWeakRef<wxWindow> m_parent;
};
