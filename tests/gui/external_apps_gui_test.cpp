// External applications in the main window: the "&Applications" menu and the
// floor's context menu as files are opened, made new and reloaded; the
// External Applications dialog as a user works it; and an application run
// for the selected devices, seen from the argv each started program got.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/marker_combo.h"
#include "dialogs/external_apps_dlg.h"
#include "dialogs/insert_text_dlg.h"
#include "floorplan/gui/floor_canvas.h"
#include "gui/dialog_controls.h"
#include "gui/modal_script.h"
#include "gui/no_frame_commands.h"
#include "support/child_processes.h"
#include "support/document_fixture.h"

using namespace testing_support;

namespace {

// Builds an application record: m_nLiveStat holds whether it is on the menu and m_strJack the
// command line. The caller moves the result into m_arrDevices, which then owns it.
std::unique_ptr<CHardware> Application(const char* name, const std::string& command, int onMenu = 1)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = HWTYPE_APPLICATION;
    record->m_nLiveStat = onMenu;
    record->m_strName = name;
    record->m_strJack = command;
    return record;
}

using Lines = std::vector<std::string>;

// GetItemLabel keeps the ampersand and any accelerator text, so a tab left in a label would show
// up in the comparison. GetItemLabelText would strip both.
Lines Labels(const wxMenu& menu)
{
    Lines labels;
    for (const wxMenuItem* item : menu.GetMenuItems())
        labels.push_back(item->GetItemLabel().utf8_string());
    return labels;
}

class ExternalAppsGuiTest : public ::testing::Test {
protected:
    ExternalAppsGuiTest()
    {
        auto& doc = f.MakeNewDocument();
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows
        view->OnInitialUpdate();
    }
    // The frame was given references to the view and to the commands, both members that go after
    // this body. Destroy() merely queues a top-level window for deletion, so without the idle pass
    // the frame would outlive what it refers to.
    ~ExternalAppsGuiTest() override
    {
        frame->Hide();
        frame->Destroy();
        wxTheApp->ProcessIdle(); // deletes the windows
    }
    CTarvelloDoc& doc() { return f.doc(); }

    // A data file as another instance writes it.
    void WriteFile(const std::filesystem::path& path, const std::function<void(CTarvelloDoc&)>& fill)
    {
        // A second fixture keeps the document under test unaware of the write until it polls or
        // opens the file. An existing file is opened first, so fill adds to its records instead of
        // replacing them. A failed ASSERT leaves this helper, not the calling test.
        DocumentFixture other;
        auto& theirs = other.MakeDocument();
        if (std::filesystem::exists(path))
            ASSERT_TRUE(theirs.OnOpenDocument(path));
        else
            ASSERT_TRUE(theirs.OnNewDocument());
        fill(theirs);
        ASSERT_TRUE(theirs.OnSaveDocument(path));
    }
    void Open(const std::filesystem::path& path)
    {
        ASSERT_TRUE(doc().OnOpenDocument(path));
        view->OnInitialUpdate();
    }
    Lines MenuBar() const
    {
        Lines titles;
        const wxMenuBar& bar = *frame->GetMenuBar();
        for (std::size_t i = 0; i < bar.GetMenuCount(); ++i)
            titles.push_back(bar.GetMenuLabel(i).utf8_string());
        return titles;
    }
    // The frame has no such menu, and returns null, while no application is on it; that reads as
    // an empty list here.
    Lines ApplicationsMenu() const
    {
        return frame->ApplicationsMenu() ? Labels(*frame->ApplicationsMenu()) : Lines{};
    }
    Lines FloorPopup() const { return Labels(*frame->MakeFloorPopup()); }
    // Takes a wx id, so callers convert with cmd::WxId first. The event is handled before this
    // returns, including a modal dialog the command opens, so checks can follow at once.
    void Command(int wxId)
    {
        wxCommandEvent event(wxEVT_MENU, wxId);
        frame->ProcessWindowEvent(event);
    }
    // Reads the file back through a document of its own, so it shows what reached the disk and not
    // what the tested document holds in memory. The records are moved out because that document
    // ends with this call.
    static RecordArray Saved(const std::filesystem::path& path)
    {
        DocumentFixture other;
        auto& theirs = other.MakeDocument();
        // EXPECT, since gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(theirs.OnOpenDocument(path));
        RecordArray applications;
        for (auto& record : theirs.m_arrDevices)
            if (record->m_nType == HWTYPE_APPLICATION)
                applications.push_back(std::move(record));
        return applications;
    }

