// Find: which objects hold the search text (whole words, letter case, each
// field, the record id), the reminder modes, the order in which repeated
// searches step through the hits, the message when nothing is found, where a
// hit is shown, the searches by record id, and the scrolling that brings a
// point into view.
#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "floorplan/find_match.h"
#include "floorplan/marker_entry.h"
#include "support/fake_view_window.h"
#include "support/live_stat_fixture.h"
#include "support/recording_peers.h"

using testing_support::FakeViewWindow;
using testing_support::LiveStatFixture;
using testing_support::RecordingPeers;

namespace {

// Compared as whole strings, so a change of wording in the program must be repeated here.
constexpr const char* kNotFound = "Cannot find the text. Check criteria/condition again.";
// An empty search leaves this text behind as the stored find text; the next dialog must show an
// empty field in its place.
constexpr const char* kNoTextEntered = "<User clicked the Find button without entering any data>";

// Switches off each text field but leaves the record id, whole word and match case options at
// their defaults. Callers rely on the record id search being on by default, and those that want no
// field at all must clear m_bFindRecID themselves.
FindOptions OnlyRecordId()
{
    FindOptions options;
    options.m_bFindName = options.m_bFindIP = options.m_bFindUsername = options.m_bFindMAC = false;
    options.m_bFindJack = options.m_bFindComment = options.m_bFindToDo = false;
    options.m_bFindSlashText = options.m_bFindBackslashText = options.m_bFindDashText = options.m_bFindPipeText = false;
    return options;
}

// One record against one search; the record starts as a computer with id 1.
struct MatchCase {
    const char* what;
    // Runs after the defaults are set and may replace the options as a whole. A case that assigns
    // OnlyRecordId() therefore sets whole word after that assignment, or the flag would be
    // overwritten.
    std::function<void(CHardware&, FindOptions&)> arrange;
    const char* text;
    bool matches;
};

class FindMatching : public ::testing::TestWithParam<MatchCase> {};

} // namespace

// The record and the options are arranged before the matcher is built, so the matcher is
// constructed from the final options and the case's text.
TEST_P(FindMatching, DecidesByWordsCaseAndFields)
{
    const auto& c = GetParam();
    CHardware record;
    record.m_nType = HWTYPE_COMPUTER;
    record.m_nRecID = 1;
    FindOptions options;
    c.arrange(record, options);
    FindMatcher matcher(options, c.text);
    EXPECT_EQ(matcher.Matches(record), c.matches) << c.what;
}

