// Edit > Properties on screen: the real dialogs opened by the menu, filled
// and confirmed, and the data file read back afterwards; Escape and the close
// box; the pickers; the refused priority; a marker's pictures and the argv
// its opener gets; the Floor Properties.
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/uiaction.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "dialogs/floor_properties_dlg.h"
#include "dialogs/label_jack_dlg.h"
#include "dialogs/location_marker_dlg.h"
#include "dialogs/properties_dlg.h"
#include "gui/modal_script.h"
#include "gui/no_frame_commands.h"
#include "gui/yield_until.h"
#include "support/document_fixture.h"
#include "support/fake_program.h"

using testing_support::DocumentFixture;

namespace {

// Runs the property dialogs inside a real main frame and judges them by what reaches the data
// file. A test adds records to the document, writes them out with SaveChanges(), queues a handler
// in script for the dialog it expects, and then calls Properties(), which sends the menu command.
// The handler works the dialog's controls while it is modal and closes it. After that the test
// reads the file again with Stored() or Bytes(), so the handler has to be queued before the
// command is sent.
std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // If the file cannot be opened nothing is inserted, and the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

// Looks a control up by id and by class. A missing id and a control of another class both give
// null, and the failure then names the id. The dialog owns the control, so the reference must not
// outlive it.
template <class T>
T& Control(wxWindow& dialog, int id)
{
    T* control = wxDynamicCast(dialog.FindWindow(id), T);
    EXPECT_NE(control, nullptr) << id;
    return *control;
}

// The text comes back as UTF-8, which lets a path with letters outside ASCII be compared byte for
// byte with the one the test built.
std::string Label(wxWindow& dialog, int id)
{
    return Control<wxStaticText>(dialog, id).GetLabel().utf8_string();
}

std::string Text(wxWindow& dialog, int id)
{
    return Control<wxTextCtrl>(dialog, id).GetValue().utf8_string();
}

// Sends the button event directly, without the mouse, so the dialog's handlers have run by the
// time this returns. It does not look at whether the button is enabled; a test that cares must
// check that itself.
void Click(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Set3StateValue() sends no event, so the event is sent by hand; without it the dialog would not
// react, for instance by enabling the date. The event carries the new state as its integer, as one
// from a real click does.
void Toggle(wxCheckBox& box, wxCheckBoxState state)
{
    box.Set3StateValue(state);
    wxCommandEvent changed(wxEVT_CHECKBOX, box.GetId());
    changed.SetEventObject(&box);
    changed.SetInt(int(state));
    box.GetEventHandler()->ProcessEvent(changed);
}

// Processes events until the dialog is on the screen, which focus and simulated keys depend on.
// The assertion leaves just this helper, not the handler that called it.
void WaitShown(wxWindow& dialog)
{
    ASSERT_TRUE(YieldUntil([&] { return dialog.IsShownOnScreen(); }));
}

class PropertiesDialogsTest : public ::testing::Test {
protected:
    PropertiesDialogsTest()
    {
        auto& doc = f.MakeNewDocument();
        file = f.dir / "floor.tl";
        // Saving gives the document its file, the one Stored() and Bytes() read later. EXPECT is
        // used because an ASSERT contains a return statement, which a constructor does not accept.
        EXPECT_TRUE(doc.OnSaveDocument(file));
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        frame = new CMainFrame(doc, *view, f.profile, commands); // wx owns top-level windows
        view->OnInitialUpdate();
    }
    ~PropertiesDialogsTest() override
    {
        frame->Hide();
        // Destroy() on a top-level window puts the deletion off until idle time. The idle call
        // below carries it out while the view, the commands and the document that the frame was
        // built on still exist.
        frame->Destroy();
        wxTheApp->ProcessIdle(); // deletes the windows
    }

    // The priority of 3 lies inside the accepted range, so OK passes unless a test sets another
    // one. The document owns the record through a pointer, so the returned reference stays good
    // when more records are added. The record is in memory alone until SaveChanges().
    CHardware& Add(int type, int id, const char* name, bool selected = true)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_nRecID = id;
        record->m_nPriority = 3;
        record->m_strName = name;
        record->m_bSelected = selected;
        f.doc().m_arrDevices.push_back(std::move(record));
        return *f.doc().m_arrDevices.back();
    }
    // The event is handled in place and the modal dialog runs inside this call, so the result can
    // be checked as soon as it returns.
    void Properties()
    {
        wxCommandEvent event(wxEVT_MENU, cmd::WxId(cmd::ID_EDIT_PROPERTIES));
        frame->ProcessWindowEvent(event);
    }
    // The record of this id as the data file now holds it.
    CHardware Stored(int id)
    {
        auto bytes = ReadWholeFile(file);
        auto read = ReadDataFile(bytes.bytes, DATA_VERSION);
        EXPECT_TRUE(read.ok);
        // Records with a type of 0 or below are passed over even if their id matches. The match is
        // returned as a copy, because the records just read are gone when this function ends.
        for (const auto& record : read.records)
            if (record->m_nRecID == id && record->m_nType > 0)
                return *record;
        ADD_FAILURE() << "no record " << id;
        // The failure is already recorded; an empty record lets the test carry on to its other
        // checks.
        return {};
    }

    // The order of the members matters: commands is built from f.profile and view refers to the
    // document in f, so f comes first and is destroyed last.
    DocumentFixture f;
    std::filesystem::path file;
    std::unique_ptr<CTarvelloView> view;
    NoFrameCommands commands{f.profile};
    CMainFrame* frame = nullptr;
    ModalScript script;
};

} // namespace

