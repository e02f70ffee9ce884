// Edit > Properties as the users of two instances on one data file see it:
// the dialog each kind gets, the duplicate questions, the wait for Live
// Stat, what the file holds afterwards, the undo copy, the List View row and
// the export, the multiple edit, the Floor Properties, and the data-file
// poll held while a dialog is open.
#include <functional>

#include <gtest/gtest.h>

#include "floorplan/marker_entry.h"
#include "support/live_stat_fixture.h"
#include "support/recording_peers.h"

using platform::MessageAnswer;
using testing_support::LiveStatFixture;
using testing_support::RecordingPeers;

namespace {

// Each dialog records the form it was shown and whether the data-file poll
// was armed meanwhile, then does what the test scripted (Cancel by default).
class ScriptedDialogs final : public PropertiesDialogs {
public:
    // Keeps a reference, so the user interface must outlive this object. The fixture below ensures
    // it by declaring its LiveStatFixture first.
    explicit ScriptedDialogs(const testing_support::FakeUi& ui) : m_ui(ui) {}

    // The form is copied before the script runs, so shownProperties holds what the user would have
    // seen and not what was typed. With no script set the result is false, which stands for
    // Cancel.
    bool RunProperties(PropertiesForm& form) override
    {
        Opened("Properties");
        shownProperties.push_back(form);
        return properties && properties(form);
    }
    bool RunLabelJack(LabelJackForm& form) override
    {
        Opened("Label Jack");
        shownJacks.push_back(form);
        return labelJack && labelJack(form);
    }
    bool RunLocationMarker(LocationMarkerForm& form) override
    {
        Opened("Location Marker");
        shownMarkers.push_back(form);
        return marker && marker(form);
    }
    // Nothing can be changed in this dialog, so the form is const and there is no result to
    // script.
    void RunFloorProperties(const FloorPropertiesForm& form) override
    {
        Opened("Floor Properties");
        floorProperties.push_back(form);
    }

    std::function<bool(PropertiesForm&)> properties;
    std::function<bool(LabelJackForm&)> labelJack;
    std::function<bool(LocationMarkerForm&)> marker;
    std::vector<std::string> opened;
    // Grows together with opened, so entry n tells whether the poll timer was set when dialog n
    // appeared.
    std::vector<bool> pollArmed;
    std::vector<PropertiesForm> shownProperties;
    std::vector<LabelJackForm> shownJacks;
    std::vector<LocationMarkerForm> shownMarkers;
    std::vector<FloorPropertiesForm> floorProperties;

private:
    // Called first by each dialog, before a script can touch the timers.
    void Opened(const char* name)
    {
        opened.emplace_back(name);
        pollArmed.push_back(m_ui.timers.count(TIMER_DATAFILE) > 0);
    }
    const testing_support::FakeUi& m_ui;
};

// Used to compare the file before and after a command. Equal bytes show that nothing in it
// changed, whichever field might have been affected.
std::string Bytes(const std::filesystem::path& path)
{
    auto file = ReadWholeFile(path);
    return {file.bytes.begin(), file.bytes.end()};
}

class EditProperties : public ::testing::Test {
protected:
    EditProperties()
    {
        t.view->AttachPeers(&peers);
        t.view->AttachPropertiesDialogs(&dialogs);
    }
    // Members are destroyed in reverse order, so dialogs and peers go before t and its view.
    // Detaching here keeps the view from holding pointers to objects that are gone.
    ~EditProperties() override
    {
        t.view->AttachPropertiesDialogs(nullptr);
        t.view->AttachPeers(nullptr);
    }

    // The record stays in the document's array and the reference points into it, so a test can set
    // further fields before saving. The 3 is the starting priority that later checks rely on.
    CHardware& Object(int type, int id, const char* ip, bool selected)
    {
        CHardware& record = t.Add(type, id, 3, ip);
        record.m_bSelected = selected;
        return record;
    }
    // The records as the data file holds them, by id.
    const CHardware* Stored(int id)
    {
        // Each call reads the file again and replaces the member, which destroys the records of
        // the call before. A pointer from an earlier Stored must not be used afterwards. An
        // unknown id gives null.
        stored = t.FileRecords();
        return LiveStatFixture::FindById(stored, id);
    }
    void Edit() { t.view->OnEditProperties(); }
    // Gives 0 when the timer is not set, so one comparison with kDataFilePollMs checks both that
    // the poll runs and how often.
    int PollPeriod() const { return t.f.ui.timers.count(TIMER_DATAFILE) ? t.f.ui.timers.at(TIMER_DATAFILE) : 0; }