// Whole word accepts a place only when both its neighbours are a blank, a line break or the edge
// of the field. In "100 and 10" the text "10" is first met at position 0, where another 0 follows,
// so the search must go on to position 8, where the field ends. A comma or a TAB next to the text
// rejects the place. Without whole word the position doesn't matter, so id 17 and id 70 both hold
// "7".
INSTANTIATE_TEST_SUITE_P(
    Table, FindMatching,
    ::testing::Values(
        MatchCase{"whole word: a word of its own", [](CHardware& r, FindOptions& o) { r.m_strName = "PC 10"; o.m_bFindWholeWord = true; }, "10", true},
        MatchCase{"whole word: part of a longer number", [](CHardware& r, FindOptions& o) { r.m_strName = "PC 100"; o.m_bFindWholeWord = true; }, "10", false},
        MatchCase{"without whole word a part is enough", [](CHardware& r, FindOptions&) { r.m_strName = "PC 100"; }, "10", true},
        MatchCase{"whole word: a comma is no boundary", [](CHardware& r, FindOptions& o) { r.m_strComment = "room 10, floor 2"; o.m_bFindWholeWord = true; }, "10", false},
        MatchCase{"whole word: CR LF ends a word", [](CHardware& r, FindOptions& o) { r.m_strComment = "room 10\r\nfloor 2"; o.m_bFindWholeWord = true; }, "10", true},
        MatchCase{"whole word: a TAB is no boundary", [](CHardware& r, FindOptions& o) { r.m_strComment = "room\t10"; o.m_bFindWholeWord = true; }, "10", false},
        MatchCase{"whole word: field starts and ends are boundaries", [](CHardware& r, FindOptions& o) { r.m_strMAC = "10"; o.m_bFindWholeWord = true; }, "10", true},
        MatchCase{"whole word: a later place can still be a word", [](CHardware& r, FindOptions& o) { r.m_strComment = "100 and 10"; o.m_bFindWholeWord = true; }, "10", true},
        MatchCase{"letter case ignored", [](CHardware& r, FindOptions&) { r.m_strName = "PC"; }, "pc", true},
        MatchCase{"match case", [](CHardware& r, FindOptions& o) { r.m_strName = "PC"; o.m_bFindMatchCase = true; }, "pc", false},
        MatchCase{"match case, same case", [](CHardware& r, FindOptions& o) { r.m_strName = "PC"; o.m_bFindMatchCase = true; }, "PC", true},
        MatchCase{"record id as a whole word", [](CHardware& r, FindOptions& o) { r.m_nRecID = 7; o = OnlyRecordId(); o.m_bFindWholeWord = true; }, "7", true},
        MatchCase{"whole word: id 17 does not hold 7", [](CHardware& r, FindOptions& o) { r.m_nRecID = 17; o = OnlyRecordId(); o.m_bFindWholeWord = true; }, "7", false},
        MatchCase{"whole word: id 70 does not hold 7", [](CHardware& r, FindOptions& o) { r.m_nRecID = 70; o = OnlyRecordId(); o.m_bFindWholeWord = true; }, "7", false},
        MatchCase{"without whole word id 17 holds 7", [](CHardware& r, FindOptions& o) { r.m_nRecID = 17; o = OnlyRecordId(); }, "7", true},
        MatchCase{"without whole word id 70 holds 7", [](CHardware& r, FindOptions& o) { r.m_nRecID = 70; o = OnlyRecordId(); }, "7", true},
        MatchCase{"a marker's area is never searched", [](CHardware& r, FindOptions&) { r.m_nType = HWTYPE_MARKER; r.m_strJack = "70,80,"; }, "70,80", false},
        MatchCase{"a waiting marker's area is, literally type 13 only", [](CHardware& r, FindOptions&) { r.m_nType = HWTYPE_MARKER + HWTYPE_MISC_OFFSET; r.m_strJack = "70,80,"; }, "70,80", true},
        MatchCase{"a text longer than every field", [](CHardware& r, FindOptions&) { r.m_strName = "PC"; }, "a search text far longer than anything the object holds", false},
        MatchCase{"a text longer than the whole object text", [](CHardware& r, FindOptions& o) { o = OnlyRecordId(); o.m_bFindRecID = false; r.m_strName = "PC"; }, "xx", false},
        MatchCase{"the leading blank never starts a match", [](CHardware& r, FindOptions& o) { o = OnlyRecordId(); o.m_bFindRecID = false; o.m_bFindName = true; r.m_strName = "x"; }, " x", false},
        MatchCase{"an empty text is in every object", [](CHardware&, FindOptions&) {}, "", true},
        MatchCase{"bytes above 127 compare as they are", [](CHardware& r, FindOptions&) { r.m_strName = "Caf\xe9"; }, "CAF\xe9", true}));

