// File > Send... hands the data file to the desktop's mail program as one
// argument, whatever characters its name holds.
#include <fstream>

#include <gtest/gtest.h>

#include "app/send_mail.h"
#include "gui/yield_until.h"
#include "support/fake_program.h"
#include "support/temp_dir.h"

using testing_support::ArgumentRecorder;
using testing_support::PathOverride;

// Points the program search at a temporary folder, so the real lookup and start run against a
// recording xdg-email, or find nothing when the folder is empty.
TEST(SendMail, StartsTheMailProgramWithTheFileAsOneArgument)
{
    testing_support::TempDir dir;
    ArgumentRecorder mail(dir.path(), "xdg-email");
    const auto dataFile = dir / "floor plan; $(rm -rf x).tl";
    std::ofstream(dataFile) << "x";

    PathOverride path(dir.path());
    ASSERT_EQ(FindMailProgram(), wxString(mail.Program().string()));
    ASSERT_TRUE(SendDataFileByMail(dataFile));
    // The recorder writes one argument per line. A name split at its blanks would give more than
    // these two lines.
    const std::string expected = "--attach\n" + dataFile.string() + "\n";
    EXPECT_TRUE(YieldUntil([&] { return mail.Arguments() == expected; }, 5000)) << mail.Arguments();
}

TEST(SendMail, NoMailProgramMeansNothingToStart)
{
    testing_support::TempDir dir;
    PathOverride path(dir.path());
    EXPECT_TRUE(FindMailProgram().empty());
    EXPECT_FALSE(SendDataFileByMail(dir / "floor.tl"));
}
