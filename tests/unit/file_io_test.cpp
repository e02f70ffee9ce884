// Saving replaces the shared data file that other instances read at any
// moment: a save that fails must leave the old file as it was and no stray
// temporary file beside it, and must say so. Opening reads only regular files.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/file_io.h"
#include "support/as_ordinary_user.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A file that cannot be opened also gives an empty string, so a test that must tell a missing file
// from an empty one has to check Names() as well.
std::string Contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An existing file is truncated and rewritten in place, so it keeps its mode. The temporary stream
// closes at the end of the statement, so the bytes are in the file before the caller goes on.
void Put(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The mask drops the file type and keeps the permission bits together with set-user-ID,
// set-group-ID and sticky. The call follows links, so for a link the mode is that of the file it
// names.
mode_t ModeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Gives each test an empty folder and a known umask. The tests list the whole folder afterwards,
// so nothing else may be written there.
class AtomicWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test programs running at the same time apart, and the counter
        // does so for the tests within one program.
        static std::atomic<int> serial{0};
        m_dir = fs::temp_directory_path() /
                ("atomic-write-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::create_directories(m_dir);
        // The umask belongs to the process and comes from whoever started it. Fixing it at 022
        // makes the mode of a new file predictable, and the old value is put back in TearDown.
        m_oldMask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(m_oldMask);
        // With an error code the removal does not throw, so a folder that cannot be cleaned up
        // does not turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    // Every name in the folder, so that a stray temporary file shows.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
    mode_t m_oldMask = 0;
};

} // namespace

TEST_F(AtomicWrite, NewFileGetsTheBytesAndTheUmaskMode)
{
    const fs::path target = m_dir / "floor.tl";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, BytesOf("new"), error)) << error;
    EXPECT_EQ(Contents(target), "new");
    // 0666 less the umask 022 gives 0644. A private mode such as 0600, left over from a temporary
    // file, would lock other users out and fails here.
    EXPECT_EQ(ModeOf(target), 0644u);
    EXPECT_EQ(Names(), std::vector<std::string>{"floor.tl"});
}

TEST_F(AtomicWrite, ReplacingKeepsTheModeAndGivesANewFile)
{
    const fs::path target = m_dir / "floor.tl";
    // The old text is longer than the new, so writing over it without cutting the file would leave
    // a tail that the comparison of contents finds.
    Put(target, "old contents, longer than the new ones");
    // 0660 differs from the 0644 that the umask would give, so the check further down can tell a
    // mode taken from the old file from a default one.
    ASSERT_EQ(::chmod(target.c_str(), 0660), 0);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);

    std::string error;
    ASSERT_TRUE(WriteFileAtomically(target, BytesOf("new"), error)) << error;
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(ModeOf(target), 0660u);
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // A reader that opened the old file keeps reading the old bytes.
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(Names(), std::vector<std::string>{"floor.tl"});
}

TEST_F(AtomicWrite, RelativePathWritesInTheWorkingFolder)
{
    const fs::path previous = fs::current_path();
    // The name passed below has no folder part, so the folder for the temporary file has to come
    // from the working folder.
    fs::current_path(m_dir);
    std::string error;
    const bool written = WriteFileAtomically("plain.tl", BytesOf("x"), error);
    // The working folder is shared by the whole process, and a failed ASSERT leaves the test at
    // once. It is therefore put back before the result is looked at.
    fs::current_path(previous);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(Contents(m_dir / "plain.tl"), "x");
    EXPECT_EQ(Names(), std::vector<std::string>{"plain.tl"});
}

TEST_F(AtomicWrite, MissingFolderFailsAndSaysWhy)
{
    const fs::path gone = m_dir / "share";
    fs::create_directories(gone);
    fs::remove(gone);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(gone / "floor.tl", BytesOf("new"), error));
    // The system's own reason must reach the caller, not just the fact that the save failed.
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // The missing folder must not be created on the way either.
    EXPECT_TRUE(Names().empty());
}

TEST_F(AtomicWrite, FailedWriteLeavesTheOriginalAndNoTemporaryFile)
{
    const fs::path target = m_dir / "floor.tl";
    Put(target, "original");
    // A file-size limit makes the write itself fail part-way, even for root.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write beyond the limit return an
    // error that the code under test can handle.
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Starting from the saved values keeps the hard limit as it was. Were that lowered too, an
    // ordinary user could not raise the soft limit again afterwards.
    struct rlimit small = saved;
    // With 16 bytes allowed and 4096 to write, the temporary file can take a first piece before
    // the failure, so there is something to clean up.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    // The outcome is kept in a variable because the limit and the signal handler hold for the
    // whole process and must be restored before any check runs.
    const bool written = WriteFileAtomically(target, Bytes(4096, 'n'), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Contents(target), "original");
    EXPECT_EQ(Names(), std::vector<std::string>{"floor.tl"});
}

