/*
 * Runs each form in a modal dialog that lives on the stack for one call, and reports true only
 * when it closed with wxID_OK.
 */
#include "dialogs/wx_properties_dialogs.h"

#include "dialogs/floor_properties_dlg.h"
#include "dialogs/label_jack_dlg.h"
#include "dialogs/location_marker_dlg.h"
#include "dialogs/properties_dlg.h"

bool WxPropertiesDialogs::RunProperties(PropertiesForm& form)
{
    CPropertiesDlg dialog(m_parent, form);
    return dialog.ShowModal() == wxID_OK;
}

bool WxPropertiesDialogs::RunLabelJack(LabelJackForm& form)
{
    CLabelJackDlg dialog(m_parent, form);
    return dialog.ShowModal() == wxID_OK;
}

bool WxPropertiesDialogs::RunLocationMarker(LocationMarkerForm& form)
{
    CLocationMarkerDlg dialog(m_parent, form);
    return dialog.ShowModal() == wxID_OK;
}

void WxPropertiesDialogs::RunFloorProperties(const FloorPropertiesForm& form)
{
    // The form is const and nothing is returned, so how the dialog was closed is not passed on.
    CFloorPropertiesDlg dialog(m_parent, form);
    dialog.ShowModal();
}
