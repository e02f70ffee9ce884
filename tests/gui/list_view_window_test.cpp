// The List View window as the user meets it: shown by its command, its
// headings, the rows following what the view's commands and another
// instance change, its menu and heading clicks, the double-click, its place,
// the end of the program with the main window, and File > Export with its
// dialog, read back by another program's CSV reader.
#include <fstream>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "gui/dialog_controls.h"
#include "gui/modal_script.h"
#include "gui/no_frame_commands.h"
#include "gui/yield_until.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "dialogs/export_dlg.h"
#include "dialogs/list_view_dlg.h"
#include "platform/spawn.h"
#include "platform/wx/wx_ui_services.h"
#include "support/document_fixture.h"

using namespace cmd;
using testing_support::DocumentFixture;
namespace fs = std::filesystem;

namespace {

using RowUpdate = ViewPeers::RowUpdate;
using Lines = std::vector<std::string>;

// The caller moves the result into a document's m_arrDevices, which then owns it. The modified
// time is in seconds and sets the row order in most of these tests, so the values are picked to
// differ clearly.
std::unique_ptr<CHardware> Device(int type, int id, const char* name, std::int32_t modified)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_nRecID = id;
    record->m_strName = name;
    record->m_tModified = CTime(modified);
    record->m_nPriority = 3;
    return record;
}

// The constructor saves a file of three devices but makes no window. A test can thus still change
// records or profile settings before it calls Make(), and the rows and the window's place are
// built from them.
class ListViewWindow : public ::testing::Test {
protected:
    ListViewWindow()
    {
        auto& doc = f.MakeNewDocument();
        // The modified times run against the ids: sorted ascending they give 3, 2, 1. A list left
        // in record order or sorted by ID would therefore fail the first check of the rows.
        doc.m_arrDevices.push_back(Device(HWTYPE_COMPUTER, 1, "ws-01", 1229500000));
        doc.m_arrDevices.push_back(Device(HWTYPE_PRINTER, 2, "prn-02", 1229400000));
        // The offset marks the switch as a discovered device: its Device column still reads
        // "Switch", but ID_LV_DISCOVERED takes its row away without any hide item being set.
        doc.m_arrDevices.push_back(Device(HWTYPE_SWITCH + HWTYPE_MISC_OFFSET, 3, "sw-03", 1229300000));
        EXPECT_TRUE(doc.OnSaveDocument(file));
    }
    ~ListViewWindow() override
    {
        // The frame is null when a test has closed it itself. Otherwise Destroy() merely queues
        // the deletion, and the idle pass below must carry it out here, while the view, the
        // commands and the document that the frame refers to still exist.
        if (frame) {
            frame->Hide();
            frame->Destroy();
        }
        wxTheApp->ProcessIdle(); // deletes the windows
    }