TEST_F(PropertiesDialogsTest, OneDeviceShownFilledAndConfirmedLandsInTheFile)
{
    CHardware& printer = Add(HWTYPE_PRINTER, 7, "prn-7");
    // Set so that the label has a known text to show, "Active (On)".
    printer.m_nLiveStat = LIVESTAT_ON;
    printer.m_bReminder = true;
    printer.m_dtReminder = COleDateTime(2009, 3, 1, 8, 30, 15);
    printer.m_strUsername = "\x81kept"; // no character of the code page: shown empty, kept as it is
    view->SaveChanges();

    script.Expect<CPropertiesDlg>([](CPropertiesDlg& d) {
        WaitShown(d);
        EXPECT_EQ(Text(d, CPropertiesDlg::IDC_NAME), "prn-7");
        auto& device = Control<wxChoice>(d, CPropertiesDlg::IDC_DEVICE);
        EXPECT_EQ(device.GetStringSelection(), "Printer");
        EXPECT_EQ(Control<wxChoice>(d, CPropertiesDlg::IDC_PRIORITY).GetStringSelection(), "3");
        EXPECT_EQ(Label(d, CPropertiesDlg::IDC_RECID), "7");
        EXPECT_EQ(Label(d, CPropertiesDlg::IDC_LIVESTAT), "Active (On)");
        auto& date = Control<wxDatePickerCtrl>(d, CPropertiesDlg::IDC_DATE);
        auto& time = Control<wxTimePickerCtrl>(d, CPropertiesDlg::IDC_TIME);
        EXPECT_TRUE(date.IsEnabled());
        EXPECT_EQ(date.GetValue().Format("%Y-%m-%d").utf8_string(), "2009-03-01");
        EXPECT_EQ(time.GetValue().Format("%H:%M:%S").utf8_string(), "08:30:15");

        Control<wxTextCtrl>(d, CPropertiesDlg::IDC_NAME).SetValue("prn-7b");
        Control<wxTextCtrl>(d, CPropertiesDlg::IDC_COMMENT).SetValue(wxString::FromUTF8("caf\u00e9\nline 2"));
        // Selecting by string sends no event, so the new type can reach the record only if the
        // dialog reads the control on OK.
        device.SetStringSelection("Router");
        date.SetValue(wxDateTime(24, wxDateTime::Dec, 2010));
        time.SetValue(wxDateTime(17, 45, 30));
        Click(d, wxID_OK);
    });
    Properties();

    const CHardware written = Stored(7);
    EXPECT_EQ(written.m_nType, HWTYPE_ROUTER);
    EXPECT_EQ(written.m_strName, "prn-7b");
    EXPECT_EQ(written.m_strComment, "caf\xe9\r\nline 2") << "Windows-1252 bytes, CR LF between lines";
    EXPECT_EQ(written.m_strUsername, "\x81kept");
    EXPECT_EQ(written.m_nPriority, 3);
    EXPECT_TRUE(written.m_bReminder);
    EXPECT_EQ(written.m_dtReminder, COleDateTime(2010, 12, 24, 17, 45, 30));
    // The poll of the data file is back at its normal interval once the dialog has closed; the
    // next test checks the same after a cancel.
    EXPECT_EQ(f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
}

TEST_F(PropertiesDialogsTest, EscapeAfterTypingAndTheCloseBoxWriteNothing)
{
    Add(HWTYPE_COMPUTER, 7, "ws-7");
    view->SaveChanges();
    const std::string before = Bytes(file);

    script.Expect<CPropertiesDlg>([](CPropertiesDlg& d) {
        WaitShown(d);
        auto& name = Control<wxTextCtrl>(d, CPropertiesDlg::IDC_NAME);
        wxUIActionSimulator keys;
        // The simulator types into whatever holds the keyboard, so the pointer is put just inside
        // the field and the focus is awaited before the first key.
        keys.MouseMove(name.GetScreenRect().GetPosition() + wxPoint(5, 5));
        name.SetFocus();
        ASSERT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == &name; }));
        keys.Text("typed");
        // Escape must come after the text has arrived, otherwise there would be no edit to throw
        // away.
        ASSERT_TRUE(YieldUntil([&] { return name.GetValue().Contains("typed"); }));
        keys.Char(WXK_ESCAPE);
    });
    Properties();
    EXPECT_EQ(Bytes(file), before);
    // The record in memory must be untouched as well, or a later save would still write the typed
    // name.
    EXPECT_EQ(f.doc().m_arrDevices.back()->m_strName, "ws-7");

    script.Expect<CPropertiesDlg>([](CPropertiesDlg& d) {
        WaitShown(d);
        Control<wxTextCtrl>(d, CPropertiesDlg::IDC_NAME).SetValue("typed");
        // Close() takes the path of the close box, which wxDialog treats as Cancel.
        d.Close();
    });
    Properties();
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
}