    // The order matters: commands is built from f.profile, and members are destroyed in reverse,
    // so the view goes before the document it was built on.
    DocumentFixture f;
    NoFrameCommands commands{f.profile};
    std::unique_ptr<CTarvelloView> view;
    CMainFrame* frame = nullptr;
};

const Lines kPlainBar{"&File", "&Edit", "&View", "&Tools", "&Help"};
const Lines kBarWithApplications{"&File", "&Edit", "&View", "&Tools", "&Applications", "&Help"};

} // namespace

TEST_F(ExternalAppsGuiTest, MenusFollowOpenNewAnotherOpenAndAReload)
{
    EXPECT_EQ(MenuBar(), kPlainBar);
    EXPECT_EQ(FloorPopup(), Lines{"P&roperties"});

    const auto first = f.dir / "first.tl";
    const auto second = f.dir / "second.tl";
    WriteFile(first, [](CTarvelloDoc& d) {
        // Four records make three items. "hidden" has 0 and is left out, the empty name shows as
        // one space, and the tab becomes a space, because wx would read "Ctrl+Q" after a tab as
        // the item's shortcut.
        d.m_arrDevices.push_back(Application("ping", "ping $tlI"));
        d.m_arrDevices.push_back(Application("hidden", "x", 0));
        d.m_arrDevices.push_back(Application("", "unnamed"));
        d.m_arrDevices.push_back(Application("tab\tCtrl+Q", "no key of its own"));
    });
    WriteFile(second, [](CTarvelloDoc& d) {
        d.m_arrDevices.push_back(Application("trace", "traceroute $tlI"));
        // The value 2 instead of 1 still puts the application on the menu.
        d.m_arrDevices.push_back(Application("from elsewhere", "whois $tlN", 2));
    });

    Open(first);
    EXPECT_EQ(MenuBar(), kBarWithApplications);
    EXPECT_EQ(ApplicationsMenu(), (Lines{"ping", " ", "tab Ctrl+Q", "P&roperties"}));
    EXPECT_EQ(FloorPopup(), ApplicationsMenu());

    // No application is left after this, so the whole menu has to go, not just its items.
    ASSERT_TRUE(doc().OnNewDocument());
    view->OnInitialUpdate();
    EXPECT_EQ(MenuBar(), kPlainBar) << "the menu goes, \"&Help\" stays";

    Open(second);
    EXPECT_EQ(ApplicationsMenu(), (Lines{"trace", "from elsewhere", "P&roperties"}));

    // The file exists by now, so these two records come after "trace" and "from elsewhere", and
    // "ping" ends up third on the menu.
    WriteFile(second, [](CTarvelloDoc& d) {
        d.m_arrDevices.push_back(Application("ping", "ping $tlI"));
        auto marker = std::make_unique<CHardware>();
        marker->m_nType = HWTYPE_MARKER;
        marker->m_nRecID = 5;
        marker->m_strComment = "Lobby";
        d.m_arrDevices.push_back(std::move(marker));
    });
    // Polling directly takes in the other document's save without waiting for a timer. The reload
    // has to refresh the marker list as well as the menus.
    view->PollDataFile();
    EXPECT_EQ(MenuBar(), kBarWithApplications);
    EXPECT_EQ(ApplicationsMenu(), (Lines{"trace", "from elsewhere", "ping", "P&roperties"}));
    ASSERT_EQ(frame->m_wndMarkerCombo->GetCount(), 1u);
    EXPECT_TRUE(frame->m_wndMarkerCombo->GetString(0).StartsWith("Lobby"));

    // The item runs its application under its own command number.
    const wxMenuItem* item = frame->ApplicationsMenu()->FindItemByPosition(2);
    // Position 2 is "ping". Commands count from ID_APPLICATION_FIRST, so the third application
    // gets that number plus 2.
    EXPECT_EQ(item->GetId(), cmd::WxId(ID_APPLICATION_FIRST + 2));
    const wxMenuItem* properties = frame->ApplicationsMenu()->FindItemByPosition(3);
    EXPECT_EQ(properties->GetId(), cmd::WxId(cmd::ID_EDIT_PROPERTIES));
}

