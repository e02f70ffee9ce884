// What a test sees of the programs this process started: the argv each
// argv recorder got, and the children left as zombies.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// The argv recorder program (tests/tools/argv_recorder.cpp).
std::filesystem::path ArgvRecorderPath();

// The argvs the recorders in `dir` wrote, by their process id.
std::map<pid_t, std::vector<std::string>> RecordedArgvs(const std::filesystem::path& dir);

// Children of this process that have ended but were not reaped.
std::vector<pid_t> ZombieChildren();

// Checks `done` until it holds or `bound` has passed: the wait for programs
// running beside the test.
bool WaitForProcesses(const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::milliseconds(5000));

} // namespace testing_support