TEST_F(PropertiesDialogsTest, APriorityOutsideOneToFiveKeepsTheDialogOpenWithTheFocusOnIt)
{
    // 0 lies below the range and matches no entry of the list, so the dialog opens with no
    // priority selected.
    Add(HWTYPE_COMPUTER, 7, "ws-7").m_nPriority = 0;
    view->SaveChanges();
    // Shared by both dialogs: the first OK must be refused with one message, the focus on the list
    // and the dialog still modal; the second, with 2 chosen, must go through.
    const auto refuseThenChoose = [this](wxDialog& d, int priorityId) {
        WaitShown(d);
        auto& priority = Control<wxChoice>(d, priorityId);
        EXPECT_EQ(priority.GetSelection(), wxNOT_FOUND);
        Click(d, wxID_OK);
        EXPECT_EQ(script.messages, std::vector<std::string>{"Please enter an integer between 1 and 5."});
        EXPECT_TRUE(YieldUntil([&] { return wxWindow::FindFocus() == &priority; }));
        EXPECT_TRUE(d.IsModal()) << "the dialog stays open";
        // The second dialog expects a list of exactly one message, so the one from this run has to
        // go.
        script.messages.clear();
        priority.SetStringSelection("2");
        Click(d, wxID_OK);
    };
    script.Expect<CPropertiesDlg>([&](CPropertiesDlg& d) { refuseThenChoose(d, CPropertiesDlg::IDC_PRIORITY); });
    Properties();
    EXPECT_EQ(Stored(7).m_nPriority, 2);

    // Leaves the jack as the sole selected record, which brings up its own dialog. Its 9 tries the
    // range from above, where the computer's 0 tried it from below.
    f.doc().m_arrDevices.back()->m_bSelected = false;
    Add(HWTYPE_JACK, 8, "").m_nPriority = 9;
    script.Expect<CLabelJackDlg>([&](CLabelJackDlg& d) { refuseThenChoose(d, CLabelJackDlg::IDC_PRIORITY); });
    Properties();
    EXPECT_EQ(Stored(8).m_nPriority, 2);
}

