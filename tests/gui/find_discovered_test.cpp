// Find and the Discovered/Misc window as a user meets them on the screen:
// Ctrl+F, typing and Find Next, F3 and F4 from the keyboard with the hit
// scrolled into the floor's window, Escape and the close box after typing,
// clicks and Ctrl-clicks in the Discovered/Misc window, its Move to and
// Delete, a Find hit that brings that window up, and the main window's close
// taking it along.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/marker_combo.h"
#include "dialogs/find_dlg.h"
#include "floorplan/gui/floor_canvas.h"
#include "floorplan/startup_settings.h"
#include "gui/dialog_controls.h"
#include "gui/floor_window.h"
#include "gui/modal_script.h"
#include "gui/no_frame_commands.h"
#include "gui/yield_until.h"
#include "platform/wx/wx_ui_services.h"
#include "support/document_fixture.h"

using namespace cmd;

namespace {

// Larger than the floor's window, so that an object can lie out of view and has to be scrolled to.
constexpr int kMapWidth = 3000;
constexpr int kMapHeight = 2000;

void WaitShown(wxWindow& window)
{
    ASSERT_TRUE(YieldUntil([&] { return window.IsShownOnScreen(); }));
}

wxTextCtrl& SearchText(CFindDlg& dialog)
{
    return WithId<wxTextCtrl>(dialog, CFindDlg::IDC_FINDTEXT);
}

class FindOnScreen : public ::testing::Test {
protected:
    // The services start with a null window because no frame exists yet; Start() supplies the
    // canvas. EXPECT is used because gtest's ASSERT macros do not work in a constructor.
    FindOnScreen()
    {
        WriteMissingDefaults(f.profile);
        ui = std::make_unique<platform::WxUiServices>(nullptr, [](int) {});
        auto& doc = f.MakeDocument();
        EXPECT_TRUE(doc.OnNewDocument());
        const auto map = f.dir / "map.bmp";
        gui_testing::WritePlainMap(map, kMapWidth, kMapHeight, {220, 230, 240});
        // The floor is a record like the others, with the path of its map as its name.
        auto floor = std::make_unique<CHardware>();
        floor->m_nType = HWTYPE_FLOOR;
        floor->m_strName = CString(map.string());
        doc.m_arrDevices.push_back(std::move(floor));
    }
    ~FindOnScreen() override
    {
        // A test that closes the main window itself sets frame to null, and then just the pending
        // deletions are left to do.
        if (frame) {
            frame->Hide();
            frame->Destroy();
        }
        wxTheApp->ProcessIdle(); // deletes the windows
    }

    // Objects get the ids 1, 2, 3 ... in the order they are added.
    CHardware& Add(int type, const char* name, FloorPoint at)
    {
        // The reference holds until Start(), which opens the file again and so replaces the
        // records. After that, use ById().
        CHardware& record = testing_support::AddObject(f.doc(), type, at);
        record.m_strName = name;
        return record;
    }
    CHardware& ById(int id)
    {
        for (auto& record : f.doc().m_arrDevices)
            if (record->m_nType > 0 && record->m_nRecID == id)
                return *record;
        // The failure is recorded first; the front record is returned merely because a reference
        // needs something to refer to.
        ADD_FAILURE() << "no object " << id;
        return *f.doc().m_arrDevices.front();
    }
    // The ids come in the order of the records, which is ascending here as objects are added with
    // rising ids. Expected lists must be written the same way.
    std::vector<int> Selected() const
    {
        std::vector<int> ids;
        for (const auto& record : f.document->m_arrDevices)
            if (record->m_nType > 0 && record->m_bSelected)
                ids.push_back(record->m_nRecID);
        return ids;
    }

