// File > Open, a recent file or a dropped file: the new file is read before
// the open one is closed, so a file that does not load changes nothing of
// the open document, its Live Stat ownership or the shared file.
#include <fstream>

#include <gtest/gtest.h>

#include "floorplan/open_data_file.h"
#include "support/live_stat_fixture.h"

using testing_support::LiveStatFixture;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, line ends included. A stream that did not open
// yields an empty string, so compare only files that are known to exist.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(OpenAnotherDataFile, AFileThatDoesNotLoadLeavesEverythingAsItWas)
{
    LiveStatFixture t;
    t.Add(HWTYPE_PRINTER, 1, 5);
    t.view->OnToolsLiveStat();
    ASSERT_TRUE(t.doc().m_bLSOwner);
    // Taken after OnToolsLiveStat, so these bytes already hold the claimed owner record; each
    // refused open below must leave them exactly so.
    const std::string claimed = FileBytes(t.file);
    const auto records = t.doc().m_arrDevices.size();

    const fs::path damaged = t.f.dir / "damaged.tl";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loop opens the path.
    std::ofstream(damaged) << "not a data file";
    // Three ways to fail: wrong content, no such file, and a directory. They share one open
    // document, so anything a pass leaves behind shows in the next.
    for (const fs::path& path : {damaged, t.f.dir / "missing.tl", t.f.dir.path()}) {
        t.f.ui.messages.clear();
        EXPECT_EQ(OpenAnotherDataFile(t.doc(), *t.view, path), OpenOutcome::NotRead) << path;
        EXPECT_TRUE(t.doc().m_bLSOwner) << path;
        EXPECT_TRUE(t.LiveStatTimerSet()) << path;
        EXPECT_EQ(t.doc().GetPathName(), t.file);
        EXPECT_EQ(t.doc().m_arrDevices.size(), records);
        EXPECT_EQ(FileBytes(t.file), claimed) << "the owner record stays claimed";
        ASSERT_EQ(t.f.ui.messages.size(), 1u) << "no question, only the reason";
        // Position 0 pins only the start of the message; a more detailed reason may follow the
        // path.
        EXPECT_EQ(t.f.ui.messages[0].text.Find("Error reading/loading from datafile!\n" + CString(path.string())), 0);
        EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::Stop);
    }

    // A file that loads closes the open one first: Live Stat is given back there.
    LiveStatFixture other;
    EXPECT_EQ(OpenAnotherDataFile(t.doc(), *t.view, other.file), OpenOutcome::Opened);
    EXPECT_EQ(t.doc().GetPathName(), other.file);
    EXPECT_FALSE(t.doc().m_bLSOwner);
    // Read back from the first file, which is no longer the open document: its owner record must
    // still be there, but with m_nLiveStat at 0.
    const RecordArray saved = t.FileRecords();
    const CHardware* owner = FindOwnerRecord(saved, HWTYPE_LS_OWNER);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_nLiveStat, 0);
}

TEST(OpenAnotherDataFile, AnUnsavedUntitledDocumentIsAskedAboutOnlyWhenTheNewFileLoads)
{
    LiveStatFixture t;
    // Swaps the fixture's file for an untitled document; with the modified flag set below, closing
    // it is what raises the question.
    ASSERT_TRUE(t.doc().OnNewDocument());
    t.view->OnInitialUpdate();
    t.doc().SetModifiedFlag();
    const fs::path damaged = t.f.dir / "damaged.tl";
    std::ofstream(damaged) << "not a data file";

    EXPECT_EQ(OpenAnotherDataFile(t.doc(), *t.view, damaged), OpenOutcome::NotRead);
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text.Find("Save changes"), -1);
    EXPECT_TRUE(t.doc().IsModified());
    EXPECT_FALSE(t.doc().HasPath());

    t.f.ui.messages.clear();
    t.f.ui.answers = {platform::MessageAnswer::Cancel};
    EXPECT_EQ(OpenAnotherDataFile(t.doc(), *t.view, t.file), OpenOutcome::Cancelled);
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text, "Save changes to Untitled?");
    EXPECT_FALSE(t.doc().HasPath()) << "cancelled: the untitled document stays";
    EXPECT_TRUE(t.doc().IsModified());

    // The Cancel left the document untitled and modified, so the same open can be tried again; No
    // lets it go through without a save.
    t.f.ui.answers = {platform::MessageAnswer::No};
    EXPECT_EQ(OpenAnotherDataFile(t.doc(), *t.view, t.file), OpenOutcome::Opened);
    EXPECT_EQ(t.doc().GetPathName(), t.file);
}
