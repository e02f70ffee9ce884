// The Custom Zoom and User Photo Settings dialogs as the user meets them:
// OK refuses a field out of range with the range message, the focus on the
// first bad field in the dialog's own order, and the dialog still open;
// Cancel hands nothing back.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui/custom_zoom_answer.h"
#include "gui/yield_until.h"
#include "dialogs/custom_zoom_dlg.h"
#include "dialogs/user_photo_settings_dlg.h"

namespace {

// The id must belong to a text control of this dialog, as the result is dereferenced without a
// null check.
wxTextCtrl& Field(wxDialog& dialog, int id)
{
    return *wxStaticCast(dialog.FindWindow(id), wxTextCtrl);
}

// OK as the button gives it; a refusal's message box is answered and counted.
struct OkOutcome {
    bool closed = false;
    int messages = 0;
    wxWindow* focus = nullptr;
};

// Sends the dialog the event of its OK button and records what state it is in afterwards. The
// caller has to say whether a refusal is expected, because a message box would otherwise wait for
// an answer.
OkOutcome PressOk(wxDialog& dialog, bool expectRefusal)
{
    OkOutcome outcome;
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.FindWindow(wxID_OK));
    if (expectRefusal) {
        // The macro answers the message box with OK and fails the test if none appears.
        wxTEST_DIALOG(dialog.ProcessWindowEvent(ok), wxExpectModal<wxMessageDialog>(wxID_OK).Describe("range message"));
        outcome.messages = 1;
    } else {
        dialog.ProcessWindowEvent(ok);
    }
    // These dialogs are shown modeless, so accepting hides them instead of ending a modal loop.
    // The object is still there to be queried.
    outcome.closed = !dialog.IsShown();
    outcome.focus = wxWindow::FindFocus();
    return outcome;
}

} // namespace

TEST(CustomZoomDialog, RangesAreCheckedFloorZoomThenFontScaleThenDeviceZoom)
{
    using Dlg = CCustomZoomDlg;
    struct Case {
        const char* floormap;
        const char* devices;
        const char* fontScale;
        // The control that must have the focus after the refusal.
        int refusedField; // 0: accepted
    };
    // The accepted rows sit on the limits, 1 and 2000 for the zooms and -10 and 50 for the font
    // scale. The refused ones lie one step outside, or hold text or nothing.
    const Case cases[] = {
        {"1", "1", "-10", 0},
        {"2000", "2000", "50", 0},
        {"0", "100", "0", Dlg::IDC_ZOOM_FLOORMAP},
        {"2001", "100", "0", Dlg::IDC_ZOOM_FLOORMAP},
        {"100", "100", "-11", Dlg::IDC_FONT_SCALE},
        {"100", "100", "51", Dlg::IDC_FONT_SCALE},
        {"100", "0", "0", Dlg::IDC_ZOOM_DEVICES},
        {"100", "abc", "0", Dlg::IDC_ZOOM_DEVICES},
        {"", "100", "0", Dlg::IDC_ZOOM_FLOORMAP},
        // Both wrong: the font scale comes before the device zoom, though it stands below it.
        {"100", "2001", "99", Dlg::IDC_FONT_SCALE},
        {"0", "2001", "99", Dlg::IDC_ZOOM_FLOORMAP},
    };
    for (const auto& c : cases) {
        CCustomZoomDlg dialog(nullptr);
        // No case uses these start values, so finding 150 afterwards shows that the refused input
        // never reached the member.
        dialog.m_nZoomFloormap = 150;
        dialog.m_nZoomDevices = 120;
        dialog.m_nFontScale = 3;
        dialog.Show();
        dialog.TransferDataToWindow();
        EXPECT_EQ(Field(dialog, Dlg::IDC_ZOOM_FLOORMAP).GetValue(), "150");
        // ChangeValue sets the text without sending a text event, so all three fields are filled
        // before anything is checked.
        Field(dialog, Dlg::IDC_ZOOM_FLOORMAP).ChangeValue(c.floormap);
        Field(dialog, Dlg::IDC_ZOOM_DEVICES).ChangeValue(c.devices);
        Field(dialog, Dlg::IDC_FONT_SCALE).ChangeValue(c.fontScale);
        // The focus starts on the button, so finding it in a field afterwards proves that the
        // dialog moved it there.
        dialog.FindWindow(wxID_OK)->SetFocus();
        const OkOutcome outcome = PressOk(dialog, c.refusedField != 0);
        // Names the failing row, as all the cases share the same assertions.
        const std::string what = std::string(c.floormap) + " / " + c.devices + " / " + c.fontScale;
        if (c.refusedField == 0) {
            EXPECT_TRUE(outcome.closed) << what;
            EXPECT_EQ(dialog.m_nZoomFloormap, std::stoi(c.floormap)) << what;
            EXPECT_EQ(dialog.m_nZoomDevices, std::stoi(c.devices)) << what;
            EXPECT_EQ(dialog.m_nFontScale, std::stoi(c.fontScale)) << what;
        } else {
            EXPECT_FALSE(outcome.closed) << what << ": the dialog stays open";
            EXPECT_EQ(outcome.focus, dialog.FindWindow(c.refusedField)) << what;
            EXPECT_EQ(dialog.m_nZoomFloormap, 150) << what << ": nothing is handed back";
        }
    }
}

