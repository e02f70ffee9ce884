// Programs start with exactly the argv they are given, without a shell and
// without waiting; every child is reaped when it ends, and a program that
// cannot run is reported with its error.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "platform/spawn.h"
#include "support/child_processes.h"
#include "support/temp_dir.h"

using namespace testing_support;

TEST(ReapingProgramStarter, StartsWithTheArgvAsGivenAndReapsTheChild)
{
    TempDir dir;
    // The child inherits the environment as it is at its start, so the variable must be set before
    // Start is called.
    setenv("ARGV_RECORDER_DIR", dir.path().c_str(), 1);
    platform::ReapingProgramStarter starter;
    // A shell would change each of these: split the blank, end the command at the semicolon, run
    // id, or lose the empty argument.
    const std::vector<std::string> argv{ArgvRecorderPath().string(), "a b", "\"; reboot", "$(id)", "`id`",
                                        "line\r\nnext", "-rf", ""};
    const auto started = starter.Start(argv);
    ASSERT_TRUE(started.started) << started.error;
    // Start returns at once, so the record may come later and is polled for, under the child's
    // pid.
    ASSERT_TRUE(WaitForProcesses([&] { return RecordedArgvs(dir.path()).count(started.pid) == 1; }));
    EXPECT_EQ(RecordedArgvs(dir.path()).at(started.pid), argv);
    EXPECT_TRUE(WaitForProcesses([&] { return starter.Unreaped() == 0; }));
    EXPECT_TRUE(ZombieChildren().empty());
}

TEST(ReapingProgramStarter, AProgramThatCannotRunGivesItsError)
{
    TempDir dir;
    const auto script = dir / "not-executable";
    std::ofstream(script) << "#!/bin/sh\n";
    // Without an execute bit the file exists but cannot be run, hence EACCES and not ENOENT.
    chmod(script.c_str(), 0644);
    platform::ReapingProgramStarter starter;
    const std::pair<std::string, int> cases[] = {
        {(dir / "missing").string(), ENOENT},
        {"no-such-program-on-path", ENOENT},
        {script.string(), EACCES},
    };
    for (const auto& [program, error] : cases) {
        const auto started = starter.Start({program});
        EXPECT_FALSE(started.started) << program;
        EXPECT_EQ(started.error, error) << program;
    }
    // A failed start must leave neither an entry to reap nor a dead child.
    EXPECT_EQ(starter.Unreaped(), 0u);
    EXPECT_TRUE(ZombieChildren().empty());
}

TEST(ReapingProgramStarter, GoesWithoutWaitingForAChildThatRunsOn)
{
    pid_t running = 0;
    {
        platform::ReapingProgramStarter starter;
        const auto started = starter.Start({"sleep", "30"});
        ASSERT_TRUE(started.started);
        running = started.pid;
        EXPECT_EQ(starter.Unreaped(), 1u);
    }
    // Signal 0 delivers nothing and only checks that the process exists.
    EXPECT_EQ(kill(running, 0), 0) << "still running after the starter went";
    kill(running, SIGKILL);
    int status = 0;
    // With the starter gone the test must reap the child itself, or a zombie would remain for
    // later checks.
    EXPECT_EQ(waitpid(running, &status, 0), running);
}