TEST_F(ExternalAppsGuiTest, TheDialogWritesEachRowAndTheCommandSavesAndShowsIt)
{
    const auto file = f.dir / "floor.tl";
    WriteFile(file, [](CTarvelloDoc& d) {
        // All five start off the menu, so whatever appears there later comes from the dialog.
        for (const char* name : {"a", "b", "c", "d", "e"})
            d.m_arrDevices.push_back(Application(name, "run", 0));
    });
    Open(file);
    {
        ModalScript script;
        // The script is set up before the command because the command blocks while the dialog is
        // open; these steps run in the meantime.
        script.Expect<CExternalAppsDlg>([](wxDialog& dialog) {
            auto& bar = Named<wxScrollBar>(dialog, "applications");
            EXPECT_FALSE(bar.IsShown());
            Click(Named<wxButton>(dialog, "add"));
            EXPECT_TRUE(bar.IsShown()) << "six applications, five rows";
            // With six applications in five rows the list scrolls down by one: row 0 shows the
            // second, "b", and row 4 the sixth, just added and still empty.
            EXPECT_EQ(Named<wxTextCtrl>(dialog, "name0").GetValue(), "b");
            EXPECT_EQ(Named<wxTextCtrl>(dialog, "name4").GetValue(), "") << "the new row shows last";
            Toggle(Named<wxCheckBox>(dialog, "onMenu4"));
            TypeInto(dialog, Named<wxTextCtrl>(dialog, "name4"), "Ping it");
            // The last argument ends the typing with Escape. The dialog closes that way, yet the
            // text must still reach the record.
            TypeInto(dialog, Named<wxTextCtrl>(dialog, "command4"), "ping -c 1 $tlI", true);
        });
        Command(cmd::WxId(cmd::ID_TOOLS_ADDAPPLICATIONS));
    }
    EXPECT_EQ(ApplicationsMenu(), (Lines{"Ping it", "P&roperties"}));
    EXPECT_EQ(f.ui.timers.at(TIMER_DATAFILE), 1000);
    const auto saved = Saved(file);
    // The test itself saves nothing, so the sixth record is on disk because the command wrote it.
    ASSERT_EQ(saved.size(), 6u);
    EXPECT_EQ(saved.back()->m_strName, "Ping it");
    EXPECT_EQ(saved.back()->m_strJack, "ping -c 1 $tlI") << "typed right before Escape";
    EXPECT_EQ(saved.back()->m_nLiveStat, 1);

    ModalScript again;
    again.Expect<CExternalAppsDlg>([](wxDialog& dialog) {
        // The dialog opens at the top again, so row 0 is "a". Deleting it leaves five, which fit
        // the rows, and the scroll bar goes.
        Click(Named<wxButton>(dialog, "delete0"));
        EXPECT_FALSE(Named<wxScrollBar>(dialog, "applications").IsShown());
        EXPECT_EQ(Named<wxTextCtrl>(dialog, "name0").GetValue(), "b");
        dialog.Close();
    });
    Command(cmd::WxId(cmd::ID_TOOLS_ADDAPPLICATIONS));
    EXPECT_EQ(Saved(file).size(), 5u) << "deleted without a question";
}

