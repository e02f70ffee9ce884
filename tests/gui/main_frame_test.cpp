// The main window as the user meets it: the menus and their texts, the
// toolbar with the Location Marker list, the status panes, the keys, the File
// commands, and the place it keeps between runs.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/time.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/vlbox.h>

#include "gui/yield_until.h"
#include "app/command_ids.h"
#include "app/frame_commands.h"
#include "app/marker_combo.h"
#include "app/main_frame.h"
#include "app/typed_keys.h"
#include "dialogs/message_log_dlg.h"
#include "floorplan/gui/floor_canvas.h"
#include "floorplan/startup_settings.h"
#include "support/document_fixture.h"
#include "support/fake_live_stat_runner.h"

using namespace cmd;
using testing_support::DocumentFixture;

namespace {

// Builds the real main window on a test document and works it with menu events, simulated keys and
// mouse, and idle processing, then checks the menus, bars, view and profile. The class here takes
// the application's place: it notes the commands the frame passes on and gives back an answer the
// test can set. Make() creates document, view and frame in that order, and whatever the frame
// reads at start-up has to be in the profile, the document or the recent list before that. Tests
// that type must first show the window, raise it and focus the canvas. The last test checks the
// key mapping without a window.
class RecordingCommands final : public FrameCommands {
public:
    explicit RecordingCommands(platform::ProfileStore& profile) : recent(profile) {}
    bool NewDocument() override { return record("new"); }
    bool OpenDocumentFile(const std::filesystem::path& path) override
    {
        // The path is noted before the answer is given, so a refused open is listed too.
        opened.push_back(path);
        return record("open");
    }
    bool SaveDocument() override { return record("save"); }
    bool SaveDocumentAs() override { return record("save as"); }
    bool CloseDocument() override { return record("close"); }
    void ShowAbout() override { record("about"); }
    RecentFileList& RecentFiles() override { return recent; }

    // Notes the command first and then returns the common answer, so a refused command also
    // appears in calls.
    bool record(const char* what)
    {
        calls.push_back(what);
        return answer;
    }
    RecentFileList recent;
    std::vector<std::string> calls;
    std::vector<std::filesystem::path> opened;
    // Set to false to play a user who says No, as when a close is refused.
    bool answer = true;
};

CHardware& AddRecord(CTarvelloDoc& doc, int type, int id, const char* comment = "")
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_nRecID = id;
    record->m_strComment = comment;
    doc.m_arrDevices.push_back(std::move(record));
    // The record is held by pointer, so this reference stays good while later records are added.
    // Callers use it to set more fields in the same statement.
    return *doc.m_arrDevices.back();
}

class MainFrameTest : public ::testing::Test {
protected:
    // Runs before any frame exists, since the frame reads its settings from this profile. A test
    // that needs other values writes them afterwards and before Make().
    MainFrameTest() { WriteMissingDefaults(f.profile); }
    ~MainFrameTest() override
    {
        // Hidden first: wx keeps the last shown window on screen until it is
        // deleted, and it must not paint after the document has gone.
        if (frame) {
            frame->Hide();
            // Destroy() just queues a top-level window for deletion. The idle call below carries
            // it out while the document, view and commands still exist, because members are
            // destroyed after this body.
            frame->Destroy();
        }
        wxTheApp->ProcessIdle(); // deletes the windows
    }

    CMainFrame& Make()
    {
        // Call this once per test: a second frame would replace the pointer, and the destructor
        // would not destroy the first.
        auto& doc = f.MakeDocument();
        EXPECT_TRUE(doc.OnNewDocument());
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows
        return *frame;
    }
    void ShowAndSettle()
    {
        frame->Show();
        // The window system shows the window some time after Show(). A failed ASSERT leaves this
        // helper, not the test that called it.
        ASSERT_TRUE(YieldUntil([&] { return frame->IsShownOnScreen(); }));
    }
    // Empty when the key has not been written, which lets a test tell a missing value from zero.
    std::optional<int> Setting(const char* key) const { return f.profile.ReadInt("Settings", key); }
    void Command(int wxId)
    {
        // The event goes straight to the frame and so gets past the greyed menu item; this is how
        // a disabled command can be tried as well.
        wxCommandEvent event(wxEVT_MENU, wxId);
        frame->ProcessWindowEvent(event);
    }
    bool Enabled(int wxId)
    {
        // FindItem looks in the pop-ups too, so GetMenu() below may be a pop-up and not one of the
        // bar's own menus. An item that is not there counts as disabled.
        wxMenuItem* item = frame->GetMenuBar()->FindItem(wxId);
        if (!item)
            return false;
        wxMenu* menu = item->GetMenu();
        // The update handlers set the enabled state, so without this call the item would show the
        // state of an earlier update.
        menu->UpdateUI(frame);
        return item->IsEnabled();
    }

    DocumentFixture f;
    std::unique_ptr<CTarvelloView> view;
    // Uses the profile in f, so f has to be declared above it.
    RecordingCommands commands{f.profile};
    // A plain pointer because wx deletes the window; the destructor asks for that with Destroy().
    CMainFrame* frame = nullptr;
};

// One line per item, "-" for a separator, "> text" for a pop-up.
std::vector<std::string> Items(const wxMenu& menu)
{
    // The labels keep the "&" and the key text after the tab, so the tests compare the mnemonics
    // and shortcuts along with the words.
    std::vector<std::string> items;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            items.push_back("-");
        else if (item->IsSubMenu())
            items.push_back("> " + item->GetItemLabel().utf8_string());
        else
            items.push_back(item->GetItemLabel().utf8_string());
    }
    return items;
}