    LiveStatFixture t;
    RecordingPeers peers;
    ScriptedDialogs dialogs{t.f.ui};
    RecordArray stored;
};

bool Has(const std::vector<std::string>& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

} // namespace

TEST_F(EditProperties, OneDeviceIsWrittenSavedListedAndExported)
{
    CHardware& printer = Object(HWTYPE_PRINTER, 7, "10.0.0.7", true);
    printer.m_strComment = "old";
    Object(HWTYPE_COMPUTER, 8, "10.0.0.8", false);
    // Puts the starting state in the file, so that later differences come from the edit.
    t.view->SaveChanges();
    // Moves the clock on, otherwise the modification time written by the edit could not be told
    // from the earlier one.
    t.f.clock.Advance(60);
    dialogs.properties = [](PropertiesForm& form) {
        form.m_strName = "prn-7b";
        form.m_strComment = "2nd floor";
        // The priority is passed as a list position counted from 0, so 3 becomes priority 4. The
        // type is chosen by its name.
        return form.TakeChoices("Router", 3, {});
    };
    Edit();

    ASSERT_EQ(dialogs.opened, std::vector<std::string>{"Properties"});
    EXPECT_EQ(dialogs.shownProperties[0].m_strRecID, "7");
    EXPECT_EQ(dialogs.shownProperties[0].m_strType, "Printer");
    EXPECT_EQ(dialogs.pollArmed, std::vector<bool>{false}) << "no reload while the dialog is open";
    const CHardware* written = Stored(7);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->m_nType, HWTYPE_ROUTER);
    EXPECT_EQ(written->m_nPriority, 4);
    EXPECT_EQ(written->m_strName, "prn-7b");
    EXPECT_EQ(written->m_strComment, "2nd floor");
    EXPECT_EQ(written->m_tModified, t.f.clock.Now());
    EXPECT_EQ(Stored(8)->m_strName, "device-8");
    ASSERT_EQ(t.doc().m_arrUndo.size(), 1u);
    EXPECT_EQ(t.doc().m_arrUndo[0]->m_strComment, "old");
    std::size_t index = 0;
    // Finds the printer's place by address. This works because the edit changes the record in
    // place; the loop has no other end if the record were replaced.
    while (t.doc().m_arrDevices[index].get() != &printer)
        ++index;
    // The list is told the array index, not the record id, and gets exactly one replacement for
    // the one edited object.
    EXPECT_EQ(peers.rowUpdates, (std::vector<std::pair<std::size_t, ViewPeers::RowUpdate>>{
                                    {index, ViewPeers::RowUpdate::Replace}}));
    EXPECT_TRUE(Has(peers.calls, "AutoExport"));
    EXPECT_TRUE(t.Logged("Updated Item(s)"));
    EXPECT_TRUE(t.Logged("Saved changes to data file"));
    EXPECT_FALSE(t.view->m_bHoldSave);
    // The timer that was off during the dialog has to be running again, or this instance would
    // stop noticing changes by others.
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);
    EXPECT_TRUE(printer.m_bLSNowMark) << "Live Stat Now runs on the edited object";
}

TEST_F(EditProperties, ADuplicateIsAskedAboutAndNoWritesNothing)
{
    Object(HWTYPE_PRINTER, 7, "10.0.0.7", true);
    Object(HWTYPE_COMPUTER, 8, "10.0.0.8", false).m_strName = "ws-01";
    Object(HWTYPE_JACK, 9, "", false).m_strJack = "J-1";
    t.view->SaveChanges();
    const std::string before = Bytes(t.file);
    // Only the name is a duplicate here. WS-01 equals ws-01 without regard to case, the address
    // differs by its trailing blank, and J-1 belongs to a jack, which devices are not compared
    // with.
    dialogs.properties = [](PropertiesForm& form) {
        form.m_strName = "WS-01";
        form.m_strIP = "10.0.0.8 ";
        form.m_strJack = "J-1";
        return form.TakeChoices(form.m_strType, 0, {});
    };
    t.f.ui.answers = {MessageAnswer::No};
    Edit();
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text,
              "Another device has the same \"Name\" value(s), do you want to continue?");
    EXPECT_EQ(t.f.ui.messages[0].buttons, platform::MessageButtons::YesNo);
    // No must leave the file untouched, create no undo copy and still start the poll again.
    EXPECT_EQ(Bytes(t.file), before);
    EXPECT_TRUE(t.doc().m_arrUndo.empty());
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);

    // The same edit with Yes goes through, so the refusal above came from the answer and not from
    // the values.
    t.f.ui.answers = {MessageAnswer::Yes};
    Edit();
    EXPECT_EQ(Stored(7)->m_strName, "WS-01");
}