// Tests each option from both sides: alone it must find its field, and with it off the remaining
// options must not. The first half catches an option that reads the wrong field, the second a
// field that is searched under another option as well.
TEST(FindMatchingFields, EachOptionSearchesItsOwnField)
{
    // Pointers to members pair a record's text with the option that governs it, so one loop serves
    // all the fields. A new searchable field needs a row here and a line in OnlyRecordId().
    struct Field {
        const char* name;
        CString CHardware::*text;
        bool FindOptions::*option;
    };
    const Field fields[] = {
        {"Name", &CHardware::m_strName, &FindOptions::m_bFindName},
        {"IP", &CHardware::m_strIP, &FindOptions::m_bFindIP},
        {"Username", &CHardware::m_strUsername, &FindOptions::m_bFindUsername},
        {"MAC", &CHardware::m_strMAC, &FindOptions::m_bFindMAC},
        {"Jack", &CHardware::m_strJack, &FindOptions::m_bFindJack},
        {"Comment", &CHardware::m_strComment, &FindOptions::m_bFindComment},
        {"/", &CHardware::m_strSlashText, &FindOptions::m_bFindSlashText},
        {"\\", &CHardware::m_strBackslashText, &FindOptions::m_bFindBackslashText},
        {"-", &CHardware::m_strDashText, &FindOptions::m_bFindDashText},
        {"|", &CHardware::m_strPipeText, &FindOptions::m_bFindPipeText},
        {"To Do", &CHardware::m_strToDo, &FindOptions::m_bFindToDo},
    };
    for (const auto& field : fields) {
        CHardware record;
        record.m_nType = HWTYPE_PRINTER;
        record.m_nRecID = 3;
        record.*field.text = "needle";
        FindOptions alone = OnlyRecordId();
        // OnlyRecordId() leaves the id search on; with that off too, the field under test is the
        // only one searched.
        alone.m_bFindRecID = false;
        alone.*field.option = true;
        EXPECT_TRUE(FindMatcher(alone, "needle").Matches(record)) << field.name;
        // Here the defaults apply, with just this option taken away. The needle stands in no other
        // field, so a match would mean that a different option reads this one.
        FindOptions allButIt;
        allButIt.*field.option = false;
        EXPECT_FALSE(FindMatcher(allButIt, "needle").Matches(record)) << field.name;
    }
}

// The matcher searches field by field, which must decide as the search of
// the whole joined text does: random texts of blanks, word breaks and letters
// of both cases, and search texts cut from them.
TEST(FindMatchingFields, FieldByFieldDecidesAsTheJoinedText)
{
    // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
    std::mt19937 random(20081217);
    // Only eleven characters, so that short random texts often hold the search text. The comma,
    // TAB and hyphen sit beside the blank and line breaks to try characters that look like word
    // boundaries.
    const std::string alphabet = "aAbB1 ,\t\r\n-";
    // The length runs from 0 to most inclusive, so empty fields and empty search texts occur as
    // well.
    auto text = [&](std::size_t most) {
        std::string t(random() % (most + 1), ' ');
        for (char& c : t)
            c = alphabet[random() % alphabet.size()];
        return t;
    };
    int matches = 0;
    for (int round = 0; round < 4000; ++round) {
        CHardware record;
        // Alternates the types because a marker's m_strJack is left out of the search while a
        // jack's is included.
        record.m_nType = round % 2 ? HWTYPE_MARKER : HWTYPE_JACK;
        record.m_nRecID = int(random() % 120);
        record.m_strName = text(6);
        record.m_strJack = text(6);
        record.m_strComment = text(12);
        record.m_strToDo = text(4);
        FindOptions options;
        options.m_bFindWholeWord = random() % 2;
        options.m_bFindMatchCase = random() % 2;
        options.m_bFindName = random() % 4 != 0;
        const std::string search = text(3);
        std::string joined;
        // Builds the reference answer: ObjectText joins what the options allow, and TextMatches
        // then searches that one string. The matcher under test gets the record itself and must
        // come to the same decision, including at the seams between fields.
        FindMatcher::ObjectText(record, options, joined);
        CString folded(joined), wanted(search);
        // TextMatches takes no letter case option, so both sides are folded beforehand. The
        // folding works on copies, which keeps the text in the failure message as it was
        // generated.
        if (!options.m_bFindMatchCase) {
            folded.MakeUpper();
            wanted.MakeUpper();
        }
        const bool expected = FindMatcher::TextMatches(folded.view(), wanted.view(), options.m_bFindWholeWord);
        EXPECT_EQ(FindMatcher(options, search).Matches(record), expected)
            << "[" << search << "] in [" << joined << "] whole word " << options.m_bFindWholeWord << " case "
            << options.m_bFindMatchCase;
        matches += expected ? 1 : 0;
    }
    // Two searches that both answered no each time would agree in all 4000 rounds. Asking for more
    // than 400 hits, a tenth of the rounds, rules that out.
    EXPECT_GT(matches, 400) << "the cases cover hits as well as misses";
}

