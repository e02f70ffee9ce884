// A record's text in an edit control. The record holds bytes (Windows-1252,
// CR LF between the lines of a multi-line text); the control shows them
// decoded and GTK keeps "\n" alone. A text the user left as it was shown
// goes back as the record's own bytes, so that nothing a conversion cannot
// carry is lost; an edited one is encoded again, with CR LF in multi-line fields.
#pragma once

#include <wx/validate.h>

#include "platform/cstring.h"

class RecordTextValidator final : public wxValidator {
public:
    explicit RecordTextValidator(CString* text) : m_text(text) {}
    RecordTextValidator(const RecordTextValidator&) = default;

    wxObject* Clone() const override { return new RecordTextValidator(*this); } // wx owns the clone
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    CString* m_text;
    wxString m_shown;
};