TEST_F(ExternalAppsGuiTest, StartsTheProgramOncePerSelectedDeviceWithTheArgvOfTheTemplate)
{
    TempDir out;
    // Started programs inherit the environment, so this has to be set before the first start.
    setenv("ARGV_RECORDER_DIR", out.path().c_str(), 1);
    const std::string recorder = ArgvRecorderPath().string();
    // $TLC stands without quotes and $TLI with them, yet either must arrive as one argument.
    // Likewise "--name=$TLN" with the name "PC 1" must give the single argument "--name=PC 1".
    doc().m_arrDevices.push_back(Application("record", recorder + " --name=$TLN \"$TLI\" $TLC"));
    doc().m_arrDevices.push_back(Application("ask", recorder + " $TLW"));
    auto addDevice = [&](int id, const char* name, const char* comment, bool selected) {
        auto device = std::make_unique<CHardware>();
        device->m_nType = HWTYPE_COMPUTER;
        device->m_nRecID = id;
        device->m_strName = name;
        device->m_strIP.Format("10.0.0.%d", id);
        device->m_strComment = comment;
        device->m_bSelected = selected;
        doc().m_arrDevices.push_back(std::move(device));
    };
    // Quotes, semicolons, backquotes, pipes and line breaks mean something to a shell. They have
    // to reach the program as plain characters. The second device is not selected and must start
    // nothing.
    addDevice(1, "PC 1", "\"; reboot; echo \"", true);
    addDevice(2, "idle", "", false);
    addDevice(3, "$(id)", "`id` && ls | wc", true);
    addDevice(4, "PC4", "line\r\nnext", true);
    // The records went straight into the array, so the menu has to be rebuilt before its commands
    // can be used.
    view->UpdateApplicationsMenu();
    // Entries from before the command are skipped later by starting at this count.
    const std::size_t logged = doc().m_messageLog.Entries().size();

    Command(cmd::WxId(ID_APPLICATION_FIRST));
    ASSERT_TRUE(WaitForProcesses([&] { return RecordedArgvs(out.path()).size() == 3; }));
    std::vector<std::vector<std::string>> argvs;
    for (const auto& [pid, argv] : RecordedArgvs(out.path()))
        argvs.push_back(argv);
    // The programs run side by side and may record in any order. Sorting puts "$(id)" first, then
    // "PC 1" before "PC4", as a space sorts before "4".
    std::sort(argvs.begin(), argvs.end());
    const std::vector<std::vector<std::string>> expected{
        {recorder, "--name=$(id)", "10.0.0.3", "`id` && ls | wc"},
        {recorder, "--name=PC 1", "10.0.0.1", "\"; reboot; echo \""},
        {recorder, "--name=PC4", "10.0.0.4", "line\r\nnext"},
    };
    EXPECT_EQ(argvs, expected);
    // The log tells the starts in the order of the records.
    std::vector<std::string> started;
    const auto& entries = doc().m_messageLog.Entries();
    for (std::size_t i = logged; i < entries.size(); ++i)
        started.push_back(entries[i].Utf8());
    ASSERT_EQ(started.size(), 3u);
    EXPECT_NE(started[0].find("\"--name=PC 1\""), std::string::npos) << started[0];
    EXPECT_NE(started[1].find("\"--name=$(id)\""), std::string::npos) << started[1];
    // The program got the real carriage return and line feed, but the log spells them out as
    // \x0D\x0A.
    EXPECT_NE(started[2].find("\"line\\x0D\\x0Anext\""), std::string::npos) << started[2];
    // Children that have ended must also be reaped, or they would stay behind as zombies.
    EXPECT_TRUE(WaitForProcesses([] { return ZombieChildren().empty(); }));

    // Emptying the folder makes the next count of three cover the second command alone. It is
    // created again because the environment variable still names it.
    std::filesystem::remove_all(out.path());
    std::filesystem::create_directories(out.path());
    ModalScript script;
    // One dialog is scripted for three starts: the text is asked for once and handed to each
    // selected device's program, its line break included.
    script.Expect<CInsertTextDlg>([](wxDialog& dialog) {
        Named<wxTextCtrl>(dialog, "text").ChangeValue("two words\nand; more");
        Click(*dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)));
    });
    Command(cmd::WxId(ID_APPLICATION_FIRST + 1));
    ASSERT_TRUE(WaitForProcesses([&] { return RecordedArgvs(out.path()).size() == 3; }));
    for (const auto& [pid, argv] : RecordedArgvs(out.path()))
        EXPECT_EQ(argv, (std::vector<std::string>{recorder, "two words\nand; more"}));
    EXPECT_TRUE(WaitForProcesses([] { return ZombieChildren().empty(); }));
}

TEST_F(ExternalAppsGuiTest, AProgramThatCannotStartIsLoggedByName)
{
    doc().m_arrDevices.push_back(Application("gone", "/nonexistent/tool $TLI"));
    auto device = std::make_unique<CHardware>();
    device->m_nType = HWTYPE_PRINTER;
    // The selected device is what gives the command something to start for; its empty fields do
    // not matter here.
    device->m_bSelected = true;
    doc().m_arrDevices.push_back(std::move(device));
    view->UpdateApplicationsMenu();
    Command(cmd::WxId(ID_APPLICATION_FIRST));
    EXPECT_EQ(LogTexts(doc()).back(),
              "Application \"gone\" could not start \"/nonexistent/tool\": No such file or directory");
}

TEST_F(ExternalAppsGuiTest, ARightClickWhileMarkingEndsTheMarkingWithoutAMenu)
{
    // A nonzero m_nMarkingID means that marker 9 is being marked. The right click sets it back to
    // 0 and hands the number to m_nSelMarkerID. A popup menu would hold up the event call, so
    // reaching the checks also shows that none opened.
    view->m_nMarkingID = 9;
    wxContextMenuEvent event(wxEVT_CONTEXT_MENU, frame->Canvas()->GetId(), wxGetMousePosition());
    event.SetEventObject(frame->Canvas());
    frame->Canvas()->ProcessWindowEvent(event);
    EXPECT_EQ(view->m_nMarkingID, 0);
    EXPECT_EQ(view->m_nSelMarkerID, 9);
}
