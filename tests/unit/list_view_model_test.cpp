// The List View's rows: their texts, the order of the full sort in every
// column and direction (against a plain transcription of the selection sort
// it must reproduce), the filters, and the upkeep of single rows between
// full sorts, where the placement walk deliberately differs from a sort.
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "floorplan/list_view_model.h"

namespace {

using RowUpdate = ViewPeers::RowUpdate;
using Ids = std::vector<int>;

// Returns the new record for further changes. The array holds pointers, so the reference survives
// later additions.
CHardware& Add(RecordArray& records, int type, int id, const char* name = "")
{
    records.push_back(std::make_unique<CHardware>());
    CHardware& record = *records.back();
    record.m_nType = type;
    record.m_nRecID = id;
    record.m_strName = name;
    return record;
}

// Includes the id in column 0, which the text export leaves out.
std::vector<std::string> CellsOf(const ListRow& row)
{
    std::vector<std::string> cells;
    for (int column = 0; column < kListColumnCount; ++column)
        cells.emplace_back(row.Cell(column));
    return cells;
}

// Gives the order of the rows by id, which tells the rows apart only if the ids in the test are
// distinct.
Ids RowIds(const ListViewModel& list)
{
    Ids ids;
    for (std::size_t i = 0; i < list.RowCount(); ++i)
        ids.push_back(list.Row(i).recId);
    return ids;
}

// Sorts by `column` in the given direction, whatever the direction was.
void SortAs(ListViewModel& list, int column, bool ascending)
{
    // SortByColumn flips the flag before it sorts, so it is set to the opposite of what is wanted.
    // An empty record array does not flip it.
    list.m_bSortAscending = !ascending;
    list.SortByColumn(column);
}

// Folds only a to z. A byte such as E9 stays as it is, so the names with accented letters do not
// become equal to one another.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// The order the List View must keep: take the first pending listed record,
// let every pending listed record that beats it strictly take its place, list
// the winner, repeat. Columns 0 to 4 here, the texts below.
bool Beats(const CHardware& candidate, const CHardware& best, int column, bool ascending)
{
    // The comparison is strict, so an equal candidate does not win and the earlier record keeps
    // its place. This is what leaves ties in array order in both directions.
    auto ordered = [ascending](auto c, auto b) { return ascending ? c < b : c > b; };
    switch (column) {
    // As unsigned numbers an id of -1 becomes 4294967295 and sorts as the largest.
    case 0: return ordered(unsigned(candidate.m_nRecID), unsigned(best.m_nRecID));
    case 1: return ordered(candidate.m_tModified.GetTime(), best.m_tModified.GetTime());
    case 2: return ordered(candidate.m_nLiveStat, best.m_nLiveStat);
    case 3: return ordered(candidate.m_nPriority, best.m_nPriority);
    default:
        // A record without a reminder cannot be beaten here, so those come first and in array
        // order. One with a reminder loses to a record without one or to an earlier date.
        if (ascending)
            return best.m_bReminder &&
                   (!candidate.m_bReminder || candidate.m_dtReminder < best.m_dtReminder);
        // This case is not strict: a best record without a reminder loses to any candidate, even
        // to another without one. Among those the last pending record wins each round, so they
        // come out in reverse array order.
        return !best.m_bReminder || (candidate.m_bReminder && candidate.m_dtReminder > best.m_dtReminder);
    }
}

// Returns the ids in the order the selection sort picks the records. It borrows the records' own
// m_bListPending as the mark for not yet picked and takes only the filters from the list, not its
// rows.
Ids SelectionSortOrder(RecordArray& records, const ListViewModel& filters, int column, bool ascending)
{
    std::map<const CHardware*, std::string> texts;
    for (auto& record : records) {
        record->m_bListPending = true;
        // The texts are folded once up front, because each round compares them again.
        if (column >= LISTCOL_FIRST_TEXT)
            texts[record.get()] = Upper(std::string(MakeListRow(*record).Cell(column)));
    }
    auto beats = [&](const CHardware& candidate, const CHardware& best) {
        if (column < LISTCOL_FIRST_TEXT)
            return Beats(candidate, best, column, ascending);
        return ascending ? texts[&candidate] < texts[&best] : texts[&candidate] > texts[&best];
    };
    Ids order;
    for (;;) {
        // The first pending record opens the round, which gives it the advantage in a tie. When
        // none is left the order is complete.
        CHardware* best = nullptr;
        for (auto& record : records)
            if (record->m_bListPending && filters.IsListed(*record)) {
                best = record.get();
                break;
            }
        if (!best)
            return order;
        // Each record is compared with the best so far and not with the one that opened the round,
        // so the last one to win a comparison is picked.
        for (auto& record : records)
            if (record->m_bListPending && filters.IsListed(*record) && beats(*record, *best))
                best = record.get();
        best->m_bListPending = false;
        order.push_back(best->m_nRecID);
    }
}

// The same seed gives the same records, so a failure can be repeated. With tieHeavy the values
// come from much smaller sets, so that many records are equal and the order of ties is put to the
// test.
RecordArray RandomRecords(unsigned seed, int count, bool tieHeavy)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // The first six, used for names when ties are wanted, fold to only four different texts:
    // empty, A, AB and B. The two names with bytes above 127 test that these sort after the plain
    // letters.
    const char* const names[] = {"", "a", "A", "ab", "AB", "b", "B", "Zeta", "zeta", "z\xe9", "\xc9t\xe9", "a b"};
    RecordArray records;
    Add(records, HWTYPE_HEADER, 0);
    for (int i = 0; i < count; ++i) {
        const int kind = 1 + pick(HWTYPE_KIND_COUNT);
        // 7 and 1000 have no common factor, so the ids stay distinct for up to 1000 records: 1, 8,
        // 15 and so on. About one record in four gets the offset that makes it a Discovered/Misc
        // device.
        CHardware& r = Add(records, pick(4) == 0 ? kind + HWTYPE_MISC_OFFSET : kind, 1 + i * 7 % 1000,
                           names[pick(tieHeavy ? 6 : 12)]);
        if (pick(10) == 0)
            r.m_nType = pick(2) ? 14 : 1014; // kinds no table knows
        r.m_tModified = CTime(1229522709 + pick(tieHeavy ? 3 : 100000));
        r.m_nLiveStat = pick(tieHeavy ? 2 : 4);
        // The lowest priority is -1, so signed comparison matters here, unlike for the id.
        r.m_nPriority = pick(tieHeavy ? 2 : 12) - 1;
        r.m_bReminder = pick(3) == 0;
        // The days run from -10 upward in quarter steps, so some dates fall before day 0,
        // 1899-12-30. The date is set whether or not the reminder is on, since the sort has to
        // ignore it when it is off.
        r.m_dtReminder = COleDateTime(pick(tieHeavy ? 2 : 50) - 10 + 0.25 * pick(4), COleDateTime::valid);
        r.m_strComment = names[pick(tieHeavy ? 4 : 12)];
        r.m_strJack = names[pick(12)];
        r.m_strToDo = names[pick(tieHeavy ? 3 : 12)];
    }
    return records;
}

} // namespace