namespace {

// A dialog that answers as the test says, and counts its showings.
class ScriptedFindDialog final : public FindDialog {
public:
    // Returning true stands for the dialog's Find Next button and false for Cancel. Without a
    // scripted answer the dialog cancels, and the showing is counted in either case.
    bool Run(FindForm& form) override
    {
        ++shown;
        return answer ? answer(form) : false;
    }
    std::function<bool(FindForm&)> answer;
    int shown = 0;
};

// Drives the real view and document with a fake window, recorded peers and a scripted dialog.
// Tests add records, run a command, then read the selection, the messages and the recorded calls.
class FindCommand : public ::testing::Test {
protected:
    FindCommand()
    {
        // Otherwise a hit would start a Live Stat run as well; the one test about that turns it on
        // again.
        doc().m_bLSAutoPerform = false;
        view().AttachWindow(&window);
        view().AttachPeers(&peers);
        view().AttachFindDialog(&dialog);
    }

    CTarvelloDoc& doc() { return t.doc(); }
    CTarvelloView& view() { return *t.view; }
    // Appends to the device array, so the order of the calls is the order in which the search
    // meets the records. The returned reference stays valid while more records are added, because
    // the array holds pointers and growing it moves only those.
    CHardware& Add(int type, int id, const char* name, FloorPoint at = {100, 100})
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_nRecID = id;
        record->m_strName = name;
        record->m_ptPos = at;
        doc().m_arrDevices.push_back(std::move(record));
        return *doc().m_arrDevices.back();
    }
    // Sets the text where the dialog would have left it, then runs the command that shows no
    // dialog. Repeating the call with the same text continues the search; a different text begins
    // a new one.
    void FindNext(const CString& text)
    {
        view().m_dlgFind.m_strFindText = text;
        view().OnEditFindNext();
    }
    // Lists the ids in array order, and leaves out records whose type is zero or negative.
    // Comparing with a one-element list thus also proves that the previous hit was deselected.
    std::vector<int> Selected() const
    {
        std::vector<int> ids;
        for (const auto& record : t.f.document->m_arrDevices)
            if (record->m_nType > 0 && record->m_bSelected)
                ids.push_back(record->m_nRecID);
        return ids;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& message : t.f.ui.messages)
            texts.push_back(message.text.Utf8());
        return texts;
    }
    // Compares the complete recorded string, so a call recorded with an argument is found only
    // when the argument is given too. The record is not cleared between searches within a test.
    bool Called(const std::string& call) const
    {
        return std::find(peers.calls.begin(), peers.calls.end(), call) != peers.calls.end();
    }

    LiveStatFixture t;
    FakeViewWindow window;
    RecordingPeers peers;
    ScriptedFindDialog dialog;
};

using Ids = std::vector<int>;

} // namespace

TEST_F(FindCommand, FindNextStepsThroughTheHitsInArrayOrderAndStartsAgain)
{
    Add(HWTYPE_COMPUTER, 1, "ws-01");
    Add(HWTYPE_PRINTER, 2, "printer");
    Add(HWTYPE_LAPTOP, 3, "ws-03");

    FindNext("ws");
    EXPECT_EQ(Selected(), Ids{1});
    // The count covers all the hits in the array, here ws-01 and ws-03, although one search
    // selects a single object.
    EXPECT_EQ(view().m_nFoundCount, 2);
    EXPECT_FALSE(view().m_bFindNoHit);
    FindNext("WS-0");
    EXPECT_EQ(Selected(), Ids{1}) << "another text starts at the first record again";
    FindNext("WS-0");
    EXPECT_EQ(Selected(), Ids{3}) << "the next search starts after the hit";
    FindNext("WS-0");
    EXPECT_EQ(Selected(), Ids{1}) << "past the last hit it starts at the first record again";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FindCommand, TheDialogsFindNextTakesItsOptionsAndCancelChangesNothing)
{
    Add(HWTYPE_COMPUTER, 1, "PC");
    Add(HWTYPE_COMPUTER, 2, "pc");
    // Runs inside OnEditFind, after the view has filled the form and before it reads the form
    // back. The expectations therefore check what the user would see, and the assignments act as
    // the user's input.
    dialog.answer = [](FindForm& form) {
        EXPECT_TRUE(form.m_bRecID) << "the dialog shows the view's options";
        EXPECT_FALSE(form.m_bMatchCase);
        form.m_strFindText = "pc";
        form.m_bMatchCase = true;
        return true;
    };
    view().OnEditFind();
    // With match case on, "PC" is no hit for "pc", so the first record is passed over and the
    // count is 1 rather than 2.
    EXPECT_EQ(Selected(), Ids{2});
    EXPECT_TRUE(view().m_find.m_bFindMatchCase) << "kept for Find Next";
    EXPECT_EQ(view().m_nFoundCount, 1);

    // The form is changed before the dialog is cancelled, so this shows that an edited form is
    // dropped and not just an untouched one.
    dialog.answer = [](FindForm& form) {
        form.m_strTypedText = "typed, then Cancel";
        return false;
    };
    view().OnEditFind();
    EXPECT_EQ(Selected(), Ids{2}) << "not even the selection changes";
    EXPECT_TRUE(view().m_find.m_bFindMatchCase);
    EXPECT_TRUE(view().m_find.m_bFindName);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(dialog.shown, 2);

    view().OnEditFindNext();
    EXPECT_EQ(dialog.shown, 2) << "Find Next shows no dialog";
    EXPECT_EQ(Selected(), Ids{2}) << "the one hit with match case again";
}