    // The records so far saved and opened as a user opens a data file.
    void Start()
    {
        // Saving and opening come before the view and frame are built, and the services get their
        // window before the view's first update. The canvas and discovered pointers do not own
        // their windows.
        auto& doc = f.doc();
        const auto file = f.dir / "floor.tl";
        ASSERT_TRUE(doc.OnSaveDocument(file));
        ASSERT_TRUE(doc.OnOpenDocument(file));
        view = std::make_unique<CTarvelloView>(doc, *ui);
        frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows
        ui->SetWindow(frame->Canvas());
        view->OnInitialUpdate();
        doc.m_bLSAutoPerform = false;
        frame->Show();
        WaitShown(*frame);
        canvas = frame->Canvas();
        discovered = frame->DiscoveredWindow();
    }
    // Simulated keys go to whichever window has the focus, and focus changes arrive through the
    // event loop. Hence the wait before a test presses a key.
    void FocusFloor()
    {
        frame->Raise();
        canvas->SetFocus();
        keys.MouseMove(canvas->GetScreenRect().GetPosition() + wxPoint(300, 200));
        ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == canvas; }));
    }
    // The object's picture lies in the floor's window.
    bool InView(const CHardware& record) const
    {
        // The view start is subtracted from the floor position: with the view at (2000, 1400), an
        // object at (2500, 1700) lies at (500, 300). Its whole 32 by 32 picture must fit, not just
        // its corner.
        const wxPoint start = canvas->GetViewStart();
        const wxSize client = canvas->GetClientSize();
        const int x = record.m_ptPos.x - start.x;
        const int y = record.m_ptPos.y - start.y;
        return x >= 0 && y >= 0 && x + 32 <= client.x && y + 32 <= client.y;
    }
    // A click in the Discovered/Misc window at a point of its grid.
    void ClickGrid(wxPoint at, bool ctrl)
    {
        // Needs CountGridReleases() to have been called, since the wait below ends when that
        // handler raises clicks.
        wxWindow& grid = discovered->GridWindow();
        keys.MouseMove(grid.ClientToScreen(at));
        wxYield();
        // Ctrl stays down until the release has arrived; let go earlier, the click might be
        // handled as a plain one.
        if (ctrl)
            keys.KeyDown(WXK_CONTROL);
        const int before = clicks;
        keys.MouseClick();
        EXPECT_TRUE(YieldUntil([&] { return clicks > before; })) << "the window got no release";
        if (ctrl)
            keys.KeyUp(WXK_CONTROL);
        wxYield();
    }
    void CountGridReleases()
    {
        // A handler added with Bind runs before the ones bound earlier. Skip() passes the release
        // on, and without it the grid would not see its own clicks.
        discovered->GridWindow().Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            ++clicks;
            event.Skip();
        });
    }
    void DiscoveredCommand(int number)
    {
        wxCommandEvent event(wxEVT_MENU, WxId(number));
        discovered->ProcessWindowEvent(event);
    }

    // The view refers to the document and to the services, so it is declared after both and
    // destroyed before them.
    testing_support::DocumentFixture f;
    std::unique_ptr<platform::WxUiServices> ui;
    std::unique_ptr<CTarvelloView> view;
    NoFrameCommands commands{f.profile};
    CMainFrame* frame = nullptr;
    FloorCanvas* canvas = nullptr;
    CDiscoveredMiscDlg* discovered = nullptr;
    ModalScript script;
    wxUIActionSimulator keys;
    int clicks = 0;
};

using Ids = std::vector<int>;

} // namespace