// Uses simulated key strokes because setting the text from code would pass by the filter on typed
// characters.
TEST(CustomZoomDialog, FloorZoomTakesDigitsOnlyFromTheKeyboard)
{
    CCustomZoomDlg dialog(nullptr);
    dialog.m_nZoomFloormap = 1;
    dialog.Show();
    dialog.TransferDataToWindow();
    wxTextCtrl& floormap = Field(dialog, CCustomZoomDlg::IDC_ZOOM_FLOORMAP);
    wxTextCtrl& fontScale = Field(dialog, CCustomZoomDlg::IDC_FONT_SCALE);
    ASSERT_TRUE(YieldUntil([&] { return dialog.IsShownOnScreen(); }));
    wxUIActionSimulator keys;
    // Without a window manager the keyboard follows the pointer.
    keys.MouseMove(dialog.GetScreenRect().GetPosition() + wxPoint(10, 10));
    // Lets the pointer move take effect before the focus is set.
    wxYield();
    floormap.SetFocus();
    // Typing then replaces the 1 already in the field instead of adding to it.
    floormap.SelectAll();
    keys.Text("2x-5");
    // Key strokes arrive through the event loop, so the value is polled. Of "2x-5" the letter and
    // the minus sign are dropped, leaving "25".
    EXPECT_TRUE(YieldUntil([&] { return floormap.GetValue() == "25"; })) << floormap.GetValue();
    fontScale.SetFocus();
    fontScale.SelectAll();
    keys.Text("-4");
    EXPECT_TRUE(YieldUntil([&] { return fontScale.GetValue() == "-4"; })) << "a negative font scale can be typed";
}

TEST(CustomZoomDialog, CancelHandsNothingBack)
{
    CCustomZoomDlg dialog(nullptr);
    CustomZoomValues values{150, 120, 3};
    // Starts as true so that the false expected below can only come from Run.
    bool accepted = true;
    // Cancel ends the dialog at once, whatever its fields hold.
    wxTEST_DIALOG(accepted = dialog.Run(values), CustomZoomAnswer([](CCustomZoomDlg& shown) {
                      // 300 lies within the range, so it is Cancel and not a failed check that
                      // keeps it out of the values. The id returned next becomes the result of
                      // ShowModal.
                      Field(shown, CCustomZoomDlg::IDC_ZOOM_FLOORMAP).ChangeValue("300");
                      return wxID_CANCEL;
                  }));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(values.zoomFloormap, 150);
    EXPECT_EQ(values.zoomDevices, 120);
    EXPECT_EQ(values.fontScale, 3);
}

TEST(UserPhotoSettingsDialog, AcceptsAnEmptyFolderAndAScaleOfZeroButNoText)
{
    CUserPhotoSettingsDlg dialog(nullptr);
    dialog.m_strPhotoFolder = "/srv/photos";
    dialog.m_nPhotoScale = 100;
    dialog.Show();
    dialog.TransferDataToWindow();
    EXPECT_EQ(Field(dialog, CUserPhotoSettingsDlg::IDC_PHOTO_FOLDER).GetValue(), "/srv/photos");
    EXPECT_EQ(Field(dialog, CUserPhotoSettingsDlg::IDC_PHOTO_SCALE).GetValue(), "100");

    // A word in the number field is refused, and the same dialog, still open, then goes on to the
    // accepted case.
    Field(dialog, CUserPhotoSettingsDlg::IDC_PHOTO_SCALE).ChangeValue("big");
    OkOutcome outcome = PressOk(dialog, true);
    EXPECT_FALSE(outcome.closed);
    EXPECT_EQ(outcome.focus, dialog.FindWindow(CUserPhotoSettingsDlg::IDC_PHOTO_SCALE));

    Field(dialog, CUserPhotoSettingsDlg::IDC_PHOTO_FOLDER).ChangeValue("");
    // Both fields are at their least here: no folder at all, and a scale of 0.
    Field(dialog, CUserPhotoSettingsDlg::IDC_PHOTO_SCALE).ChangeValue("0");
    outcome = PressOk(dialog, false);
    EXPECT_TRUE(outcome.closed);
    EXPECT_TRUE(dialog.m_strPhotoFolder.IsEmpty());
    EXPECT_EQ(dialog.m_nPhotoScale, 0);
}

TEST(UserPhotoSettingsDialog, FolderKeepsItsRecordBytes)
{
    CUserPhotoSettingsDlg dialog(nullptr);
    // The member holds é as the single byte E9 while the field shows Unicode, so the text is
    // converted on the way in and back on OK. The last check compares bytes, and a folder left as
    // UTF-8 would fail it.
    dialog.m_strPhotoFolder = CString("/srv/caf\xe9 photos");
    dialog.Show();
    dialog.TransferDataToWindow();
    EXPECT_EQ(Field(dialog, CUserPhotoSettingsDlg::IDC_PHOTO_FOLDER).GetValue(), wxString::FromUTF8("/srv/café photos"));
    EXPECT_TRUE(PressOk(dialog, false).closed);
    EXPECT_EQ(dialog.m_strPhotoFolder, CString("/srv/caf\xe9 photos"));
}
