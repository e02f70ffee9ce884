// The default criteria decide what Live Stat does in every new data file.
#include <algorithm>

#include <gtest/gtest.h>

#include "livestat/criteria.h"
#include "livestat/criteria_index.h"

namespace {

// One line of the default table. Kind and row select the record, and the three texts are compared
// with its m_strName, m_strIP and m_strComment.
struct Expected {
    int kind;
    int row;
    const char* command;
    const char* argument;
    const char* condition;
};

// Builds the full set from an empty array. The check is an EXPECT because an ASSERT cannot be used
// in a function that returns a value.
RecordArray Defaults()
{
    RecordArray records;
    EXPECT_TRUE(BuildDefaultCriteria(records, false));
    return records;
}

} // namespace

TEST(Criteria, NewDocumentGets156RecordsInKindAndRowOrder)
{
    auto records = Defaults();
    // Stops the test here if records are missing, because the loops below index the array without
    // checking its size.
    ASSERT_EQ(records.size(), 156u);
    // Runs on through both loops, so it checks the order as well: row 0 of kind 2 has to be at
    // index 12.
    std::size_t i = 0;
    for (int kind = 1; kind <= 13; ++kind)
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(records[i++]->m_nType, CriteriaType(kind, row));
    // The first 12 kinds take 12 records each, so kind 13 starts at 144.
    for (std::size_t m = 144; m < 156; ++m)
        EXPECT_EQ(records[m]->m_strName, "") << "Location Marker criteria stay empty";
}

TEST(Criteria, DefaultTable)
{
    const Expected table[] = {
        {1, 0, "Match to Jack#", "", "On"},
        {2, 0, "Ping", "$tlN $tlI", "On"},
        {4, 0, "Ping", "$tlN $tlI", "On"},
        {3, 0, "Ping", "$tlI", "On"},
        {12, 0, "Ping", "$tlI", "On"},
        {2, 2, "NS Lookup", "$tlN", "On/Off"},
        {4, 3, "Who's Logon", "$tlN $tlI", "On"},
        {5, 2, "Do Nothing", "", "On"},
        {6, 3, "Do Nothing", "", "On"},
        {9, 1, "Do Nothing", "", "On"},
        {2, 6, "Do Nothing", "", "On"},
        {11, 11, "Do Nothing", "", "On"},
    };
    auto records = Defaults();
    for (const auto& e : table) {
        const CHardware* c = FindCriteria(records, e.kind, e.row);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_strName, e.command) << e.kind << "/" << e.row;
        EXPECT_EQ(c->m_strIP, e.argument) << e.kind << "/" << e.row;
        EXPECT_EQ(c->m_strComment, e.condition) << e.kind << "/" << e.row;
        EXPECT_EQ(c->m_strUsername, "");
        EXPECT_EQ(c->m_strMAC, "");
        EXPECT_EQ(c->m_nLiveStat, 0);
        EXPECT_EQ(c->m_bReminder, e.row >= 7) << "flag value 1 on rows 7 to 11 only";
    }
}

TEST(Criteria, ResetRestoresKinds1To12AndLeavesEverythingElse)
{
    auto records = Defaults();
    auto other = std::make_unique<CHardware>();
    // A plain object with a positive type shares the array with the criteria, and the reset has to
    // pass over it.
    other->m_nType = HWTYPE_COMPUTER;
    other->m_strName = "ws-01";
    records.push_back(std::move(other));
    // The pointers are used again after the reset, which works because the reset rewrites the
    // records in place.
    CHardware* ping = FindCriteria(records, HWTYPE_PRINTER, 0);
    ping->m_strName = "Registry";
    // The default flag of row 0 is false. Finding true after the reset shows that it restores the
    // command but leaves the flag of this row alone.
    ping->m_bReminder = true;
    CHardware* marker = FindCriteria(records, HWTYPE_MARKER, 4);
    marker->m_strName = "Set Value";

    ASSERT_TRUE(BuildDefaultCriteria(records, true));
    EXPECT_EQ(records.size(), 157u) << "a reset appends nothing";
    EXPECT_EQ(ping->m_strName, "Ping");
    EXPECT_TRUE(ping->m_bReminder) << "rows 0 to 6 keep their flag value";
    EXPECT_EQ(marker->m_strName, "Set Value");
    EXPECT_EQ(records.back()->m_strName, "ws-01");
}

TEST(Criteria, LookupByKindFirstRecordWins)
{
    auto records = Defaults();
    // The offset is taken off before the lookup, so an object with the offset uses the criteria of
    // its plain kind.
    EXPECT_EQ(FindCriteria(records, HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 2),
              FindCriteria(records, HWTYPE_COMPUTER, 2));
    // A type code is minus the sum of 80, 20 times the kind and the row: for kind 2 and row 2, 80
    // + 40 + 2 = 122.
    EXPECT_EQ(FindCriteria(records, HWTYPE_COMPUTER, 2)->m_nType, -122);
    EXPECT_EQ(FindCriteria(records, 0, 0), nullptr);
    EXPECT_EQ(FindCriteria(records, 14, 0), nullptr);
    EXPECT_EQ(FindCriteria(records, 2, 12), nullptr);
    EXPECT_EQ(FindCriteria(RecordArray{}, 2, 0), nullptr);
}