    // The frame takes the view by reference, so the view is made first, and its initial update
    // runs once the frame is there.
    void Make()
    {
        view = std::make_unique<CTarvelloView>(f.doc(), f.ui);
        frame = new CMainFrame(f.doc(), *view, f.profile, commands); // wx owns top-level windows
        view->OnInitialUpdate();
        window = frame->ListViewWindow();
        ASSERT_TRUE(window);
    }
    // The event is handled inside the call, so a test can check the rows on the next line. The
    // program's own command ids go through WxId() first; stock ids such as wxID_UNDO are passed as
    // they are.
    void Command(int wxId)
    {
        wxCommandEvent event(wxEVT_MENU, wxId);
        frame->ProcessWindowEvent(event);
    }
    // For the List View's own menu, whose ID_LV_ ids are used without WxId().
    void WindowCommand(int wxId)
    {
        wxCommandEvent event(wxEVT_MENU, wxId);
        window->ProcessWindowEvent(event);
    }
    wxListCtrl& List() const { return window->ListControl(); }
    // The names shown, top to bottom.
    Lines Names() const
    {
        Lines names;
        for (long i = 0; i < List().GetItemCount(); ++i)
            names.push_back(List().GetItemText(i, 7).utf8_string());
        return names;
    }
    // Gives the first row with that name, or -1 when there is none. Rows move after sorts and
    // reloads, so look the row up again rather than keep the number.
    long RowOf(const char* name) const
    {
        const Lines names = Names();
        auto it = std::find(names.begin(), names.end(), name);
        return it == names.end() ? -1 : long(it - names.begin());
    }
    void SelectRow(long row) { List().SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); }
    Lines SelectedNames() const
    {
        Lines names;
        // The search starts before row 0 with -1, goes on from the last hit, and ends when
        // GetNextItem returns -1.
        for (long i = List().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
             i = List().GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            names.push_back(List().GetItemText(i, 7).utf8_string());
        return names;
    }
    // The id is compared only for records that IsObject() accepts, so another kind of record with
    // the same number is not taken. The index holds until records are added or erased.
    std::size_t IndexOf(int id) const
    {
        auto& records = f.document->m_arrDevices;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (IsObject(records[i]->m_nType) && records[i]->m_nRecID == id)
                return i;
        ADD_FAILURE() << "no record " << id;
        return 0;
    }
    bool Checked(int wxId)
    {
        wxMenuItem* item = window->GetMenuBar()->FindItem(wxId);
        // Check marks are brought up to date by update events, which normally come when a menu
        // opens. No menu opens here, so the update is forced before the mark is read.
        item->GetMenu()->UpdateUI(window);
        return item->IsChecked();
    }

    // The members below are initialised from this one, so it has to stay first. They are also
    // destroyed before it, the view ahead of the commands.
    DocumentFixture f;
    fs::path file = f.dir / "floor.tl";
    NoFrameCommands commands{f.profile};
    std::unique_ptr<CTarvelloView> view;
    CMainFrame* frame = nullptr;
    CListViewDlg* window = nullptr;
};

} // namespace

TEST_F(ListViewWindow, ShowsEveryListedRecordWhenItsCommandShowsIt)
{
    Make();
    EXPECT_FALSE(window->IsShown()) << "hidden from start-up";
    EXPECT_EQ(window->GetTitle(), "List View - Tarvello Zozi!");
    const char* const headings[] = {"ID",          "Modified",  "LS",      "Priority", "Reminder", "To Do",
                                    "Device",      "Name",      "IP Address", "Username", "MAC Address",
                                    "to Jack/#",   "Comment",   "/ Text",  "\\ Text",  "- Text",   "| Text"};
    ASSERT_EQ(List().GetColumnCount(), kListColumnCount);
    for (int i = 0; i < kListColumnCount; ++i) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        List().GetColumn(i, column);
        EXPECT_EQ(column.GetText(), headings[i]);
    }
    EXPECT_EQ(List().GetColumnWidth(1), 105);

    Command(WxId(ID_VIEW_LISTVIEW));
    // The X server maps a window some time after the request, so events must run until it is
    // really on the screen.
    ASSERT_TRUE(YieldUntil([&] { return window->IsShownOnScreen(); }));
    EXPECT_EQ(Names(), (Lines{"sw-03", "prn-02", "ws-01"})) << "by Modified, ascending";
    EXPECT_EQ(List().GetItemText(0, 6), "Switch");
    EXPECT_EQ(List().GetItemText(2, 0), "1");

    window->Close(); // the close box only hides it
    EXPECT_FALSE(window->IsShown());
    ASSERT_TRUE(frame->ListViewWindow());
    Command(WxId(ID_VIEW_LISTVIEW));
    EXPECT_TRUE(window->IsShown());
}