TEST(ListViewRows, CellTextsOfARecord)
{
    RecordArray records;
    // The offset does not change the device name: the cell still reads "Printer".
    CHardware& r = Add(records, HWTYPE_PRINTER + HWTYPE_MISC_OFFSET, 42, "prn-42");
    r.m_tModified = CTime(1229522709);
    r.m_nPriority = 4;
    r.m_nLiveStat = LIVESTAT_OFF;
    r.m_strToDo = "toner";
    r.m_strIP = "10.0.0.42";
    r.m_strUsername = "jdoe";
    r.m_strMAC = "00:1A";
    r.m_strJack = "J-7";
    // The length of 8 takes in the NUL and the three letters after it, so the record holds more
    // than the cell shows.
    r.m_strComment = CString("line\0cut", 8);
    r.m_strSlashText = "/";
    r.m_strBackslashText = "\\";
    r.m_strDashText = "-";
    r.m_strPipeText = "|";
    r.m_dtReminder = COleDateTime(2008, 12, 24, 9, 30, 0);
    r.m_bReminder = true;
    const std::vector<std::string> expected = {
        "42", "12/17/08 14:05:09", "Inactive", "4", "12/24/08 09:30:00", "toner", "Printer", "prn-42",
        "10.0.0.42", "jdoe", "00:1A", "J-7", "line", "/", "\\", "-", "|"};
    EXPECT_EQ(CellsOf(MakeListRow(r)), expected) << "a text ends at its first NUL, as a list control holds it";

    struct Case {
        int liveStat;
        const char* text;
    };
    // Only 1 reads as "Active". Besides 2, the unknown value 7 reads as "Inactive" too.
    for (const Case& c : {Case{0, ""}, Case{1, "Active"}, Case{2, "Inactive"}, Case{7, "Inactive"}}) {
        r.m_nLiveStat = c.liveStat;
        EXPECT_EQ(MakeListRow(r).Cell(LISTCOL_LIVESTAT), c.text) << c.liveStat;
    }
    r.m_bReminder = false;
    EXPECT_EQ(MakeListRow(r).Cell(LISTCOL_REMINDER), "") << "the date shows only with the reminder on";

    // A Location Marker's marked area is no jack; a waiting marker (1013)
    // still shows it, since only type 13 is a marker to this column.
    r.m_strJack = "10,20,30,40,";
    r.m_nType = HWTYPE_MARKER;
    EXPECT_EQ(MakeListRow(r).Cell(11), "");
    EXPECT_EQ(MakeListRow(r).Cell(6), "Location Marker");
    r.m_nType = HWTYPE_MARKER + HWTYPE_MISC_OFFSET;
    EXPECT_EQ(MakeListRow(r).Cell(11), "10,20,30,40,");
}