const wxMenu& SubMenu(const wxMenu& menu, const char* label)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->IsSubMenu() && item->GetItemLabel() == label)
            return *item->GetSubMenu();
    // A reference has to be returned in any case, so the menu passed in stands in for the missing
    // one and the test goes on to fail without a crash.
    ADD_FAILURE() << "no pop-up " << label;
    return menu;
}

using Lines = std::vector<std::string>;

} // namespace

TEST_F(MainFrameTest, MenuBarHoldsEveryMenuAndItemWithItsText)
{
    auto& bar = *Make().GetMenuBar();
    // An ASSERT, because the lines below index the five menus directly.
    ASSERT_EQ(bar.GetMenuCount(), 5u);
    const char* const menus[] = {"&File", "&Edit", "&View", "&Tools", "&Help"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(bar.GetMenuLabel(i), menus[i]);

    EXPECT_EQ(Items(*bar.GetMenu(0)),
              (Lines{"&New\tCtrl+N", "&Open...\tCtrl+O", "Save &As...", "-", "&Print...\tCtrl+P",
                     "Print Pre&view", "P&rint Setup...", "-", "&Export...", "Sen&d...", "-",
                     "Recent File", "-", "E&xit"}));
    const wxMenu& edit = *bar.GetMenu(1);
    EXPECT_EQ(Items(edit), (Lines{"&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C",
                                  "P&aste\tCtrl+V", "&Delete\tDel", "&Move to", "-",
                                  "&Find...\tCtrl+F", "Find &Next\tF3", "Find Reminder Due\tF4", "-",
                                  "> &Select", "-", "&Properties"}));
    const Lines select = Items(SubMenu(edit, "&Select"));
    // The count guards the length of the list; four entries are then compared by their text.
    ASSERT_EQ(select.size(), 27u);
    EXPECT_EQ(select.front(), "&All\tCtrl+A");
    EXPECT_EQ(select[3], "Loca&tion Marker's Marked Area\tCtrl+T");
    EXPECT_EQ(select[15], "Active Unkown");
    EXPECT_EQ(select.back(), "Inactive Unknown");

    const wxMenu& view = *bar.GetMenu(2);
    EXPECT_EQ(Items(view), (Lines{"&Toolbar", "&Status Bar", "LS Status on Devices",
                                  "Reminder on Title Bar", "Reminder on Devices", "-",
                                  "&Discover/Misc\tCtrl-D", "&Message logs\tCtrl-M",
                                  "&List View\tCtrl-L", "-", "> &Hide", "> &Zoom", "> &Properties"}));
    EXPECT_EQ(Items(SubMenu(view, "&Hide")),
              (Lines{"Location Mar&ker", "&Jacks", "&Computers", "&Printers", "Lap&tops", "&Routers",
                     "&Switches", "P&hones", "Ca&mera", "Car&d Module", "&UPS", "Wir&eless", "Unknown",
                     "-", "&Floor Map", "-", "&All", "&None"}));
    EXPECT_EQ(Items(SubMenu(view, "&Zoom")),
              (Lines{"&In  5%\t+", "&Out 5%\t-", "&25%", "&50%", "&100%\t*", "2&00%", "&300%",
                     "Fit to &width", "Fit to &Height", "Fit &all", "&Custom...\t/", "-",
                     "Zoom Devices", "Zoom Floormap"}));
    EXPECT_EQ(Items(SubMenu(view, "&Properties")),
              (Lines{"Computer name\t1", "IP Address\t2", "Username\t3", "MAC Address\t4", "Jack\t5",
                     "Comment\t6", "/ Text\t7", "\\ Text\t8", "- Text\t9", "| Text\t0",
                     "Draw /\tCtrl+7", "Draw \\\tCtrl+8", "Draw -\tCtrl+9", "Draw |\tCtrl+0"}));

    const Lines tools = Items(*bar.GetMenu(3));
    ASSERT_EQ(tools.size(), 26u);
    // The first thirteen items, places 0 to 12, are compared as a block, so tools[13] is the one
    // right after them.
    EXPECT_EQ((Lines(tools.begin(), tools.begin() + 13)),
              (Lines{"&Floor Map...", "Users Photo Path..", "-", "Live Stat/Discover &Option...",
                     "&Live Stat (LS - Loop)", "Live Discover (LD - Loop)", "-",
                     "Perform Live Stat &Now on selected object(s)", "Reset Live Status",
                     "Track \"Live Stat\"", "&Group by proximity", "-", "Add &Applications.."}));
    EXPECT_EQ(tools[13], "Add Location Mar&ker");
    EXPECT_EQ(tools.back(), "Add Unknown");
    EXPECT_EQ(Items(*bar.GetMenu(4)), (Lines{"&Help Topics", "-", "&About Tarvello..."}));
}

TEST_F(MainFrameTest, TogglesAreCheckItemsAndUnbuiltCommandsStayDisabled)
{
    auto& bar = *Make().GetMenuBar();
    for (int number : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_LSSTATUSDEVICES, ID_VIEW_HIDE_UPS,
                       ID_VIEW_HIDE_FLOORMAP, ID_VIEW_ZOOM_DEVICES, ID_VIEW_PROPERTIES_DRAWPIPE,
                       ID_TOOLS_LIVESTAT, ID_TOOLS_LIVEDISCOVER, ID_TOOLS_TRACKLIVESTAT})
        EXPECT_TRUE(bar.FindItem(WxId(number))->IsCheckable()) << number;
    // Hiding everything is a single action with no state of its own, so it carries no check mark.
    EXPECT_FALSE(bar.FindItem(WxId(ID_VIEW_HIDE_ALL))->IsCheckable());

    const int built[] = {wxID_NEW,   wxID_OPEN,  wxID_SAVEAS,           wxID_EXIT,
                         wxID_ABOUT, wxID_PRINT, WxId(ID_VIEW_ZOOM_IN), WxId(ID_VIEW_MESSAGELOGS),
                         WxId(ID_VIEW_LISTVIEW), WxId(ID_FILE_EXPORT),
                         WxId(ID_VIEW_TOOLBAR), WxId(ID_TOOLS_FLOORMAP), WxId(ID_EDIT_SELECT_ALL), wxID_PASTE,
                         WxId(ID_EDIT_DELETE), WxId(ID_TOOLS_ADD_COMPUTER)};
    for (int wxId : built)
        EXPECT_TRUE(Enabled(wxId)) << wxId;
    // Undo is built, and disabled while the undo copy is empty.
    const int later[] = {wxID_UNDO, wxID_FILE1};
    for (int wxId : later)
        EXPECT_FALSE(Enabled(wxId)) << wxId;
    // A disabled command does nothing, also when a key sends it: the
    // "Recent File" place of an empty list opens nothing.
    Command(wxID_FILE1);
    Command(wxID_UNDO);
    Command(WxId(ID_EDIT_DELETE));
    // Undo and the empty recent place are disabled, and Delete finds nothing selected in a new
    // document; none of the three may reach the application.
    EXPECT_TRUE(commands.calls.empty());
    EXPECT_TRUE(commands.opened.empty());
}

