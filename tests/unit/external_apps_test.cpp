// External applications: the menu model follows the records through every
// rebuild, an item runs the record it was made from, once per selected device
// on the floor in the order of the records, "$TLW" is asked once per run, and
// every start, refusal and failure is logged. The dialog's rows page through
// the application records.
#include <cerrno>

#include <gtest/gtest.h>

#include "floorplan/external_apps_form.h"
#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/recording_peers.h"

using namespace testing_support;

namespace {

// Stands in for starting real processes. It records each argv and lets the program name decide the
// outcome: "missing" fails with ENOENT and any other name succeeds. argv must not be empty,
// because front() is read without a check.
class FakeStarter final : public platform::ProgramStarter {
public:
    platform::StartedProgram Start(const std::vector<std::string>& argv) override
    {
        started.push_back(argv);
        if (argv.front() == "missing")
            return {false, 0, ENOENT};
        // The id is taken after the push, so the first start reports 1001. Failed starts are
        // recorded too and use up a number: two failures followed by a success give 1003.
        return {true, pid_t(1000 + started.size()), 0};
    }
    std::vector<std::vector<std::string>> started;
};

// Returns whatever the test put in answer, where an empty optional plays the part of Cancel.
// pollHeld must be set before Ask runs, since calling an empty std::function throws.
class FakePrompt final : public InsertTextPrompt {
public:
    std::optional<CString> Ask(const CString& command, const CString& lastText) override
    {
        asked.push_back({command, lastText});
        // Sampled during the call, because the timer is already back once the command has
        // returned.
        pollHeldWhileAsked = pollHeld();
        return answer;
    }
    std::vector<std::pair<CString, CString>> asked;
    std::optional<CString> answer;
    std::function<bool()> pollHeld;
    bool pollHeldWhileAsked = false;
};

// Applies the test's edit to the document where a user would work in the dialog. Without an edit
// the document is left as it was.
class ScriptedAppsDialog final : public ExternalAppsDialog {
public:
    void Run(CTarvelloDoc& document) override
    {
        if (edit)
            edit(document);
    }
    std::function<void(CTarvelloDoc&)> edit;
};

// Joins a saved document, its view and the recording fakes. The peers and the starter are attached
// before the first OnInitialUpdate, so they are in place when it runs. Tests add records
// afterwards and must then rebuild the menu themselves.
struct AppsFixture {
    AppsFixture()
    {
        auto& document = f.MakeDocument();
        EXPECT_TRUE(document.OnNewDocument());
        file = f.dir / "floor.tl";
        // The file has to exist on disk because some tests open it through a second document.
        EXPECT_TRUE(document.OnSaveDocument(file));
        view = std::make_unique<CTarvelloView>(document, f.ui);
        view->AttachPeers(&peers);
        view->AttachProgramStarter(&starter);
        view->OnInitialUpdate();
        // Held means that the data file timer is missing from the UI's timers. The lambda keeps
        // this, so a fixture must stay where it was built.
        prompt.pollHeld = [this] { return f.ui.timers.count(TIMER_DATAFILE) == 0; };
    }
    CTarvelloDoc& doc() { return f.doc(); }

    // Appends the record directly, without touching the menu. The reference stays good while more
    // records are added, because the array holds pointers and growing it does not move the records
    // themselves.
    CHardware& AddApp(const char* name, const char* command, int onMenu = 1)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = HWTYPE_APPLICATION;
        record->m_nLiveStat = onMenu;
        record->m_strName = name;
        record->m_strJack = command;
        doc().m_arrDevices.push_back(std::move(record));
        return *doc().m_arrDevices.back();
    }
    CHardware& AddDevice(int type, const char* name, const char* ip, bool selected = true)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_nRecID = doc().GetFreeRecordID();
        record->m_strName = name;
        record->m_strIP = ip;
        record->m_bSelected = selected;
        doc().m_arrDevices.push_back(std::move(record));
        return *doc().m_arrDevices.back();
    }
    // item is the zero-based position in the menu, not an index into the records: with one hidden
    // record before it, the fourth record is item 2.
    void Run(int item) { view->OnApplicationCommand(ID_APPLICATION_FIRST + item, prompt); }
    std::vector<std::string> Log() const
    {
        auto texts = LogTexts(*f.document);
        // Drops the entries written before logStart was set, so a test compares only what its own
        // commands logged. logStart must not exceed the number of entries.
        return {texts.begin() + long(logStart), texts.end()};
    }

    DocumentFixture f;
    std::filesystem::path file;
    RecordingPeers peers;
    FakeStarter starter;
    FakePrompt prompt;
    // Declared after the document, peers and starter it is given, so it is destroyed before them.
    std::unique_ptr<CTarvelloView> view;
    std::size_t logStart = 0;
};