TEST_F(EditProperties, AJackIsLabelledAnewAfterItsQuestion)
{
    CHardware& jack = Object(HWTYPE_JACK, 3, "10.0.0.3", true);
    jack.m_strJack = "A-1";
    jack.m_strUsername = "from Live Stat";
    jack.m_strSlashText = "/";
    // This jack is waiting and holds B-2. The b-2 typed below still collides with it, as waiting
    // jacks count and case does not.
    Object(HWTYPE_JACK + HWTYPE_MISC_OFFSET, 4, "", false).m_strJack = "B-2";
    t.view->SaveChanges();
    dialogs.labelJack = [](LabelJackForm& form) {
        form.m_strJack = "b-2";
        form.m_strComment = "desk 4";
        return form.TakePriority(1);
    };
    t.f.ui.answers = {MessageAnswer::Yes};
    Edit();
    ASSERT_EQ(dialogs.opened, std::vector<std::string>{"Label Jack"});
    EXPECT_EQ(dialogs.shownJacks[0].m_strJack, "A-1");
    EXPECT_FALSE(dialogs.shownJacks[0].m_bSeveral);
    ASSERT_EQ(t.f.ui.messages.size(), 1u);
    EXPECT_EQ(t.f.ui.messages[0].text, "Another Jack has the same \"Jack#\" value, do you want to continue?");
    const CHardware* written = Stored(3);
    EXPECT_EQ(written->m_strJack, "b-2");
    EXPECT_EQ(written->m_strComment, "desk 4");
    EXPECT_EQ(written->m_nPriority, 2);
    // Labelling a single jack clears the name, address, user and slash text it carried. Just the
    // fields of the jack dialog survive, here the label, the comment and priority 2 from list
    // position 1.
    EXPECT_EQ(written->m_strName, "");
    EXPECT_EQ(written->m_strIP, "");
    EXPECT_EQ(written->m_strUsername, "");
    EXPECT_EQ(written->m_strSlashText, "");
    EXPECT_EQ(peers.rowUpdates.size(), 1u);
}

TEST_F(EditProperties, RenamingAMarkerReplacesItsListEntryAndMarkAreaStartsMarking)
{
    CHardware& marker = Object(HWTYPE_MARKER, 11, "", true);
    marker.m_strComment = "Lab";
    marker.m_strPipeText = "/p/a.png,/p/b.png";
    t.view->SaveChanges();
    // Taken before the edit, because the entry text is built from the marker's fields and the old
    // one could not be found in the list afterwards.
    const CString oldEntry = MarkerListEntry(marker);
    dialogs.marker = [](LocationMarkerForm& form) {
        // Marking an area is offered when a single marker is edited; the multiple edit below turns
        // it off.
        EXPECT_TRUE(form.m_bEnableMarkArea);
        form.m_strName = "Lab 2";
        form.TakePictureList({"/p/b.png"});
        form.m_bMarkArea = true;
        return true;
    };
    Edit();
    const CHardware* written = Stored(11);
    EXPECT_EQ(written->m_strComment, "Lab 2");
    EXPECT_EQ(written->m_strPipeText, "/p/b.png");
    // The removal has to be the first call, ahead of the entry with the new name. The marker has
    // been edited by now, so building its entry again gives the new text.
    EXPECT_EQ(peers.calls[0], "RemoveMarkerEntry " + oldEntry.str());
    EXPECT_TRUE(Has(peers.calls, "AddMarkerEntry " + MarkerListEntry(marker).str()));
    EXPECT_EQ(t.view->m_nSelMarkerID, 11);
    // Ticking the box starts marking for this marker as soon as the dialog has closed, and
    // m_bNewMarking says that it is a fresh start.
    EXPECT_EQ(t.view->m_nMarkingID, 11);
    EXPECT_TRUE(t.view->m_bNewMarking);
    EXPECT_FALSE(t.Logged("Updated Item(s)")) << "markers are never waited for";
}

