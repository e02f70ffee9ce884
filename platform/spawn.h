// Starting programs: always an argv, never a shell.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The first executable file of this name in the folders of PATH; empty when
// there is none.
std::filesystem::path FindOnPath(const std::string& name);

// Runs the program (looked up on PATH) with these arguments and waits for it;
// returns its exit status, or -1 when it could not be started.
int RunAndWait(const std::vector<std::string>& argv);

} // namespace platform