TEST_F(ListViewWindow, RowsFollowAddDeleteUndoAndAnotherInstancesSave)
{
    Make();
    auto& doc = f.doc();
    // This selection is followed through the whole test: it has to stay with record 2 while rows
    // come and go around it.
    SelectRow(RowOf("prn-02"));

    Command(WxId(ID_TOOLS_ADD_COMPUTER));
    EXPECT_EQ(Names(), (Lines{"sw-03", "prn-02", "ws-01", ""})) << "by Modified: the new computer comes last";
    EXPECT_EQ(List().GetItemText(3, 6), "Computer");

    // Clears the mark on all other records, the new computer included, so that the delete takes
    // ws-01 alone.
    for (auto& record : doc.m_arrDevices)
        record->m_bSelected = IsObject(record->m_nType) && record->m_nRecID == 1;
    // The delete asks for confirmation while the command runs, so the answer has to be in place
    // beforehand.
    f.ui.answers = {platform::MessageAnswer::Yes};
    Command(WxId(ID_EDIT_DELETE));
    EXPECT_EQ(Names(), (Lines{"sw-03", "prn-02", ""}));
    EXPECT_EQ(SelectedNames(), Lines{"prn-02"}) << "the selection stays with its record";

    Command(wxID_UNDO);
    // The row comes back at the bottom, not at its former place above the unnamed computer.
    EXPECT_EQ(Names(), (Lines{"sw-03", "prn-02", "", "ws-01"})) << "the re-created device gets its row back";
    // The second instance reads the file, so the new computer and the restored ws-01 must be in
    // it. Otherwise its save would leave them out and the reload would drop their rows.
    view->SaveChanges();

    // A second instance renames one device, deletes another and adds a third.
    DocumentFixture other;
    auto& second = other.MakeDocument();
    ASSERT_TRUE(second.OnOpenDocument(file));
    for (auto& record : second.m_arrDevices) {
        if (record->m_nRecID == 2 && IsObject(record->m_nType)) {
            record->m_strName = "prn-02 upstairs";
            record->m_tModified = CTime(1229700000);
        }
    }
    std::erase_if(second.m_arrDevices, [](const auto& r) { return IsObject(r->m_nType) && r->m_nRecID == 3; });
    second.m_arrDevices.push_back(Device(HWTYPE_CAMERA, 9, "cam-09", 1229650000));
    ASSERT_TRUE(second.OnSaveDocument(file));

    // Calls the timer handler directly instead of waiting for the timer. The log line checked next
    // proves that the file was reloaded, and once.
    view->OnTimer(TIMER_DATAFILE);
    EXPECT_EQ(testing_support::CountLogged(doc, "Loaded from data file"), 1);
    // Untouched rows keep their places, while changed and new ones go to the bottom without a
    // sort: prn-02 at 1229700000 stands above cam-09 at 1229650000, which an ascending sort by
    // Modified would swap.
    EXPECT_EQ(Names(), (Lines{"", "ws-01", "prn-02 upstairs", "cam-09"}))
        << "the deleted device's row is gone, the others are re-placed";
    // Record 2 went from row 1 to row 2 and got a new name, so the selection is kept by record and
    // not by row number or text.
    EXPECT_EQ(SelectedNames(), Lines{"prn-02 upstairs"});
}

