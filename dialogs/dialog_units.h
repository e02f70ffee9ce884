// Places and sizes in dialog units, the units the dialogs' layouts are given
// in: they follow the dialog's font.
#pragma once

#include <wx/window.h>

class DialogUnits {
public:
    explicit DialogUnits(wxWindow& dialog) : m_dialog(dialog) {}
    wxPoint At(int x, int y) const { return m_dialog.ConvertDialogToPixels(wxPoint(x, y)); }
    wxSize Size(int width, int height) const { return m_dialog.ConvertDialogToPixels(wxSize(width, height)); }

private:
    wxWindow& m_dialog;
};