TEST_F(PropertiesDialogsTest, SeveralDevicesShowPlaceholdersAndThreeStateBoxes)
{
    // The two records differ in type, name and slash, so a value written to both by mistake would
    // show up in the checks at the end.
    Add(HWTYPE_COMPUTER, 7, "ws-7").m_bDrawSlash = true;
    Add(HWTYPE_PRINTER, 8, "prn-8");
    view->SaveChanges();
    script.Expect<CPropertiesDlg>([](CPropertiesDlg& d) {
        WaitShown(d);
        EXPECT_EQ(Text(d, CPropertiesDlg::IDC_NAME), "<Edit>");
        EXPECT_EQ(Control<wxChoice>(d, CPropertiesDlg::IDC_DEVICE).GetStringSelection(), "<Edit>");
        EXPECT_EQ(Control<wxChoice>(d, CPropertiesDlg::IDC_PRIORITY).GetStringSelection(), " ");
        EXPECT_EQ(Label(d, CPropertiesDlg::IDC_RECID), "");
        // The slash differs between the records while pipe and reminder were left alike, yet all
        // three boxes start undetermined.
        for (int id : {CPropertiesDlg::IDC_DRAW_SLASH, CPropertiesDlg::IDC_DRAW_PIPE, CPropertiesDlg::IDC_REMINDER})
            EXPECT_EQ(Control<wxCheckBox>(d, id).Get3StateValue(), wxCHK_UNDETERMINED) << id;
        auto& date = Control<wxDatePickerCtrl>(d, CPropertiesDlg::IDC_DATE);
        EXPECT_FALSE(date.IsEnabled());
        // The date is disabled while the reminder is undetermined, so the box has to be checked
        // before a date can be entered.
        Toggle(Control<wxCheckBox>(d, CPropertiesDlg::IDC_REMINDER), wxCHK_CHECKED);
        EXPECT_TRUE(date.IsEnabled());
        date.SetValue(wxDateTime(2, wxDateTime::Feb, 2012));
        Control<wxTimePickerCtrl>(d, CPropertiesDlg::IDC_TIME).SetValue(wxDateTime(6, 0, 0));
        Control<wxTextCtrl>(d, CPropertiesDlg::IDC_COMMENT).SetValue("rack 2");
        Toggle(Control<wxCheckBox>(d, CPropertiesDlg::IDC_DRAW_PIPE), wxCHK_CHECKED);
        Click(d, wxID_OK);
    });
    Properties();
    // What was filled in goes to both records.
    for (int id : {7, 8}) {
        const CHardware written = Stored(id);
        EXPECT_EQ(written.m_strComment, "rack 2") << id;
        EXPECT_TRUE(written.m_bDrawPipe) << id;
        EXPECT_TRUE(written.m_bReminder) << id;
        EXPECT_EQ(written.m_dtReminder, COleDateTime(2012, 2, 2, 6, 0, 0)) << id;
    }
    // What was left as a placeholder or undetermined keeps its own value in each record: 7 still
    // has its slash and 8 still has none.
    EXPECT_EQ(Stored(7).m_strName, "ws-7");
    EXPECT_TRUE(Stored(7).m_bDrawSlash);
    EXPECT_FALSE(Stored(8).m_bDrawSlash);
    EXPECT_EQ(Stored(8).m_nType, HWTYPE_PRINTER);
}