// The index answers as the walk does while the array changes under it: in
// size, in order, in the contents of its records, or wholesale.
TEST(Criteria, IndexFindsWhatTheWalkFindsAcrossChangesOfTheArray)
{
    auto records = Defaults();
    CriteriaIndex index;
    // Compares the index with the plain walk for each kind, with and without the offset, and each
    // row, going one step outside both ranges, where both have to give null. The same index serves
    // all stages, so whatever it remembers from one stage is put to the test in the next.
    const auto expectSame = [&](const char* stage) {
        for (int kind = 0; kind <= HWTYPE_KIND_COUNT + 1; ++kind)
            for (int type : {kind, kind + HWTYPE_MISC_OFFSET})
                for (int row = -1; row <= CRITERIA_ROWS; ++row)
                    EXPECT_EQ(index.Find(records, type, row), FindCriteria(records, type, row))
                        << stage << ": type " << type << " row " << row;
    };
    const auto record = [](int type, const char* command) {
        auto r = std::make_unique<CHardware>();
        r->m_nType = type;
        r->m_strName = command;
        return r;
    };
    // Gives the first record of the type, which has to exist because the result goes straight to
    // erase. It searches afresh on each call, as an insert or erase makes older iterators invalid.
    const auto at = [&](int type) {
        return std::find_if(records.begin(), records.end(), [type](const auto& r) { return r->m_nType == type; });
    };
    expectSame("defaults");

    records.push_back(record(CriteriaType(HWTYPE_PRINTER, 0), kCmdDoNothing));
    expectSame("a later duplicate");
    // The copy appended above now becomes the first of its type and has to be found in place of
    // the erased one.
    records.erase(at(CriteriaType(HWTYPE_PRINTER, 0)));
    expectSame("the first one erased");
    // Moves every record one place on, and also puts a new first record before the default one of
    // its type.
    records.insert(records.begin(), record(CriteriaType(HWTYPE_PHONE, 3), kCmdSetValue));
    expectSame("a duplicate in front");
    records.erase(at(CriteriaType(HWTYPE_CAMERA, 1)));
    expectSame("a type missing");
    records.push_back(record(CriteriaType(HWTYPE_CAMERA, 1), kCmdPing));
    expectSame("the missing type added");

    // The array keeps its size and its pointers, and only the types inside two records change
    // places. Looking at the array alone would not reveal this.
    std::swap(*records[0], *records[5]);
    expectSame("contents swapped in place");
    std::swap(records[1], records[records.size() - 1]);
    expectSame("records swapped");
    // One record goes and one comes, so the size is the same as before and cannot serve as a sign
    // of change.
    records.erase(at(CriteriaType(HWTYPE_SWITCH, 4)));
    records.push_back(record(2, "an object"));
    expectSame("one erased, one appended");

    // The type code worked backwards: for -111, 111 - 80 = 31 = 20 * 1 + 11, the To Do row of the
    // jack.
    std::erase_if(records, [](const auto& r) { return -r->m_nType - 80 == 20 * HWTYPE_JACK + CRITERIA_ROW_TODO; });
    // Puts 50 plain objects between the older criteria and the To Do rows that are appended next.
    for (int i = 0; i < 50; ++i)
        records.push_back(record(1 + i % 12, "an object"));
    ASSERT_TRUE(AddToDoCriteria(records));
    expectSame("To Do rows after the objects");

    RecordArray reloaded;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        reloaded.push_back(std::make_unique<CHardware>(**it));
    records = std::move(reloaded);
    // The new array has the old size but consists of new records in reverse order. This is the one
    // stage that tells the index about the change.
    index.Invalidate();
    expectSame("reloaded in another order");
    // No Invalidate here: the index has to notice by itself that the records it knew are gone.
    records.clear();
    expectSame("no records");
}

TEST(Criteria, ToDoRowsAreAddedAsDoNothing)
{
    RecordArray records;
    auto existing = std::make_unique<CHardware>();
    existing->m_nType = CriteriaType(5, 11);
    existing->m_strName = "Set Value";
    existing->m_bReminder = true;
    records.push_back(std::move(existing));

    ASSERT_TRUE(AddToDoCriteria(records));
    // One existing record plus 13 new ones: a row is added for kind 5 even though it already has
    // one.
    ASSERT_EQ(records.size(), 14u);
    // The existing record holds index 0, so the new row of each kind sits at the index equal to
    // the kind.
    for (int kind = 1; kind <= 13; ++kind)
        EXPECT_EQ(records[std::size_t(kind)]->m_nType, CriteriaType(kind, 11));
    // The loop includes the existing record, so its "Set Value" and its flag have been overwritten
    // as well.
    for (const auto& r : records) {
        EXPECT_EQ(r->m_strName, "Do Nothing");
        EXPECT_EQ(r->m_strComment, "On");
        EXPECT_FALSE(r->m_bReminder);
    }
    EXPECT_EQ(FindCriteria(records, 5, 11), records[0].get()) << "the earlier copy is used";
}

TEST(Criteria, TypeCodes)
{
    EXPECT_EQ(CriteriaType(1, 0), -100);
    EXPECT_EQ(CriteriaType(13, 11), -351);
    EXPECT_TRUE(IsCriteriaType(-131));
    // Each kind has 20 codes but uses 12 of them. Kind 1 ends at -111 and kind 2 starts at -120,
    // so -112 belongs to neither.
    EXPECT_FALSE(IsCriteriaType(-112));
    EXPECT_FALSE(IsCriteriaType(-99));
    EXPECT_FALSE(IsCriteriaType(-352));
}