// Due means both flags together: record 1 has a reminder that isn't due, record 3 a due flag
// without a reminder, and only record 2 has both. The due search finds that one, while the plain
// reminder search finds 1 and 2.
TEST_F(FindCommand, ReminderModesLookAtTheRemindersOnly)
{
    CHardware& set = Add(HWTYPE_COMPUTER, 1, "a");
    set.m_bReminder = true;
    CHardware& due = Add(HWTYPE_PRINTER, 2, "b");
    due.m_bReminder = due.m_bReminderDue = true;
    Add(HWTYPE_LAPTOP, 3, "c").m_bReminderDue = true; // due flag left from a cleared reminder
    // A text that matches nothing and a switched-off name field would make an ordinary search
    // fail, so a hit here proves that the reminder modes ignore both.
    view().m_dlgFind.m_strFindText = "text that nothing holds";
    view().m_find.m_bFindName = false;

    view().OnEditFindReminderDue();
    EXPECT_EQ(Selected(), Ids{2});
    EXPECT_EQ(view().m_nFoundCount, 1);
    EXPECT_TRUE(view().m_bShowFound) << "the drawing shows the due line";
    EXPECT_FALSE(view().m_find.m_bFindReminderDue) << "F4 leaves the options as they were";
    EXPECT_FALSE(view().m_find.m_bFindName);
    EXPECT_FALSE(view().m_find.m_bFindNoDialog);

    // The reminder mode chosen in the dialog stays in force, which is why the Find Next below goes
    // on to record 2 instead of looking for the text.
    dialog.answer = [](FindForm& form) {
        form.m_bReminder = true;
        return true;
    };
    view().OnEditFind();
    EXPECT_EQ(Selected(), Ids{1});
    EXPECT_EQ(view().m_nFoundCount, 2);
    EXPECT_TRUE(view().m_bShowFound);
    view().OnEditFindNext();
    EXPECT_EQ(Selected(), Ids{2});
}

TEST_F(FindCommand, AnEmptyTextFindsNothingAndTheNextDialogShowsItEmpty)
{
    Add(HWTYPE_COMPUTER, 1, "a").m_bSelected = true;
    Add(HWTYPE_PRINTER, 2, "b");
    // An object waiting in the Discovered window, which is counted like those on the floor and
    // makes the third hit.
    Add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 3, "c");

    FindNext("");
    EXPECT_TRUE(Selected().empty()) << "the selection is cleared";
    EXPECT_EQ(Messages(), std::vector<std::string>{kNotFound});
    EXPECT_EQ(t.f.ui.messages[0].icon, platform::MessageIcon::Stop);
    EXPECT_EQ(t.f.ui.messages[0].buttons, platform::MessageButtons::Ok);
    // Counting and selecting part ways for an empty text. The matcher finds it in every object, so
    // the count is 3, yet the search selects none of them and reports that nothing was found.
    EXPECT_EQ(view().m_nFoundCount, 3) << "the count takes the text as it is";
    EXPECT_TRUE(view().m_bFindNoHit);
    EXPECT_EQ(view().m_dlgFind.m_strFindText, kNoTextEntered);

    // The expectation sits in the callback and would pass unnoticed if the dialog never appeared;
    // the count of showings below proves that it ran.
    dialog.answer = [](FindForm& form) {
        EXPECT_EQ(form.m_strFindText, "");
        return false;
    };
    view().OnEditFind();
    EXPECT_EQ(dialog.shown, 1);
}

