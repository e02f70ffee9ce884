/*
 * Shows a CString in a text control and writes it back only if the control's value differs from
 * m_shown, which TransferToWindow must have set first.
 */
#include "dialogs/record_text_validator.h"

#include <wx/textctrl.h>

#include "platform/wx/wx_ui_services.h"

bool RecordTextValidator::TransferToWindow()
{
    auto* field = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (!field)
        return true;
    m_shown = platform::ToWx(*m_text);
    if (field->IsMultiLine())
        m_shown.Replace("\r\n", "\n");
    field->ChangeValue(m_shown);
    return true;
}

bool RecordTextValidator::TransferFromWindow()
{
    auto* field = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (!field)
        return true;
    wxString value = field->GetValue();
    if (value == m_shown)
        return true;
    if (field->IsMultiLine()) {
        // Line ends are folded to "\n" first, or the next step would turn "\r\n" into "\r\r\n".
        value.Replace("\r\n", "\n");
        value.Replace("\n", "\r\n");
    }
    *m_text = platform::FromWx(value);
    return true;
}