TEST_F(MainFrameTest, ToolbarHoldsItsButtonsAndTheMarkerListInPlace13)
{
    auto& frame = Make();
    wxToolBar& bar = *frame.GetToolBar();
    ASSERT_EQ(bar.GetToolsCount(), 14u);
    // In this table -1 stands for a separator. It covers places 0 to 12; the fourteenth tool, at
    // place 13, is the marker list.
    const int ids[] = {wxID_NEW, wxID_OPEN, wxID_SAVE, -1, wxID_CUT, wxID_COPY, wxID_PASTE, -1,
                       wxID_PRINT, -1, wxID_ABOUT, wxID_HELP_CONTEXT, -1};
    for (int place = 0; place < 13; ++place) {
        const wxToolBarToolBase* tool = bar.GetToolByPos(place);
        if (ids[place] < 0)
            EXPECT_TRUE(tool->IsSeparator()) << place;
        else
            EXPECT_EQ(tool->GetId(), ids[place]) << place;
    }
    const wxToolBarToolBase* place13 = bar.GetToolByPos(CMainFrame::kMarkerComboPlace);
    // GetControl() may be called just for a control, so the test stops here if the place holds
    // something else.
    ASSERT_TRUE(place13->IsControl());
    EXPECT_EQ(place13->GetControl(), frame.m_wndMarkerCombo);
    EXPECT_EQ(frame.m_wndMarkerCombo->GetId(), IDC_MARKER_COMBO);
    EXPECT_GE(frame.m_wndMarkerCombo->GetSize().GetWidth(), CMainFrame::kMarkerComboWidth);
}

TEST_F(MainFrameTest, RecordCommandsRunFromTheirKeysAndUndoFollowsTheUndoCopy)
{
    auto& frame = Make();
    ShowAndSettle();
    Command(WxId(ID_TOOLS_ADD_COMPUTER));
    ASSERT_EQ(f.doc().m_arrDevices.back()->m_nType, HWTYPE_COMPUTER);
    // The undo copy is still empty here, so the Undo that works further down comes from the cut.
    EXPECT_FALSE(Enabled(wxID_UNDO)) << "an Add takes no undo copy";

    frame.Raise();
    // Simulated keys go to the window that has the focus, so the canvas needs it before the first
    // one is sent.
    frame.Canvas()->SetFocus();
    wxUIActionSimulator keys;
    keys.MouseMove(frame.GetScreenRect().GetPosition() + wxPoint(200, 200));
    wxYield();
    // The array also holds records that are not objects, so its size would not do. The count goes
    // from 1 to 2 with the paste, to 1 with the cut and back to 2 with the undo.
    auto objects = [&] {
        return std::count_if(f.doc().m_arrDevices.begin(), f.doc().m_arrDevices.end(),
                             [](const auto& r) { return IsObject(r->m_nType); });
    };
    keys.Char('c', wxMOD_CONTROL);
    // Keys arrive later through the event loop, so each step waits for its effect before the next
    // key is sent. Find gives -1 while the text is not there yet.
    EXPECT_TRUE(YieldUntil([&] { return f.ui.clipboard.Find("\tComputer\t") >= 0; }));
    keys.Char(WXK_INSERT, wxMOD_SHIFT);
    EXPECT_TRUE(YieldUntil([&] { return objects() == 2; })) << "Shift+Insert pastes";
    keys.Char(WXK_DELETE, wxMOD_SHIFT);
    EXPECT_TRUE(YieldUntil([&] { return objects() == 1; })) << "Shift+Delete cuts the pasted object";
    EXPECT_TRUE(f.ui.messages.empty()) << "Cut does not ask";
    EXPECT_TRUE(Enabled(wxID_UNDO));
    keys.Char('z', wxMOD_CONTROL);
    EXPECT_TRUE(YieldUntil([&] { return objects() == 2; })) << "Ctrl+Z puts it back";
    // Gives a second run of the same key time to show up; the count must still be 2 afterwards.
    // The undo has used up the copy, so the command is disabled again.
    wxYield();
    EXPECT_FALSE(Enabled(wxID_UNDO));
    EXPECT_EQ(objects(), 2);
}

