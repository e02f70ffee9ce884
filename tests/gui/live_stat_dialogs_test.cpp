// The Live Stat/Discover options dialog and the criteria dialog inside it, as
// a user works them: what reaches the data file, what Cancel and Escape keep,
// and the messages that keep the dialog open.
#include <gtest/gtest.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>

#include "dialogs/live_stat_criteria_dlg.h"
#include "dialogs/live_stat_options_dlg.h"
#include "floorplan/view_core.h"
#include "gui/dialog_controls.h"
#include "gui/modal_script.h"
#include "livestat/criteria.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;

namespace {

// Drives the options dialog through the view's own command, on a document that the constructor has
// saved to a file in the fixture's directory. A test first queues in a ModalScript what to do in
// each dialog, in the order the dialogs open, and then calls RunOptions. The results are read
// afterwards from the profile and, through Saved(), from a second document opened on the same
// file, so a change that stayed in memory does not pass. The members f, file and view are shared
// by the helpers and the tests.
class LiveStatDialogsTest : public ::testing::Test {
protected:
    LiveStatDialogsTest()
    {
        // The check below is an EXPECT because an ASSERT returns from its function, which a
        // constructor does not allow. Saved() has the same limit, as it returns a value.
        auto& doc = f.MakeNewDocument();
        file = f.dir / "floor.tl";
        EXPECT_TRUE(doc.OnSaveDocument(file));
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        view->OnInitialUpdate();
    }
    CTarvelloDoc& doc() { return f.doc(); }
    void AddRange(const char* first, const char* last)
    {
        // A range keeps its first address in the name field and its last in the IP field;
        // SavedRanges() joins them in that order. The record is added in memory and not written
        // here.
        auto record = std::make_unique<CHardware>();
        record->m_nType = HWTYPE_LD_RANGE;
        record->m_strName = first;
        record->m_strIP = last;
        doc().m_arrDevices.push_back(std::move(record));
    }
    // The records as the data file holds them now.
    RecordArray Saved()
    {
        // A separate fixture reads the file, so the document under test stays as it is. The
        // records are moved out because that fixture ends with this call.
        DocumentFixture other;
        auto& theirs = other.MakeDocument();
        EXPECT_TRUE(theirs.OnOpenDocument(file));
        return std::move(theirs.m_arrDevices);
    }
    std::vector<std::string> SavedRanges()
    {
        std::vector<std::string> ranges;
        for (const auto& record : Saved())
            if (record->m_nType == HWTYPE_LD_RANGE)
                ranges.push_back(record->m_strName.str() + "-" + record->m_strIP.str());
        return ranges;
    }
    void RunOptions()
    {
        LiveStatOptionsRunner runner(nullptr);
        view->OnToolsLiveStatOptions(runner);
    }

    // Declared before view, so it is destroyed after it: the view is built on the document and the
    // ui that live in f.
    DocumentFixture f;
    std::filesystem::path file;
    std::unique_ptr<CTarvelloView> view;
};

std::string Value(wxDialog& dialog, const char* name)
{
    return Named<wxTextCtrl>(dialog, name).GetValue().utf8_string();
}

// The kind items end in blanks and the type number.
void ChooseKind(wxChoice& kinds, const char* name)
{
    // The blank after the name keeps "Jack" from matching a longer kind that starts the same way.
    // Without a match the choice stays as it was and no failure is reported here.
    for (unsigned i = 0; i < kinds.GetCount(); ++i)
        if (kinds.GetString(i).StartsWith(wxString(name) + " "))
            Choose(kinds, kinds.GetString(i));
}

void Scroll(wxScrollBar& bar, wxEventType type, int position = 0)
{
    // ProcessWindowEvent runs the handlers before it returns, so a test can check the rows on the
    // next line. The event object is set by hand because an event built this way has none.
    wxScrollEvent event(type, bar.GetId(), position, wxVERTICAL);
    event.SetEventObject(&bar);
    bar.ProcessWindowEvent(event);
}

} // namespace

