// Double-clicking a ".tl" file must start this program; an existing
// registration is never rewritten.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/file_type_registration.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {
// Slurps the whole file through its stream buffer. A file that can't be opened gives an empty
// string, so the searches below then fail instead of throwing.
std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(FileTypeRegistration, WritesMimeTypeAndDesktopEntryOnce)
{
    TempDir dir;
    // Points the system-wide data directories into the temporary folder, so a registration
    // installed on the machine can't affect the first call.
    setenv("XDG_DATA_DIRS", (dir / "system").c_str(), 1);
    auto result = platform::RegisterFileTypeForUser(dir / "data", "/opt/my tools/tarvello");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_FALSE(result.alreadyRegistered);
    const auto mime = Read(dir / "data" / "mime" / "packages" / "tarvello.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.tl\"/>"), std::string::npos);
    EXPECT_NE(mime.find("Tarvello Document"), std::string::npos);
    const auto desktop = Read(dir / "data" / "applications" / "tarvello.desktop");
    // The program path holds a blank, so it must be quoted, while %f stays outside the quotes.
    EXPECT_NE(desktop.find("Exec=\"/opt/my tools/tarvello\" %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-tarvello-document;"), std::string::npos);

    // The unnamed stream closes at the semicolon, so "mine" is on disk before the second call.
    std::ofstream(dir / "data" / "applications" / "tarvello.desktop") << "mine";
    auto again = platform::RegisterFileTypeForUser(dir / "data", "/elsewhere/tarvello");
    EXPECT_TRUE(again.alreadyRegistered);
    EXPECT_EQ(Read(dir / "data" / "applications" / "tarvello.desktop"), "mine");
    unsetenv("XDG_DATA_DIRS");
}
