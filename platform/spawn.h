// Starting programs: always an argv, never a shell.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace platform {

// The first executable file of this name in the folders of PATH; empty when
// there is none.
std::filesystem::path FindOnPath(const std::string& name);

// Runs the program (looked up on PATH) with these arguments and waits for it;
// returns its exit status, or -1 when it could not be started.
int RunAndWait(const std::vector<std::string>& argv);

struct StartedProgram {
    bool started = false;
    pid_t pid = 0;
    int error = 0; // errno when not started
};

// Starts programs without waiting for them.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // The program is looked up on PATH unless argv[0] holds a "/".
    virtual StartedProgram Start(const std::vector<std::string>& argv) = 0;
};

// Each child is reaped by a thread of the starter's own once it ends, so none
// stays a zombie. Children still running when the starter goes are left
// alone; they are handed to init when this process ends.
class ReapingProgramStarter final : public ProgramStarter {
public:
    ReapingProgramStarter();
    ~ReapingProgramStarter() override;
    ReapingProgramStarter(const ReapingProgramStarter&) = delete;
    ReapingProgramStarter& operator=(const ReapingProgramStarter&) = delete;

    StartedProgram Start(const std::vector<std::string>& argv) override;
    // Children started here that have not been reaped yet.
    std::size_t Unreaped() const;

private:
    void Reap();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<pid_t> m_children;
    bool m_stop = false;
    std::thread m_reaper;
};

} // namespace platform
