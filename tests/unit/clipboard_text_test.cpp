// The clipboard text is read and written by other instances and by
// spreadsheets: its columns are pinned byte for byte, and the paste must take
// a text whole or not at all, since a line with a TAB too few or too many
// would shift every later column into the wrong field.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "floorplan/clipboard_text.h"

namespace {

// The 19 columns of one line, joined by TABs.
std::string Line(std::initializer_list<std::string> columns)
{
    // Catches a miscounted expectation in a test before it is blamed on the code under test.
    EXPECT_EQ(columns.size(), 19u);
    std::string line;
    // The loop variable refers to the list's own element, so comparing addresses recognises the
    // first column, which gets no TAB before it.
    for (const std::string& column : columns)
        line += (&column == columns.begin() ? "" : "\t") + column;
    return line;
}

// A line with every column empty but `column` (1..19).
std::string LineWith(int column, const std::string& value)
{
    // TABs go between columns only, so the line holds 18 of them whichever column is filled:
    // column 1 is followed by all 18, column 19 is preceded by them.
    std::string line;
    for (int c = 1; c <= 19; ++c) {
        if (c > 1)
            line += '\t';
        if (c == column)
            line += value;
    }
    return line;
}

// Starts from a fresh record, so a field the line does not set shows its default.
CHardware Read(const std::string& line)
{
    CHardware record;
    clipboard_text::ReadObjectLine(line, record);
    return record;
}

// Nineteen empty columns need 18 separators.
const std::string kEmptyLine(18, '\t');

} // namespace

// The first object fills the text columns with characters that would break the format; the second
// is a marker, whose columns follow rules of their own.
TEST(ClipboardText, CopiesEveryColumnAndBlanksLineBreaksAndTabsInTexts)
{
    CHardware computer;
    computer.m_nType = HWTYPE_COMPUTER;
    computer.m_tModified = CTime(1229522709); // 12/17/08 14:05:09 UTC
    computer.m_nLiveStat = LIVESTAT_ON;
    computer.m_bReminder = true;
    computer.m_dtReminder = COleDateTime(2008, 2, 29, 9, 30, 0);
    computer.m_strToDo = "call\tvendor";
    computer.m_strName = "ws-01";
    computer.m_strIP = "10.0.0.5";
    computer.m_strUsername = "[jdoe]";
    computer.m_strMAC = "00:1A\n";
    computer.m_strJack = "101-1";
    // CR and LF are replaced one for one, so "a\r\nb" becomes "a", two blanks, "b". The TAB in the
    // to-do text and the lone CR in the pipe text give one blank each.
    computer.m_strComment = "a\r\nb";
    computer.m_bDrawSlash = true;
    computer.m_strSlashText = "Port 24";
    // The text is set without its draw flag: column 14 must stay empty while column 15 holds "x",
    // which shows that flag and text are copied independently.
    computer.m_strBackslashText = "x";
    computer.m_bDrawDash = true;
    computer.m_strPipeText = "p\rq";

    CHardware marker;
    marker.m_nType = HWTYPE_MARKER;
    marker.m_tModified = CTime(1229522710);
    marker.m_nLiveStat = LIVESTAT_OFF;
    // Expected to be missing from the output, where column 10 of the marker is empty.
    marker.m_strJack = "10,20,30,40,";
    marker.m_strComment = "Room 1";
    marker.m_bDrawPipe = true;
    marker.m_strPipeText = "pics/a.bmp";

    std::string text;
    clipboard_text::AppendObjectLine(computer, text);
    // AppendObjectLine adds no line break of its own, so the caller joins the lines and leaves
    // none at the end, which IsPasteable would refuse.
    text += "\r\n";
    clipboard_text::AppendObjectLine(marker, text);
    EXPECT_EQ(text, Line({"12/17/08 14:05:09", "Active", "02/29/08 09:30:00", "call vendor", "Computer", "ws-01",
                          "10.0.0.5", "[jdoe]", "00:1A ", "101-1", "a  b", "Check", "Port 24", "", "x", "Check", "",
                          "", "p q"}) +
                        "\r\n" +
                        Line({"12/17/08 14:05:10", "Inactive", "", "", "Location Marker", "", "", "", "", "",
                              "Room 1", "", "", "", "", "", "", "Check", "pics/a.bmp"}))
        << "a marker's marked area stays behind";
}