TEST_F(ListViewWindow, HeadingsSortAndTheMenuFilters)
{
    Make();
    auto click = [&](int column) {
        wxListEvent event(wxEVT_LIST_COL_CLICK, List().GetId());
        event.SetEventObject(&List());
        event.m_col = column;
        List().GetEventHandler()->ProcessEvent(event);
    };
    // The list opens ascending by Modified. A click flips the direction even when it changes the
    // column, so the first click on Name sorts descending and the second ascending.
    click(7);
    EXPECT_EQ(Names(), (Lines{"ws-01", "sw-03", "prn-02"})) << "the opposite of the last direction";
    click(7);
    EXPECT_EQ(Names(), (Lines{"prn-02", "sw-03", "ws-01"}));

    const int hidePrinters = ID_LV_HIDE_FIRST + 3; // Location Marker, Jacks, Computers, Printers
    EXPECT_FALSE(Checked(hidePrinters));
    WindowCommand(hidePrinters);
    EXPECT_TRUE(Checked(hidePrinters));
    EXPECT_EQ(Names(), (Lines{"sw-03", "ws-01"})) << "same column, same direction";
    // This item works the other way round from the hide items: checked means that discovered
    // devices are shown.
    EXPECT_TRUE(Checked(ID_LV_DISCOVERED));
    WindowCommand(ID_LV_DISCOVERED);
    EXPECT_FALSE(Checked(ID_LV_DISCOVERED));
    EXPECT_EQ(Names(), Lines{"ws-01"});
    WindowCommand(ID_LV_HIDE_ALL);
    EXPECT_TRUE(Names().empty());
    for (int i = 0; i < HWTYPE_KIND_COUNT; ++i)
        EXPECT_TRUE(Checked(ID_LV_HIDE_FIRST + i)) << i;
    // Clearing the hide items leaves the discovered setting as it was, so sw-03 needs the second
    // command to come back.
    WindowCommand(ID_LV_HIDE_NONE);
    WindowCommand(ID_LV_DISCOVERED);
    EXPECT_EQ(Names(), (Lines{"prn-02", "sw-03", "ws-01"}));

    // Writing to the record directly tells the window nothing. The refresh has to read the name
    // again and also sort it into place, ahead of prn-02.
    f.doc().m_arrDevices[IndexOf(1)]->m_strName = "a renamed";
    WindowCommand(ID_LV_REFRESH);
    EXPECT_EQ(Names(), (Lines{"a renamed", "prn-02", "sw-03"}));
}

TEST_F(ListViewWindow, DoubleClickSelectsTheDeviceAndShowsIt)
{
    Make();
    frame->Show(); // what a double-click raises
    ASSERT_TRUE(YieldUntil([&] { return frame->IsShownOnScreen(); }));
    // A real double-click selects the row before it activates it, so the helper does both in that
    // order.
    auto activate = [&](long row) {
        SelectRow(row);
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, List().GetId());
        event.SetEventObject(&List());
        event.m_itemIndex = row;
        List().GetEventHandler()->ProcessEvent(event);
    };
    activate(RowOf("prn-02"));
    for (const auto& record : f.doc().m_arrDevices)
        EXPECT_EQ(record->m_bSelected, IsObject(record->m_nType) && record->m_nRecID == 2);

    // A device another instance deleted, before this instance reloaded.
    List().SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    // The record is erased without notice to the window, so its row stays and can still be
    // activated. The search then fails, and prn-02 must lose its earlier mark too.
    f.doc().m_arrDevices.erase(f.doc().m_arrDevices.begin() + long(IndexOf(1)));
    activate(RowOf("ws-01"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "Cannot find the text. Check criteria/condition again.")
        << "Find says it is not there";
    for (const auto& record : f.doc().m_arrDevices)
        EXPECT_FALSE(record->m_bSelected);
}

TEST_F(ListViewWindow, KeepsItsPlace)
{
    // Despite their names, the two Bot keys hold the width and the height, not the lower right
    // corner, as the wxRect check below shows.
    const std::pair<const char*, int> place[] = {
        {"WindowLVTopX", 120}, {"WindowLVTopY", 90}, {"WindowLVBotX", 640}, {"WindowLVBotY", 300}};
    for (const auto& [key, value] : place)
        f.profile.WriteProfileInt("Settings", key, value);
    Make();
    Command(WxId(ID_VIEW_LISTVIEW));
    ASSERT_TRUE(YieldUntil([&] { return window->IsShownOnScreen(); }));
    EXPECT_EQ(window->GetRect(), wxRect(120, 90, 640, 300));
    const wxRect list = List().GetRect();
    const wxSize client = window->GetClientSize();
    // GetRight() is the last pixel inside the rectangle, x + width - 1, so one is added to get the
    // edge.
    EXPECT_EQ(list.GetRight() + 1, client.x - CListViewDlg::kListMargin);
    EXPECT_EQ(list.GetBottom() + 1, client.y - CListViewDlg::kListMargin);

    window->SetSize(200, 150, 500, 260);
    // The new place is stored when the window's events arrive, so the test waits for the width
    // before it reads the other values.
    ASSERT_TRUE(YieldUntil([&] { return f.profile.ReadInt("Settings", "WindowLVBotX") == 500; }));
    EXPECT_EQ(f.profile.ReadInt("Settings", "WindowLVTopX"), 200);
    EXPECT_EQ(f.profile.ReadInt("Settings", "WindowLVTopY"), 150);
    EXPECT_EQ(f.profile.ReadInt("Settings", "WindowLVBotY"), 260);
}

