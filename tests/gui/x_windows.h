// The windows of other programs on the test's display, which wx cannot see.
// Kept apart from every other source: Xlib's macros clash with our names.
#pragma once

#include <string>

namespace testing_support {

// Whether some window of the display, at any depth, carries this title.
bool AnyWindowTitled(const std::string& title);

} // namespace testing_support
