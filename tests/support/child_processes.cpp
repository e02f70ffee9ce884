/*
 * Looks at started programs from outside, through the files they leave in a folder and through
 * /proc, and offers a polling wait. RecordedArgvs and ZombieChildren each take a single snapshot,
 * so a caller whose programs may still be running can repeat them inside the condition given to
 * WaitForProcesses.
 */
#include "support/child_processes.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace testing_support {

std::filesystem::path ArgvRecorderPath()
{
    return std::filesystem::path(TARVELLO_BINARY_DIR) / "tests" / "argv_recorder";
}

std::map<pid_t, std::vector<std::string>> RecordedArgvs(const std::filesystem::path& dir)
{
    std::map<pid_t, std::vector<std::string>> recorded;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".argv")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<std::string> argv;
        std::size_t start = 0;
        // An argument counts only once its NUL is found: "a\0\0b\0" gives "a", "" and "b", while
        // bytes after the last NUL are dropped.
        for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
            argv.push_back(bytes.substr(start, end - start));
        // The file name carries the process id, so 123.argv is filed under 123; stol throws when
        // the stem does not begin with a number.
        recorded[pid_t(std::stol(entry.path().stem().string()))] = std::move(argv);
    }
    return recorded;
}

std::vector<pid_t> ZombieChildren()
{
    std::vector<pid_t> zombies;
    const pid_t self = getpid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        // A process may vanish between the listing and this read, which leaves no line to parse.
        if (!std::getline(in, stat))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks and parentheses.
        const auto close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        // For "7 (a) b) Z 5" the text after the last parenthesis is " Z 5", which gives state Z
        // and parent 5.
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == self && state == 'Z')
            zombies.push_back(pid_t(std::stol(name)));
    }
    return zombies;
}

bool WaitForProcesses(const std::function<bool()>& done, std::chrono::milliseconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Asked once more, so a condition that came true during the last sleep still counts.
    return done();
}

} // namespace testing_support