TEST_F(ListViewWindow, ClosingTheMainWindowEndsTheListView)
{
    Make();
    Command(WxId(ID_VIEW_LISTVIEW));
    // The weak reference turns null when the window is deleted, whereas the plain pointer would
    // dangle and could not be tested.
    wxWeakRef<CListViewDlg> list = window;
    frame->Close(true);
    // The idle pass deletes the closed frame, so the fixture's destructor must not touch it again.
    frame = nullptr;
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(list) << "a hidden or shown top-level window would keep the program running";
}

TEST_F(ListViewWindow, ExportDialogShowsTheStoredChoices)
{
    CExportDlg dialog(nullptr);
    dialog.m_bTab = false;
    dialog.m_strCustomText = ";";
    dialog.m_bQuoteComment = true;
    dialog.m_bAutoExport = true;
    // The dialog is not run modally here, so the transfer from members to controls is called by
    // hand.
    dialog.TransferDataToWindow();
    EXPECT_EQ(dialog.GetTitle(), "Export");
    auto& customText = WithId<wxTextCtrl>(dialog, CExportDlg::IDC_CUSTOM_TEXT);
    EXPECT_TRUE(WithId<wxRadioButton>(dialog, CExportDlg::IDC_CUSTOM).GetValue());
    EXPECT_EQ(customText.GetValue(), ";");
    EXPECT_TRUE(customText.IsEnabled());
    auto& quoteComment = WithId<wxCheckBox>(dialog, CExportDlg::IDC_QUOTE_COMMENT);
    EXPECT_EQ(quoteComment.GetLabel(), "Place double quote on \"Comment\" field");
    EXPECT_TRUE(quoteComment.IsEnabled() && quoteComment.GetValue());
    EXPECT_TRUE(WithId<wxCheckBox>(dialog, CExportDlg::IDC_AUTO_EXPORT).GetValue());

    Toggle(WithId<wxCheckBox>(dialog, CExportDlg::IDC_QUOTE_ALL));
    EXPECT_FALSE(quoteComment.IsEnabled());
    EXPECT_TRUE(quoteComment.GetValue()) << "disabled, not cleared";
    Select(WithId<wxRadioButton>(dialog, CExportDlg::IDC_TAB));
    EXPECT_FALSE(customText.IsEnabled());
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_TRUE(dialog.m_bTab);
    EXPECT_TRUE(dialog.m_bQuoteAll);
}

