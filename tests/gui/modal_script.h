// Drives modal dialogs from inside their own modal loops: a script runs in a
// dialog of the expected kind once its loop has started, while message boxes
// are answered at once (OK, unless answers are queued) and their texts kept.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "gui/yield_until.h"

class ModalScript final : public wxModalDialogHook {
public:
    ModalScript() { Register(); }
    ~ModalScript() override
    {
        Unregister();
        EXPECT_TRUE(m_scripts.empty()) << m_scripts.size() << " dialog(s) expected were not shown";
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // The next dialog shown must be a T; the script runs inside it and
    // must end it, at once or through the input it simulated.
    template <class T>
    void Expect(std::function<void(T&)> script)
    {
        m_scripts.push_back([script](wxDialog& dialog) {
            auto* expected = dynamic_cast<T*>(&dialog);
            if (!expected)
                return false;
            dialog.CallAfter([script, expected] {
                script(*expected);
                // A failed script must not leave the test hanging in the modal loop.
                if (!YieldUntil([&] { return !expected->IsModal(); })) {
                    ADD_FAILURE() << "the dialog was left open";
                    expected->EndModal(wxID_CANCEL);
                }
            });
            return true;
        });
    }

    // The texts of the message boxes shown, oldest first.
    std::vector<std::string> messages;
    // The answers to the next message boxes, in order; OK once they run out.
    std::deque<int> answers;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            if (answers.empty())
                return wxID_OK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (m_scripts.empty() || !m_scripts.front()(*dialog)) {
            ADD_FAILURE() << "unexpected dialog " << dialog->GetTitle().utf8_string();
            return wxID_CANCEL;
        }
        m_scripts.pop_front();
        return wxID_NONE; // shown for real, with the script running inside
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<std::function<bool(wxDialog&)>> m_scripts;
};