TEST_F(MainFrameTest, CommandsThatChangeRecordsAreDisabledWhileTheViewWaitsForLiveStat)
{
    Make();
    auto& doc = f.doc();
    AddRecord(doc, HWTYPE_PRINTER, 1).m_nPriority = 5;
    // Printer 2 is selected and is the one the delete takes. Printer 1 has to be left as the last
    // record.
    AddRecord(doc, HWTYPE_PRINTER, 2).m_bSelected = true;
    view->OnInitialUpdate();
    view->AttachLiveStatRunner(std::make_unique<testing_support::FakeLiveStatRunner>(
        LiveStatRunFlags{doc.m_bLSOwner, doc.m_bLSNow}, f.clock));
    view->OnToolsLiveStat();
    view->OnTimer(TIMER_LIVESTAT);
    // The timer call above starts a check, which must still be running here; otherwise the delete
    // would have nothing to wait for.
    ASSERT_TRUE(doc.m_arrLSWorkers[0].m_bBusy);
    // Fills the undo copy, so that a disabled Undo during the wait is due to the wait and not to
    // an empty copy.
    view->SaveUndo(false);

    std::map<int, bool> during;
    // Hides the fixture's member of the same name inside this test. Copy is the one entry here
    // that changes no record.
    const int commands[] = {WxId(ID_EDIT_DELETE), wxID_CUT,  wxID_PASTE, wxID_UNDO, WxId(ID_TOOLS_ADD_JACK),
                            WxId(ID_EDIT_MOVETO), WxId(ID_TOOLS_GROUPBYPROXIMITY), wxID_COPY};
    // Called while the view lets events through during its wait. It looks at the commands and also
    // tries to add a jack, which must have no effect.
    f.ui.onProcessEvents = [&] {
        for (int wxId : commands)
            during[wxId] = Enabled(wxId);
        Command(WxId(ID_TOOLS_ADD_JACK));
    };
    // The delete asks before it starts, so the answer has to be ready before the command is sent.
    f.ui.answers = {platform::MessageAnswer::Yes};
    Command(WxId(ID_EDIT_DELETE));

    // An empty map means the callback never ran, and then the loop below would prove nothing.
    ASSERT_FALSE(during.empty()) << "the delete waited for the check";
    for (int wxId : commands)
        EXPECT_EQ(during[wxId], wxId == wxID_COPY) << wxId;
    // A jack added during the wait would have become the last record in place of printer 1.
    EXPECT_EQ(doc.m_arrDevices.back()->m_nRecID, 1) << "printer 2 went, and no jack came";
    EXPECT_TRUE(Enabled(wxID_UNDO));
    EXPECT_TRUE(Enabled(WxId(ID_TOOLS_ADD_JACK)));
}

TEST_F(MainFrameTest, MarkerListIsSortedIgnoringCaseAndItsChoiceReachesTheView)
{
    // Make() is not used here because the markers must be in the document before the frame is
    // built, which is when the list is filled.
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    AddRecord(doc, HWTYPE_MARKER, 7, "stairs");
    AddRecord(doc, HWTYPE_MARKER, 3, "Lobby");
    AddRecord(doc, HWTYPE_COMPUTER, 4, "a computer");
    AddRecord(doc, HWTYPE_MARKER + HWTYPE_MISC_OFFSET, 5, "waiting marker");
    AddRecord(doc, HWTYPE_MARKER, 9, "lab");
    view = std::make_unique<CTarvelloView>(doc, f.ui);
    frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows

    MarkerCombo& list = *frame->m_wndMarkerCombo;
    // An entry is the marker's name, 75 blanks and the record number. The number is what leads
    // from a choice back to its record.
    const std::string blanks(75, ' ');
    ASSERT_EQ(list.GetCount(), 3u);
    // Ignoring case gives lab, Lobby, stairs; by character codes the capital L would put Lobby
    // first. The computer and the record with the offset type do not get in.
    EXPECT_EQ(list.GetString(0), "lab" + blanks + "9");
    EXPECT_EQ(list.GetString(1), "Lobby" + blanks + "3");
    EXPECT_EQ(list.GetString(2), "stairs" + blanks + "7");

    // SetSelection sends no event, so the choice is announced by hand below. Entry 1 is Lobby, and
    // its record number 3 has to arrive in the view.
    list.SetSelection(1);
    wxCommandEvent chosen(wxEVT_COMBOBOX, list.GetId());
    chosen.SetEventObject(&list);
    chosen.SetInt(1);
    list.ProcessWindowEvent(chosen);
    EXPECT_EQ(view->m_nSelMarkerID, 3);
}

