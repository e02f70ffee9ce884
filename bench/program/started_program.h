// The real program started by a benchmark: a home folder of its own (its
// settings, registry and file-type files stay there), a data file written
// beforehand, and the line the program writes after the floor's first paint
// (TARVELLO_FIRST_PAINT_FD) to time it by.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "floorplan/startup_settings.h"
#include "platform/profile_store.h"

extern char** environ;

namespace bench_program {

// A folder for one kind of start: the home, with the settings file the
// program reads there, and the data file's place. Removed at the end.
class Home {
public:
    Home(const std::string& name, std::vector<std::pair<std::string_view, int>> settings)
        : m_folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder);
        platform::ProfileStore profile(m_folder / ".config" / "Tarvello Zozi!" / "Tarvello Zozi!.ini");
        WriteMissingDefaults(profile);
        profile.WriteProfileInts("Settings", settings);
    }
    ~Home()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path DataFile() const { return m_folder / "floor.tl"; }

private:
    std::filesystem::path m_folder;
};

class StartedProgram {
public:
    // Starts the program of this build on the home's data file.
    explicit StartedProgram(const Home& home)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_painted = fds[0];
        const int writeEnd = fds[1];
        constexpr int kChildFd = 3;

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0 &&
                entry.rfind("TARVELLO_", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("HOME=" + home.Folder().string());
        env.push_back("TARVELLO_FIRST_PAINT_FD=" + std::to_string(kChildFd));
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);

        std::string program = TARVELLO_PROGRAM;
        std::string data = home.DataFile().string();
        char* argv[] = {program.data(), data.data(), nullptr};
        const std::string log = (home.Folder() / "stderr.txt").string();

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, writeEnd, kChildFd);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, home.Folder().c_str());
        if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(writeEnd);
    }
    // Ends it as a session end would (SIGTERM) and waits for it.
    ~StartedProgram()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        if (m_painted >= 0)
            ::close(m_painted);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // True when the first-paint line came within `limit`; false when the
    // program ended, failed to start or took longer.
    bool WaitForFirstPaint(std::chrono::seconds limit)
    {
        if (m_pid <= 0 || m_painted < 0)
            return false;
        pollfd ready{m_painted, POLLIN, 0};
        if (::poll(&ready, 1, int(std::chrono::milliseconds(limit).count())) != 1)
            return false;
        char line[16] = {};
        return ::read(m_painted, line, sizeof line - 1) > 0 && std::string(line) == "painted\n";
    }

    // Processor seconds (user and system) of the program's main thread,
    // which runs its user interface.
    std::optional<double> MainThreadCpuSeconds() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(m_pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The fields after the command name, which may hold blanks and parentheses.
        const auto close = text.rfind(')');
        if (close == std::string::npos)
            return std::nullopt;
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            if (i == 15)
                stime = std::stoull(field);
        }
        if (!fields)
            return std::nullopt;
        return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
    }

    // Threads the program runs now.
    std::size_t Threads() const
    {
        std::error_code ignored;
        std::size_t count = 0;
        for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/task", ignored);
             it != std::filesystem::directory_iterator(); ++it)
            ++count;
        return count;
    }

private:
    pid_t m_pid = -1;
    int m_painted = -1;
};

} // namespace bench_program