TEST(ListViewSort, FollowsTheSelectionSortInEveryColumnAndDirection)
{
    for (bool tieHeavy : {false, true}) {
        for (unsigned seed : {1u, 2u, 3u}) {
            // The list and the reference sort work on the same records, so a difference can only
            // come from the sorting.
            RecordArray records = RandomRecords(seed, 120, tieHeavy);
            ListViewModel list(records);
            // Kind n has bit n - 1, so this hides the Switches and leaves the other kinds shown.
            list.m_dwShownTypes &= ~(1u << (HWTYPE_SWITCH - 1));
            for (bool discovered : {true, false}) {
                list.m_bShowDiscovered = discovered;
                // With 17 columns, two directions, both settings of the discovered filter, three
                // seeds and both kinds of data this makes 408 comparisons.
                for (int column = 0; column < kListColumnCount; ++column)
                    for (bool ascending : {true, false}) {
                        SortAs(list, column, ascending);
                        EXPECT_EQ(RowIds(list), SelectionSortOrder(records, list, column, ascending))
                            << "column " << column << (ascending ? " ascending" : " descending") << ", seed "
                            << seed << (tieHeavy ? " with many ties" : "");
                    }
            }
        }
    }
}

TEST(ListViewSort, NumbersAsNumbersTextsWithoutCaseTiesInArrayOrder)
{
    RecordArray records;
    struct Record {
        int id;
        int priority;
        const char* name;
    };
    // Ids 9 and 2 are equal both in priority and in name without case. Id 9 stands first in the
    // array, so a sort that ordered ties by id would be caught.
    for (const Record& r : {Record{10, 10, "beta"}, Record{9, 9, "Alpha"}, Record{100, 2, "alpha2"},
                            Record{2, 9, "ALPHA"}, Record{-1, -1, ""}})
        Add(records, HWTYPE_COMPUTER, r.id, r.name).m_nPriority = r.priority;
    ListViewModel list(records);

    struct Case {
        int column;
        bool ascending;
        Ids ids;
    };
    // By priority the ascending values are -1, 2, 9, 9, 10; as texts "10" would come before "2".
    // By name the empty text comes first, then the two ALPHA, then ALPHA2 and BETA.
    const Case cases[] = {
        // The id is unsigned: -1 is the largest.
        {LISTCOL_ID, true, {2, 9, 10, 100, -1}},
        {LISTCOL_ID, false, {-1, 100, 10, 9, 2}},
        {LISTCOL_PRIORITY, true, {-1, 100, 9, 2, 10}},
        {LISTCOL_PRIORITY, false, {10, 9, 2, 100, -1}},
        // "Alpha" and "ALPHA" are equal: array order in both directions.
        {7, true, {-1, 9, 2, 100, 10}},
        {7, false, {10, 100, 9, 2, -1}},
    };
    for (const Case& c : cases) {
        SortAs(list, c.column, c.ascending);
        EXPECT_EQ(RowIds(list), c.ids) << "column " << c.column << (c.ascending ? " ascending" : " descending");
    }
}