TEST_F(EditProperties, ACancelledMarkerEndsARunningMarkingAndWritesNothing)
{
    Object(HWTYPE_MARKER, 11, "", true).m_strComment = "Lab";
    t.view->SaveChanges();
    const std::string before = Bytes(t.file);
    // Sets up a marking already in progress. No marker script is given, so the dialog is
    // cancelled.
    t.view->m_nMarkingID = 11;
    t.view->m_bNewMarking = true;
    Edit();
    EXPECT_EQ(t.view->m_nMarkingID, 0);
    EXPECT_FALSE(t.view->m_bNewMarking);
    // Cancel ends the marking but leaves the marker as the chosen one.
    EXPECT_EQ(t.view->m_nSelMarkerID, 11);
    EXPECT_EQ(Bytes(t.file), before);
    EXPECT_TRUE(peers.calls.empty());
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);
}

TEST_F(EditProperties, SeveralObjectsGetOneDialogPerKindAndOnlyTheTouchedFields)
{
    CHardware& first = Object(HWTYPE_PRINTER, 1, "10.0.0.1", true);
    Object(HWTYPE_CAMERA, 2, "10.0.0.2", true);
    // Two values the dialog will not touch, to be found unchanged after the edit.
    first.m_bReminder = true;
    first.m_strToDo = "toner";
    Object(HWTYPE_JACK, 3, "", true).m_strJack = "C-3";
    Object(HWTYPE_MARKER, 4, "", true).m_strComment = "Lab";
    Object(HWTYPE_COMPUTER, 5, "10.0.0.5", false);
    t.view->SaveChanges();
    t.f.clock.Advance(30);
    dialogs.properties = [](PropertiesForm& form) {
        form.m_strComment = "rack 2";
        // The placeholder keeps each device's type and position 0 keeps its priority. CHECK_ON
        // sets the slash, and CHECK_KEEP leaves the other boxes as each record has them.
        return form.TakeChoices(kEditPlaceholder, 0, {CHECK_ON, CHECK_KEEP, CHECK_KEEP, CHECK_KEEP, CHECK_KEEP});
    };
    // In a multiple edit position 0 means no change, so position 5 is priority 5. For a single
    // object the same positions are one lower.
    dialogs.labelJack = [](LabelJackForm& form) { return form.TakePriority(5); };
    dialogs.marker = [](LocationMarkerForm& form) {
        form.m_strName = "Hall";
        return true;
    };
    Edit();

    // One dialog for all devices, then one for the jacks and one for the markers, whatever number
    // of objects each covers.
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Properties", "Label Jack", "Location Marker"}));
    EXPECT_EQ(dialogs.pollArmed, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(dialogs.shownProperties[0].m_bMulti);
    EXPECT_TRUE(dialogs.shownJacks[0].m_bSeveral);
    EXPECT_FALSE(dialogs.shownMarkers[0].m_bEnableMarkArea);
    for (int id : {1, 2}) {
        const CHardware* device = Stored(id);
        EXPECT_EQ(device->m_strComment, "rack 2") << id;
        EXPECT_TRUE(device->m_bDrawSlash) << id;
        EXPECT_EQ(device->m_nPriority, 3) << id;
        EXPECT_EQ(device->m_tModified, t.f.clock.Now()) << id;
    }
    // Printer and camera keep their different types although they shared one form.
    EXPECT_EQ(Stored(1)->m_nType, HWTYPE_PRINTER);
    EXPECT_EQ(Stored(2)->m_nType, HWTYPE_CAMERA);
    EXPECT_TRUE(Stored(1)->m_bReminder);
    EXPECT_EQ(Stored(1)->m_strToDo, "toner");
    EXPECT_EQ(Stored(1)->m_strName, "device-1");
    EXPECT_EQ(Stored(3)->m_nPriority, 5);
    EXPECT_EQ(Stored(3)->m_strJack, "C-3");
    EXPECT_EQ(Stored(3)->m_strName, "device-3") << "several jacks keep their other texts";
    EXPECT_EQ(Stored(4)->m_strComment, "Hall");
    // The computer was not selected, so the shared comment must not reach it.
    EXPECT_EQ(Stored(5)->m_strComment, "");
    EXPECT_EQ(t.doc().m_arrUndo.size(), 4u) << "one copy of every selected object";
    // Three accepted dialogs end in a single save. Saving after each would show other instances a
    // half-finished edit.
    EXPECT_EQ(testing_support::CountLogged(t.doc(), "Saved changes to data file"), 2) << "the set-up's and one";
    EXPECT_TRUE(Has(peers.calls, "RefreshModifiedRows"));
    EXPECT_TRUE(Has(peers.calls, "AutoExport"));
    EXPECT_TRUE(Has(peers.calls, "AddMarkerEntry " + MarkerListEntry(*t.ById(4)).str()));
}

TEST_F(EditProperties, CancellingTheDevicesStillEditsTheJacksWithTheUndoCopyTakenThen)
{
    Object(HWTYPE_PRINTER, 1, "10.0.0.1", true);
    Object(HWTYPE_ROUTER, 2, "10.0.0.2", true);
    Object(HWTYPE_JACK, 3, "", true).m_strComment = "old";
    t.view->SaveChanges();
    // Just the jack script is set, so the dialog for the two devices is cancelled and the command
    // goes on to the jack.
    dialogs.labelJack = [](LabelJackForm& form) {
        form.m_strComment = "new";
        return form.TakePriority(0);
    };
    Edit();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Properties", "Label Jack"}));
    EXPECT_EQ(Stored(3)->m_strComment, "new");
    EXPECT_EQ(Stored(3)->m_nPriority, 3);
    EXPECT_EQ(Stored(1)->m_strName, "device-1");
    // The copy covers all three selected objects, including the devices that were cancelled, and
    // must be made before the jack changes: entry 2 still says "old".
    ASSERT_EQ(t.doc().m_arrUndo.size(), 3u);
    EXPECT_EQ(t.doc().m_arrUndo[2]->m_strComment, "old");
    EXPECT_FALSE(t.view->m_undo.m_bUndoPending);
}

TEST_F(EditProperties, SeveralObjectsAllCancelledSaveNothing)
{
    Object(HWTYPE_PRINTER, 1, "10.0.0.1", true);
    Object(HWTYPE_JACK, 3, "", true);
    t.view->SaveChanges();
    const std::string before = Bytes(t.file);
    Edit();
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Properties", "Label Jack"}));
    EXPECT_EQ(Bytes(t.file), before);
    EXPECT_TRUE(peers.calls.empty());
    // The copy is put off until a dialog is accepted. With all of them cancelled it is still
    // pending, so an earlier undo copy would not have been replaced.
    EXPECT_TRUE(t.view->m_undo.m_bUndoPending);
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);
}