TEST_F(FindOnScreen, CtrlFTypeFindNextThenF3AndF4FromTheKeyboard)
{
    Add(HWTYPE_COMPUTER, "ws-near", {100, 100});
    // Far enough right and down to be out of view at scroll position (0, 0).
    Add(HWTYPE_COMPUTER, "ws-far", {2500, 1700});
    CHardware& printer = Add(HWTYPE_PRINTER, "prn", {200, 1850});
    printer.m_bReminder = true;
    Start();
    // Set on the reloaded record, as the printer reference from before Start() no longer holds.
    ById(3).m_bReminderDue = true; // as the reminder timer finds it
    FocusFloor();

    // Set up before Ctrl+F is pressed, since the dialog then runs modally and these steps are
    // carried out inside it.
    script.Expect<CFindDlg>([this](CFindDlg& d) {
        EXPECT_TRUE(WithId<wxCheckBox>(d, CFindDlg::IDC_NAME).GetValue());
        TypeInto(d, SearchText(d), "ws");
        keys.Char(WXK_RETURN); // "Find Next" is the default button
    });
    keys.Char('f', wxMOD_CONTROL);
    ASSERT_TRUE(YieldUntil([&] { return Selected() == Ids{1}; }));
    EXPECT_EQ(canvas->GetViewStart(), wxPoint(0, 0)) << "a hit in view does not scroll";
    // Both "ws" names count as found, although one hit at a time is selected.
    EXPECT_EQ(view->m_nFoundCount, 2);

    keys.Char(WXK_F3);
    ASSERT_TRUE(YieldUntil([&] { return Selected() == Ids{2}; }));
    EXPECT_NE(canvas->GetViewStart(), wxPoint(0, 0));
    EXPECT_TRUE(InView(ById(2))) << "the far hit is scrolled into the window";
    EXPECT_TRUE(ById(2).m_bHighlight);
    // The floor must still have the focus, or the F4 that follows would go elsewhere.
    EXPECT_EQ(wxWindow::FindFocus(), canvas);

    keys.Char(WXK_F4);
    // F4 goes to the object whose reminder is due, whatever the search text; "prn" does not
    // contain "ws".
    ASSERT_TRUE(YieldUntil([&] { return Selected() == Ids{3}; }));
    EXPECT_TRUE(InView(ById(3)));
    EXPECT_TRUE(view->m_bShowFound);
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(FindOnScreen, EscapeAndTheCloseBoxKeepTheTypedTextButSearchNothing)
{
    Add(HWTYPE_COMPUTER, "ws-01", {100, 100});
    Add(HWTYPE_PRINTER, "prn", {300, 100});
    Start();
    FocusFloor();
    auto shows = [](CFindDlg& d) { return SearchText(d).GetValue().utf8_string(); };

    // A confirmed search first, so that "ws" is the text later steps must fall back to.
    script.Expect<CFindDlg>([&](CFindDlg& d) {
        TypeInto(d, SearchText(d), "ws");
        keys.Char(WXK_RETURN);
    });
    keys.Char('f', wxMOD_CONTROL);
    ASSERT_TRUE(YieldUntil([&] { return Selected() == Ids{1}; }));

    script.Expect<CFindDlg>([&](CFindDlg& d) {
        EXPECT_EQ(shows(d), "ws");
        // Two changes before Escape, with different fates: the typed text is kept for the next
        // opening, the cleared box is dropped.
        WithId<wxCheckBox>(d, CFindDlg::IDC_NAME).SetValue(false);
        TypeInto(d, SearchText(d), "prn", true);
    });
    // Called directly, this returns once the dialog has closed, so no wait is needed before the
    // checks.
    view->OnEditFind();
    EXPECT_EQ(Selected(), Ids{1}) << "Escape searches nothing";
    EXPECT_TRUE(view->m_find.m_bFindName) << "nor takes a box";

    script.Expect<CFindDlg>([&](CFindDlg& d) {
        WaitShown(d);
        EXPECT_EQ(shows(d), "prn") << "the typed text is back";
        EXPECT_TRUE(WithId<wxCheckBox>(d, CFindDlg::IDC_NAME).GetValue());
        SearchText(d).SetValue("prn, then the close box");
        d.Close();
    });
    view->OnEditFind();
    EXPECT_EQ(Selected(), Ids{1});

    // Two texts exist now: the one left in the dialog and the one last confirmed, "ws". The search
    // uses the latter, whose single hit is object 1, so the selection stays.
    view->OnEditFindNext();
    EXPECT_EQ(Selected(), Ids{1}) << "Find Next keeps the text last confirmed";
    EXPECT_TRUE(script.messages.empty());

    script.Expect<CFindDlg>([&](CFindDlg& d) {
        WaitShown(d);
        EXPECT_EQ(shows(d), "prn, then the close box");
        // TypeInto replaces what the field holds, so the search is for "prn" alone and finds
        // object 2.
        TypeInto(d, SearchText(d), "prn");
        keys.Char(WXK_RETURN);
    });
    view->OnEditFind();
    EXPECT_EQ(Selected(), Ids{2});
}

TEST_F(FindOnScreen, TheDialogGreysWhatAModeDoesNotSearch)
{
    Start();
    // Both modes are on when the dialog opens, and Reminder Due wins: it greys even the Reminder
    // box.
    view->m_find.m_bFindReminderDue = true;
    view->m_find.m_bFindReminder = true;
    script.Expect<CFindDlg>([](CFindDlg& d) {
        WaitShown(d);
        auto enabled = [&](int id) { return d.FindWindow(id)->IsEnabled(); };
        EXPECT_FALSE(enabled(CFindDlg::IDC_FINDTEXT)) << "greyed from the start";
        EXPECT_FALSE(enabled(CFindDlg::IDC_NAME));
        EXPECT_FALSE(enabled(CFindDlg::IDC_TODO));
        EXPECT_FALSE(enabled(CFindDlg::IDC_REMINDER));
        EXPECT_TRUE(enabled(CFindDlg::IDC_INCLUDEDISCOVERED));
        EXPECT_TRUE(enabled(wxID_OK));

        // Unticking Reminder Due frees the Reminder box, but that one is still ticked and has no
        // use for the text or the other fields.
        Toggle(WithId<wxCheckBox>(d, CFindDlg::IDC_REMINDERDUE));
        EXPECT_TRUE(enabled(CFindDlg::IDC_REMINDER)) << "Reminder is usable again";
        EXPECT_FALSE(enabled(CFindDlg::IDC_FINDTEXT)) << "while Reminder keeps the fields greyed";
        EXPECT_FALSE(enabled(CFindDlg::IDC_TODO));
        d.EndModal(wxID_CANCEL);
    });
    view->OnEditFind();
    EXPECT_TRUE(view->m_find.m_bFindReminderDue) << "Cancel leaves the options as they were";
}

TEST_F(FindOnScreen, ClicksAndCtrlClicksInTheDiscoveredWindowThenMoveToAndDelete)
{
    // The offset added to the type puts an object into the Discovered/Misc window instead of on
    // the floor. These get no position here, as the window lays them out itself.
    Add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, "w1", {});
    Add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, "w2", {});
    Add(HWTYPE_MARKER + HWTYPE_MISC_OFFSET, "", {}).m_strComment = "Lobby";
    Add(HWTYPE_PRINTER, "floor printer", {400, 300});
    Start();
    // An object selected on the floor, to show that clicks, Move to and Delete in the other window
    // leave it alone.
    ById(4).m_bSelected = true;
    EXPECT_FALSE(discovered->IsShown()) << "hidden from start-up";
    FocusFloor();
    keys.Char('d', wxMOD_CONTROL);
    ASSERT_TRUE(YieldUntil([&] { return discovered->IsShownOnScreen(); }));
    discovered->SetClientSize(400, 300);
    CountGridReleases();
    // Three cells of 80 pixels need a width of 240; narrower, the third would wrap and the click
    // points below would miss it.
    ASSERT_TRUE(YieldUntil([&] { return discovered->GridWindow().GetClientSize().x >= 240; }));

    // Pictures are 32 pixels wide and start at x = 5, 85 and 165; adding 16 gives their middles.
    const wxPoint first(5 + 16, 5 + 16), second(85 + 16, 5 + 16), third(165 + 16, 5 + 16);
    ClickGrid(second, false);
    EXPECT_EQ(Selected(), (Ids{2, 4}));
    ClickGrid(third, true);
    EXPECT_EQ(Selected(), (Ids{2, 3, 4}));
    ClickGrid(second, true);
    EXPECT_EQ(Selected(), (Ids{3, 4})) << "a Ctrl-click on a selected device takes it out";
    // x = 60 lies between the first picture, ending at 37, and the second, starting at 85; y = 90
    // is below their row.
    ClickGrid({60, 90}, false);
    EXPECT_EQ(Selected(), Ids{4}) << "a click beside every picture deselects the window's, not the floor's";
    ClickGrid(third, false);

    // The answer is queued first because the command asks its question before it returns.
    script.answers = {wxID_YES};
    DiscoveredCommand(ID_DISCOVERED_MOVETO);
    // Two objects are selected, but the floor's printer is not counted.
    EXPECT_EQ(script.messages, std::vector<std::string>{"Do you want to move 1 device(s) to the floor?"});
    // Moving takes the offset off the type, which makes this an ordinary marker on the floor and
    // so adds it to the marker list.
    EXPECT_EQ(ById(3).m_nType, HWTYPE_MARKER);
    ASSERT_EQ(frame->m_wndMarkerCombo->GetCount(), 1u);
    EXPECT_TRUE(frame->m_wndMarkerCombo->GetString(0).StartsWith("Lobby"));

    // Object 3 is now on the floor and still selected, so a plain click in the window no longer
    // clears it.
    ClickGrid(first, false);
    ASSERT_EQ(Selected(), (Ids{1, 3, 4}));
    script.messages.clear();
    script.answers = {wxID_YES};
    discovered->Raise();
    discovered->GridWindow().SetFocus();
    // Delete must be pressed in this window; the question and the deletion then cover its own
    // selection, object 1.
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == &discovered->GridWindow(); }));
    keys.Char(WXK_DELETE);
    ASSERT_TRUE(YieldUntil([&] { return !script.messages.empty(); }));
    EXPECT_EQ(script.messages[0], "Do you want to delete the 1 selected item(s) in Discover/Misc window?");
    ASSERT_TRUE(YieldUntil([&] { return Selected() == Ids({3, 4}); }));
    EXPECT_EQ(ById(2).m_strName, "w2") << "only the window's selected device went";
}

