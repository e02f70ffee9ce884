// The criteria dialog's logic: the lists as a sorted list shows them, which
// controls each command enables, the worked examples, and every change going
// straight into the kind's criteria record, clearing the text-search file
// times of the kind's floor objects.
#include <gtest/gtest.h>

#include "livestat/criteria_editor.h"

namespace {

// Owns the records that an editor under test reads and writes: the default criteria first, then
// one object each of a computer, a computer with HWTYPE_MISC_OFFSET and a printer. Each test
// declares the fixture before the editor built on its records, so the records outlive the editor.
struct EditorFixture {
    EditorFixture()
    {
        BuildDefaultCriteria(records, false);
        AddObject(HWTYPE_COMPUTER);
        AddObject(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET);
        AddObject(HWTYPE_PRINTER);
    }
    CHardware& AddObject(int type)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        // Every slot starts with a time that differs from CTime(), so a slot that later equals
        // CTime() was cleared by the call under test.
        record->m_tRowFile.fill(CTime(1229522709));
        records.push_back(std::move(record));
        // The local pointer is empty after the move, so the reference is taken from the array. It
        // stays valid when the array grows, because the array holds pointers and the object itself
        // does not move.
        return *records.back();
    }
    // Finds the first record whose type is exactly this one, so a computer and a computer with the
    // offset are told apart. A type that is absent throws and fails the test instead of giving a
    // null to follow.
    CHardware& Object(int type)
    {
        for (auto& record : records)
            if (record->m_nType == type)
                return *record;
        throw std::logic_error("no such object");
    }
    // Gives the record itself, not a copy, so a test can change it behind the editor's back. The
    // kind and row must have a record, since the result of the lookup is dereferenced at once.
    CHardware& Criteria(int kind, int row) { return *FindCriteria(records, kind, row); }
    // Counts the slots that hold CTime(). An object has one slot per criteria row, so 12 means all
    // were cleared and 0 means none was.
    static int ClearedTimes(const CHardware& object)
    {
        return int(std::count(object.m_tRowFile.begin(), object.m_tRowFile.end(), CTime()));
    }

    RecordArray records;
};

std::vector<std::string> Texts(const std::vector<CString>& items)
{
    std::vector<std::string> texts;
    for (const CString& item : items)
        texts.push_back(item.str());
    return texts;
}

using Names = std::vector<std::string>;

} // namespace

