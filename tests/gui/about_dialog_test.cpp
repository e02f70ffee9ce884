/*
 * Builds the About box without showing it and looks through its direct children for the version
 * label, a valid bitmap and the OK button. Each flag stays set once a child matches, so neither
 * the order of the children nor additional ones matter.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/about_dialog.h"

TEST(AboutBox, ShowsIconNameVersionAndOk)
{
    CAboutDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "About Tarvello Zozi!");
    bool text = false, icon = false, ok = false;
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* label = wxDynamicCast(child, wxStaticText))
            text = text || label->GetLabel() == "Tarvello Zozi! version 2.0.0.8";
        if (auto* bitmap = wxDynamicCast(child, wxStaticBitmap))
            icon = icon || bitmap->GetBitmap().IsOk();
        if (auto* button = wxDynamicCast(child, wxButton))
            ok = ok || (button->GetId() == wxID_OK && button->GetLabel() == "OK");
    }
    EXPECT_TRUE(text);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(ok);
}