TEST_F(MainFrameTest, MarkerListIsPickedWithTheKeysAndTheMouseAndShowsTheViewsChoice)
{
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    // Added out of order; sorted they are lab at 0, Lobby at 1 and stairs at 2, the places used
    // below.
    AddRecord(doc, HWTYPE_MARKER, 7, "stairs");
    AddRecord(doc, HWTYPE_MARKER, 3, "Lobby");
    AddRecord(doc, HWTYPE_MARKER, 9, "lab");
    view = std::make_unique<CTarvelloView>(doc, f.ui);
    frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows
    ShowAndSettle();
    MarkerCombo& list = *frame->m_wndMarkerCombo;
    wxUIActionSimulator input;

    // The view's hover and search select an entry by its name; that is no choice.
    frame->SelectMarkerEntry("LOB");
    // "LOB" finds Lobby by the start of its name, whatever the case.
    EXPECT_EQ(list.GetSelection(), 1);
    // Still 0, so selecting an entry from code does not pass for a choice made by the user.
    EXPECT_EQ(view->m_nSelMarkerID, 0);
    frame->ClearMarkerSelection();
    EXPECT_EQ(list.GetSelection(), wxNOT_FOUND);

    frame->Raise();
    list.SetFocus();
    // The Down key would go elsewhere if it were sent before the list really has the focus.
    ASSERT_TRUE(YieldUntil([&] { return list.HasFocus(); }));
    input.Char(WXK_DOWN);
    EXPECT_TRUE(YieldUntil([&] { return view->m_nSelMarkerID == 9; })) << "Down picks the first entry, lab";
    EXPECT_EQ(list.GetSelection(), 0);

    list.Popup();
    wxWindow& rows = *list.GetPopupControl()->GetControl();
    // The popup has to be on the screen before its row positions can be turned into screen
    // coordinates.
    ASSERT_TRUE(YieldUntil([&] { return rows.IsShownOnScreen(); }));
    const wxRect stairs = static_cast<wxVListBox&>(rows).GetItemRect(2);
    // GetItemRect counts from the window's own corner while the simulator wants screen positions.
    // The point lies 20 pixels in and at half height, so it is inside the row.
    input.MouseMove(rows.ClientToScreen(wxPoint(stairs.x + 20, stairs.y + stairs.height / 2)));
    wxYield();
    input.MouseClick();
    EXPECT_TRUE(YieldUntil([&] { return view->m_nSelMarkerID == 7; })) << "a click on stairs";
    EXPECT_TRUE(YieldUntil([&] { return !rows.IsShownOnScreen(); })) << "the list closes";
    const std::string stairsEntry = "stairs" + std::string(75, ' ') + "7";
    EXPECT_EQ(list.GetSelection(), 2);
    EXPECT_EQ(list.GetValue(), stairsEntry);

    // Entries coming and going around it leave the chosen one chosen.
    frame->AddMarkerEntry("attic");
    // attic sorts before lab, so stairs moves from 2 to 3 and the selection has to move with it.
    EXPECT_EQ(list.GetSelection(), 3);
    EXPECT_EQ(list.GetString(3), stairsEntry);
    // Removed by name in another case, which takes stairs back to 2.
    frame->RemoveMarkerEntry("ATTIC");
    EXPECT_EQ(list.GetSelection(), 2);
    // This time the whole entry is given, blanks and number included. It is the chosen one, so the
    // selection and the shown text go too, and lab and Lobby remain.
    frame->RemoveMarkerEntry(CString(stairsEntry));
    EXPECT_EQ(list.GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(list.GetValue(), "");
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(MainFrameTest, StatusBarHasMessagePaneAndIndicatorsWideEnoughForTheirTexts)
{
    auto& frame = Make();
    ShowAndSettle();
    wxStatusBar& bar = *frame.GetStatusBar();
    ASSERT_EQ(bar.GetFieldsCount(), 8);
    // Texts to measure the indicator panes against. Pane 0 is the message pane, so pane 1 belongs
    // to sizing[0].
    const char* const sizing[] = {"DUE(F4):9999", "LD!", "ZOZI!:99", "HIDE", "CAP", "NUM", "SCRL"};
    for (int pane = 1; pane < 8; ++pane) {
        wxRect rect;
        ASSERT_TRUE(bar.GetFieldRect(pane, rect));
        EXPECT_GE(rect.width, bar.GetTextExtent(sizing[pane - 1]).x + 4) << sizing[pane - 1];
        // The upper bound catches a pane that takes much more room than its text needs; a width
        // from 4 up to 39 pixels over the text passes.
        EXPECT_LT(rect.width, bar.GetTextExtent(sizing[pane - 1]).x + 40) << sizing[pane - 1];
    }
    wxRect message;
    ASSERT_TRUE(bar.GetFieldRect(0, message));
    EXPECT_GT(message.width, 200) << "the message pane takes the rest";

    frame.SetStatusText(CString("12/17/08 14:05:09 - Saved changes to data file"));
    EXPECT_EQ(bar.GetStatusText(0), "12/17/08 14:05:09 - Saved changes to data file");
    // A byte Windows-1252 lacks shows as "?", the rest of the line as it is.
    frame.SetStatusText(CString("12/17/08 14:05:09 - Added \x81" "Caf\xE9"));
    // Byte E9 is e with an acute accent in Windows-1252 and C3 A9 in UTF-8. The literal in the
    // call above is split after \x81 because C, a and f would be read as further hex digits.
    EXPECT_EQ(bar.GetStatusText(0), wxString::FromUTF8("12/17/08 14:05:09 - Added ?Caf\xC3\xA9"));
}

TEST_F(MainFrameTest, AMenuItemsPromptShowsInTheMessagePaneWhileItIsHighlighted)
{
    auto& frame = Make();
    wxStatusBar& bar = *frame.GetStatusBar();
    const wxString logged = "12/17/08 14:05:09 - Saved changes to data file";
    frame.SetStatusText(CString(logged.utf8_string()));
    // Sends the event a menu sends when the pointer reaches an item, and returns what the message
    // pane shows right after it.
    auto highlight = [&](int wxId) {
        wxMenuEvent event(wxEVT_MENU_HIGHLIGHT, wxId);
        event.SetEventObject(&frame);
        frame.ProcessWindowEvent(event);
        return bar.GetStatusText(0);
    };
    const wxString floorMap = "Select a bitmap for the floor (background)";
    EXPECT_EQ(frame.GetMenuBar()->FindItem(WxId(ID_TOOLS_FLOORMAP))->GetHelp(), floorMap);
    EXPECT_EQ(highlight(WxId(ID_TOOLS_FLOORMAP)), floorMap);
    // An item without a prompt, no item, and the menu closed: the logged line.
    EXPECT_EQ(highlight(WxId(ID_TOOLS_LIVESTAT)), logged);
    // Brings the prompt back first, so the next check sees a real change to the logged line.
    highlight(WxId(ID_TOOLS_FLOORMAP));
    EXPECT_EQ(highlight(wxID_NONE), logged);
    highlight(WxId(ID_TOOLS_FLOORMAP));
    // Menu 3 is Tools, the one that holds the highlighted item.
    wxMenuEvent closed(wxEVT_MENU_CLOSE, 0, frame.GetMenuBar()->GetMenu(3));
    frame.ProcessWindowEvent(closed);
    EXPECT_EQ(bar.GetStatusText(0), logged);
    // A line logged while a prompt shows is the one that comes back.
    highlight(WxId(ID_TOOLS_FLOORMAP));
    frame.SetStatusText(CString("12/17/08 14:05:10 - Loaded from data file"));
    EXPECT_EQ(highlight(wxID_NONE), "12/17/08 14:05:10 - Loaded from data file");
}

TEST_F(MainFrameTest, IndicatorPanesFollowTheDocumentWhenIdle)
{
    auto& frame = Make();
    auto& doc = f.doc();
    wxStatusBar& bar = *frame.GetStatusBar();
    // The panes are filled during idle processing, so each change to the document or the view
    // needs this call before the texts are read.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(bar.GetStatusText(2), "");
    EXPECT_EQ(bar.GetStatusText(4), "");

    doc.m_bLDOn = true;
    // One bit per type, at the type number minus one, and set means shown. From -1, with every bit
    // set, this clears the router's bit and so hides routers.
    doc.m_nShowFlags = -1 & ~(1 << (HWTYPE_ROUTER - 1));
    wxTheApp->ProcessIdle();
    EXPECT_EQ(bar.GetStatusText(2), "LD!");
    EXPECT_EQ(bar.GetStatusText(4), "HIDE");

    doc.m_bLDOn = false;
    doc.m_nShowFlags = -1;
    // The floor map has a flag of its own, and that is enough for HIDE while all the type bits are
    // set again.
    doc.m_bFloorMapHidden = true;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(bar.GetStatusText(2), "");
    EXPECT_EQ(bar.GetStatusText(4), "HIDE");
    EXPECT_EQ(bar.GetStatusText(1), "");
    EXPECT_EQ(bar.GetStatusText(3), "");

    view->m_bAnyReminderDue = true;
    view->m_nRemindersDue = 3;
    view->m_strLiveIndicator = "ZOZI!:12";
    // The indicator text is shown while this flag is on, so it is set together with the text.
    doc.m_bLSOwner = true;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(bar.GetStatusText(1), "[F4]Due:3");
    EXPECT_EQ(bar.GetStatusText(3), "ZOZI!:12");
    // Live Stat switched off: the pane empties, and so does its text.
    doc.m_bLSOwner = false;
    wxTheApp->ProcessIdle();
    EXPECT_EQ(bar.GetStatusText(3), "");
    // The idle step clears the view's string too, so the old text cannot return when Live Stat is
    // switched on again.
    EXPECT_TRUE(view->m_strLiveIndicator.IsEmpty());
}

TEST_F(MainFrameTest, LockKeyPanesFollowTheKeyboard)
{
    auto& frame = Make();
    ShowAndSettle();
    frame.Raise();
    frame.Canvas()->SetFocus();
    wxStatusBar& bar = *frame.GetStatusBar();
    wxUIActionSimulator keys;
    const struct {
        int key;
        int pane;
        const char* text;
    } locks[] = {{WXK_CAPITAL, 5, "CAP"}, {WXK_NUMLOCK, 6, "NUM"}}; // Xvfb's keymap locks no Scroll Lock
    for (const auto& lock : locks) {
        // The keyboard may already have the lock on, so the test takes the state it finds and
        // expects the opposite after one press.
        const bool wasOn = wxGetKeyState(wxKeyCode(lock.key));
        auto shows = [&](bool on) {
            return YieldUntil([&] { return bar.GetStatusText(lock.pane) == (on ? lock.text : ""); });
        };
        // Waits for the pane to match the starting state; otherwise an old text could pass for the
        // result of the key.
        EXPECT_TRUE(shows(wasOn)) << lock.text;
        keys.Char(lock.key);
        EXPECT_TRUE(shows(!wasOn)) << lock.text << " toggled";
        // Toggled back, also for the tests that type after this one.
        keys.Char(lock.key);
        EXPECT_TRUE(shows(wasOn)) << lock.text << " toggled back";
    }
}

TEST_F(MainFrameTest, TitleNamesTheDocument)
{
    auto& frame = Make();
    EXPECT_EQ(frame.GetTitle(), "Untitled - Tarvello Zozi!");
    ASSERT_TRUE(f.doc().OnSaveDocument(f.dir / "second floor.tl"));
    // The document is saved directly and not through a menu command, so the frame is told by hand
    // before its title is read.
    frame.DocumentChanged();
    EXPECT_EQ(frame.GetTitle(), "second floor.tl - Tarvello Zozi!");
    // The file system's name, as it holds it.
    ASSERT_TRUE(f.doc().OnSaveDocument(f.dir / "\xC5\x81\xC3\xB3" "d\xC5\xBA.tl"));
    frame.DocumentChanged();
    // The name is given as UTF-8 bytes. The d opens a new literal because it would otherwise count
    // as another hex digit of \xB3.
    EXPECT_EQ(frame.GetTitle(), wxString::FromUTF8("\xC5\x81\xC3\xB3" "d\xC5\xBA.tl - Tarvello Zozi!"));
}

TEST_F(MainFrameTest, FileCommandsGoToTheApplication)
{
    Make();
    Command(wxID_NEW);
    Command(wxID_SAVE);
    Command(wxID_SAVEAS);
    Command(wxID_ABOUT);
    // The list also proves the order and that each command was passed on once.
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"new", "save", "save as", "about"}));

    // Exit asks the application first; a No keeps the window.
    commands.calls.clear();
    commands.answer = false;
    // The frame calls CloseDocument() and stays open on false. With the default answer of true the
    // refusal would not be tested.
    Command(wxID_EXIT);
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(frame->IsBeingDeleted());
}

