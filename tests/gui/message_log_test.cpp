// The Message logs window as the user reads it: every entry one line, the
// oldest dropped beyond 400, never wrapped, always scrolled to the newest
// entry, and its own place kept between runs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/time.h>
#include <wx/textctrl.h>

#include "gui/yield_until.h"
#include "gui/no_frame_commands.h"
#include "app/main_frame.h"
#include "dialogs/message_log_dlg.h"
#include "floorplan/startup_settings.h"
#include "platform/wx/wx_ui_services.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;

namespace {

constexpr std::int32_t kNoon = 1229515509; // 12/17/08 12:05:09 UTC

class MessageLogWindow : public ::testing::Test {
protected:
    ~MessageLogWindow() override
    {
        window->Hide();
        // Destroy() only queues a top-level window for deletion; the idle pass carries it out.
        window->Destroy();
        wxTheApp->ProcessIdle(); // deletes the window before the log goes
    }

    // Adds entries the way the document does: one change notice per entry.
    void Log(int count, const char* text = "entry %d")
    {
        for (int i = 0; i < count; ++i) {
            CString line;
            // The number goes up before use and runs on across calls, so entry n is stamped kNoon
            // + n: entry 1 reads 12:05:10, and Log(1) after Log(3) adds entry 4 at 12:05:13.
            line.Format(text, ++m_added);
            log.Add(CTime(kNoon + m_added), line);
            window->LogChanged();
        }
    }
    // What the window should show: the model's entries, one a line.
    wxString Expected() const
    {
        // Built from the log itself, so it follows whatever the log has dropped. An empty log
        // gives an empty string, not the start text.
        wxString text;
        for (const auto& entry : log.Entries())
            text += platform::ToWx(entry) + "\n";
        return text;
    }
    void ShowAndSettle()
    {
        window->ShowLog();
        ASSERT_TRUE(YieldUntil([&] { return window->IsShownOnScreen(); }));
    }
    // The newest entry lies inside the visible area of the text.
    bool EndIsInView() const
    {
        const wxTextCtrl& text = window->LogText();
        // Only the height counts, so sideways scrolling does not matter. The last position follows
        // the final newline, on the empty line below the newest entry.
        const wxPoint end = text.PositionToCoords(text.GetLastPosition());
        return end.y >= 0 && end.y < text.GetClientSize().y;
    }

    MessageLog log;
    CMessageLogDlg* window = new CMessageLogDlg(log); // wx owns top-level windows
    int m_added = 0;
};

} // namespace

TEST_F(MessageLogWindow, ShowsTheStartTextUntilTheFirstEntryThenEachEntryOnALine)
{
    EXPECT_EQ(window->GetTitle(), "Message logs - Tarvello Zozi!");
    EXPECT_FALSE(window->IsShown()) << "created hidden";
    EXPECT_EQ(window->LogText().GetValue(), "Start Tarvello Zozi!\n");
    Log(3);
    EXPECT_EQ(window->LogText().GetValue(), "12/17/08 12:05:10 - entry 1\n"
                                            "12/17/08 12:05:11 - entry 2\n"
                                            "12/17/08 12:05:12 - entry 3\n");
    EXPECT_FALSE(window->LogText().IsEditable());
}

TEST_F(MessageLogWindow, KeepsTheNewest400EntriesAsTheLogDoes)
{
    Log(399);
    EXPECT_EQ(window->LogText().GetValue(), Expected());
    Log(1);
    EXPECT_EQ(log.Entries().size(), 400u);
    EXPECT_EQ(window->LogText().GetValue(), Expected());
    Log(1);
    EXPECT_EQ(log.Entries().size(), 400u);
    EXPECT_TRUE(window->LogText().GetValue().StartsWith("12/17/08 12:05:11 - entry 2\n"));
    EXPECT_EQ(window->LogText().GetValue(), Expected());
    // Now 651 entries have been added, of which 252 to 651 remain.
    Log(250);
    EXPECT_EQ(window->LogText().GetValue(), Expected());
}

TEST_F(MessageLogWindow, CatchesUpWithEntriesAddedWhileItWasNotTold)
{
    Log(10);
    // Entries logged without a change notice, the oldest dropped meanwhile,
    // and entries that repeat the text and time of others.
    for (int i = 0; i < 395; ++i)
        log.Add(CTime(kNoon), "same second, same text");
    // One notice covers 395 additions: 405 entries in all, so 1 to 5 are gone and 6 to 10 stand
    // before the repeats.
    window->LogChanged();
    EXPECT_EQ(window->LogText().GetValue(), Expected());
    // The log is full, so this drops entry 6 but leaves the count and the newest entry as they
    // were; neither of them shows that something changed.
    log.Add(CTime(kNoon), "same second, same text");
    window->LogChanged();
    EXPECT_EQ(window->LogText().GetValue(), Expected());
    window->LogChanged();
    EXPECT_EQ(window->LogText().GetValue(), Expected());
}

TEST_F(MessageLogWindow, RecordTextShowsInItsCodePage)
{
    // In Windows-1252 byte e9 is e with an acute accent and 80 the euro sign; Latin-1 has a
    // control code at 80, so the second byte tells the two code pages apart.
    log.Add(CTime(kNoon), "Added Caf\xe9 printer \x80");
    window->LogChanged();
    EXPECT_EQ(window->LogText().GetValue(),
              wxString::FromUTF8("12/17/08 12:05:09 - Added Caf\xc3\xa9 printer \xe2\x82\xac\n"));
}