TEST_F(AtomicWrite, TargetThatIsNotAFileFails)
{
    const fs::path target = m_dir / "floor.tl";
    // The folder at the target's place is given something inside, so that a save which cleared it
    // away to make room would be noticed.
    fs::create_directories(target / "inside");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(target, BytesOf("new"), error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(Names(), std::vector<std::string>{"floor.tl"});
}

TEST_F(AtomicWrite, TargetTheUserMayNotWriteIsNotReplaced)
{
    // The folder is writable, so only the explicit check stops the rename.
    const fs::path target = m_dir / "floor.tl";
    Put(target, "original");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    // Renaming over a file needs write permission on the folder, not on the file. Opening the
    // folder to everybody makes the rename possible for the ordinary user as well, so a read-only
    // target would be replaced if nobody checked.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);

    // Root may write any file; the check is made as an ordinary user then.
    const int status = testing_support::ExitStatusAsOrdinaryUser([&] {
        std::string error;
        bool written = WriteFileAtomically(target, BytesOf("new"), error);
        // The outcome comes back as one number, so each way to go wrong has its own: 0 asks for
        // both a refusal and the right reason in the message.
        return written ? 1 : error.find("Permission denied") != std::string::npos ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: replaced, 2: other error";
    EXPECT_EQ(Contents(target), "original");
    EXPECT_EQ(Names(), std::vector<std::string>{"floor.tl"});
}

TEST_F(AtomicWrite, ReadWholeFileGivesTheBytes)
{
    const fs::path path = m_dir / "floor.tl";
    // The length is given because the literal starts with a zero byte and would otherwise make an
    // empty string. The byte 0xFF shows that nothing is treated as text.
    const std::string bytes("\x00\x01\xff tail", 7);
    Put(path, bytes);
    FileReadResult result = ReadWholeFile(path);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), bytes);

    // An empty file is a successful read of no bytes, which callers must be able to tell from a
    // failure.
    Put(path, "");
    result = ReadWholeFile(path);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.bytes.empty());
}

TEST_F(AtomicWrite, ReadWholeFileRefusesAnythingButARegularFile)
{
    const fs::path fifo = m_dir / "pipe.tl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO with no writer would block a plain open forever.
    const std::pair<fs::path, const char*> cases[] = {
        {fifo, "is not a regular file"},
        {m_dir, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {m_dir / "missing.tl", "cannot open"},
    };
    // The reasons differ on purpose: what exists but is no regular file is named as such, while a
    // missing file fails on opening. /dev/zero has no end, so a reader that accepted it would go
    // on without stopping. Each message must also name the path.
    for (const auto& [path, reason] : cases) {
        FileReadResult result = ReadWholeFile(path);
        EXPECT_FALSE(result.ok) << path;
        EXPECT_NE(result.error.find(reason), std::string::npos) << path << ": " << result.error;
        EXPECT_NE(result.error.find(path.string()), std::string::npos) << result.error;
    }
}

TEST_F(AtomicWrite, ReadWholeFileStopsAtTheCap)
{
    const fs::path path = m_dir / "settings.ini";
    Put(path, "abcdef");
    // The flag means that bytes were left behind, not that the cap was reached. The file has six
    // bytes: a cap of 5 gives "abcde" and true, a cap of 6 gives all of it and false, so filling
    // the buffer alone decides nothing. A cap of 0 is a successful read of nothing, marked as
    // truncated.
    const struct {
        std::size_t cap;
        const char* bytes;
        bool truncated;
    } cases[] = {{0, "", true}, {5, "abcde", true}, {6, "abcdef", false}, {7, "abcdef", false}};
    for (const auto& c : cases) {
        FileReadResult result = ReadWholeFile(path, c.cap);
        ASSERT_TRUE(result.ok) << c.cap << ": " << result.error;
        EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), c.bytes) << c.cap;
        EXPECT_EQ(result.truncated, c.truncated) << c.cap;
    }
}