TEST(CriteriaEditor, EnablesEachRowForItsCommand)
{
    struct Case {
        const char* command;
        std::optional<CriteriaRowEnabling> enabled; // argument, delimiter, search, check, condition
    };
    // The match is exact: "ping" in lower case is no command and gives an empty optional, which is
    // different from "Do Nothing", a command that disables all five controls.
    const Case cases[] = {
        {"Do Nothing", CriteriaRowEnabling{false, false, false, false, false}},
        {"Ping", CriteriaRowEnabling{true, false, false, false, true}},
        {"Search in Text File", CriteriaRowEnabling{true, true, true, true, true}},
        {"Search for File", CriteriaRowEnabling{true, true, true, true, true}},
        {"SNMPGet", CriteriaRowEnabling{true, true, true, true, true}},
        {"Registry", CriteriaRowEnabling{true, false, true, true, true}},
        {"Who's Logon", CriteriaRowEnabling{false, false, false, true, true}},
        {"NS Lookup", CriteriaRowEnabling{true, false, false, true, true}},
        {"NS Lookup(reverse)", CriteriaRowEnabling{true, false, false, true, true}},
        {"Set Value", CriteriaRowEnabling{true, false, false, true, true}},
        {"Match to Jack#", CriteriaRowEnabling{false, false, false, false, true}},
        {"ping", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CriteriaEnablingFor(c.command), c.enabled) << c.command;

    // A text that is no command leaves the row as it was.
    EditorFixture f;
    CriteriaEditor editor(f.records);
    editor.ChooseCommand(4, "Registry");
    // Written straight into the printer's record before SelectKind loads it. Row 4 then shows a
    // text that is no command, so it keeps the enabling that Registry gave it while the computer
    // was shown, and no list item is selected (-1).
    f.Criteria(HWTYPE_PRINTER, 4).m_strName = "Gopher";
    editor.SelectKind(HWTYPE_PRINTER);
    EXPECT_EQ(editor.Row(4).enabled, (CriteriaRowEnabling{true, false, true, true, true}));
    EXPECT_EQ(editor.Row(4).commandItem, -1);
}

TEST(CriteriaEditor, ListsAreSortedAsASortedListShowsThem)
{
    EditorFixture f;
    CriteriaEditor editor(f.records);
    Names kinds;
    // An item is the kind's name, two spaces and more text. Cutting at the double space keeps
    // names with a single space, such as "Card Module", whole.
    for (const CString& item : CriteriaEditor::KindItems())
        kinds.push_back(item.Left(item.Find("  ")).str());
    // The order ignores case: "Unknown" comes before "UPS" because n sorts before p. Plain byte
    // order would put "UPS" first, since capital P is below small n. The Location Marker kind is
    // not offered.
    EXPECT_EQ(kinds, (Names{"Camera", "Card Module", "Computer", "Jack", "Laptop", "Phone", "Printer", "Router",
                             "Switch", "Unknown", "UPS", "Wireless"}));
    // The way back from an item's text to its kind number has to agree with the name shown, or
    // picking an item would load another kind's records.
    for (const CString& item : CriteriaEditor::KindItems())
        EXPECT_EQ(GetDeviceTypeName(CriteriaEditor::KindOfItem(item)), item.Left(item.Find("  ")));

    // Here too case is ignored, so "Search for File" precedes "SNMPGet". The live-state row of a
    // computer has neither the lookup commands nor "Match to Jack#".
    EXPECT_EQ(Texts(editor.CommandItems(0)), (Names{"Do Nothing", "Ping", "Registry", "Search for File",
                                                     "Search in Text File", "SNMPGet"}));
    // A field row trades Ping for commands that yield a value. "NS Lookup" sorts before the longer
    // text that begins with it.
    EXPECT_EQ(Texts(editor.CommandItems(3)),
              (Names{"Do Nothing", "NS Lookup", "NS Lookup(reverse)", "Registry", "Search for File",
                      "Search in Text File", "Set Value", "SNMPGet", "Who's Logon"}));
    EXPECT_EQ(Texts(CriteriaEditor::ConditionItems(0)), (Names{"Off", "On"}));
    EXPECT_EQ(Texts(CriteriaEditor::ConditionItems(1)), (Names{"Off", "On", "On/Off"}));
}

TEST(CriteriaEditor, OpensOnComputerWithItsRecords)
{
    EditorFixture f;
    // These two values are set before the editor is built, because its constructor loads the
    // computer's records into the rows.
    f.Criteria(HWTYPE_COMPUTER, 7).m_strUsername = ";";
    f.Criteria(HWTYPE_COMPUTER, 7).m_nLiveStat = 3;
    CriteriaEditor editor(f.records);
    EXPECT_EQ(editor.Kind(), HWTYPE_COMPUTER);
    const CriteriaRow& state = editor.Row(0);
    EXPECT_EQ(state.command, "Ping");
    // The item is an index into the sorted list, not a command number. It is -1 when nothing
    // matches, so it may be used as a subscript only for a row whose command is known.
    EXPECT_EQ(editor.CommandItems(0)[std::size_t(state.commandItem)], "Ping");
    EXPECT_EQ(state.argument, "$tlN $tlI");
    EXPECT_EQ(CriteriaEditor::ConditionItems(0)[std::size_t(state.conditionItem)], "On");
    EXPECT_EQ(editor.Row(2).command, "NS Lookup");
    EXPECT_EQ(CriteriaEditor::ConditionItems(2)[std::size_t(editor.Row(2).conditionItem)], "On/Off");
    EXPECT_EQ(editor.Row(3).command, "Who's Logon");
    // The row still shows the record's argument, but the command does not let the user edit it.
    EXPECT_FALSE(editor.Row(3).enabled.argument);
    EXPECT_EQ(editor.Row(7).delimiter, ";");
    EXPECT_EQ(editor.Row(7).fieldPosition, "3");
    EXPECT_TRUE(editor.Row(7).check);
    EXPECT_EQ(editor.Row(8).fieldPosition, "") << "position 0 shows empty";
    EXPECT_TRUE(editor.Example().hint.IsEmpty()) << "the example area starts empty";
}

TEST(CriteriaEditor, JackOffersMatchToJackAndOnlyItsOwnFields)
{
    EditorFixture f;
    CriteriaEditor editor(f.records);
    editor.SelectKind(HWTYPE_JACK);
    EXPECT_EQ(Texts(editor.CommandItems(0)), (Names{"Do Nothing", "Match to Jack#", "Ping", "Registry",
                                                     "Search for File", "Search in Text File", "SNMPGet"}));
    EXPECT_EQ(editor.Row(0).command, "Match to Jack#");
    // For a jack only rows 0, 5 and 6 can be given a command. The other rows stay visible with
    // their lists disabled.
    for (int row = 0; row < CRITERIA_ROWS; ++row)
        EXPECT_EQ(editor.Row(row).commandListEnabled, row == 0 || row == 5 || row == 6) << row;
    // Leaving the jack has to undo both effects: the list shrinks from seven commands to six, and
    // all rows can be changed again.
    editor.SelectKind(HWTYPE_PRINTER);
    EXPECT_EQ(editor.CommandItems(0).size(), 6u);
    for (int row = 0; row < CRITERIA_ROWS; ++row)
        EXPECT_TRUE(editor.Row(row).commandListEnabled) << row;
}

TEST(CriteriaEditor, ChoosingACommandWritesTheRecordAndShowsItsExample)
{
    EditorFixture f;
    CriteriaEditor editor(f.records);
    CHardware& username = f.Criteria(HWTYPE_COMPUTER, 3);
    username.m_strName = "Set Value";
    username.m_strIP = "typed before";
    // Selecting the kind that is already shown loads its records again, which is how the editor
    // learns of the two values set directly above.
    editor.SelectKind(HWTYPE_COMPUTER);
    editor.ChooseCommand(3, "Who's Logon");
    EXPECT_EQ(username.m_strName, "Who's Logon");
    // Choosing a command replaces the argument typed for the previous one with the new command's
    // own. Otherwise the row would keep a text the user can no longer edit.
    EXPECT_EQ(username.m_strIP, "$tlN $tlI");
    EXPECT_EQ(editor.Row(3).argument, "$tlN $tlI");
    EXPECT_FALSE(editor.Row(3).enabled.argument);
    EXPECT_EQ(editor.Example().field[1], "$tlN $tlI");
    // The live-state line of the example is empty because row 0 does not offer this command.
    EXPECT_EQ(editor.Example().liveState[0], "");

    CHardware& state = f.Criteria(HWTYPE_COMPUTER, 0);
    // A delimiter and a position are planted first, so that the empty text and the 0 checked below
    // prove that choosing the command cleared them.
    state.m_strUsername = ",";
    state.m_nLiveStat = 4;
    editor.ChooseCommand(0, "SNMPGet");
    EXPECT_EQ(state.m_strName, "SNMPGet");
    EXPECT_EQ(state.m_strUsername, "") << "the live-state row keeps no delimiter";
    EXPECT_EQ(state.m_nLiveStat, 0);
    const CriteriaExample& example = editor.Example();
    EXPECT_EQ(example.hint, "<hname|IP> <cmty> <oid>");
    // The seven parts of an example line are, in order, command, argument, delimiter, field
    // position, search text, condition and explanation.
    EXPECT_EQ(example.liveState, (CriteriaExampleLine{"SNMPGet", "$tlI mirlac 1.3.5.2.1.1", "", "", "", "On",
                                                      "'IP Address' field, Community name=mirlac, "
                                                      "oid=1.3.5.2.1.1. If match is found, sets LS Indicator to On"}));
    EXPECT_EQ(example.field[6], "If device is On, get the value from the remote host SNMP agent. If found a "
                                "match (blank is consider a match), assigns it to the field");

    CHardware& text = f.Criteria(HWTYPE_COMPUTER, 7);
    // The same start as for row 0 above, with the opposite result: a field row keeps both values
    // when its command changes.
    text.m_strUsername = ",";
    text.m_nLiveStat = 2;
    editor.ChooseCommand(7, "Search in Text File");
    EXPECT_EQ(text.m_strUsername, ",") << "a field row keeps its delimiter";
    EXPECT_EQ(text.m_nLiveStat, 2);
    EXPECT_EQ(editor.Example().field, (CriteriaExampleLine{"Search in Text File", "C:\\Temp\\Text.txt", ",", "2",
                                                           "$tlN", "On",
                                                           "If LS Indicator is On for this device, search in the "
                                                           "file. If found a match, extract the 2nd field of the "
                                                           "line and assigns it to the field"}));
    // A command without an example has to empty both lines and the hint, or the text of the
    // previous command would stay on show.
    editor.ChooseCommand(7, "Do Nothing");
    EXPECT_EQ(editor.Example().hint, "");
    EXPECT_EQ(editor.Example().liveState, CriteriaExampleLine{});
    EXPECT_EQ(editor.Example().field, CriteriaExampleLine{});
}

TEST(CriteriaEditor, EditsWriteOnlyWhatChangedAndClearTheKindsFloorFileTimes)
{
    EditorFixture f;
    CriteriaEditor editor(f.records);
    const CHardware& computer = f.Object(HWTYPE_COMPUTER);
    const CHardware& waiting = f.Object(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET);
    const CHardware& printer = f.Object(HWTYPE_PRINTER);

    // EnterEdit takes the text on entering a control and LeaveEdit the text on leaving it. The
    // record is written when the two differ.
    editor.EnterEdit(1, CriteriaEdit::Search, "");
    editor.LeaveEdit(1, CriteriaEdit::Search, "");
    EXPECT_EQ(EditorFixture::ClearedTimes(computer), 0) << "leaving unchanged writes nothing";

    editor.EnterEdit(1, CriteriaEdit::Search, "");
    // The parenthesis is left open, so this text would not compile as a regular expression.
    editor.LeaveEdit(1, CriteriaEdit::Search, "^$tln\\.(log");
    EXPECT_EQ(f.Criteria(HWTYPE_COMPUTER, 1).m_strMAC, "^$tln\\.(log") << "stored as typed, compiled or not";
    // An edit of one row clears the times of all 12 rows, not just its own.
    EXPECT_EQ(EditorFixture::ClearedTimes(computer), 12);
    EXPECT_EQ(EditorFixture::ClearedTimes(waiting), 0) << "Discovered/Misc objects keep theirs";
    EXPECT_EQ(EditorFixture::ClearedTimes(printer), 0);
    // The times are filled again so that the next counts show the effect of the calls below alone.
    f.Object(HWTYPE_COMPUTER).m_tRowFile.fill(CTime(1229522709));
    // There is no EnterEdit before this call. The text is compared with the one stored by the last
    // leave, not with the empty text last entered, so it counts as unchanged.
    editor.LeaveEdit(1, CriteriaEdit::Search, "^$tln\\.(log");
    EXPECT_EQ(EditorFixture::ClearedTimes(computer), 0) << "a second leave of the same text writes nothing";

    // The previous call cleared nothing, so the five cleared slots come from this call alone and
    // the other seven keep their time.
    editor.SetCheck(9, false);
    EXPECT_FALSE(f.Criteria(HWTYPE_COMPUTER, 9).m_bReminder);
    EXPECT_EQ(EditorFixture::ClearedTimes(computer), 5) << "the flag clears the text rows' times only";

    editor.EnterEdit(4, CriteriaEdit::FieldPosition, "");
    // A text that is no number is stored as 0. The next leave, with "12", differs from "abc" and
    // is therefore written although the control was not entered again.
    editor.LeaveEdit(4, CriteriaEdit::FieldPosition, "abc");
    EXPECT_EQ(f.Criteria(HWTYPE_COMPUTER, 4).m_nLiveStat, 0);
    editor.LeaveEdit(4, CriteriaEdit::FieldPosition, "12");
    EXPECT_EQ(f.Criteria(HWTYPE_COMPUTER, 4).m_nLiveStat, 12);
    editor.EnterEdit(4, CriteriaEdit::Delimiter, "");
    // The delimiter is two characters, a backslash and a t. It is stored as typed and not turned
    // into a tab here.
    editor.LeaveEdit(4, CriteriaEdit::Delimiter, "\\t");
    editor.EnterEdit(0, CriteriaEdit::Argument, "$tlN $tlI");
    editor.LeaveEdit(0, CriteriaEdit::Argument, "\"my pc\" $tlI");
    editor.ChooseCondition(4, "On/Off");
    const CHardware& mac = f.Criteria(HWTYPE_COMPUTER, 4);
    EXPECT_EQ(mac.m_strUsername, "\\t");
    EXPECT_EQ(mac.m_strComment, "On/Off");
    EXPECT_EQ(f.Criteria(HWTYPE_COMPUTER, 0).m_strIP, "\"my pc\" $tlI");

    // The row still shows 12 at this point. The 0 set behind the editor appears when the kind is
    // selected again.
    f.Criteria(HWTYPE_COMPUTER, 4).m_nLiveStat = 0;
    editor.SelectKind(HWTYPE_COMPUTER);
    EXPECT_EQ(editor.Row(4).fieldPosition, "") << "a stored 0 loads back empty";
}

TEST(CriteriaEditor, ResetRestoresEveryKindAndShowsTheSelectedOne)
{
    EditorFixture f;
    CriteriaEditor editor(f.records);
    editor.SelectKind(HWTYPE_ROUTER);
    editor.ChooseCommand(0, "Registry");
    // The computer is changed directly while the router is shown, so the reset has to reach kinds
    // other than the selected one.
    f.Criteria(HWTYPE_COMPUTER, 2).m_strName = "Set Value";
    // A Location Marker record lies outside the reset and must come through unchanged.
    f.Criteria(HWTYPE_MARKER, 0).m_strName = "kept";
    editor.ResetAll();
    EXPECT_EQ(f.Criteria(HWTYPE_ROUTER, 0).m_strName, "Ping");
    EXPECT_EQ(f.Criteria(HWTYPE_COMPUTER, 2).m_strName, "NS Lookup");
    EXPECT_EQ(f.Criteria(HWTYPE_MARKER, 0).m_strName, "kept");
    EXPECT_EQ(editor.Kind(), HWTYPE_ROUTER);
    // The reset also loads the rows again. Without that the dialog would still show Registry over
    // a record that already says Ping.
    EXPECT_EQ(editor.Row(0).command, "Ping");
    EXPECT_EQ(editor.Row(0).argument, "$tlI");
}

TEST(CriteriaEditor, ShowsAndWritesTheRecordTheChecksUse)
{
    EditorFixture f;
    // A second record of the type: the first one is the one in use.
    auto later = std::make_unique<CHardware>();
    // The same type code as the default record of row 1, but at the end of the array, so a search
    // from the front meets the default one first.
    later->m_nType = CriteriaType(HWTYPE_COMPUTER, 1);
    later->m_strName = "Set Value";
    f.records.push_back(std::move(later));
    // A kind that lost a row: nothing to show, nothing written.
    std::erase_if(f.records, [](const auto& r) { return r->m_nType == CriteriaType(HWTYPE_PRINTER, 5); });

    CriteriaEditor editor(f.records);
    EXPECT_EQ(editor.Row(1).command, "Do Nothing");
    editor.ChooseCommand(1, "NS Lookup");
    EXPECT_EQ(f.Criteria(HWTYPE_COMPUTER, 1).m_strName, "NS Lookup");
    // The last record is still the duplicate, as the erased one was a printer row. The change went
    // to the first record of the type alone.
    EXPECT_EQ(f.records.back()->m_strName, "Set Value");

    editor.SelectKind(HWTYPE_PRINTER);
    EXPECT_FALSE(editor.Row(5).hasRecord);
    EXPECT_FALSE(editor.Row(5).commandListEnabled);
    EXPECT_EQ(editor.Row(5).argument, "") << "nothing of the kind shown before";
    // Taken after the erase, so an unchanged count shows that choosing a command does not create
    // the lost record. The object's file times stay too, as nothing was written.
    const std::size_t count = f.records.size();
    editor.ChooseCommand(5, "Set Value");
    EXPECT_EQ(f.records.size(), count);
    EXPECT_EQ(EditorFixture::ClearedTimes(f.Object(HWTYPE_PRINTER)), 0);
}