TEST_F(LiveStatDialogsTest, RangesPageAndEscapeRightAfterTypingKeepsTheTextButNotTheNumbers)
{
    for (int i = 1; i <= 5; ++i) {
        CString first, last;
        first.Format("10.0.%d.1", i);
        last.Format("10.0.%d.20", i);
        AddRange(first.c_str(), last.c_str());
    }
    ModalScript script;
    script.Expect<CLiveStatOptionsDlg>([](wxDialog& dialog) {
        auto& bar = Named<wxScrollBar>(dialog, "ranges");
        EXPECT_TRUE(bar.IsShown());
        // The difference is the highest position of the first row: 5 - 3 = 2, which puts ranges 3,
        // 4 and 5 in the rows.
        EXPECT_EQ(bar.GetRange() - bar.GetThumbSize(), 2) << "five ranges, three rows";
        EXPECT_EQ(Value(dialog, "from0"), "10.0.1.1");
        Scroll(bar, wxEVT_SCROLL_PAGEDOWN);
        EXPECT_EQ(bar.GetThumbPosition(), 2);
        EXPECT_EQ(Value(dialog, "from0"), "10.0.3.1");
        EXPECT_EQ(Value(dialog, "to2"), "10.0.5.20");
        // ChangeValue sends no text event, so 77 merely stands in the control when the dialog is
        // left.
        Named<wxTextCtrl>(dialog, "runSeconds").ChangeValue("77");
        // The bar is at position 2, so row 2 is the fifth range: the edit has to land in 10.0.5.x,
        // not in the third record. The final true sends Escape straight after the typing.
        TypeInto(dialog, Named<wxTextCtrl>(dialog, "to2"), "10.0.5.99", true);
    });
    // Taken before the dialog runs, and divided by 1000 because the profile keeps seconds.
    const int runSeconds = doc().m_nLSPeriodMs / 1000;
    RunOptions();
    EXPECT_EQ(SavedRanges(), (std::vector<std::string>{"10.0.1.1-10.0.1.20", "10.0.2.1-10.0.2.20",
                                                       "10.0.3.1-10.0.3.20", "10.0.4.1-10.0.4.20",
                                                       "10.0.5.1-10.0.5.99"}));
    EXPECT_EQ(f.profile.ReadInt("Settings", "LSRunSec"), runSeconds) << "Escape exchanges no number";
    // With a period of 77 from the start, the check above could not tell a kept value from a
    // stored one.
    EXPECT_NE(runSeconds, 77);
}

TEST_F(LiveStatDialogsTest, CloseRefusesANumberOutOfRangeThenTakesTheValues)
{
    ModalScript script;
    script.Expect<CLiveStatOptionsDlg>([](wxDialog& dialog) {
        // One above the upper limit of 65000.
        Named<wxTextCtrl>(dialog, "runSeconds").ChangeValue("65001");
        Named<wxTextCtrl>(dialog, "devicesPerRun").ChangeValue("12");
        Toggle(Named<wxCheckBox>(dialog, "autoStart"));
        // The new row is left blank on purpose: it is what fails once the number has been put
        // right.
        Click(Named<wxButton>(dialog, "add"));
        EXPECT_TRUE(Named<wxTextCtrl>(dialog, "from0").IsShown());
        Click(*dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)));
        EXPECT_TRUE(dialog.IsModal()) << "the range message keeps the dialog open";
        EXPECT_EQ(wxWindow::FindFocus(), &Named<wxTextCtrl>(dialog, "runSeconds"));
        Named<wxTextCtrl>(dialog, "runSeconds").ChangeValue("9");
        Click(*dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)));
    });
    // The empty range fails its check: the dialog opens again and says so.
    script.Expect<CLiveStatOptionsDlg>([](wxDialog& dialog) {
        EXPECT_EQ(Value(dialog, "runSeconds"), "9");
        // This was the one range, so its row disappears and no blank entry is left to refuse.
        Click(Named<wxButton>(dialog, "delete0"));
        EXPECT_FALSE(Named<wxTextCtrl>(dialog, "from0").IsShown());
        dialog.Close();
    });
    RunOptions();
    // The order shows that the ranges are checked after the numbers have passed.
    EXPECT_EQ(script.messages, (std::vector<std::string>{"Please enter an integer between 1 and 65000.",
                                                           "Invalid IP Address/Range or entry cannot be blank"}));
    EXPECT_EQ(f.profile.ReadInt("Settings", "LSRunSec"), 9);
    EXPECT_EQ(f.profile.ReadInt("Settings", "LSNumPerRun"), 12);
    EXPECT_EQ(f.profile.ReadInt("Settings", "LSAutoStart"), 0);
    EXPECT_TRUE(SavedRanges().empty());
    EXPECT_EQ(f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
}

