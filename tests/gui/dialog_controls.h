// Working a dialog's controls as a user would, found by the names the
// dialogs give them: a click, a choice, a check box, typed keys.
#pragma once

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui/yield_until.h"

// Controls found by the names the dialogs give them.
template <class Control>
Control& Named(wxWindow& dialog, const wxString& name)
{
    auto* control = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, &dialog));
    if (!control)
        throw std::runtime_error("no control " + name.utf8_string());
    return *control;
}

// Controls found by the ids the dialogs give them.
template <class Control>
Control& WithId(wxWindow& dialog, int id)
{
    auto* control = dynamic_cast<Control*>(dialog.FindWindow(id));
    if (!control)
        throw std::runtime_error("no control " + std::to_string(id));
    return *control;
}

// What a click does: the control's own event, handled as the control would.
inline void Click(wxButton& button)
{
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.ProcessWindowEvent(event);
}

inline void Choose(wxChoice& choice, const wxString& item)
{
    const int index = choice.FindString(item, true);
    ASSERT_NE(index, wxNOT_FOUND) << item.utf8_string();
    choice.SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice.GetId());
    event.SetEventObject(&choice);
    event.SetInt(index);
    choice.ProcessWindowEvent(event);
}

inline void Select(wxRadioButton& radio)
{
    radio.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio.GetId());
    event.SetEventObject(&radio);
    event.SetInt(1);
    radio.ProcessWindowEvent(event);
}

inline void Toggle(wxCheckBox& box)
{
    box.SetValue(!box.GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(box.GetValue());
    box.ProcessWindowEvent(event);
}

// Real key strokes into `edit`, over what it holds; with `escape`, Escape
// right after the last character, before anything else can take the focus.
inline void TypeInto(wxDialog& dialog, wxTextCtrl& edit, const std::string& text, bool escape = false)
{
    ASSERT_TRUE(YieldUntil([&] { return dialog.IsShownOnScreen(); }));
    wxUIActionSimulator keys;
    // Without a window manager the keyboard follows the pointer.
    keys.MouseMove(edit.GetScreenRect().GetPosition() + wxPoint(4, 4));
    dialog.Raise();
    edit.SetFocus();
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == &edit; }));
    edit.SelectAll();
    keys.Text(text.c_str());
    if (escape)
        keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(YieldUntil([&] { return escape ? !dialog.IsModal() : edit.GetValue() == text; }))
        << "typed: " << edit.GetValue().utf8_string();
}