// The earlier selection is cleared even though no new hit replaces it, and the count drops to 0
// together with the message.
TEST_F(FindCommand, ATextLongerThanEveryFieldSaysSo)
{
    Add(HWTYPE_COMPUTER, 1, "pc").m_bSelected = true;
    FindNext(CString(std::string(5000, 'x')));
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(view().m_nFoundCount, 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{kNotFound});
}

TEST_F(FindCommand, APositionPastTheEndAfterDeletesSearchesNothingOnceThenStartsAgain)
{
    Add(HWTYPE_COMPUTER, 1, "pc");
    Add(HWTYPE_COMPUTER, 2, "pc");
    Add(HWTYPE_PRINTER, 3, "printer");
    FindNext("pc");
    FindNext("pc");
    ASSERT_EQ(Selected(), Ids{2});
    // The last hit was the second record, so the next search would begin at the third. With two
    // records gone only the first is left, and the stored position lies beyond the end of the
    // array.
    doc().m_arrDevices.resize(doc().m_arrDevices.size() - 2); // another instance deleted 2 and 3

    FindNext("pc");
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{kNotFound});
    // The failed search puts the position back to 0, and that is what lets the same text find
    // record 1 on the next call.
    EXPECT_EQ(view().m_find.m_nFindPos, 0);
    FindNext("pc");
    EXPECT_EQ(Selected(), Ids{1});
}

TEST_F(FindCommand, AFloorHitIsScrolledIntoViewHoveredAndFocused)
{
    // A floor larger than the client area, so that there is room to scroll and the far object
    // starts outside the view.
    doc().m_bmFloor = {4000, 3000};
    Add(HWTYPE_COMPUTER, 1, "near", {100, 100});
    CHardware& far = Add(HWTYPE_COMPUTER, 2, "far away", {2000, 1500});

    FindNext("far");
    EXPECT_EQ(Selected(), Ids{2});
    ASSERT_FALSE(window.scrolledTo.empty());
    // Half the client area is subtracted from the object's position: 2000 - 400 gives 1600 and
    // 1500 - 300 gives 1200.
    EXPECT_EQ(window.scroll, (FloorPoint{2000 - 400, 1500 - 300})) << "centred in the 800 x 600 client area";
    EXPECT_TRUE(far.m_bHighlight) << "the hover look, as if the pointer rested on it";
    EXPECT_EQ(window.focusTaken, 1);
    EXPECT_FALSE(Called("ShowDiscovered"));
}

// HWTYPE_MISC_OFFSET added to a type marks an object that waits in the Discovered window. A hit
// there goes to that window through the peers, so the floor neither scrolls nor takes the focus.
TEST_F(FindCommand, AHitInTheDiscoveredWindowBringsItUpAndLeavesTheFloor)
{
    // A starting position other than the origin, as a user would have after scrolling the floor.
    window.scroll = {50, 60};
    Add(HWTYPE_COMPUTER, 1, "floor pc");
    Add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 2, "waiting pc");

    FindNext("waiting");
    EXPECT_EQ(Selected(), Ids{2});
    EXPECT_TRUE(Called("ScrollDiscoveredToSelection"));
    EXPECT_TRUE(Called("ShowDiscovered"));
    EXPECT_TRUE(window.scrolledTo.empty()) << "the floor does not scroll";
    EXPECT_EQ(window.focusTaken, 0);

    // With waiting objects excluded the same record is no longer a hit. The text differs from the
    // one before, so the search begins at the first record and still finds nothing.
    view().m_find.m_bFindDiscovered = false;
    FindNext("waiting pc");
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{kNotFound});
    EXPECT_TRUE(Called("RedrawDiscovered")) << "the window shows its objects deselected";
}

