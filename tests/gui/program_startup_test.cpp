// The program as a user starts it: its exit status, what it prints, and the
// files it leaves in the user's folders.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "floorplan/document.h"
#include "support/document_fixture.h"
#include "support/temp_dir.h"
#include "x_windows.h"

extern char** environ;

using testing_support::TempDir;

namespace {

struct Started {
    pid_t pid = -1;
    std::filesystem::path stderrFile;
};

// With `firstPaint`, the program gets it as descriptor 3 and is asked to
// write its first-paint line there.
Started StartProgram(const TempDir& home, const std::vector<std::string>& args, int firstPaint = -1)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("HOME=", 0) && entry.rfind("XDG_", 0))
            env.push_back(entry);
    }
    env.push_back("HOME=" + home.path().string());
    if (firstPaint >= 0)
        env.push_back("TARVELLO_FIRST_PAINT_FD=3");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string program = std::string(TARVELLO_BINARY_DIR) + "/tarvello";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (auto& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    Started started;
    started.stderrFile = home / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, started.stderrFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (firstPaint >= 0)
        posix_spawn_file_actions_adddup2(&actions, firstPaint, 3);
    posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

// Waits at most `limit` for the program to end; nullopt while it still runs.
std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds limit)
{
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

// A data file with one printer, which the program started on it checks; the
// Live Stat owner record names another computer as running it, or nobody.
void SaveFloorWithAPrinter(const std::filesystem::path& path, bool claimedElsewhere)
{
    testing_support::DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    auto printer = std::make_unique<CHardware>();
    printer->m_nType = HWTYPE_PRINTER;
    printer->m_nRecID = 1;
    printer->m_nPriority = 5;
    printer->m_strIP = "127.0.0.1";
    doc.m_arrDevices.push_back(std::move(printer));
    if (claimedElsewhere) {
        CHardware* owner = FindFirstRecord(doc.m_arrDevices, HWTYPE_LS_OWNER);
        owner->m_nLiveStat = 1;
        owner->m_strName = "OTHER-PC";
        owner->m_strUsername = "someone";
    }
    ASSERT_TRUE(doc.OnSaveDocument(path));
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ProgramStartup, UnreadableDataFileEndsWithStatusOneAndOneLine)
{
    TempDir home;
    const auto damaged = home / "damaged.tl";
    std::ofstream(damaged) << "not a data file at all, just text";
    for (const auto& path : {home / "missing.tl", damaged}) {
        auto started = StartProgram(home, {path.string()});
        ASSERT_GT(started.pid, 0);
        auto status = WaitForExit(started.pid, std::chrono::seconds(20));
        if (!status)
            kill(started.pid, SIGKILL), waitpid(started.pid, nullptr, 0);
        ASSERT_EQ(status, 1) << path;
        std::string text = ReadText(started.stderrFile);
        EXPECT_NE(text.find(path.string()), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    // The file named was never written over.
    EXPECT_EQ(ReadText(damaged), "not a data file at all, just text");
}

TEST(ProgramStartup, FirstStartWritesSettingsAndRegistersTheFileType)
{
    TempDir home;
    testing_support::DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    const auto data = home / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(data));

    auto started = StartProgram(home, {data.string()});
    ASSERT_GT(started.pid, 0);
    const auto ini = home / ".config" / "Tarvello Zozi!" / "Tarvello Zozi!.ini";
    const auto mime = home / ".local" / "share" / "mime" / "packages" / "tarvello.xml";
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end &&
           !(std::filesystem::exists(ini) && ReadText(ini).find("File1=") != std::string::npos &&
             std::filesystem::exists(mime)))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(WaitForExit(started.pid, std::chrono::seconds(0))) << ReadText(started.stderrFile);
    kill(started.pid, SIGTERM);
    if (!WaitForExit(started.pid, std::chrono::seconds(10)))
        kill(started.pid, SIGKILL), waitpid(started.pid, nullptr, 0);

    const std::string settings = ReadText(ini);
    EXPECT_NE(settings.find("[Settings]"), std::string::npos);
    EXPECT_NE(settings.find("LSNumPerRun=30"), std::string::npos);
    EXPECT_NE(settings.find("[Recent File List]"), std::string::npos);
    EXPECT_NE(settings.find(data.string()), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(mime));
}

// A program that waits for this one (the start-up benchmark) learns of the
// floor's first paint from one line on the descriptor it names.
TEST(ProgramStartup, TheFirstPaintIsToldOnTheNamedDescriptorOnce)
{
    TempDir home;
    const auto data = home / "floor.tl";
    SaveFloorWithAPrinter(data, false);
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    auto started = StartProgram(home, {data.string()}, pipeEnds[1]);
    close(pipeEnds[1]);
    ASSERT_GT(started.pid, 0);

    std::string told;
    char buffer[64];
    pollfd readable{pipeEnds[0], POLLIN, 0};
    // Until the program closes its end: the line, then the end of the pipe.
    while (poll(&readable, 1, 30000) == 1) {
        const auto got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        told.append(buffer, std::size_t(got));
    }
    close(pipeEnds[0]);
    EXPECT_EQ(told, "painted\n");
    EXPECT_TRUE(testing_support::AnyWindowTitled("floor.tl - Tarvello Zozi!"));

    kill(started.pid, SIGTERM);
    const auto status = WaitForExit(started.pid, std::chrono::seconds(20));
    if (!status)
        kill(started.pid, SIGKILL), waitpid(started.pid, nullptr, 0);
    EXPECT_EQ(status, 0) << ReadText(started.stderrFile);
}

// Ending the program with a signal (kill, the end of the desktop session,
// Ctrl+C) is the same orderly close as File > Exit: the Live Stat owner
// record it took is given back in the shared file. One program per signal,
// all at once.
TEST(ProgramStartup, ASignalClosesInOrderAndGivesLiveStatBack)
{
    struct Run {
        int signal;
        TempDir home;
        std::filesystem::path data;
        Started started;
    };
    std::vector<std::unique_ptr<Run>> runs;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        auto run = std::make_unique<Run>();
        run->signal = signal;
        run->data = run->home / "floor.tl";
        SaveFloorWithAPrinter(run->data, false);
        // With "LSAutoStart" and a heart-beat from 2008 the program takes
        // Live Stat over at its first reminder tick and saves the claim.
        run->started = StartProgram(run->home, {run->data.string()});
        ASSERT_GT(run->started.pid, 0);
        runs.push_back(std::move(run));
    }
    auto ownerInFile = [](const std::filesystem::path& data) -> std::optional<CHardware> {
        testing_support::DocumentFixture reader;
        if (!reader.MakeDocument().OnOpenDocument(data))
            return std::nullopt;
        const CHardware* owner = FindFirstRecord(reader.doc().m_arrDevices, HWTYPE_LS_OWNER);
        return owner ? std::optional<CHardware>(*owner) : std::nullopt;
    };
    auto claimed = [&](const Run& run) {
        const auto owner = ownerInFile(run.data);
        return owner && owner->m_nLiveStat == 1;
    };
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end &&
           !std::all_of(runs.begin(), runs.end(), [&](const auto& run) { return claimed(*run); }))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));

    for (const auto& run : runs) {
        EXPECT_TRUE(claimed(*run)) << "signal " << run->signal << ": Live Stat was not taken over";
        kill(run->started.pid, run->signal);
    }
    for (const auto& run : runs) {
        const auto status = WaitForExit(run->started.pid, std::chrono::seconds(20));
        if (!status)
            kill(run->started.pid, SIGKILL), waitpid(run->started.pid, nullptr, 0);
        EXPECT_EQ(status, 0) << "signal " << run->signal << ": " << ReadText(run->started.stderrFile);
        const auto owner = ownerInFile(run->data);
        ASSERT_TRUE(owner);
        EXPECT_EQ(owner->m_nLiveStat, 0) << "signal " << run->signal;
        EXPECT_EQ(owner->m_strName, "") << "signal " << run->signal;
        EXPECT_EQ(owner->m_strUsername, "") << "signal " << run->signal;
    }
}

// A question left open (here: whether to take Live Stat over from another
// computer, asked at the first reminder tick) would keep the program waiting
// for a user who has gone: a signal ends it all the same.
TEST(ProgramStartup, ASignalEndsTheProgramWhileAQuestionIsOpen)
{
    TempDir home;
    const auto data = home / "floor.tl";
    SaveFloorWithAPrinter(data, true);
    const std::string before = ReadText(data);

    auto started = StartProgram(home, {data.string()});
    ASSERT_GT(started.pid, 0);
    // The question box carries the program's name alone; the main window
    // carries the file's name too.
    bool asked = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end && !(asked = testing_support::AnyWindowTitled("Tarvello Zozi!")))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(asked) << "the take-over question did not appear";

    kill(started.pid, SIGTERM);
    const auto status = WaitForExit(started.pid, std::chrono::seconds(20));
    if (!status)
        kill(started.pid, SIGKILL), waitpid(started.pid, nullptr, 0);
    EXPECT_EQ(status, 0) << ReadText(started.stderrFile);
    EXPECT_EQ(ReadText(data), before) << "the other computer's claim is left alone";
}
