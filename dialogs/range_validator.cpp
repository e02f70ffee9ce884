/*
 * Keeps an int and a text control in step and admits just whole numbers from m_min to m_max, both
 * ends included. wxWidgets calls TransferToWindow as the dialog opens, then Validate and, if that
 * passes, TransferFromWindow on OK. Both read the text through ParseInteger, so they agree on what
 * a number is.
 */
#include "dialogs/range_validator.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

IntegerRangeValidator::IntegerRangeValidator(int* value, int min, int max)
    : m_value(value), m_min(min), m_max(max)
{
}

std::optional<long> IntegerRangeValidator::ParseInteger(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    long number = 0;
    // ToLong succeeds only when the whole text is a number, so " 12 " gives 12 while "12a" gives
    // nothing.
    if (trimmed.empty() || !trimmed.ToLong(&number))
        return std::nullopt;
    return number;
}

wxString IntegerRangeValidator::RangeMessage(int min, int max)
{
    return wxString::Format("Please enter an integer between %d and %d.", min, max);
}

bool IntegerRangeValidator::Validate(wxWindow* parent)
{
    auto* field = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (!field || !field->IsEnabled())
        return true;
    const auto number = ParseInteger(field->GetValue());
    if (number && *number >= m_min && *number <= m_max)
        return true;
    wxMessageBox(RangeMessage(m_min, m_max), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                 wxOK | wxICON_EXCLAMATION, parent);
    field->SetFocus();
    field->SelectAll();
    return false;
}

bool IntegerRangeValidator::TransferToWindow()
{
    if (auto* field = wxDynamicCast(GetWindow(), wxTextCtrl))
        field->ChangeValue(wxString::Format("%d", *m_value));
    return true;
}

bool IntegerRangeValidator::TransferFromWindow()
{
    auto* field = wxDynamicCast(GetWindow(), wxTextCtrl);
    if (!field)
        return true;
    const auto number = ParseInteger(field->GetValue());
    // The range check comes before the cast, so a long beyond int is never narrowed.
    if (!number || *number < m_min || *number > m_max)
        return false;
    *m_value = int(*number);
    return true;
}