// A shared data file is usually reached through a link in the user's own
// folder: the save must replace the file the link names, in that file's
// folder, and leave the link as it was, or the other instances lose sight
// of this one's changes.
TEST_F(AtomicWrite, ALinkIsFollowedAndStaysALink)
{
    const fs::path shared = m_dir / "share";
    const fs::path home = m_dir / "home";
    fs::create_directories(shared);
    fs::create_directories(home);
    // The relative link counts from the folder that holds it, not from the working folder. In the
    // last case the link points at a name that does not exist yet, and the save must create that
    // file rather than replace the link.
    const struct {
        const char* name;
        fs::path linkTo;  // what the link in home holds
        bool targetExists;
    } cases[] = {
        {"absolute link", shared / "floor.tl", true},
        {"relative link", "../share/floor.tl", true},
        {"link to a link", home / "via.tl", true},
        {"link to a file not there yet", shared / "floor.tl", false},
    };
    for (const auto& c : cases) {
        const fs::path target = shared / "floor.tl";
        const fs::path link = home / "floor.tl";
        // Each case starts from scratch. Removing a link takes away the link and not the file
        // behind it, and a name that is not there is no error.
        fs::remove(target);
        fs::remove(link);
        fs::remove(home / "via.tl");
        if (c.targetExists) {
            Put(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), 0664), 0);
        }
        // The second link is made in each case, though just one goes through it, so the expected
        // list of names in the home folder stays the same.
        fs::create_symlink(shared / "floor.tl", home / "via.tl");
        fs::create_symlink(c.linkTo, link);

        std::string error;
        ASSERT_TRUE(WriteFileAtomically(link, BytesOf("new"), error)) << c.name << ": " << error;
        EXPECT_TRUE(fs::is_symlink(link)) << c.name;
        // The stored text of the link is compared too, so a relative link must not come back as an
        // absolute one.
        EXPECT_EQ(fs::read_symlink(link), c.linkTo) << c.name;
        EXPECT_TRUE(fs::is_symlink(home / "via.tl")) << c.name;
        EXPECT_EQ(Contents(target), "new") << c.name;
        if (c.targetExists) {
            EXPECT_EQ(ModeOf(target), 0664u) << c.name;
        }
        // Both folders are checked because the temporary file could be left beside the real file
        // or beside the link.
        std::vector<std::string> inShare;
        for (const auto& entry : fs::directory_iterator(shared))
            inShare.push_back(entry.path().filename().string());
        EXPECT_EQ(inShare, std::vector<std::string>{"floor.tl"}) << c.name << ": no temporary file left";
        std::vector<std::string> inHome;
        for (const auto& entry : fs::directory_iterator(home))
            inHome.push_back(entry.path().filename().string());
        std::sort(inHome.begin(), inHome.end());
        EXPECT_EQ(inHome, (std::vector<std::string>{"floor.tl", "via.tl"})) << c.name;
    }
}

TEST_F(AtomicWrite, ALinkThatLoopsFails)
{
    // The two links name each other, so following them never arrives at a file. The save has to
    // give up with a message and leave both as they are, instead of replacing one of them.
    const fs::path link = m_dir / "floor.tl";
    fs::create_symlink(m_dir / "other.tl", link);
    fs::create_symlink(link, m_dir / "other.tl");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(link, BytesOf("new"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Names(), (std::vector<std::string>{"floor.tl", "other.tl"}));
}

// A shared file belongs to whoever shares it: a save by root must not hand
// it to root, or the other users' instances fail every save after it.
TEST_F(AtomicWrite, OwnerGroupAndModeAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const fs::path target = m_dir / "floor.tl";
    Put(target, "old");
    // The file is given away before the save. A replacement made by root belongs to root unless
    // the owner and group are set again, and the checks on both would then fail.
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0664), 0);

    std::string error;
    std::string notice;
    ASSERT_TRUE(WriteFileAtomically(target, BytesOf("new"), error, &notice)) << error;
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(Contents(target), "new");
    // The notice is for what was lost in a save that otherwise worked. Here owner, group and mode
    // were all kept, so it must stay empty.
    EXPECT_EQ(notice, "");
}

TEST_F(AtomicWrite, AnOwnerThatCannotBeKeptIsReported)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user";
    const fs::path target = m_dir / "floor.tl";
    Put(target, "old");
    // File and folder are both opened to everybody, so neither the check on the target nor the
    // rename stands in the way, and the owner is the one thing that cannot be kept.
    ASSERT_EQ(::chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);

    // An ordinary user may replace root's file here but not give it back to root.
    const int status = testing_support::ExitStatusAsOrdinaryUser([&] {
        std::string error;
        std::string notice;
        // Losing the owner does not make the save fail: the call must return true and put the
        // problem in the notice, with what was lost, the file and the system's reason.
        if (!WriteFileAtomically(target, BytesOf("new"), error, &notice))
            return 1;
        const bool named = notice.find("owner and group") != std::string::npos &&
                           notice.find(target.string()) != std::string::npos &&
                           notice.find("Operation not permitted") != std::string::npos;
        return named ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: not written, 2: no notice";
    EXPECT_EQ(Contents(target), "new");
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    // The new file belongs to the user who saved it, which shows that it really was replaced. The
    // mode is still carried over, so other users can go on writing to it.
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
}
