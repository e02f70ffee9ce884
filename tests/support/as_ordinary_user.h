// Runs a piece of a test as an ordinary user (nobody) in a child process:
// root may write any file and give it to anyone, so what an ordinary user
// may not do is only seen there.
#pragma once

#include <functional>

namespace testing_support {

// The exit status the body returns in the child; 125 when the child could not
// drop root, -1 when it did not exit normally.
int ExitStatusAsOrdinaryUser(const std::function<int()>& body);

} // namespace testing_support
