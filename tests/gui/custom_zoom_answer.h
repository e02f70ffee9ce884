// Stands in for the user of a modal Custom Zoom dialog: what it does with the
// dialog (fill in fields, press OK or Cancel) decides what ShowModal returns.
#pragma once

#include <functional>

#include <wx/testing.h>

#include "dialogs/custom_zoom_dlg.h"

class CustomZoomAnswer final : public wxExpectModalBase<CCustomZoomDlg, CustomZoomAnswer> {
public:
    explicit CustomZoomAnswer(std::function<int(CCustomZoomDlg&)> answer) : m_answer(std::move(answer)) {}

    // OK as the button gives it: the fields are checked, then handed back.
    static int PressOk(CCustomZoomDlg& dialog)
    {
        return dialog.Validate() && dialog.TransferDataFromWindow() ? wxID_OK : wxID_NONE;
    }

protected:
    int OnInvoked(CCustomZoomDlg* dialog) const override { return m_answer(*dialog); }
    wxString GetDefaultDescription() const override { return "the Custom Zoom dialog"; }

private:
    std::function<int(CCustomZoomDlg&)> m_answer;
};