using Argv = std::vector<std::string>;

} // namespace

TEST(ApplicationsMenu, OneFilterForTheMenuTheCommandAndTheCount)
{
    AppsFixture t;
    t.AddApp("first", "one");
    t.AddApp("hidden", "two", 0);
    // A flag of 2 counts as shown, just like 1; only the 0 above hides its record.
    t.AddApp("from elsewhere", "three", 2);
    t.AddApp("last", "four");
    t.peers.calls.clear();
    t.view->UpdateApplicationsMenu();

    const auto& items = t.doc().m_menuApps.m_items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_strName, "first");
    EXPECT_EQ(items[1].m_strName, "from elsewhere");
    EXPECT_EQ(items[2].m_strName, "last");
    EXPECT_EQ(items[2].m_nID, 2);
    // Despite its name, this holds the last id given out: 2 after three items, and -1 for an empty
    // menu.
    EXPECT_EQ(t.doc().m_menuApps.m_nNextID, 2);
    EXPECT_EQ(t.peers.calls, (std::vector<std::string>{"RefillMarkerList", "RebuildApplicationsMenu"}));
    t.doc().RecountObjects();
    EXPECT_EQ(t.doc().m_anCount.applicationsOnMenu, 3);

    t.AddDevice(HWTYPE_COMPUTER, "PC1", "10.0.0.5");
    // If the command counted only records flagged 1, item 1 would land on "last" and start "four".
    t.Run(1);
    ASSERT_EQ(t.starter.started.size(), 1u);
    EXPECT_EQ(t.starter.started[0], (Argv{"three"})) << "the item shown, not the next record flagged 1";
}

TEST(ApplicationsMenu, RebuiltAtEachInitialUpdateAndReloadButNotByANewDocumentAlone)
{
    AppsFixture t;
    t.AddApp("ping", "ping $tlI");
    // Puts "ping" into the file, so the second document below loads it and saves it again next to
    // "trace".
    t.view->SaveChanges();
    t.view->OnInitialUpdate();
    EXPECT_EQ(t.doc().m_menuApps.m_items.size(), 1u);

    // Another instance adds an application; the poll reloads the file.
    {
        DocumentFixture other;
        auto& theirs = other.MakeDocument();
        ASSERT_TRUE(theirs.OnOpenDocument(t.file));
        auto record = std::make_unique<CHardware>();
        record->m_nType = HWTYPE_APPLICATION;
        record->m_nLiveStat = 1;
        record->m_strName = "trace";
        theirs.m_arrDevices.push_back(std::move(record));
        ASSERT_TRUE(theirs.OnSaveDocument(t.file));
    }
    t.peers.calls.clear();
    // Called directly in place of a timer tick.
    t.view->PollDataFile();
    ASSERT_EQ(t.doc().m_menuApps.m_items.size(), 2u);
    EXPECT_EQ(t.doc().m_menuApps.m_items[1].m_strName, "trace");
    EXPECT_NE(std::find(t.peers.calls.begin(), t.peers.calls.end(), "RebuildApplicationsMenu"), t.peers.calls.end());

    ASSERT_TRUE(t.doc().OnNewDocument());
    EXPECT_TRUE(t.doc().m_menuApps.m_items.empty());
    EXPECT_EQ(t.doc().m_menuApps.m_nNextID, -1);
}

TEST(ApplicationCommand, RunsOncePerSelectedFloorDeviceInTheOrderOfTheRecords)
{
    AppsFixture t;
    t.AddApp("ping", "ping -c 1 $tlI");
    // The field prefix works in either case: $tlI here and $TLI in a later test both give the
    // address.
    t.AddDevice(HWTYPE_PRINTER, "P1", "10.0.0.7");
    t.AddDevice(HWTYPE_COMPUTER, "PC1", "10.0.0.5");
    t.AddDevice(HWTYPE_COMPUTER, "idle", "10.0.0.9", false);
    // Selected, but the offset added to its type keeps it from counting as a device on the floor,
    // so it gets no run.
    t.AddDevice(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, "waiting", "10.0.0.8");
    t.AddDevice(HWTYPE_LAPTOP, "L1", "10.0.0.6");
    t.view->UpdateApplicationsMenu();
    // Set after the setup, so only the entries of the runs below are compared.
    t.logStart = LogTexts(t.doc()).size();

    t.Run(0);
    EXPECT_EQ(t.starter.started, (std::vector<Argv>{{"ping", "-c", "1", "10.0.0.7"},
                                                    {"ping", "-c", "1", "10.0.0.5"},
                                                    {"ping", "-c", "1", "10.0.0.6"}}));
    EXPECT_EQ(t.Log(), (std::vector<std::string>{
                           "Application \"ping\" started (process 1001): \"ping\" \"-c\" \"1\" \"10.0.0.7\"",
                           "Application \"ping\" started (process 1002): \"ping\" \"-c\" \"1\" \"10.0.0.5\"",
                           "Application \"ping\" started (process 1003): \"ping\" \"-c\" \"1\" \"10.0.0.6\"",
                       }));
    EXPECT_TRUE(t.prompt.asked.empty());

    t.Run(1);
    EXPECT_EQ(t.starter.started.size(), 3u) << "an id without an application runs nothing";
}