TEST_F(FindOnScreen, AFindHitInTheDiscoveredWindowBringsItUpScrolledToTheHit)
{
    // At 80 pixels a cell, a width of 160 holds two columns at most. Thirty objects thus fill
    // fifteen rows or more, and number 25 starts out below the window's edge.
    for (int id = 1; id <= 30; ++id)
        Add(HWTYPE_UNKNOWN + HWTYPE_MISC_OFFSET, ("w-" + std::to_string(id)).c_str(), {});
    Start();
    discovered->SetClientSize(160, 240);
    // Without whole words, "w-2" would also match "w-20" to "w-29"; with them it can mean just
    // object 2.
    view->m_find.m_bFindWholeWord = true;
    // Setting the text here skips the dialog, as Find Next reads it from this member.
    view->m_dlgFind.m_strFindText = "w-25";
    view->OnEditFindNext();
    ASSERT_TRUE(YieldUntil([&] { return discovered->IsShownOnScreen(); }));
    EXPECT_EQ(Selected(), Ids{25});
    const DiscoveredGrid& grid = discovered->Grid();
    // The flag stays up while a scroll to the selection is still owed. Waiting for it to drop
    // keeps the position check below from running too early.
    ASSERT_TRUE(YieldUntil([&] { return grid.m_nScrollPos > 0 && !grid.m_bScrollToSelection; }));
    const int top = ById(25).m_ptMisc.y - grid.m_nScrollPos;
    EXPECT_GE(top, 0);
    EXPECT_LT(top, grid.m_nClientHeight) << "the hit's cell is in the window";
    EXPECT_EQ(canvas->GetViewStart(), wxPoint(0, 0)) << "the floor does not scroll";

    // The window's own F3 runs the view's Find Next.
    view->m_dlgFind.m_strFindText = "w-2";
    discovered->Raise();
    discovered->GridWindow().SetFocus();
    ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == &discovered->GridWindow(); }));
    keys.Char(WXK_F3);
    ASSERT_TRUE(YieldUntil([&] { return Selected() == Ids{2}; }));
}