TEST_F(EditProperties, NothingSelectedShowsTheFloorProperties)
{
    auto& doc = t.doc();
    CHardware* owner = FindFirstRecord(doc.m_arrDevices, HWTYPE_LS_OWNER);
    ASSERT_NE(owner, nullptr);
    owner->m_nLiveStat = 1;
    owner->m_strName = "DESK-A";
    owner->m_strUsername = "jdoe";
    // This value is 14:05:09 UTC on 12/17/08, the text expected in the form below.
    owner->m_tModified = CTime(1229522709);
    Object(HWTYPE_COMPUTER, 1, "10.0.0.1", false);
    Object(HWTYPE_COMPUTER, 2, "10.0.0.2", false);
    Object(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 3, "10.0.0.3", false);
    // One application with the menu flag and one without, giving a total of 2 with 1 on the menu.
    for (int onMenu : {1, 0}) {
        auto app = std::make_unique<CHardware>();
        app->m_nType = HWTYPE_APPLICATION;
        app->m_nLiveStat = onMenu;
        doc.m_arrDevices.push_back(std::move(app));
    }
    doc.m_strFloorBitmap = "/maps/floor 1.bmp";
    doc.m_bmpFloor = wxImage(640, 480);
    Edit();

    ASSERT_EQ(dialogs.opened, std::vector<std::string>{"Floor Properties"});
    const FloorPropertiesForm& form = dialogs.floorProperties[0];
    EXPECT_EQ(form.m_strLiveStatState, "Enabled:");
    EXPECT_EQ(form.m_strLiveStatOwner, "DESK-A\\jdoe");
    EXPECT_EQ(form.m_strLiveStatTime, "12/17/08 14:05:09");
    // The Live Discover owner record is switched off, so its owner and time stay empty even if the
    // record holds some.
    EXPECT_EQ(form.m_strDiscoverState, "Disabled");
    EXPECT_EQ(form.m_strDiscoverOwner, "");
    EXPECT_EQ(form.m_strDiscoverTime, "");
    EXPECT_EQ(form.m_strFloorMapPath, "/maps/floor 1.bmp");
    EXPECT_EQ(form.m_strFloorMapSize, "Size (WxH): 640 x 480 pixels");
    EXPECT_EQ(form.m_strDataFilePath, CString(t.file.string()));
    EXPECT_EQ(form.m_strApplications, "2 (1 are on Pop-up menu)");
    // Total first, then the number on the floor and the number waiting: two plus one makes 3. A
    // kind without objects still shows its zeros.
    EXPECT_EQ(form.m_astrKindCounts[HWTYPE_COMPUTER], "3 [2] [1]");
    EXPECT_EQ(form.m_astrKindCounts[HWTYPE_JACK], "0 [0] [0]");
    // With nothing selected there is no object to check, so the request must not stay set.
    EXPECT_FALSE(t.doc().m_bLSNow) << "Live Stat Now finds nothing selected";
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);
}