TEST_F(ListViewWindow, ExportIsReadBackByACsvReader)
{
    auto& records = f.doc().m_arrDevices;
    // Carriage return and line feed each become one space in the export, so this comment is
    // expected as "upstairs", two spaces, "room 2".
    records[IndexOf(2)]->m_strComment = "upstairs\r\nroom 2";
    // The byte e9 is an accented e in code page 1252. The reader decodes the file with that page
    // and writes UTF-8, which matches the text taken from the list.
    records[IndexOf(2)]->m_strUsername = "Ren\xe9";
    records[IndexOf(1)]->m_strToDo = "replace, soon";
    Make();
    const fs::path target = f.dir / "devices.csv";
    // What a user does in the Export dialog: a file name, a custom separator,
    // every field quoted, the header line; then "Export / OK".
    ModalScript dialogs;
    // The script has to be set up before the command, which does not return until the dialog has
    // been closed by the click on OK.
    dialogs.Expect<CExportDlg>([&](CExportDlg& d) {
        ASSERT_TRUE(YieldUntil([&] { return d.IsShownOnScreen(); }));
        auto& customText = WithId<wxTextCtrl>(d, CExportDlg::IDC_CUSTOM_TEXT);
        EXPECT_TRUE(WithId<wxRadioButton>(d, CExportDlg::IDC_TAB).GetValue()) << "a first export offers TAB";
        EXPECT_FALSE(customText.IsEnabled());
        WithId<wxTextCtrl>(d, CExportDlg::IDC_FILENAME).SetValue(wxString::FromUTF8(target.string()));
        Select(WithId<wxRadioButton>(d, CExportDlg::IDC_CUSTOM));
        EXPECT_TRUE(customText.IsEnabled());
        customText.SetValue(";");
        Toggle(WithId<wxCheckBox>(d, CExportDlg::IDC_QUOTE_ALL));
        EXPECT_FALSE(WithId<wxCheckBox>(d, CExportDlg::IDC_QUOTE_COMMENT).IsEnabled());
        Toggle(WithId<wxCheckBox>(d, CExportDlg::IDC_INCLUDE_HEADER));
        Click(WithId<wxButton>(d, wxID_OK));
    });
    Command(WxId(ID_FILE_EXPORT));
    ASSERT_TRUE(fs::exists(target));
    // The data file's path is part of the key, so the separator is remembered for that data file.
    EXPECT_EQ(f.profile.ReadString("Settings", "ExportCustomText" + file.string()), CString(";"));

    const fs::path parsed = f.dir / "parsed.txt";
    // With -c, the first argument after the script is sys.argv[1]: the export, then the separator,
    // then the output file. Strict mode raises an error on malformed quoting, which makes the exit
    // code non-zero.
    const char* const reader = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='cp1252') as source, \
     open(sys.argv[3], 'w', encoding='utf-8', newline='') as out:
    for row in csv.reader(source, delimiter=sys.argv[2], quotechar='"', strict=True):
        out.write('\x1f'.join(row) + '\n')
)";
    ASSERT_EQ(platform::RunAndWait({"python3", "-c", reader, target.string(), ";", parsed.string()}), 0);

    // The literals are split before "Device" and "Comment" because D and C are hex digits and
    // would be read as part of the \x1f escape. The exported header has no ID and differs from the
    // window's headings in "Pri" and "\Text".
    Lines expected{"Modified\x1fLS\x1fPri\x1fReminder\x1fTo Do\x1f" "Device\x1fName\x1fIP Address\x1fUsername\x1f"
                   "MAC Address\x1fto Jack/#\x1f" "Comment\x1f/ Text\x1f\\Text\x1f- Text\x1f| Text"};
    for (long row = 0; row < List().GetItemCount(); ++row) {
        wxString line;
        // Starts at 1 because the ID column is not exported.
        for (int column = 1; column < kListColumnCount; ++column) {
            wxString cell = List().GetItemText(row, column);
            if (column == LISTCOL_COMMENT) {
                cell.Replace("\r", " ");
                cell.Replace("\n", " ");
            }
            line += (column > 1 ? "\x1f" : "") + cell;
        }
        expected.push_back(line.utf8_string());
    }
    std::ifstream in(parsed);
    Lines read;
    for (std::string line; std::getline(in, line);)
        read.push_back(line);
    EXPECT_EQ(read, expected);
    // The expected lines come from the list itself, so an empty list would match a file with just
    // a header. The count, one header and three devices, rules that out.
    EXPECT_EQ(read.size(), 4u);
}