TEST_F(PropertiesDialogsTest, MarkerPicturesAreViewedOnlyWhenTheyArePicturesThenMarkAreaConfirms)
{
    testing_support::TempDir dir;
    // Stands in for the desktop's opener and records the arguments it is started with. The path
    // override further down makes the search by name find it.
    testing_support::ArgumentRecorder opener(dir.path(), "xdg-open");
    // The name holds shell syntax. Passed through a shell it would be cut at the semicolon and
    // touch would run; passed as one argument it arrives unchanged.
    const auto plan = dir / "plan; $(touch hacked).bmp";
    std::ofstream(plan, std::ios::binary) << "BM6\0\0\0";
    const auto pipe = dir / "pipe.png";
    // A named pipe with a picture's extension: opening one for reading can block until something
    // writes to it, so it has to be refused without a hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto missing = dir / "missing.png";
    testing_support::PathOverride path(dir.path());

    CHardware& marker = Add(HWTYPE_MARKER, 11, "");
    marker.m_strComment = "Lab";
    // A marker keeps its pictures as one text with commas between the paths.
    marker.m_strPipeText = CString(missing.string() + "," + plan.string() + "," + pipe.string());
    view->SaveChanges();

    script.Expect<CLocationMarkerDlg>([&](CLocationMarkerDlg& d) {
        WaitShown(d);
        auto& list = Control<wxListBox>(d, CLocationMarkerDlg::IDC_PICTURES);
        // The list is sorted, not in stored order: missing, plan, pipe went in, and missing, pipe,
        // plan are shown. The indexes used below follow the list.
        ASSERT_EQ(list.GetCount(), 3u);
        EXPECT_EQ(list.GetString(0).utf8_string(), missing.string());
        EXPECT_EQ(list.GetString(1).utf8_string(), pipe.string());
        EXPECT_EQ(list.GetString(2).utf8_string(), plan.string());
        EXPECT_TRUE(d.FindWindow(CLocationMarkerDlg::IDC_MARK_AREA)->IsEnabled());

        list.SetSelection(0);
        Click(d, CLocationMarkerDlg::IDC_VIEW);
        list.SetSelection(1);
        Click(d, CLocationMarkerDlg::IDC_VIEW);
        EXPECT_EQ(script.messages, (std::vector<std::string>{"File not found " + missing.string(),
                                                             "Only picture files can be viewed: " + pipe.string()}));
        list.SetSelection(2);
        Click(d, CLocationMarkerDlg::IDC_VIEW);
        // The opener is a separate process, so its record is awaited. It holds one line per
        // argument, and a single line shows that the path was not split at its blanks.
        EXPECT_TRUE(YieldUntil([&] { return opener.Arguments() == plan.string() + "\n"; })) << opener.Arguments();
        EXPECT_FALSE(std::filesystem::exists(dir / "hacked"));

        script.messages.clear();
        // Calls the step behind the file picker directly, so no picker has to be answered.
        d.AddPicture(wxString::FromUTF8((dir / "a,b.png").string()));
        EXPECT_EQ(script.messages.size(), 1u) << "a comma would split the path";
        EXPECT_EQ(list.GetCount(), 3u);
        list.SetSelection(0);
        Click(d, CLocationMarkerDlg::IDC_REMOVE);
        // The name field of a marker is stored in m_strComment.
        Control<wxTextCtrl>(d, CLocationMarkerDlg::IDC_NAME).SetValue("Lab 2");
        // Mark Area also confirms the dialog: the edits are saved, and the view is left in marking
        // mode for record 11.
        Click(d, CLocationMarkerDlg::IDC_MARK_AREA);
    });
    Properties();
    const CHardware written = Stored(11);
    EXPECT_EQ(written.m_strComment, "Lab 2");
    EXPECT_EQ(written.m_strPipeText, CString(pipe.string() + "," + plan.string()));
    EXPECT_EQ(view->m_nMarkingID, 11);
    EXPECT_TRUE(view->m_bNewMarking);
}

TEST_F(PropertiesDialogsTest, NothingSelectedShowsTheFloorProperties)
{
    Add(HWTYPE_COMPUTER, 7, "ws-7", false);
    // A type with the offset added still counts under its base kind, which makes the computers 2
    // in the label below.
    Add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 8, "ws-8", false);
    // Paths show as the file system holds them.
    const std::string lodz = "\xC5\x81\xC3\xB3" "d\xC5\xBA";
    // The name is written as UTF-8 bytes, and its literal is split before the d because a hex
    // escape would swallow that letter as a further digit.
    file = f.dir / (lodz + ".tl");
    ASSERT_TRUE(f.doc().OnSaveDocument(file));
    // Unlike the text of a device, this path is not read as Windows-1252; the label must show the
    // same UTF-8 name.
    f.doc().m_strFloorBitmap = CString("/maps/" + lodz + ".bmp");
    script.Expect<CFloorPropertiesDlg>([&](CFloorPropertiesDlg& d) {
        WaitShown(d);
        EXPECT_EQ(d.GetTitle(), "Tarvello - Floor Properties");
        EXPECT_EQ(Label(d, CFloorPropertiesDlg::KindCountId(HWTYPE_COMPUTER)), "2 [1] [1]");
        EXPECT_EQ(Label(d, CFloorPropertiesDlg::KindCountId(HWTYPE_MARKER)), "0 [0] [0]");
        EXPECT_EQ(Label(d, CFloorPropertiesDlg::IDC_LIVESTAT_STATE), "Disabled");
        EXPECT_EQ(Label(d, CFloorPropertiesDlg::IDC_LIVESTAT_OWNER), "");
        EXPECT_EQ(Label(d, CFloorPropertiesDlg::IDC_DATAFILE_PATH), file.string());
        EXPECT_EQ(Label(d, CFloorPropertiesDlg::IDC_FLOORMAP_PATH), "/maps/" + lodz + ".bmp");
        d.Close();
    });
    Properties();
}