TEST_F(EditProperties, ParkedFloorMapAndNoMapAtAll)
{
    auto& doc = t.doc();
    doc.m_bFloorMapHidden = true;
    doc.m_strFloorBitmapParked = "/maps/parked.bmp";
    Edit();
    // While the map is hidden its path lives in the parked member, and the form has to show that
    // one.
    EXPECT_EQ(dialogs.floorProperties.back().m_strFloorMapPath, "/maps/parked.bmp");
    doc.m_bFloorMapHidden = false;
    Edit();
    // Not hidden and no map loaded: the parked path must no longer appear, and there is no size to
    // show.
    EXPECT_EQ(dialogs.floorProperties.back().m_strFloorMapPath, "");
    EXPECT_EQ(dialogs.floorProperties.back().m_strFloorMapSize, "");
}

TEST_F(EditProperties, AnEmptyDocumentShowsTheFloorPropertiesAndPollsAgain)
{
    t.doc().m_arrDevices.clear();
    Edit();
    EXPECT_EQ(dialogs.opened, std::vector<std::string>{"Floor Properties"});
    // Without an owner record the state is blank, which differs from the "Disabled" shown for a
    // record that is switched off.
    EXPECT_EQ(dialogs.floorProperties[0].m_strLiveStatState, "");
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);
}

TEST_F(EditProperties, NoReloadWhileTheDialogIsOpenEvenWhenThePollIsArmedAgain)
{
    Object(HWTYPE_PRINTER, 7, "10.0.0.7", true);
    t.view->SaveChanges();
    // A second instance on the same file, with its own records and the computer name DESK-B.
    LiveStatFixture other(t.file, "DESK-B");
    dialogs.properties = [&](PropertiesForm& form) {
        // Changes the file while the first instance has its dialog open, so a poll at this moment
        // would have something new to load.
        other.ById(7)->m_strComment = "from B";
        other.view->SaveChanges();
        // Live Discover saves its finds and arms the poll again on its own.
        t.f.ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
        // Fires the timer by hand. Stopping the timer is not enough once something else arms it,
        // so the handler has to hold back by itself while the dialog is open.
        t.view->OnTimer(TIMER_DATAFILE);
        EXPECT_FALSE(t.Logged("Loaded from data file"));
        form.m_strName = "mine";
        return form.TakeChoices(form.m_strType, 0, {});
    };
    Edit();
    EXPECT_FALSE(t.Logged("Loaded from data file"));
    // The edit is saved although the other instance wrote in between.
    EXPECT_EQ(Stored(7)->m_strName, "mine");
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);
    t.view->OnTimer(TIMER_DATAFILE);
    EXPECT_FALSE(t.Logged("Loaded from data file")) << "the file is the one this instance wrote";
}