TEST(ListViewSort, ReminderColumnHasItsOwnOrder)
{
    RecordArray records;
    auto reminder = [&](int id, bool on, double days) {
        CHardware& r = Add(records, HWTYPE_LAPTOP, id);
        r.m_bReminder = on;
        r.m_dtReminder = COleDateTime(days, COleDateTime::valid);
    };
    reminder(1, false, 0);
    reminder(2, true, 39800);
    reminder(3, false, 50000); // a date without the flag counts for nothing
    // In a date below zero the fraction still counts forward from midnight: -1.25 is day -1 at a
    // quarter of the day. Id 7, with 0.5, is noon on day 0 and so comes later.
    reminder(4, true, -1.25);  // 1899-12-29 06:00 comes before 1899-12-30
    reminder(5, true, 39800);
    reminder(6, false, 0);
    reminder(7, true, 0.5);
    ListViewModel list(records);

    // First the records without a reminder, 1, 3, 6, in array order, then by date 4, 7 and the
    // pair 2 and 5, which share a date and keep their array order.
    SortAs(list, LISTCOL_REMINDER, true);
    EXPECT_EQ(RowIds(list), (Ids{1, 3, 6, 4, 7, 2, 5}));
    // The pair 2 and 5 is not reversed, because an equal date does not win.
    SortAs(list, LISTCOL_REMINDER, false);
    EXPECT_EQ(RowIds(list), (Ids{2, 5, 7, 4, 6, 3, 1}))
        << "descending, the records without a reminder come last in reverse array order";
}

TEST(ListViewSort, DirectionFlipsOnEverySortAndTheMenuKeepsIt)
{
    RecordArray records;
    Add(records, HWTYPE_COMPUTER, 1, "b");
    Add(records, HWTYPE_ROUTER, 2, "a");
    Add(records, HWTYPE_COMPUTER, 3, "c");
    ListViewModel list(records);

    list.SortByColumn(7);
    EXPECT_TRUE(list.m_bSortAscending) << "the window starts descending, so the first sort ascends";
    EXPECT_EQ(RowIds(list), (Ids{2, 1, 3}));
    list.SortByColumn(7);
    EXPECT_EQ(RowIds(list), (Ids{3, 1, 2})) << "the same heading twice reverses";
    list.SortByColumn(LISTCOL_ID);
    EXPECT_EQ(RowIds(list), (Ids{1, 2, 3})) << "another heading takes the opposite of the last direction";

    // Sorts again without flipping the direction. If it did, each menu command would turn the list
    // over.
    list.Refresh();
    EXPECT_EQ(RowIds(list), (Ids{1, 2, 3}));
    list.ToggleKind(HWTYPE_ROUTER);
    EXPECT_EQ(RowIds(list), (Ids{1, 3}));
    // All three devices are on the floor, so hiding the floor empties the list while their kinds
    // are still shown.
    list.ToggleShowMainFloor();
    EXPECT_EQ(RowIds(list), Ids{});
    list.ToggleShowMainFloor();
    list.ShowAllKinds();
    EXPECT_EQ(RowIds(list), (Ids{1, 2, 3}));
    list.ToggleShowDiscovered();
    list.HideAllKinds();
    EXPECT_EQ(list.RowCount(), 0u);
    list.ShowAllKinds();
    EXPECT_EQ(list.m_nSortColumn, LISTCOL_ID);
    EXPECT_TRUE(list.m_bSortAscending) << "every menu command keeps column and direction";

    // The column is taken over even when there is nothing to sort; only the flip depends on there
    // being records.
    RecordArray none;
    ListViewModel empty(none);
    empty.SortByColumn(3);
    EXPECT_EQ(empty.m_nSortColumn, 3);
    EXPECT_FALSE(empty.m_bSortAscending) << "without records the direction stays";
}