TEST_F(FindOnScreen, ClosingTheMainWindowTakesTheDiscoveredWindowAlong)
{
    Start();
    view->OnViewDiscoveredMisc();
    ASSERT_TRUE(YieldUntil([&] { return discovered->IsShownOnScreen(); }));
    // A weak reference turns null when its window is deleted, which tells a hidden window from one
    // that is gone.
    wxWeakRef<CDiscoveredMiscDlg> kept(discovered);
    discovered->Close(); // its close box only hides it
    ASSERT_TRUE(YieldUntil([&] { return !discovered->IsShown(); }));
    EXPECT_TRUE(kept);

    frame->Close();
    // Closing queues the frame for deletion; the idle pass carries it out and takes the other
    // window along.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(kept) << "no hidden window keeps the program running";
    // Keeps the fixture's destructor from hiding and destroying a frame that no longer exists.
    frame = nullptr;
}

TEST_F(FindOnScreen, TheDiscoveredWindowOpensAtItsStoredPlaceAndKeepsItsOwnKeys)
{
    // Despite their names, the two Bot keys hold width and height, as the rectangle expected below
    // shows. They are written before Start(), which creates the window.
    for (auto [key, value] : {std::pair{"WindowDiscoverTopX", 300}, {"WindowDiscoverTopY", 200},
                              {"WindowDiscoverBotX", 500}, {"WindowDiscoverBotY", 260}})
        ASSERT_TRUE(f.profile.WriteProfileInt("Settings", key, value));
    Start();
    view->OnViewDiscoveredMisc();
    WaitShown(*discovered);
    EXPECT_EQ(discovered->GetRect(), wxRect(300, 200, 500, 260));

    auto setting = [this](const char* key) { return f.profile.ReadInt("Settings", key); };
    discovered->SetSize(420, 330, 560, 240);
    // Move and size events arrive later, so the wait covers one key of the position and one of the
    // size.
    ASSERT_TRUE(YieldUntil([&] { return setting("WindowDiscoverTopX") == 420 && setting("WindowDiscoverBotY") == 240; }));
    EXPECT_EQ(setting("WindowDiscoverTopY"), 330);
    EXPECT_EQ(setting("WindowDiscoverBotX"), 560);
    EXPECT_NE(setting("WindowTopX"), 420) << "the main frame's keys are its own";
}