TEST_F(MainFrameTest, RecentFilesAreListedAndOpened)
{
    // Added before Make(), so the list is there when the frame builds its menu. The file added
    // last comes first.
    commands.recent.Add(f.dir / "a.tl");
    commands.recent.Add(f.dir / "b & c.tl");
    auto& frame = Make();
    const Lines file = Items(*frame.GetMenuBar()->GetMenu(0));
    // One more than the 14 items of the plain File menu: two files take the place of the single
    // "Recent File" line.
    ASSERT_EQ(file.size(), 15u);
    // The "&" in the file name is doubled because a single one would mark a mnemonic and vanish
    // from the label.
    EXPECT_EQ(file[11], "&1 " + (f.dir / "b && c.tl").string());
    EXPECT_EQ(file[12], "&2 " + (f.dir / "a.tl").string());
    EXPECT_EQ(file[13], "-");
    EXPECT_TRUE(Enabled(wxID_FILE2));
    EXPECT_EQ(frame.GetMenuBar()->FindItem(wxID_FILE3), nullptr);

    Command(wxID_FILE2);
    ASSERT_EQ(commands.opened.size(), 1u);
    // The path comes from the list and not from the menu text, so it carries no number or doubled
    // sign.
    EXPECT_EQ(commands.opened[0], f.dir / "a.tl");
}

