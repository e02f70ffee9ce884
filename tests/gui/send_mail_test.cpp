// File > Send... hands the data file to the desktop's mail program as one
// argument, whatever characters its name holds.
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/time.h>

#include "app/send_mail.h"
#include "support/temp_dir.h"

namespace {

class PathOverride {
public:
    explicit PathOverride(const std::string& path) : m_old(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", path.c_str(), 1);
    }
    ~PathOverride() { setenv("PATH", m_old.c_str(), 1); }

private:
    std::string m_old;
};

} // namespace

TEST(SendMail, StartsTheMailProgramWithTheFileAsOneArgument)
{
    testing_support::TempDir dir;
    const auto record = dir / "argv.txt";
    const auto program = dir / "xdg-email";
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                           << record.string() << "'\n";
    ::chmod(program.c_str(), 0755);
    const auto dataFile = dir / "floor plan; $(rm -rf x).tl";
    std::ofstream(dataFile) << "x";

    PathOverride path(dir.path().string());
    ASSERT_EQ(FindMailProgram(), wxString(program.string()));
    ASSERT_TRUE(SendDataFileByMail(dataFile));
    const auto end = wxGetLocalTimeMillis() + 5000;
    std::string lines;
    while (wxGetLocalTimeMillis() < end) {
        wxYield();
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        lines = text.str();
        if (lines.find(".tl\n") != std::string::npos)
            break;
    }
    EXPECT_EQ(lines, "--attach\n" + dataFile.string() + "\n");
}

TEST(SendMail, NoMailProgramMeansNothingToStart)
{
    testing_support::TempDir dir;
    PathOverride path(dir.path().string());
    EXPECT_TRUE(FindMailProgram().empty());
    EXPECT_FALSE(SendDataFileByMail(dir / "floor.tl"));
}
