// A dialog field that must hold a whole number within a range. When the
// dialog's OK checks it, anything else shows the range message, puts the
// focus on the field and keeps the dialog open; Cancel and Escape check
// nothing and write nothing back.
#pragma once

#include <optional>

#include <wx/string.h>
#include <wx/validate.h>

class IntegerRangeValidator final : public wxValidator {
public:
    IntegerRangeValidator(int* value, int min, int max);
    IntegerRangeValidator(const IntegerRangeValidator&) = default;

    wxObject* Clone() const override { return new IntegerRangeValidator(*this); } // wx owns the clone
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    // What the field's text holds: a whole number (blanks around it allowed),
    // or nothing.
    static std::optional<long> ParseInteger(const wxString& text);
    // The message shown for a field outside [min, max] or holding no number.
    static wxString RangeMessage(int min, int max);

private:
    int* m_value;
    int m_min;
    int m_max;
};