TEST(ApplicationCommand, AnItemNeverRunsARecordChangedSinceTheMenuWasBuilt)
{
    AppsFixture t;
    CHardware& app = t.AddApp("ping", "ping $tlI");
    t.AddDevice(HWTYPE_COMPUTER, "PC1", "10.0.0.5");
    t.view->UpdateApplicationsMenu();
    // Changed without a rebuild, so the item still carries the old command. The mismatch must stop
    // the run.
    app.m_strJack = "other $tlI";
    t.Run(0);
    // The command is put back first, so that the second run can be stopped by the cleared menu
    // flag alone.
    app.m_strJack = "ping $tlI";
    app.m_nLiveStat = 0;
    t.Run(0);
    EXPECT_TRUE(t.starter.started.empty());
}

TEST(ApplicationCommand, InsertedTextIsAskedOnceWithThePollHeld)
{
    AppsFixture t;
    t.AddApp("note", "notify $TLN \"$TLW\"");
    for (const char* name : {"A", "B", "C"})
        t.AddDevice(HWTYPE_COMPUTER, name, "10.0.0.1");
    t.view->UpdateApplicationsMenu();

    t.prompt.answer.reset();
    t.Run(0);
    EXPECT_TRUE(t.starter.started.empty()) << "Cancel starts none of the three";
    ASSERT_EQ(t.prompt.asked.size(), 1u);
    // The prompt gets the raw template, with no device's fields filled in, since one answer serves
    // all the devices.
    EXPECT_EQ(t.prompt.asked[0].first, "notify $TLN \"$TLW\"");
    EXPECT_TRUE(t.prompt.pollHeldWhileAsked);
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);

    // Blanks, quotes, a semicolon and a newline must all arrive inside one argument, showing that
    // the inserted text is not split again.
    t.prompt.answer = CString("see \"you\"; later\nbye");
    t.Run(0);
    ASSERT_EQ(t.prompt.asked.size(), 2u);
    EXPECT_EQ(t.starter.started, (std::vector<Argv>{{"notify", "A", "see \"you\"; later\nbye"},
                                                    {"notify", "B", "see \"you\"; later\nbye"},
                                                    {"notify", "C", "see \"you\"; later\nbye"}}));
    t.Run(0);
    ASSERT_EQ(t.prompt.asked.size(), 3u);
    EXPECT_EQ(t.prompt.asked[2].second, "see \"you\"; later\nbye") << "the last text comes back";
}

TEST(ApplicationCommand, RefusalsAndFailuresAreLoggedAndNothingElseHappens)
{
    AppsFixture t;
    t.AddApp("by name", "$TLN --now");
    t.AddApp("missing", "missing $TLI");
    t.AddApp("ok", "tool $TLC");
    t.AddApp("asks", "$TLW");
    // The explicit length of 3 is needed, as a plain literal would end at the NUL and leave just
    // "a".
    t.AddDevice(HWTYPE_COMPUTER, "PC1", "10.0.0.5").m_strComment = CString(std::string_view("a\0b", 3));
    t.AddDevice(HWTYPE_COMPUTER, "PC2", "10.0.0.6").m_strComment = "fine";
    t.view->UpdateApplicationsMenu();
    t.logStart = LogTexts(t.doc()).size();

    t.Run(0);
    // Item 3 would take its program from the prompt, so it is refused before the prompt appears.
    t.Run(3);
    EXPECT_TRUE(t.starter.started.empty());
    EXPECT_TRUE(t.prompt.asked.empty()) << "a refused template asks nothing";
    t.Run(1);
    t.Run(2);
    // PC1's comment is refused before Start is called, so "tool" is the third recorded start and
    // gets 1003.
    EXPECT_EQ(t.starter.started, (std::vector<Argv>{{"missing", "10.0.0.5"}, {"missing", "10.0.0.6"}, {"tool", "fine"}}));
    EXPECT_EQ(t.Log(), (std::vector<std::string>{
                           "Application \"by name\" not started: its program must be written out, not taken from a field",
                           "Application \"asks\" not started: its program must be written out, not taken from a field",
                           "Application \"missing\" could not start \"missing\": No such file or directory",
                           "Application \"missing\" could not start \"missing\": No such file or directory",
                           "Application \"ok\" not started for \"PC1\": a field holds a NUL character",
                           "Application \"ok\" started (process 1003): \"tool\" \"fine\"",
                       }));
}