TEST(ListViewSort, ListsOnlyObjectsOfShownKindsAndLocations)
{
    RecordArray records;
    // Each record uses its type as its id, so the expected ids read as the listed types. The
    // values sit on both sides of the limits 1 and 13, with and without the offset of 1000.
    for (int type : std::initializer_list<int>{HWTYPE_HEADER, HWTYPE_FLOOR, 0, HWTYPE_JACK, HWTYPE_MARKER, 14, 999, HWTYPE_MISC_OFFSET,
                     HWTYPE_MISC_OFFSET + HWTYPE_JACK, HWTYPE_MISC_OFFSET + HWTYPE_MARKER, HWTYPE_MISC_OFFSET + 14,
                     HWTYPE_MISC_OFFSET + 33, 5000})
        Add(records, type, type);
    ListViewModel list(records);
    SortAs(list, LISTCOL_ID, true);
    EXPECT_EQ(RowIds(list), (Ids{1, 13, 1001, 1013})) << "kinds outside 1..13 are never listed";

    list.m_bShowDiscovered = false;
    SortAs(list, LISTCOL_ID, true);
    EXPECT_EQ(RowIds(list), (Ids{1, 13}));
    list.m_bShowDiscovered = true;
    list.m_bShowMainFloor = false;
    // Sets every bit but the one for jacks, also the bits above kind 13. With the floor hidden as
    // well, only the waiting marker 1013 is left.
    list.m_dwShownTypes = ~(1u << (HWTYPE_JACK - 1));
    SortAs(list, LISTCOL_ID, true);
    EXPECT_EQ(RowIds(list), (Ids{1013}));
    // The mask has the bits of 14 and 32 set, so the mask alone would show them. For 0, -1, 33 and
    // 1000 the shift by kind - 1 would leave the 32 bits, so the range has to be tested before the
    // shift.
    for (int kind : {0, -1, 14, 32, 33, 1000})
        EXPECT_FALSE(list.IsTypeShown(kind)) << kind;
}

// Starts with four listed records and changes them behind the list's back. A test then calls
// UpdateDeviceRow or RefreshModifiedRows to bring the rows up to date, so what each call does can
// be seen on its own.
class ListViewRowUpkeep : public ::testing::Test {
protected:
    // Sorted by Name, ascending: a (1), c (2), e (3), g (4).
    ListViewRowUpkeep()
    {
        // The ids follow the array and not the rows: "c" is 1, "g" 2, "a" 3 and "e" 4.
        // UpdateDeviceRow takes the array index, so 0 means "c" although it is the second row. The
        // equal times make all four tie in the Modified column.
        for (const char* name : {"c", "g", "a", "e"})
            Add(records, HWTYPE_COMPUTER, int(records.size()) + 1, name).m_tModified = CTime(1000);
        SortAs(list, 7, true);
    }
    // The id is one more than the number of records, so it repeats one in use if a record was
    // erased before. The new record has no row until the list is told of it.
    CHardware& Append(int type, const char* name)
    {
        return Add(records, type, int(records.size()) + 1, name);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list.RowCount(); ++i)
            names.emplace_back(list.Row(i).Cell(7));
        return names;
    }
    using Names_ = std::vector<std::string>;

    RecordArray records;
    // Declared after the records because it works on that array from the start and sees what is
    // appended later.
    ListViewModel list{records};
};

TEST_F(ListViewRowUpkeep, InsertsAtTheSortedPlaceFromTheMiddle)
{
    struct Case {
        const char* name;
        Names_ rows;
    };
    // The rows build on one another: each insertion meets the list the one before has left. "Z"
    // goes after "g" because case does not count.
    const Case cases[] = {
        {"b", {"a", "b", "c", "e", "g"}},
        {"Z", {"a", "b", "c", "e", "g", "Z"}},
        {"", {"", "a", "b", "c", "e", "g", "Z"}},
        // An equal text stops the walk at once: the new row goes before the
        // "e" it met first, where a full sort would put it after.
        {"E", {"", "a", "b", "c", "E", "e", "g", "Z"}},
    };
    for (const Case& c : cases) {
        Append(HWTYPE_PRINTER, c.name);
        list.UpdateDeviceRow(records.size() - 1, RowUpdate::Insert);
        EXPECT_EQ(Names(), c.rows) << c.name;
    }
    // The full sort puts "e" before "E" again, since equal texts take array order. The new "d"
    // then finds its place between "E" and "c".
    SortAs(list, 7, false);
    Append(HWTYPE_PRINTER, "d");
    list.UpdateDeviceRow(records.size() - 1, RowUpdate::Insert);
    EXPECT_EQ(Names(), (Names_{"Z", "g", "e", "E", "d", "c", "b", "a", ""})) << "descending";
}

