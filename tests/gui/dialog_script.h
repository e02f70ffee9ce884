// Drives the modal dialogs a command shows, in the order they come: a
// message box is answered without being shown, any other dialog really runs
// its modal loop while its step works its controls from inside that loop.
// A step leaves its dialog open only by failing; the script then ends it,
// so a failing test never hangs.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "gui/yield_until.h"

class DialogScript final : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override
    {
        Unregister();
        EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " dialog(s) expected but never shown";
    }

    // The next dialog is a message box, answered with `answer`.
    DialogScript& Answer(int answer)
    {
        m_steps.push_back({answer, {}});
        return *this;
    }
    // The next dialog runs while `drive` works it.
    DialogScript& Drive(std::function<void(wxDialog&)> drive)
    {
        m_steps.push_back({wxID_NONE, std::move(drive)});
        return *this;
    }
    // The texts of the message boxes answered so far.
    const std::vector<std::string>& Messages() const { return m_messages; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (m_steps.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
            return wxID_CANCEL;
        }
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        if (!step.drive) {
            auto* message = dynamic_cast<wxMessageDialog*>(dialog);
            EXPECT_NE(message, nullptr) << "a message box was expected, not " << dialog->GetTitle().utf8_string();
            if (message)
                m_messages.push_back(message->GetMessage().utf8_string());
            return step.answer;
        }
        EXPECT_EQ(dynamic_cast<wxMessageDialog*>(dialog), nullptr)
            << "unexpected message " << dynamic_cast<wxMessageDialog*>(dialog)->GetMessage().utf8_string();
        wxWeakRef<wxDialog> shown(dialog);
        wxTheApp->CallAfter([shown, drive = std::move(step.drive)] {
            if (!shown)
                return;
            drive(*shown);
            if (shown && shown->IsModal()) {
                ADD_FAILURE() << "the step left " << shown->GetTitle().utf8_string() << " open";
                shown->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    struct Step {
        int answer;
        std::function<void(wxDialog&)> drive;
    };
    std::deque<Step> m_steps;
    std::vector<std::string> m_messages;
};

// Controls found by the names the dialogs give them.
template <class Control>
Control& Named(wxWindow& dialog, const wxString& name)
{
    auto* control = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, &dialog));
    if (!control)
        throw std::runtime_error("no control " + name.utf8_string());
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
