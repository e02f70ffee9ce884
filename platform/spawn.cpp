/*
 * Finds programs on PATH and starts them with posix_spawnp, either waiting for the result or
 * leaving the child to run. Children left running go into a list shared, under one mutex, between
 * the starting threads and a reaper thread. The reaper polls that list with waitpid and drops the
 * pids that have ended. Destroying the starter stops and joins the reaper but does not wait for
 * the children.
 */
#include "platform/spawn.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// The pointers borrow from argv's strings, so argv must outlive the result and stay unchanged. The
// closing null is the end mark that the spawn call needs.
std::vector<char*> ArgPointers(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    return args;
}

// A child starts with the default signal dispositions and an empty mask,
// whatever this process ignores or blocks (SIGPIPE, or the signals a
// toolkit thread keeps for itself).
class CleanSignals {
public:
    CleanSignals()
    {
        posix_spawnattr_init(&m_attr);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&m_attr, &none);
        posix_spawnattr_setsigdefault(&m_attr, &all);
        // Without these flags the mask and the default set stored above would be ignored.
        posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~CleanSignals() { posix_spawnattr_destroy(&m_attr); }
    CleanSignals(const CleanSignals&) = delete;
    CleanSignals& operator=(const CleanSignals&) = delete;
    const posix_spawnattr_t* get() const { return &m_attr; }

private:
    posix_spawnattr_t m_attr;
};

} // namespace

// A name with a slash is a path already and is not searched for. Empty PATH entries are skipped,
// and the regular-file check keeps out folders, which may carry the execute bit too.
std::filesystem::path FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    if (!path || name.empty() || name.find('/') != std::string::npos)
        return {};
    std::string_view folders(path);
    while (true) {
        const auto colon = folders.find(':');
        // With no colon left, substr takes the rest, so the last folder is tried before the loop
        // gives up. For "/usr/bin:/bin" the first round takes 8 characters and removes 9.
        const std::string_view folder = folders.substr(0, colon);
        if (!folder.empty()) {
            std::filesystem::path candidate = std::filesystem::path(folder) / name;
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

int RunAndWait(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    std::vector<char*> args = ArgPointers(argv);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper's chatter is not ours to show.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    // A signal handler may interrupt the wait while the child still runs, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal has no exit status and also yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The thread starts inside the constructor. This works because m_reaper is declared last, so the
// mutex, the list and the stop flag exist before Reap touches them.
ReapingProgramStarter::ReapingProgramStarter() : m_reaper([this] { Reap(); }) {}

ReapingProgramStarter::~ReapingProgramStarter()
{
    {
        // Set under the mutex, so the reaper cannot miss the wake-up between testing m_stop and
        // going to sleep.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_reaper.join();
}

StartedProgram ReapingProgramStarter::Start(const std::vector<std::string>& argv)
{
    StartedProgram result;
    if (argv.empty() || argv.front().empty()) {
        result.error = ENOENT;
        return result;
    }
    std::vector<char*> args = ArgPointers(argv);
    const CleanSignals attributes;
    pid_t pid = 0;
    // glibc reports a failed exec here and reaps that child itself.
    const int rc = posix_spawnp(&pid, args[0], nullptr, attributes.get(), args.data(), environ);
    // posix_spawnp returns the error number itself; errno is not consulted.
    if (rc != 0) {
        result.error = rc;
        return result;
    }
    {
        std::lock_guard lock(m_mutex);
        m_children.push_back(pid);
    }
    m_wake.notify_all();
    result.started = true;
    result.pid = pid;
    return result;
}

// May include children that have already ended, until the reaper's next check notices them.
std::size_t ReapingProgramStarter::Unreaped() const
{
    std::lock_guard lock(m_mutex);
    return m_children.size();
}

void ReapingProgramStarter::Reap()
{
    using namespace std::chrono_literals;
    // Short-lived children are reaped within milliseconds; for those that
    // run on, the checks thin out to one a second.
    constexpr auto kFirstPause = 5ms;
    constexpr auto kLongestPause = 1000ms;
    auto pause = kFirstPause;
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_children.empty()) {
            m_wake.wait(lock, [this] { return m_stop || !m_children.empty(); });
            pause = kFirstPause;
            continue;
        }
        const std::size_t before = m_children.size();
        // Asks for each listed pid rather than for any child, which would steal the status
        // RunAndWait waits for. WNOHANG keeps the mutex from being held for long; 0 means still
        // running, and ECHILD means there is nothing left to reap.
        std::erase_if(m_children, [](pid_t pid) {
            int status = 0;
            pid_t done = waitpid(pid, &status, WNOHANG);
            while (done < 0 && errno == EINTR)
                done = waitpid(pid, &status, WNOHANG);
            return done == pid || (done < 0 && errno == ECHILD);
        });
        if (m_children.size() < before)
            pause = kFirstPause;
        if (m_children.empty())
            continue;
        const std::size_t count = m_children.size();
        // The wait releases the mutex, so Start can add a pid meanwhile. Only this thread removes
        // pids, so a larger size means a new child.
        const bool added = m_wake.wait_for(lock, pause, [this, count] { return m_stop || m_children.size() > count; });
        // Without news the pause doubles: 5, 10, 20 and so on to 640 ms, then 1000 rather than
        // 1280.
        pause = added ? kFirstPause : std::min(pause * 2, kLongestPause);
    }
}

} // namespace platform