TEST_F(MainFrameTest, ToolbarAndStatusBarCanBeHidden)
{
    auto& frame = Make();
    ShowAndSettle();
    Command(WxId(ID_VIEW_TOOLBAR));
    EXPECT_FALSE(frame.GetToolBar()->IsShown());
    Command(WxId(ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(frame.GetStatusBar()->IsShown());
    wxMenuItem* item = frame.GetMenuBar()->FindItem(WxId(ID_VIEW_TOOLBAR));
    // The check mark is set by the update handlers, so it is brought up to date before it is read.
    item->GetMenu()->UpdateUI(&frame);
    EXPECT_FALSE(item->IsChecked());
    Command(WxId(ID_VIEW_TOOLBAR));
    item->GetMenu()->UpdateUI(&frame);
    EXPECT_TRUE(item->IsChecked());
}

TEST_F(MainFrameTest, StoredPlaceOpensTheWindowThereAndSize)
{
    // Written before Make(), because the frame takes its place from the profile when it is
    // created.
    for (auto [key, value] : {std::pair{"WindowTopX", 100}, {"WindowTopY", 120}, {"WindowBotX", 800},
                              {"WindowBotY", 600}})
        ASSERT_TRUE(f.profile.WriteProfileInt("Settings", key, value));
    auto& frame = Make();
    ShowAndSettle();
    // Despite their names, WindowBotX and WindowBotY hold the width and height: the window is 800
    // by 600, with no left or top subtracted.
    EXPECT_EQ(frame.GetRect(), wxRect(100, 120, 800, 600));
}

TEST_F(MainFrameTest, MissingPlaceValuesKeepTheDefaults)
{
    // 65535 counts as no value. Each number is judged by itself, so the stored top of 50 and
    // height of 500 are used although the other two fall back.
    for (auto [key, value] : {std::pair{"WindowTopX", 65535}, {"WindowTopY", 50}, {"WindowBotX", 65535},
                              {"WindowBotY", 500}})
        ASSERT_TRUE(f.profile.WriteProfileInt("Settings", key, value));
    auto& frame = Make();
    ShowAndSettle();
    EXPECT_EQ(frame.GetRect().y, 50);
    EXPECT_EQ(frame.GetRect().width, CMainFrame::kDefaultWidth);
    EXPECT_EQ(frame.GetRect().height, 500);
}

TEST_F(MainFrameTest, MovingOrResizingWritesLeftTopWidthAndHeight)
{
    auto& frame = Make();
    ShowAndSettle();
    // The first start already leaves the place of the shown window.
    ASSERT_TRUE(YieldUntil([&] { return Setting("WindowBotX").has_value(); }));
    frame.SetSize(210, 230, 640, 480);
    // Waits for one value of the position and one of the size, as a move and a resize may be
    // reported separately. The other two are checked after that.
    ASSERT_TRUE(YieldUntil([&] { return Setting("WindowTopX") == 210 && Setting("WindowBotY") == 480; }))
        << Setting("WindowTopX").value_or(-1);
    EXPECT_EQ(Setting("WindowTopY"), 230);
    EXPECT_EQ(Setting("WindowBotX"), 640);
}

TEST_F(MainFrameTest, ViewMessageLogsShowsTheLogWindow)
{
    auto& frame = Make();
    ShowAndSettle();
    f.doc().AddMessageLog("Saved changes to data file");
    // The line was added straight to the document, so the frame has to be told before the log
    // window shows it.
    frame.MessageLogChanged();
    CMessageLogDlg& log = *frame.MessageLogWindow();
    EXPECT_FALSE(log.IsShown()) << "hidden from start-up";
    Command(WxId(ID_VIEW_MESSAGELOGS));
    EXPECT_TRUE(log.IsShown());
    EXPECT_NE(log.LogText().GetValue().Find("Saved changes to data file"), wxNOT_FOUND);
}

TEST_F(MainFrameTest, KeysFromTheKeyboardRunTheirCommandsOnce)
{
    auto& frame = Make();
    ShowAndSettle();
    frame.Raise();
    frame.Canvas()->SetFocus();
    wxUIActionSimulator keys;
    keys.MouseMove(frame.GetScreenRect().GetPosition() + wxPoint(200, 200));
    wxYield();
    keys.Char('m', wxMOD_CONTROL);
    EXPECT_TRUE(YieldUntil([&] { return frame.MessageLogWindow()->IsShown(); }));
    // The log window may hold the focus once it is shown. Hiding it and raising the frame sends
    // the next keys to the frame again.
    frame.MessageLogWindow()->Hide();
    frame.Raise();
    keys.MouseMove(frame.GetScreenRect().GetPosition() + wxPoint(210, 200));
    wxYield();
    // Ctrl+N stands in the menu text and in the key table.
    keys.Char('n', wxMOD_CONTROL);
    keys.Char('s', wxMOD_CONTROL);
    // Written as "at least 2" so that a doubled command also ends the wait. The yield after it
    // lets late events in, and the exact comparison then finds a second "new".
    EXPECT_TRUE(YieldUntil([&] { return commands.calls.size() >= 2; }));
    wxYield();
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"new", "save"}));
}

