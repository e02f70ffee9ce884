// The toolbar's Location Marker list keeps the order of a sorted list box:
// letter case does not count, and the record id hides behind 75 blanks.
#include <gtest/gtest.h>

#include "app/marker_list.h"
#include "floorplan/view_core.h"

namespace {

CHardware Marker(const char* name, int id)
{
    CHardware marker;
    marker.m_nType = HWTYPE_MARKER;
    marker.m_strComment = name;
    marker.m_nRecID = id;
    return marker;
}

} // namespace

TEST(MarkerList, EntryIsNameBlanksAndIdThatTheSelectionReadsBack)
{
    const CString entry = MarkerList::EntryFor(Marker("Room 10", 417));
    EXPECT_EQ(entry, CString("Room 10" + std::string(75, ' ') + "417"));
    EXPECT_EQ(CTarvelloView::MarkerIdFromEntry(entry), 417);
    // A new marker has no name yet.
    EXPECT_EQ(MarkerList::EntryFor(Marker("", 3)), CString(std::string(75, ' ') + "3"));
}

TEST(MarkerList, SortsWithoutRegardToCaseAndKeepsEqualEntriesInArrivalOrder)
{
    MarkerList list;
    const std::pair<const char*, std::size_t> added[] = {
        {"beta", 0}, {"Alpha", 0}, {"alpha", 1}, {"Gamma", 3}, {"BETA", 3}, {"", 0}, {"room 1", 6},
        {"Room 10", 7}, {"Room 2", 8}};
    for (const auto& [name, position] : added)
        EXPECT_EQ(list.Add(CString(name)), position) << name;
    const char* const order[] = {"", "Alpha", "alpha", "beta", "BETA", "Gamma", "room 1", "Room 10", "Room 2"};
    ASSERT_EQ(list.Entries().size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(list.Entries()[i], CString(order[i])) << i;

    // Filled at once, as when a data file opens: the same order, and only these.
    std::vector<CString> arrived;
    for (const auto& [name, position] : added)
        arrived.emplace_back(name);
    MarkerList filled;
    filled.Add("stale");
    filled.Fill(arrived);
    EXPECT_EQ(filled.Entries(), list.Entries());
}

TEST(MarkerList, RemovesAndFindsEntriesWithoutRegardToCase)
{
    MarkerList list;
    for (const char* name : {"Lab", "lobby", "LAB", "Office"})
        list.Add(CString(name));
    EXPECT_EQ(list.FindPrefix("lo"), 2u);
    EXPECT_EQ(list.FindPrefix("LAB"), 0u) << "the first of equal entries";
    EXPECT_EQ(list.FindPrefix(""), 0u) << "an empty name begins every entry";
    EXPECT_EQ(list.FindPrefix("Offices"), std::nullopt);
    EXPECT_EQ(list.Remove("lab"), 0u);
    EXPECT_EQ(list.Entries()[0], CString("LAB"));
    EXPECT_EQ(list.Remove("Lab"), 0u);
    EXPECT_EQ(list.Remove("Lab"), std::nullopt);
    EXPECT_EQ(list.Entries().size(), 2u);
}