TEST_F(FindCommand, AHitRunsLiveStatNowUnlessLiveStatIsTracked)
{
    // The fixture's constructor turned this off. With it on, the hit is selected first and then
    // checked at once, so the log line speaks of one object.
    doc().m_bLSAutoPerform = true;
    Add(HWTYPE_COMPUTER, 1, "pc");
    FindNext("pc");
    EXPECT_TRUE(t.Logged("Processing Live Stat Now on 1 selected object(s)..."));
}

TEST_F(FindCommand, AMarkerHitIsTheChosenMarkerAndHiddenKindsAreFoundToo)
{
    CHardware& marker = Add(HWTYPE_MARKER, 4, "");
    marker.m_strComment = "Room 4";
    // A marker keeps the corners of its area in m_strJack as x,y pairs. This square runs from
    // 50,50 to 200,200 and holds the icon at 100,100, so the hover pass that follows a hit finds
    // the pointer inside the marker.
    marker.m_strJack = "50,50,200,50,200,200,50,200,"; // around its icon, so the hover keeps it
    // The bit for a type is its number less one. Clearing it hides all markers, yet the search
    // must still find them.
    doc().m_nShowFlags &= ~(1 << (HWTYPE_MARKER - 1));
    FindNext("Room 4");
    EXPECT_EQ(Selected(), Ids{4});
    EXPECT_EQ(view().m_nSelMarkerID, 4);
    EXPECT_FALSE(view().m_bFindNoHit) << "the drawing shows the selected hidden marker";
}

namespace {

struct ScrollCase {
    const char* what;
    FloorPoint scroll;
    FloorPoint point;
    int zoom;
    // The scroll position expected afterwards, or no value when the window must not be scrolled at
    // all.
    std::optional<FloorPoint> scrolledTo;
};

class ScrollToFloorPointCase : public ::testing::TestWithParam<ScrollCase> {};

} // namespace

// Each case starts from a given scroll position, asks for one point and looks at where the window
// ends up. An empty record of scrolls is the stricter check for points in view, as it also rules
// out a scroll to the same place.
TEST_P(ScrollToFloorPointCase, ScrollsOnlyWhenOutsideTheClientAreaLessItsMargin)
{
    const auto& c = GetParam();
    LiveStatFixture t;
    FakeViewWindow window;
    window.scroll = c.scroll;
    t.view->AttachWindow(&window);
    t.doc().m_nZoomPercent = c.zoom;
    // With odd sizes the halves truncate to 400 and 300. The 20-pixel margin puts the right limit
    // at 1000 + 801 - 20 = 1781 and the bottom limit at 1000 + 601 - 20 = 1581; both of those
    // count as outside.
    t.f.ui.clientSize = {801, 601};
    t.view->ScrollToFloorPoint(c.point.x, c.point.y);
    if (c.scrolledTo)
        EXPECT_EQ(window.scroll, *c.scrolledTo) << c.what;
    else
        EXPECT_TRUE(window.scrolledTo.empty()) << c.what;
}

// When either coordinate is out, both are centred: the point 1500,1000 is out only at the top, yet
// x moves as well, to 1500 - 400 = 1100. Results below zero become 0, as for the point 10,20. Zoom
// is applied before centring: at 50 percent 2001 becomes 1000 and 1001 becomes 500, which gives
// the position 600,200.
INSTANTIATE_TEST_SUITE_P(
    Margins, ScrollToFloorPointCase,
    ::testing::Values(
        ScrollCase{"inside", {1000, 1000}, {1500, 1300}, 100, std::nullopt},
        ScrollCase{"on the left edge counts as out", {1000, 1000}, {1000, 1300}, 100, FloorPoint{600, 1000}},
        ScrollCase{"one pixel right of the left edge", {1000, 1000}, {1001, 1300}, 100, std::nullopt},
        ScrollCase{"on the top edge counts as out", {1000, 1000}, {1500, 1000}, 100, FloorPoint{1100, 700}},
        ScrollCase{"left of the window", {1000, 1000}, {900, 1300}, 100, FloorPoint{500, 1000}},
        ScrollCase{"the last column before the right margin", {1000, 1000}, {1780, 1300}, 100, std::nullopt},
        ScrollCase{"in the 20-pixel right margin", {1000, 1000}, {1781, 1300}, 100, FloorPoint{1381, 1000}},
        ScrollCase{"the last row before the bottom margin", {1000, 1000}, {1500, 1580}, 100, std::nullopt},
        ScrollCase{"in the 20-pixel bottom margin", {1000, 1000}, {1500, 1581}, 100, FloorPoint{1100, 1281}},
        ScrollCase{"centring stops at the floor's corner", {500, 500}, {10, 20}, 100, FloorPoint{0, 0}},
        ScrollCase{"zoomed positions truncate", {0, 0}, {2001, 1001}, 50, FloorPoint{1000 - 400, 500 - 300}}));