TEST(ToolsAddApplications, HoldsThePollSavesAndRebuildsTheMenu)
{
    AppsFixture t;
    ScriptedAppsDialog dialog;
    bool pollHeld = false;
    dialog.edit = [&](CTarvelloDoc& doc) {
        pollHeld = t.f.ui.timers.count(TIMER_DATAFILE) == 0;
        ExternalAppsForm form(doc);
        // A failing ASSERT here leaves only the lambda; the test itself goes on to the checks
        // below.
        ASSERT_TRUE(form.Add());
        form.Update(0, {true, "ping", "ping $tlI"});
    };
    t.peers.calls.clear();
    t.view->OnToolsAddApplications(dialog);
    EXPECT_TRUE(pollHeld);
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), 1000);
    ASSERT_EQ(t.doc().m_menuApps.m_items.size(), 1u);
    EXPECT_EQ(t.peers.calls.back(), "RebuildApplicationsMenu");

    // Reading the file through a second document proves that the edit reached the disk and not
    // just memory.
    DocumentFixture other;
    auto& theirs = other.MakeDocument();
    ASSERT_TRUE(theirs.OnOpenDocument(t.file));
    const CHardware* saved = FindFirstRecord(theirs.m_arrDevices, HWTYPE_APPLICATION);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_strName, "ping");
    EXPECT_EQ(saved->m_strJack, "ping $tlI");
    EXPECT_EQ(saved->m_nLiveStat, 1);
}

TEST(ExternalAppsForm, FiveRowsPageThroughTheApplications)
{
    AppsFixture t;
    for (int i = 0; i < 6; ++i) {
        CString name;
        name.Format("app%d", i);
        t.AddApp(name.c_str(), "cmd", i % 2);
    }
    ExternalAppsForm form(t.doc());
    EXPECT_TRUE(form.Window().ScrollBarShown());
    // Six records in five rows leave one step of scrolling.
    EXPECT_EQ(form.Window().ScrollMax(), 1);
    EXPECT_EQ(form.At(0).name, "app0");
    EXPECT_TRUE(form.Shown(4));
    // A full page would pass the end, so the window stops at 1 and row 4 shows record 5.
    form.Scroll(ScrollStep::PageDown, 0);
    EXPECT_EQ(form.Window().First(), 1);
    EXPECT_EQ(form.At(4).name, "app5");
    EXPECT_TRUE(form.At(4).onMenu);

    // Rows count from the top of the window: row 4 with First at 1 writes record 5.
    form.Update(4, {false, "renamed", "run $TLN"});
    const CHardware* last = form.Window().RecordAt(4);
    EXPECT_EQ(last->m_strName, "renamed");
    EXPECT_EQ(last->m_nLiveStat, 0);
    EXPECT_TRUE(t.doc().IsModified());

    // Five records remain and fit the rows, so the scroll bar goes and the window moves back to 0.
    form.Delete(0);
    EXPECT_FALSE(form.Window().ScrollBarShown());
    EXPECT_EQ(form.Window().First(), 0);
    EXPECT_EQ(form.At(0).name, "app0") << "row 1 held app1 and went";
    EXPECT_EQ(form.At(1).name, "app2");

    ASSERT_TRUE(form.Add());
    ASSERT_TRUE(form.Add());
    // Seven records put the last window at 2, where row 4 is record 6, the one just added.
    EXPECT_EQ(form.Window().First(), 2) << "the new, empty row shows last";
    EXPECT_EQ(form.At(4).name, "");
    EXPECT_EQ(form.Window().RecordAt(4)->m_nType, HWTYPE_APPLICATION);
}

TEST(FloorContextMenu, ARightClickEndsAMarkingInsteadOfShowingTheMenu)
{
    AppsFixture t;
    EXPECT_TRUE(t.view->OnContextMenu());
    // A nonzero id stands for a marking in progress. The right click moves it to m_nSelMarkerID
    // and clears it, so the next click shows the menu again.
    t.view->m_nMarkingID = 7;
    const int redraws = t.f.ui.redraws;
    EXPECT_FALSE(t.view->OnContextMenu());
    EXPECT_EQ(t.view->m_nSelMarkerID, 7);
    EXPECT_EQ(t.view->m_nMarkingID, 0);
    EXPECT_GT(t.f.ui.redraws, redraws);
    EXPECT_TRUE(t.view->OnContextMenu());
}