TEST(ClipboardText, DiscoveredObjectsCopyUnderTheirKindAndOtherTypesUnderNone)
{
    CHardware waiting;
    // A type raised by the offset must be written under the name of its base kind.
    waiting.m_nType = HWTYPE_SWITCH + HWTYPE_MISC_OFFSET;
    waiting.m_strJack = "7-7";
    CHardware foreign;
    foreign.m_nType = 2003;
    std::string text;
    clipboard_text::AppendObjectLine(waiting, text);
    // Comparing from the kind onwards leaves out the time column. Five TABs lead from column 5 to
    // the jack in column 10, and nine more reach column 19.
    EXPECT_EQ(text.substr(text.find("Switch")), "Switch\t\t\t\t\t7-7\t\t\t\t\t\t\t\t\t");
    // AppendObjectLine appends, so the first line has to go before the second is checked.
    text.clear();
    clipboard_text::AppendObjectLine(foreign, text);
    // A type without a name leaves column 5 empty. The modification time was never set and prints
    // as the epoch, so only column 1 has text.
    EXPECT_EQ(text, "01/01/70 00:00:00" + kEmptyLine);
}

TEST(ClipboardText, PastesOnlyWhenEveryLineHoldsExactly18Tabs)
{
    const std::string good = kEmptyLine;
    struct Case {
        const char* what;
        std::string text;
        bool pasteable;
    };
    // TABs are counted for each line between LFs, with CRs ignored. A trailing break opens a last
    // line with 0 TABs and so fails the whole text, and one line of 17 between two of 18 does the
    // same.
    const Case cases[] = {
        {"one line", good, true},
        {"lines joined by CR LF", good + "\r\n" + good, true},
        {"lines joined by LF alone", good + "\n" + good, true},
        {"CRs anywhere do not count", "\r" + good + "\r\r\n" + good + "\r", true},
        {"a trailing line break leaves an empty last line", good + "\r\n", false},
        {"a trailing LF", good + "\n", false},
        {"an empty text", "", false},
        {"17 TABs on one of three lines", good + "\n" + std::string(17, '\t') + "\n" + good, false},
        {"19 TABs", std::string(19, '\t'), false},
        {"an empty line between", good + "\n\n" + good, false},
        {"spreadsheet rows end without CR", LineWith(6, "a") + "\n" + LineWith(6, "b"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clipboard_text::IsPasteable(c.text), c.pasteable) << c.what;
}

TEST(ClipboardText, ReadsTheColumnsBackExactly)
{
    // Each text column has a different value, so two swapped fields would show up. Column 1 holds
    // no date at all, which must not matter to the reader.
    const CHardware r = Read(Line({"ignored", "Active", "", "todo", "Printer", "name", "10.1.1.1", "user", "mac",
                                   "jack", "comment", "Check", "slash", "Check", "back", "Check", "dash", "Check",
                                   "pipe"}));
    EXPECT_EQ(r.m_nLiveStat, LIVESTAT_ON);
    // An empty column 3 means no reminder, and the date is null, not invalid.
    EXPECT_FALSE(r.m_bReminder);
    EXPECT_EQ(r.m_dtReminder.GetStatus(), COleDateTime::null);
    EXPECT_EQ(r.m_strToDo, "todo");
    EXPECT_EQ(r.m_nType, HWTYPE_PRINTER);
    EXPECT_EQ(r.m_strName, "name");
    EXPECT_EQ(r.m_strIP, "10.1.1.1");
    EXPECT_EQ(r.m_strUsername, "user");
    EXPECT_EQ(r.m_strMAC, "mac");
    EXPECT_EQ(r.m_strJack, "jack");
    EXPECT_EQ(r.m_strComment, "comment");
    EXPECT_TRUE(r.m_bDrawSlash && r.m_bDrawBackslash && r.m_bDrawDash && r.m_bDrawPipe);
    EXPECT_EQ(r.m_strSlashText, "slash");
    EXPECT_EQ(r.m_strBackslashText, "back");
    EXPECT_EQ(r.m_strDashText, "dash");
    EXPECT_EQ(r.m_strPipeText, "pipe");
    EXPECT_FALSE(r.m_tModified.IsSet()) << "the paste stamps the object itself";
    EXPECT_EQ(Read(LineWith(19, "pipe\r")).m_strPipeText, "pipe") << "the CR of CR LF is dropped";
    // A CR is dropped inside a column as well, without leaving a blank.
    EXPECT_EQ(Read(LineWith(6, "a\rb")).m_strName, "ab");
}

TEST(ClipboardText, KindLiveStateAndCheckTextsCompareExactly)
{
    struct Case {
        int column;
        const char* text;
        int expected;
    };
    // Plain numbers pin the type values themselves, not just their names. A difference in case or
    // a trailing blank already makes the kind unknown, which reads as 0.
    const Case kinds[] = {
        {5, "Jack", 1},           {5, "Computer", 2},     {5, "Unknown", 9},  {5, "Card Module", 11},
        {5, "Location Marker", 13}, {5, "computer", 0},   {5, "Computer ", 0}, {5, "Generic device", 0},
        {5, "", 0},
    };
    for (const auto& c : kinds)
        EXPECT_EQ(Read(LineWith(c.column, c.text)).m_nType, c.expected) << c.text;
    // Active is 1 and Inactive 2; other texts, the empty one included, give 0.
    const Case states[] = {{2, "Active", 1}, {2, "Inactive", 2}, {2, "active", 0}, {2, "On", 0}, {2, "", 0}};
    for (const auto& c : states)
        EXPECT_EQ(Read(LineWith(c.column, c.text)).m_nLiveStat, c.expected) << c.text;
    const Case checks[] = {{12, "Check", 1}, {12, "check", 0}, {12, "1", 0}, {12, "", 0}};
    for (const auto& c : checks)
        EXPECT_EQ(Read(LineWith(c.column, c.text)).m_bDrawSlash, bool(c.expected)) << c.text;
}

// Month, day, year, hour, minute and second are taken from offsets 0, 3, 6, 9, 12 and 15, two
// characters each, and the separators are not what splits them.
TEST(ClipboardText, ReminderDatesAreReadByCharacterPosition)
{
    struct Case {
        const char* text;
        COleDateTime::DateTimeStatus status;
        std::vector<int> parts; // year, month, day, hour, minute, second
    };
    // In "1x/05/99" the month reads as 1 because the number stops at the x, and the year 99
    // becomes 2099. "2/3/08 9:30" lacks its padding, so the day would come from "/0" and the date
    // is invalid. 02/29/09 is refused as 2009 is no leap year, and text behind the seconds is
    // ignored.
    const Case cases[] = {
        {"02/29/08 09:30:00", COleDateTime::valid, {2008, 2, 29, 9, 30, 0}},
        {"12/17/08 14:05:09 and more", COleDateTime::valid, {2008, 12, 17, 14, 5, 9}},
        {"1x/05/99 23:59:59", COleDateTime::valid, {2099, 1, 5, 23, 59, 59}},
        {" 3/ 4/10  1: 2: 3", COleDateTime::valid, {2010, 3, 4, 1, 2, 3}},
        {"02/29/09 09:30:00", COleDateTime::invalid, {}},
        {"13/45/08 09:30:00", COleDateTime::invalid, {}},
        {"2/3/08 9:30", COleDateTime::invalid, {}},
        {"tomorrow", COleDateTime::invalid, {}},
    };
    for (const auto& c : cases) {
        const CHardware r = Read(LineWith(3, c.text));
        // Text in the column switches the reminder on even when its date cannot be read.
        EXPECT_TRUE(r.m_bReminder) << c.text;
        // Stops the test on a mismatch, since the parts below mean nothing for a date with the
        // wrong status.
        ASSERT_EQ(r.m_dtReminder.GetStatus(), c.status) << c.text;
        if (c.status != COleDateTime::valid)
            continue;
        const COleDateTime& d = r.m_dtReminder;
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        EXPECT_EQ((std::vector<int>{d.GetYear(), d.GetMonth(), d.GetDay(), d.GetHour(), d.GetMinute(), d.GetSecond()}),
                  c.parts)
            << c.text;
    }
}

TEST(ClipboardText, CopiedObjectsReadBackAsTheyWere)
{
    CHardware original;
    // The offset marks the waiting state and is expected to be gone after the round trip.
    original.m_nType = HWTYPE_WIRELESS + HWTYPE_MISC_OFFSET;
    original.m_nLiveStat = LIVESTAT_OFF;
    original.m_bReminder = true;
    original.m_dtReminder = COleDateTime(2031, 7, 4, 18, 0, 1);
    // A single byte above 0x7F must come through unchanged; the escape ends at the "t", which is
    // no hex digit.
    original.m_strName = "AP \xE9tage 2";
    original.m_strComment = "first\r\nsecond";
    original.m_bDrawBackslash = true;
    original.m_strDashText = "d";
    std::string text;
    clipboard_text::AppendObjectLine(original, text);
    // Whatever the copy side writes has to pass the paste side's own check before reading it back
    // says anything.
    ASSERT_TRUE(clipboard_text::IsPasteable(text));
    const CHardware copy = Read(text);
    EXPECT_EQ(copy.m_nType, HWTYPE_WIRELESS) << "a waiting object pastes onto the floor";
    EXPECT_EQ(copy.m_nLiveStat, LIVESTAT_OFF);
    EXPECT_TRUE(copy.m_bReminder);
    EXPECT_EQ(copy.m_dtReminder, original.m_dtReminder);
    EXPECT_EQ(copy.m_strName, original.m_strName);
    // The comment is the one text that comes back changed: its CR and LF are now two blanks.
    EXPECT_EQ(copy.m_strComment, "first  second");
    EXPECT_TRUE(copy.m_bDrawBackslash);
    // The neighbouring flag stays off, which would fail if the drawing columns were shifted.
    EXPECT_FALSE(copy.m_bDrawSlash);
    EXPECT_EQ(copy.m_strDashText, "d");
}