TEST_F(ListViewRowUpkeep, RemovesAndReplacesRows)
{
    list.UpdateDeviceRow(0, RowUpdate::Remove); // "c"
    EXPECT_EQ(Names(), (Names_{"a", "e", "g"}));
    // The record is still in the array, only its row is gone, so a second removal must not hit a
    // neighbour.
    list.UpdateDeviceRow(0, RowUpdate::Remove);
    EXPECT_EQ(Names(), (Names_{"a", "e", "g"})) << "a record without a row removes none";

    // The row moves from the end to between "a" and "e": a replaced row is placed anew and not
    // rewritten where it stood.
    records[1]->m_strName = "b"; // "g" renamed
    list.UpdateDeviceRow(1, RowUpdate::Replace);
    EXPECT_EQ(Names(), (Names_{"a", "b", "e"}));
    records[0]->m_strName = "f"; // the record whose row went: re-placed as if new
    list.UpdateDeviceRow(0, RowUpdate::Replace);
    EXPECT_EQ(Names(), (Names_{"a", "b", "e", "f"}));

    list.UpdateDeviceRow(99, RowUpdate::Insert);
    EXPECT_EQ(list.RowCount(), 4u) << "an index past the array changes nothing";
}

TEST_F(ListViewRowUpkeep, ColumnsThatAreNotComparedSendRowsToTheEndOrTheTop)
{
    // Placing a single row does not compare these columns. Even an unchanged record therefore
    // moves when it is replaced: after the ascending sort id 3 is third of four, and Replace sends
    // it to the end.
    for (int column : {LISTCOL_MODIFIED, LISTCOL_LIVESTAT, LISTCOL_REMINDER}) {
        SortAs(list, column, true);
        list.UpdateDeviceRow(2, RowUpdate::Replace); // "a", unchanged
        EXPECT_EQ(RowIds(list).back(), 3) << "ascending: to the end, column " << column;
        SortAs(list, column, false);
        list.UpdateDeviceRow(1, RowUpdate::Replace); // "g"
        EXPECT_EQ(RowIds(list).front(), 2) << "descending: to the top, column " << column;
    }
}

TEST_F(ListViewRowUpkeep, FiltersDecideWhatIsInserted)
{
    list.m_bShowMainFloor = false;
    Append(HWTYPE_UNKNOWN + HWTYPE_MISC_OFFSET, "b");
    list.m_bShowMainFloor = true;
    // Only the filter changes here, not the rows. Inserting a single row asks whether the kind is
    // shown and whether at least one location is on, and does not match the record to its
    // location.
    list.m_bShowDiscovered = false;
    list.UpdateDeviceRow(records.size() - 1, RowUpdate::Insert);
    EXPECT_EQ(Names(), (Names_{"a", "b", "c", "e", "g"}))
        << "with only floor devices on, a discovered device still gets its row";
    list.Refresh();
    EXPECT_EQ(Names(), (Names_{"a", "c", "e", "g"})) << "until the next full sort";

    // Neither location is on now, so replacing "c" takes its row out and puts none back, and
    // inserting "g" adds no second row.
    list.m_bShowMainFloor = false;
    list.UpdateDeviceRow(0, RowUpdate::Replace);
    list.UpdateDeviceRow(1, RowUpdate::Insert);
    EXPECT_EQ(Names(), (Names_{"a", "e", "g"})) << "with both locations off a row only goes";

    list.m_bShowMainFloor = true;
    for (int type : std::initializer_list<int>{14, 999, HWTYPE_MISC_OFFSET, HWTYPE_FLOOR}) {
        Append(type, "b");
        list.UpdateDeviceRow(records.size() - 1, RowUpdate::Insert);
    }
    EXPECT_EQ(Names(), (Names_{"a", "e", "g"})) << "kinds outside 1..13 never get a row";
}

TEST_F(ListViewRowUpkeep, AKindTurnedHiddenLeavesNoRow)
{
    // Hides the Routers while none is listed, so the rows stay as they are until a record becomes
    // one.
    list.ToggleKind(HWTYPE_ROUTER);
    records[0]->m_nType = HWTYPE_ROUTER;
    records[0]->m_strName = "router now";
    // Replace takes the old row out before it looks at the filters, so a record that became a
    // hidden kind does not leave its old text behind.
    list.UpdateDeviceRow(0, RowUpdate::Replace);
    EXPECT_EQ(Names(), (Names_{"a", "e", "g"}));

    list.HideAllKinds();
    EXPECT_EQ(list.RowCount(), 0u);
    for (auto mode : {RowUpdate::Remove, RowUpdate::Replace, RowUpdate::Insert})
        list.UpdateDeviceRow(1, mode);
    EXPECT_EQ(list.RowCount(), 0u) << "with every kind hidden nothing changes";
}