TEST_F(FindCommand, GoToDeviceByIdSelectsThatIdAloneAndPutsTheOptionsBack)
{
    // The decoys stand before the real target in the array: 17 and 70 contain the digit 7, and
    // others hold "7" as a name or "/" text. A search by part of the id or through the text fields
    // would stop at one of them.
    Add(HWTYPE_COMPUTER, 17, "id 7 is not mine");
    Add(HWTYPE_COMPUTER, 70, "7");
    Add(HWTYPE_JACK, 3, "").m_strSlashText = "7";
    Add(HWTYPE_PRINTER, 7, "printer");
    Add(HWTYPE_CAMERA + HWTYPE_MISC_OFFSET, 8, "waiting");
    // These differ from the defaults on purpose. If the command reset the options instead of
    // restoring them, the checks below would notice.
    view().m_find.m_bFindMatchCase = true;
    view().m_find.m_bFindDiscovered = false;
    view().m_find.m_bFindSlashText = false;
    view().m_dlgFind.m_strFindText = "user's text";

    view().GoToDeviceById(7);
    EXPECT_EQ(Selected(), Ids{7});
    EXPECT_EQ(view().m_dlgFind.m_strFindText, "user's text");
    EXPECT_TRUE(view().m_find.m_bFindMatchCase);
    EXPECT_FALSE(view().m_find.m_bFindDiscovered);
    EXPECT_FALSE(view().m_find.m_bFindSlashText);
    EXPECT_TRUE(view().m_find.m_bFindName);
    // The visible find text is restored but the last searched text is not. As the two now differ,
    // the next Find counts as a new search and doesn't continue from the device found here.
    EXPECT_EQ(view().m_find.m_strLastFindText, "7") << "the user's next Find starts at the first record";

    view().GoToDeviceById(8);
    EXPECT_EQ(Selected(), Ids{8}) << "waiting objects are found whatever the user's options";
    EXPECT_TRUE(Called("ShowDiscovered"));
    EXPECT_TRUE(Messages().empty());

    // An unknown id ends like any failed search: the old selection is cleared and the usual
    // message appears.
    view().GoToDeviceById(99);
    EXPECT_TRUE(Selected().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{kNotFound});
}

TEST_F(FindCommand, TheMarkerListChoosesByRecordIdAndKeepsTheChoice)
{
    // A jack whose "/" text holds the marker's id as a word, earlier in the array.
    Add(HWTYPE_JACK, 3, "", {700, 500}).m_strSlashText = "12";
    CHardware& marker = Add(HWTYPE_MARKER, 12, "", {300, 200});
    marker.m_strComment = "Room 12";
    // The icon at 300,200 lies outside this area, so a hover pass at the icon finds no marker
    // under the pointer and could clear the choice just made.
    marker.m_strJack = "0,0,10,0,10,10,0,10,"; // an area far from its icon
    const CString entry = MarkerListEntry(marker);

    view().OnSelchangeMarkerCombo(entry);
    EXPECT_EQ(Selected(), Ids{12});
    EXPECT_EQ(view().m_nSelMarkerID, 12) << "the hover pass at the icon does not take the choice back";
    ASSERT_FALSE(peers.calls.empty());
    // It must be the last call, because an earlier one could be undone by the hover pass; at the
    // end the list has to show the chosen entry.
    EXPECT_EQ(peers.calls.back(), "SelectMarkerEntry " + entry.str());
    EXPECT_GE(window.focusTaken, 1);
    EXPECT_TRUE(view().m_find.m_bFindSlashText) << "the user's options are back";
    // The list hands over only the entry's text, so the record id must be readable from that text
    // again.
    EXPECT_EQ(CTarvelloView::MarkerIdFromEntry(entry), 12);
}
