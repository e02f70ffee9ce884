// A number field of a dialog: OK with a number outside its range shows the
// range message, puts the focus on the field and keeps the dialog open.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "dialogs/range_validator.h"

namespace {

// Tests the parsing of the text by itself and then the validator inside a shown dialog.
// NumberDialog ties a field to value with the range 1 to 65000 and adds a second field that can
// take the focus away. Validate() only judges the text; TransferDataFromWindow() writes the number
// to value.
struct NumberDialog {
    NumberDialog() : dialog(nullptr, wxID_ANY, "Number")
    {
        field = new wxTextCtrl(&dialog, wxID_ANY); // owned by the dialog
        field->SetValidator(IntegerRangeValidator(&value, 1, 65000));
        other = new wxTextCtrl(&dialog, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(field);
        sizer->Add(other);
        dialog.SetSizerAndFit(sizer);
        dialog.TransferDataToWindow();
    }
    wxDialog dialog;
    wxTextCtrl* field = nullptr;
    wxTextCtrl* other = nullptr;
    int value = 30;
};

} // namespace

TEST(IntegerRangeValidator, ParsesWholeNumbersOnly)
{
    EXPECT_EQ(IntegerRangeValidator::ParseInteger(" 42 "), 42);
    EXPECT_EQ(IntegerRangeValidator::ParseInteger("-7"), -7);
    // Parsing takes the whole text or nothing, in decimal; the last entry is digits throughout but
    // too large for an int.
    for (const char* text : {"", " ", "4x", "1.5", "0x10", "99999999999999999999"})
        EXPECT_EQ(IntegerRangeValidator::ParseInteger(text), std::nullopt) << text;
}

TEST(IntegerRangeValidator, RefusesOutOfRangeWithTheMessageAndTheFocus)
{
    NumberDialog d;
    d.dialog.Show();
    EXPECT_EQ(d.field->GetValue(), "30");
    for (const char* text : {"0", "65001", "abc"}) {
        d.field->ChangeValue(text);
        // Moves the focus away first, so finding it on the field afterwards proves that the
        // validator put it there.
        d.other->SetFocus();
        bool valid = true;
        wxTEST_DIALOG(valid = d.dialog.Validate(),
                      wxExpectModal<wxMessageDialog>(wxID_OK).Describe("range message"));
        EXPECT_FALSE(valid) << text;
        EXPECT_EQ(wxWindow::FindFocus(), d.field) << text;
        EXPECT_EQ(d.value, 30) << "nothing is written back: " << text;
    }
    // The upper limit itself is accepted, while 65001 was refused above.
    d.field->ChangeValue("65000");
    EXPECT_TRUE(d.dialog.Validate());
    EXPECT_TRUE(d.dialog.TransferDataFromWindow());
    EXPECT_EQ(d.value, 65000);
}