TEST_F(MessageLogWindow, ScrollsToTheNewestEntryAfterEveryEntry)
{
    Log(30);
    ShowAndSettle();
    Log(100);
    EXPECT_TRUE(YieldUntil([&] { return EndIsInView(); }));
    EXPECT_LT(window->LogText().PositionToCoords(0).y, 0) << "the oldest entries scrolled away";

    // The user scrolls up; the next entry brings the end back.
    window->LogText().ShowPosition(0);
    // The end must really be out of view first, or the last check would pass without any
    // scrolling.
    ASSERT_TRUE(YieldUntil([&] { return !EndIsInView(); }));
    Log(1);
    EXPECT_TRUE(YieldUntil([&] { return EndIsInView(); }));
}

TEST_F(MessageLogWindow, LongEntriesScrollSidewaysInsteadOfWrapping)
{
    ShowAndSettle();
    Log(1, ("a long entry %d " + std::string(3000, 'x')).c_str());
    Log(1);
    const wxTextCtrl& text = window->LogText();
    EXPECT_TRUE(text.HasFlag(wxTE_DONTWRAP));
    EXPECT_EQ(text.GetNumberOfLines(), 3);
    // The second entry starts on the line right after the first one.
    const long second = text.GetValue().Find("entry 2") - 20;
    // The 20 taken off is the length of "12/17/08 12:05:11 - ", so the position is the start of
    // the second entry's line.
    ASSERT_TRUE(YieldUntil([&] { return text.PositionToCoords(second).y > 0; }));
    const int lineHeight = text.PositionToCoords(second).y - text.PositionToCoords(0).y;
    // Were the first entry wrapped, its 3000 letters would push the second down by many rows; the
    // limit allows less than two rows and a few pixels.
    EXPECT_LT(lineHeight, 2 * text.GetCharHeight() + 4);
}

TEST_F(MessageLogWindow, ClosingOnlyHidesItAndShowingBringsEverythingLogged)
{
    Log(5);
    ShowAndSettle();
    // Close() returns false when the window vetoes it, so the same object lives on and takes the
    // five entries logged while hidden.
    EXPECT_FALSE(window->Close());
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(window->IsBeingDeleted());
    Log(5);
    ShowAndSettle();
    EXPECT_EQ(window->LogText().GetValue(), Expected());
    EXPECT_TRUE(YieldUntil([&] { return EndIsInView(); }));
}

namespace {

class MessageLogPlace : public ::testing::Test {
protected:
    MessageLogPlace() { WriteMissingDefaults(f.profile); }
    ~MessageLogPlace() override
    {
        if (frame) {
            frame->MessageLogWindow()->Hide();
            frame->Destroy();
        }
        wxTheApp->ProcessIdle(); // deletes the windows before the document goes
    }
    // Call it once per test, after any Store(): the frame and its log window are built here, and a
    // second call would overwrite the pointer that teardown uses.
    CMessageLogDlg& MakeAndShow()
    {
        auto& doc = f.MakeDocument();
        EXPECT_TRUE(doc.OnNewDocument());
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows
        CMessageLogDlg& log = *frame->MessageLogWindow();
        log.ShowLog();
        EXPECT_TRUE(YieldUntil([&] { return log.IsShownOnScreen(); }));
        return log;
    }
    // The two Bot values are a width and a height, not a corner: 300, 200, 500, 260 is expected
    // back as wxRect(300, 200, 500, 260).
    void Store(int topX, int topY, int botX, int botY)
    {
        for (auto [key, value] : {std::pair{"WindowMLogTopX", topX}, {"WindowMLogTopY", topY},
                                  {"WindowMLogBotX", botX}, {"WindowMLogBotY", botY}})
            ASSERT_TRUE(f.profile.WriteProfileInt("Settings", key, value));
    }
    std::optional<int> Setting(const char* key) const { return f.profile.ReadInt("Settings", key); }

    DocumentFixture f;
    NoFrameCommands commands{f.profile};
    std::unique_ptr<CTarvelloView> view;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(MessageLogPlace, StoredPlaceOpensTheWindowThere)
{
    Store(300, 200, 500, 260);
    EXPECT_EQ(MakeAndShow().GetRect(), wxRect(300, 200, 500, 260));
}

TEST_F(MessageLogPlace, AnIncompletePlaceLeavesTheDefaultPlace)
{
    // One value of 65535 is enough to set the stored size aside too: the default is expected, not
    // 500 by 260.
    Store(65535, 200, 500, 260);
    EXPECT_EQ(MakeAndShow().GetSize(), wxSize(CMessageLogDlg::kDefaultWidth, CMessageLogDlg::kDefaultHeight));
}

TEST_F(MessageLogPlace, MovingWritesItsOwnKeysOnly)
{
    CMessageLogDlg& log = MakeAndShow();
    log.SetSize(420, 330, 560, 240);
    // Waits for a position key and a size key, since moving and resizing can reach the window as
    // separate events.
    ASSERT_TRUE(YieldUntil([&] { return Setting("WindowMLogTopX") == 420 && Setting("WindowMLogBotY") == 240; }));
    EXPECT_EQ(Setting("WindowMLogTopY"), 330);
    EXPECT_EQ(Setting("WindowMLogBotX"), 560);
    EXPECT_NE(Setting("WindowTopX"), 420) << "the main frame's keys are its own";
}