TEST(TypedKeys, CharactersAsTypedAndMainRowDigitsMakeTheirCommands)
{
    // keyCode names the key and typed the character it made: Shift with the = key has '=' and '+',
    // and the '+' decides.
    struct Case {
        int keyCode;
        unsigned typed; // GTK's key value
        int modifiers;
        int command;
    };
    // A command of 0 means that the key is left alone. So the 1 of the main row shows computer
    // names and the keypad's 1 does nothing, and with Ctrl held neither '+' nor 7 gives a command
    // here.
    const Case cases[] = {
        {'=', '+', wxMOD_SHIFT, ID_VIEW_ZOOM_IN},       {'-', '-', wxMOD_NONE, ID_VIEW_ZOOM_OUT},
        {'8', '*', wxMOD_SHIFT, ID_VIEW_ZOOM_100},      {'/', '/', wxMOD_NONE, ID_VIEW_ZOOM_CUSTOM},
        {WXK_NUMPAD_ADD, 0xffab, wxMOD_NONE, ID_VIEW_ZOOM_IN},
        {WXK_NUMPAD_DIVIDE, 0xffaf, wxMOD_NONE, ID_VIEW_ZOOM_CUSTOM},
        {'=', '=', wxMOD_NONE, 0},                      {'=', '+', wxMOD_CONTROL | wxMOD_SHIFT, 0},
        {'1', '1', wxMOD_NONE, ID_VIEW_PROPERTIES_COMPUTERNAME},
        {'0', '0', wxMOD_NONE, ID_VIEW_PROPERTIES_PIPETEXT},
        {'9', '9', wxMOD_NONE, ID_VIEW_PROPERTIES_DASHTEXT},
        {'1', '!', wxMOD_SHIFT, 0},                     {'7', '7', wxMOD_CONTROL, 0},
        {WXK_NUMPAD1, 0xffb1, wxMOD_NONE, 0},           {'A', 'a', wxMOD_NONE, 0},
    };
    for (const auto& c : cases) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = c.keyCode;
        // The raw code carries the typed character. Without it, '8' with Shift could not be told
        // to be '*'.
        key.m_rawCode = c.typed;
        key.SetControlDown(c.modifiers & wxMOD_CONTROL);
        key.SetShiftDown(c.modifiers & wxMOD_SHIFT);
        // A 0 is compared as it is and not passed through WxId, since it stands for no command and
        // not for a number to convert.
        EXPECT_EQ(TypedKeyCommand(key), c.command ? WxId(c.command) : 0)
            << "key " << c.keyCode << " typed " << c.typed;
    }
}