TEST_F(LiveStatDialogsTest, CriteriaEditsReachTheFileWhateverWayTheDialogCloses)
{
    ModalScript script;
    script.Expect<CLiveStatOptionsDlg>([](wxDialog& options) {
        // The criteria dialog opens inside this click, so its step below runs before the OK on the
        // next line.
        Click(Named<wxButton>(options, "criteria"));
        Click(*dynamic_cast<wxButton*>(options.FindWindow(wxID_OK)));
    });
    script.Expect<CLiveStatCriteriaDlg>([](wxDialog& criteria) {
        auto& kinds = Named<wxChoice>(criteria, "kinds");
        EXPECT_TRUE(kinds.GetStringSelection().StartsWith("Computer"));
        EXPECT_EQ(Named<wxChoice>(criteria, "command0").GetStringSelection(), "Ping");
        EXPECT_FALSE(Named<wxTextCtrl>(criteria, "argument1").IsEnabled()) << "Name: Do Nothing";

        ChooseKind(kinds, "Jack");
        // The commands on offer depend on the kind: this one is there for a jack and gone again
        // for a printer.
        EXPECT_NE(Named<wxChoice>(criteria, "command0").FindString("Match to Jack#", true), wxNOT_FOUND);
        EXPECT_FALSE(Named<wxChoice>(criteria, "command1").IsEnabled());
        EXPECT_TRUE(Named<wxChoice>(criteria, "command5").IsEnabled());
        ChooseKind(kinds, "Printer");
        EXPECT_EQ(Named<wxChoice>(criteria, "command0").FindString("Match to Jack#", true), wxNOT_FOUND);

        Choose(Named<wxChoice>(criteria, "command1"), "Search in Text File");
        EXPECT_EQ(Named<wxStaticText>(criteria, "hint").GetLabelText(), "<Filename>");
        Choose(Named<wxChoice>(criteria, "condition1"), "On/Off");
        TypeInto(criteria, Named<wxTextCtrl>(criteria, "search1"), "lab");
        TypeInto(criteria, Named<wxTextCtrl>(criteria, "argument1"), "Hello world", true);
    });
    RunOptions();

    // Kept in a variable because FindCriteria returns a pointer into the array, which would dangle
    // if the array were a temporary.
    const auto saved = Saved();
    const CHardware* name = FindCriteria(saved, HWTYPE_PRINTER, 1);
    ASSERT_NE(name, nullptr);
    // A criteria record spreads its row over general fields: command in the name, condition in the
    // comment, search text in the MAC, argument in the IP.
    EXPECT_EQ(name->m_strName, "Search in Text File");
    EXPECT_EQ(name->m_strComment, "On/Off");
    EXPECT_EQ(name->m_strMAC, "lab");
    EXPECT_EQ(name->m_strIP, "Hello world") << "typed right before Escape";
}

TEST_F(LiveStatDialogsTest, ResetAsksFirstAndNoKeepsEverything)
{
    // Set to something other than the default Ping, so that a reset can be seen.
    FindCriteria(doc().m_arrDevices, HWTYPE_COMPUTER, 0)->m_strName = "Registry";
    ModalScript script;
    script.Expect<CLiveStatOptionsDlg>([](wxDialog& options) {
        Click(Named<wxButton>(options, "criteria"));
        options.Close();
    });
    script.Expect<CLiveStatCriteriaDlg>([](wxDialog& criteria) {
        Click(Named<wxButton>(criteria, "reset"));
        EXPECT_EQ(Named<wxChoice>(criteria, "command0").GetStringSelection(), "Registry");
        Click(Named<wxButton>(criteria, "reset"));
        EXPECT_EQ(Named<wxChoice>(criteria, "command0").GetStringSelection(), "Ping");
        criteria.Close();
    });
    // Used in order, one for each question: the first click on reset gets No, the second Yes.
    script.answers = {wxID_NO, wxID_YES};
    RunOptions();
    EXPECT_EQ(script.messages,
              (std::vector<std::string>(2, "Are you sure you want to reset all the Devices' Criteria settings?")));
    // The temporary array lives to the end of this statement, so the pointer into it is still good
    // here.
    EXPECT_EQ(FindCriteria(Saved(), HWTYPE_COMPUTER, 0)->m_strName, "Ping");
}