TEST_F(ListViewRowUpkeep, InsertsIntoAnEmptyListAtRowZero)
{
    list.ToggleShowMainFloor();
    ASSERT_EQ(list.RowCount(), 0u);
    // The record is on the floor, which is hidden, but the other location is still on and that is
    // enough for a single insertion. The list is empty, so there is no row to compare with.
    list.UpdateDeviceRow(0, RowUpdate::Insert);
    EXPECT_EQ(Names(), (Names_{"c"})) << "a floor device while only Discovered/Misc devices are listed";
}

// Keeps the count of announced changes and, for each finished one, whether the rows were rebuilt.
// A test can thus tell one update of single rows from several, and from a full sort.
class CountingObserver final : public ListViewObserver {
public:
    void RowsChanging() override { ++changing; }
    void RowsChanged(bool rebuilt) override { changes.push_back(rebuilt); }
    int changing = 0;
    std::vector<bool> changes;
};

TEST_F(ListViewRowUpkeep, RefreshReplacesOnlyRowsWhoseTextsChanged)
{
    SortAs(list, LISTCOL_MODIFIED, true); // a re-placed row would move to the end
    CountingObserver observer;
    list.SetObserver(&observer);
    // Every record still matches its row, so a refresh that replaced rows without comparing the
    // texts would change this order.
    const Ids before = RowIds(list);
    list.RefreshModifiedRows();
    EXPECT_EQ(RowIds(list), before) << "rows that show their record stay put";
    EXPECT_EQ(observer.changing, 0);

    // Comes before the observer is reset, so that the new listing it causes is not counted.
    list.ToggleKind(HWTYPE_SWITCH);
    // Clears the counts in place. The list keeps its pointer to the same object.
    observer = CountingObserver();
    records[0]->m_strComment = "moved";  // id 1
    records[2]->m_nType = HWTYPE_SWITCH; // id 3, now of a hidden kind
    records.erase(records.begin() + 3);  // id 4, deleted by another instance
    // Three records are left, so Append would give id 4, which the deleted record had. The list
    // would then take the new record for the old one, so the id is set to 5.
    Append(HWTYPE_PHONE, "new").m_nRecID = 5; // has no row yet
    Append(HWTYPE_PHONE + HWTYPE_MISC_OFFSET, "waiting").m_nRecID = 6;
    list.m_bShowDiscovered = false;
    list.RefreshModifiedRows();
    // Id 2 is untouched and stays. Id 1 has a new text and goes to the end, as a placed row does
    // in this column. Id 3 is hidden and id 4 is gone, so both rows leave. Id 5 is added, and id 6
    // is not, because its location is off.
    EXPECT_EQ(RowIds(list), (Ids{2, 1, 5}));
    EXPECT_EQ(observer.changing, 1);
    EXPECT_EQ(observer.changes, std::vector<bool>{false}) << "one change, told once";
    // The observer is local to the test and is destroyed before the list, so it has to be taken
    // off.
    list.SetObserver(nullptr);
}

TEST_F(ListViewRowUpkeep, DoubleClickSelectsTheRowsRecordOnly)
{
    Append(HWTYPE_SWITCH + HWTYPE_MISC_OFFSET, "b");
    list.UpdateDeviceRow(4, RowUpdate::Insert);
    // Selects everything first, so the test also shows that the other records lose their
    // selection.
    for (auto& record : records)
        record->m_bSelected = true;
    auto target = list.SelectRowRecord(1); // "b"
    ASSERT_TRUE(target);
    EXPECT_EQ(target->recId, 5);
    EXPECT_TRUE(target->found);
    EXPECT_FALSE(target->onFloor);
    for (auto& record : records)
        EXPECT_EQ(record->m_bSelected, record->m_nRecID == 5) << record->m_nRecID;

    target = list.SelectRowRecord(0); // "a" on the floor
    EXPECT_TRUE(target->onFloor);
    // The list is not told, so the row still stands and names an id that no record has.
    records.erase(records.begin() + 2); // "a" gone without its row
    target = list.SelectRowRecord(0);
    // The row gives a result even so, with its id but marked as not found. The old selection is
    // cleared as well, so no device stays selected by mistake.
    ASSERT_TRUE(target);
    EXPECT_FALSE(target->found);
    for (auto& record : records)
        EXPECT_FALSE(record->m_bSelected);
    // The row count is one past the last row and gives no result, unlike a row whose record is
    // gone.
    EXPECT_FALSE(list.SelectRowRecord(list.RowCount()));
}
