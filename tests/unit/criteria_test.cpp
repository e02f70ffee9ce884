// The default criteria decide what Live Stat does in every new data file.
#include <gtest/gtest.h>

#include "livestat/criteria.h"

namespace {

struct Expected {
    int kind;
    int row;
    const char* command;
    const char* argument;
    const char* condition;
};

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
    ASSERT_EQ(records.size(), 156u);
    std::size_t i = 0;
    for (int kind = 1; kind <= 13; ++kind)
        for (int row = 0; row < 12; ++row)
            EXPECT_EQ(records[i++]->m_nType, CriteriaType(kind, row));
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
    other->m_nType = HWTYPE_COMPUTER;
    other->m_strName = "ws-01";
    records.push_back(std::move(other));
    CHardware* ping = FindCriteria(records, HWTYPE_PRINTER, 0);
    ping->m_strName = "Registry";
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
    EXPECT_EQ(FindCriteria(records, HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 2),
              FindCriteria(records, HWTYPE_COMPUTER, 2));
    EXPECT_EQ(FindCriteria(records, HWTYPE_COMPUTER, 2)->m_nType, -122);
    EXPECT_EQ(FindCriteria(records, 0, 0), nullptr);
    EXPECT_EQ(FindCriteria(records, 14, 0), nullptr);
    EXPECT_EQ(FindCriteria(records, 2, 12), nullptr);
    EXPECT_EQ(FindCriteria(RecordArray{}, 2, 0), nullptr);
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
    ASSERT_EQ(records.size(), 14u);
    for (int kind = 1; kind <= 13; ++kind)
        EXPECT_EQ(records[std::size_t(kind)]->m_nType, CriteriaType(kind, 11));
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
    EXPECT_FALSE(IsCriteriaType(-112));
    EXPECT_FALSE(IsCriteriaType(-99));
    EXPECT_FALSE(IsCriteriaType(-352));
}
