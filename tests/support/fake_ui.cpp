/*
 * Decides whether a timer is accepted and which answer a message gets, recording both for the
 * test.
 */
#include "support/fake_ui.h"

namespace testing_support {

bool FakeUi::SetTimer(int id, int periodMs)
{
    if (refuseTimers)
        return false;
    // Setting an id again replaces its period.
    timers[id] = periodMs;
    return true;
}

platform::MessageAnswer FakeUi::ShowMessage(const platform::ScreenText& text, platform::MessageButtons buttons,
                                            platform::MessageIcon icon)
{
    messages.push_back({text, buttons, icon});
    // A queued answer goes to whichever message comes next, even one with only an OK button, so a
    // script must count those too.
    if (!answers.empty()) {
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool question = buttons == platform::MessageButtons::YesNo ||
                    buttons == platform::MessageButtons::YesNoCancel;
    return question ? platform::MessageAnswer::No : platform::MessageAnswer::Ok;
}

} // namespace testing_support