TEST_F(EditProperties, ARecordDeletedUnderTheDialogIsNotWrittenAnywhere)
{
    Object(HWTYPE_PRINTER, 7, "10.0.0.7", true);
    // The neighbour of the record to be deleted. An edit written by array position or through an
    // old pointer could land on this one.
    Object(HWTYPE_PRINTER, 8, "10.0.0.8", false);
    t.view->SaveChanges();
    LiveStatFixture other(t.file, "DESK-B");
    std::string deleted;
    dialogs.properties = [&](PropertiesForm& form) {
        // Removes printer 7 in the second instance and saves, so the file no longer has the object
        // this dialog is editing.
        auto& records = other.doc().m_arrDevices;
        records.erase(std::find_if(records.begin(), records.end(),
                                   [](const auto& r) { return r->m_nRecID == 7 && r->m_nType > 0; }));
        other.view->SaveChanges();
        // Read after the other instance has saved, as the reference for the comparison at the end.
        deleted = Bytes(t.file);
        // The records are replaced as a reload replaces them.
        EXPECT_TRUE(t.doc().OnOpenDocument(t.file));
        form.m_strName = "lost";
        return form.TakeChoices(form.m_strType, 0, {});
    };
    Edit();
    // The object is looked up again after the dialog closes. When its id is gone, the typed values
    // are dropped and the log says so.
    EXPECT_TRUE(t.Logged("Properties not saved: the object was deleted by another instance"));
    EXPECT_EQ(t.ById(8)->m_strName, "device-8");
    EXPECT_EQ(t.ById(7), nullptr);
    EXPECT_TRUE(peers.rowUpdates.empty());
    EXPECT_EQ(Stored(8)->m_strName, "device-8");
    EXPECT_EQ(Stored(7), nullptr);
    // Not even an unchanged save is allowed here: the bytes have to be those of the other
    // instance.
    EXPECT_EQ(Bytes(t.file), deleted) << "the file holds what the other instance wrote";
    EXPECT_EQ(PollPeriod(), kDataFilePollMs);
}

TEST_F(EditProperties, ARecordReplacedUnderTheDialogIsFoundByItsId)
{
    Object(HWTYPE_PRINTER, 7, "10.0.0.7", true);
    t.view->SaveChanges();
    dialogs.properties = [&](PropertiesForm& form) {
        // The selection is saved before the open and restored after it, as the new records come
        // from the file without one.
        t.view->SaveRestoreSelection(true);
        EXPECT_TRUE(t.doc().OnOpenDocument(t.file));
        t.view->SaveRestoreSelection(false);
        form.m_strName = "found";
        return form.TakeChoices(form.m_strType, 0, {});
    };
    Edit();
    // The record now has another address but the same id, and the typed name must reach that new
    // record in memory and in the file.
    EXPECT_EQ(t.ById(7)->m_strName, "found");
    EXPECT_EQ(Stored(7)->m_strName, "found");
}

TEST_F(EditProperties, TheEditWaitsForTheCheckOnItsDeviceAndRestartsIt)
{
    Object(HWTYPE_PRINTER, 7, "10.0.0.7", true).m_nPriority = 5;
    t.runner->probes.answering = {"10.0.0.7"};
    t.view->OnToolsLiveStat();
    t.Tick();
    // The test depends on a check being under way on this printer; without it the edit would have
    // nothing to wait for.
    ASSERT_TRUE(t.doc().m_arrLSWorkers[0].m_bBusy);
    dialogs.properties = [](PropertiesForm& form) {
        form.m_strIP = "10.0.0.70";
        return form.TakeChoices(form.m_strType, 1, {});
    };
    Edit();
    EXPECT_TRUE(t.Logged("Updating item(s)..., waiting for Live Stat to finish with the items."));
    const CHardware* written = Stored(7);
    EXPECT_EQ(written->m_nLiveStat, LIVESTAT_ON) << "the check ended before the edit was written";
    EXPECT_EQ(written->m_strIP, "10.0.0.70");
    EXPECT_EQ(written->m_nPriority, 2);
    // A row of -1 puts the worker before its first row, so the changed address is checked from the
    // start and not at its next turn.
    EXPECT_EQ(t.doc().m_arrLSWorkers[0].m_nRow, -1) << "checked again from its first row";
}

TEST_F(EditProperties, RefusedWhileAnotherCommandWaitsForLiveStat)
{
    Object(HWTYPE_PRINTER, 7, "10.0.0.7", true).m_nPriority = 5;
    t.view->OnToolsLiveStat();
    t.Tick();
    ASSERT_TRUE(t.doc().m_arrLSWorkers[0].m_bBusy);
    // Runs inside the wait, each time it processes events, just as a menu command would arrive
    // while the user is waiting.
    t.f.ui.onProcessEvents = [&] { t.view->OnEditProperties(); };
    t.view->WaitForLiveStat(nullptr);
    // Shows that the wait really processed events and so tried the command. Otherwise an empty
    // dialog list would prove nothing.
    EXPECT_GT(t.f.ui.eventPumps, 0);
    EXPECT_TRUE(dialogs.opened.empty());
}
