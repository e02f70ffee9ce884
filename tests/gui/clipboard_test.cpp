// Copy and Paste through the real X clipboard, read and written by another
// X client (xclip): the text crosses as UTF-8, a program that offers no UTF-8
// text leaves nothing to paste, and a huge text is refused.
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>

#include "gui/yield_until.h"
#include "floorplan/view_core.h"
#include "platform/windows_1252.h"
#include "platform/wx/wx_ui_services.h"
#include "support/document_fixture.h"

// Handed to the child process so that xclip finds the same X display as the test.
extern char** environ;

using testing_support::DocumentFixture;

namespace {

// One run of xclip with its standard input and output on files. It runs
// beside the test's event loop, which must keep serving the selection.
class XClip {
public:
    // Starts xclip without waiting for it. The three redirections are carried out in the child, so
    // the test's own standard streams stay as they are.
    XClip(std::vector<std::string> args, const std::filesystem::path& input, const std::filesystem::path& output)
    {
        args.insert(args.begin(), {"xclip", "-selection", "clipboard"});
        std::vector<char*> argv;
        // The pointers refer into the strings of args, which must not change or go away before the
        // spawn call returns.
        for (auto& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // posix_spawnp reports failure by a nonzero result and may leave the pid unspecified,
        // hence the explicit -1 that Started tests.
        if (posix_spawnp(&m_pid, "xclip", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~XClip()
    {
        // A process already waited for must not be signalled, since its pid may by then belong to
        // another one. A process still running is ended and then reaped, so that no zombie
        // remains.
        if (m_pid > 0 && !m_exited) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    XClip(const XClip&) = delete;
    XClip& operator=(const XClip&) = delete;

    bool Started() const { return m_pid > 0; }
    // Whether it ended with status 0 within a few seconds.
    bool Succeeded()
    {
        // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended. The
        // result is kept in m_exited because a second wait for the same child would fail.
        YieldUntil([this] { return m_exited || (m_exited = ::waitpid(m_pid, &m_status, WNOHANG) == m_pid); }, 10000);
        // An exit by signal does not count as success, even though the process has ended.
        return m_exited && WIFEXITED(m_status) && WEXITSTATUS(m_status) == 0;
    }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
    int m_status = 0;
};

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The locker holds the clipboard open for the query and closes it on return. A clipboard that
// cannot be opened counts as not offering the format, so callers poll this until it turns true.
bool ClipboardOffers(wxDataFormatId format)
{
    wxClipboardLocker locker;
    return !!locker && wxTheClipboard->IsSupported(wxDataFormat(format));
}

// Gives each test a new document with a view on it and an emptied clipboard, so that what a test
// finds there comes from its own actions.
class ClipboardTest : public ::testing::Test {
protected:
    ClipboardTest() : ui(nullptr, [](int) {})
    {
        auto& doc = f.MakeDocument();
        EXPECT_TRUE(doc.OnNewDocument());
        view = std::make_unique<CTarvelloView>(doc, ui);
        view->OnInitialUpdate();
        // Whatever a test before left there is ours no more.
        wxClipboardLocker locker;
        wxTheClipboard->Clear();
    }

    // Adds a record that is already selected, ready for Copy. The reference outlives later
    // additions, because the array holds pointers and only those move when it grows.
    CHardware& Object(int type, int id, const char* name)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_nRecID = id;
        record->m_bSelected = true;
        record->m_strName = name;
        f.doc().m_arrDevices.push_back(std::move(record));
        return *f.doc().m_arrDevices.back();
    }
    // Another program owns the clipboard with this file's bytes, offered as `target` alone.
    std::unique_ptr<XClip> Offer(const std::string& bytes, const char* target)
    {
        const auto input = f.dir / "offered.txt";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // xclip opens it.
        std::ofstream(input, std::ios::binary) << bytes;
        // With -quiet xclip stays in the foreground, so the process held here is the one that owns
        // the selection. The offer lasts as long as the returned object, and callers must keep it
        // until they have pasted.
        auto xclip = std::make_unique<XClip>(std::vector<std::string>{"-t", target, "-quiet", "-i"}, input,
                                             f.dir / "xclip.out");
        EXPECT_TRUE(xclip->Started()) << "xclip is needed (tools/install_deps.sh)";
        return xclip;
    }
    std::vector<CHardware*> ObjectsNamed(const CString& name)
    {
        std::vector<CHardware*> found;
        for (const auto& record : f.doc().m_arrDevices)
            if (record->m_strName == name)
                found.push_back(record.get());
        return found;
    }

    // Members are destroyed in reverse order, so the view goes before the services and the
    // document it was built on.
    DocumentFixture f;
    platform::WxUiServices ui;
    std::unique_ptr<CTarvelloView> view;
};

} // namespace

TEST_F(ClipboardTest, CopiedObjectsReachAnotherProgramAsUtf8)
{
    // Record text is Windows-1252: byte E9 is é, two bytes in UTF-8 (C3 A9), and byte 80 in the
    // next record is the euro sign, three bytes (E2 82 AC).
    Object(HWTYPE_COMPUTER, 1, "Caf\xE9");
    Object(HWTYPE_PRINTER, 2, "\x80 100");
    view->OnEditCopy();

    const auto output = f.dir / "read.txt";
    XClip reader({"-t", "UTF8_STRING", "-o"}, "/dev/null", output);
    ASSERT_TRUE(reader.Started()) << "xclip is needed (tools/install_deps.sh)";
    // The wait has to come before the file is read, because xclip fills it only while this process
    // answers its request.
    ASSERT_TRUE(reader.Succeeded());
    const std::string text = FileText(output);
    EXPECT_EQ(text, platform::Windows1252ToUtf8(view->SelectedObjectsText()));
    EXPECT_NE(text.find("\tCaf\xC3\xA9\t"), std::string::npos);
    EXPECT_NE(text.find("\t\xE2\x82\xAC 100\t"), std::string::npos);
    EXPECT_NE(text.find("\r\n"), std::string::npos) << "CR LF crosses byte for byte";
}

TEST_F(ClipboardTest, AnotherProgramsUtf8TextPastesAsRecordText)
{
    // The tabs hold the places of columns left empty; only type and name are filled in.
    const std::string line = "\t\t\t\tComputer\tK\xC3\xB6ln \xE2\x80\x93 3\t\t\t\t\t\t\t\t\t\t\t\t\t";
    // Two lines with a single line break between them must give two records, although the last
    // line has no ending.
    auto writer = Offer(line + "\r\n" + line, "UTF8_STRING");
    ASSERT_TRUE(YieldUntil([&] { return !ui.GetClipboardText().text.IsEmpty(); }, 10000));

    view->OnEditPaste();

    // The name is looked up in its record form: ö has become the one byte F6 and the en dash the
    // one byte 96.
    const auto pasted = ObjectsNamed("K\xF6ln \x96 3");
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->m_nType, HWTYPE_COMPUTER);
    EXPECT_TRUE(pasted[0]->m_bSelected);
}

TEST_F(ClipboardTest, AProgramOfferingNoUtf8TextLeavesNothingToPaste)
{
    const std::string line = "\t\t\t\tJack\tLatin only\t\t\t\t\t\t\t\t\t\t\t\t\t";
    auto writer = Offer(line, "STRING");
    // Waiting for the plain text format proves that the offer has arrived; otherwise the test
    // could pass merely because the clipboard was still empty.
    ASSERT_TRUE(YieldUntil([] { return ClipboardOffers(wxDF_TEXT); }, 10000));
    const auto records = f.doc().m_arrDevices.size();

    view->OnEditPaste();

    EXPECT_EQ(f.doc().m_arrDevices.size(), records);
    EXPECT_TRUE(ui.GetClipboardText().text.IsEmpty());
}

TEST_F(ClipboardTest, AHugeTextIsRefusedWithALogLine)
{
    // One byte over the limit, the smallest size that must be refused: 16777216 + 1 = 16777217,
    // the number in the log line below.
    auto writer = Offer(std::string(platform::kClipboardTextLimit + 1, 'x'), "UTF8_STRING");
    // Asks for the format only, since a read of the text would itself meet the limit.
    ASSERT_TRUE(YieldUntil([] { return ClipboardOffers(wxDF_UNICODETEXT); }, 10000));
    const auto records = f.doc().m_arrDevices.size();

    view->OnEditPaste();

    EXPECT_EQ(f.doc().m_arrDevices.size(), records);
    const auto log = testing_support::LogTexts(f.doc());
    // Stops the test here if the log is empty, because back() on an empty container is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Paste ignored: the clipboard holds 16777217 bytes of text, more than 16777216");
}
