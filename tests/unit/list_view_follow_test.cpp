// The List View's rows follow what the view's own commands and another
// instance change, through the view's calls, with no window at all; and the
// automatic export follows them.
#include <fstream>

#include <gtest/gtest.h>

#include "floorplan/list_view_peers.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;
namespace fs = std::filesystem;

namespace {

// The id is not enough to find such a record again, so the lookups below ask IsObject as well.
std::unique_ptr<CHardware> Device(int type, int id, const char* name, int liveStat)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = type;
    record->m_nRecID = id;
    record->m_strName = name;
    record->m_nLiveStat = liveStat;
    record->m_nPriority = 3;
    return record;
}

// Reads one column from top to bottom, so that one comparison checks both the texts and the order
// of the rows.
std::vector<std::string> Cells(const ListViewModel& list, int column)
{
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < list.RowCount(); ++i)
        cells.emplace_back(list.Row(i).Cell(column));
    return cells;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(ListViewFollows, ReloadsOfAnotherInstancesSaveAndLiveStatusResets)
{
    DocumentFixture f;
    auto& doc = f.MakeDocument();
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_arrDevices.push_back(Device(HWTYPE_COMPUTER, 1, "ws-01", LIVESTAT_ON));
    doc.m_arrDevices.push_back(Device(HWTYPE_PRINTER, 2, "prn-02", LIVESTAT_ON));
    doc.m_arrDevices.push_back(Device(HWTYPE_SWITCH, 3, "sw-03", LIVESTAT_OFF));
    const fs::path file = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(file));
    CTarvelloView view(doc, f.ui);
    ListViewPeers peers(view);
    view.AttachPeers(&peers);
    view.OnInitialUpdate();
    // A sort flips the direction and the list starts out descending. That this one descends shows
    // that OnInitialUpdate has already sorted in ascending order.
    view.m_listView.SortByColumn(7); // by Name, descending
    ASSERT_EQ(Cells(view.m_listView, 7), (Texts{"ws-01", "sw-03", "prn-02"}));

    // A second document on the same file plays the other instance.
    DocumentFixture other;
    auto& second = other.MakeDocument();
    ASSERT_TRUE(second.OnOpenDocument(file));
    // The other instance deletes id 1, adds id 4 and renames id 2, so one reload has to remove a
    // row, insert one and re-read one.
    std::erase_if(second.m_arrDevices, [](const auto& r) { return IsObject(r->m_nType) && r->m_nRecID == 1; });
    second.m_arrDevices.push_back(Device(HWTYPE_ROUTER, 4, "rt-04", LIVESTAT_ON));
    for (auto& record : second.m_arrDevices)
        if (record->m_nRecID == 2 && IsObject(record->m_nType))
            record->m_strName = "a-prn";
    ASSERT_TRUE(second.OnSaveDocument(file));

    // Cleared so that only the cursor changes of the reload are compared.
    f.ui.busyCursor.clear();
    // Calls the handler directly, so the test does not wait for a timer.
    view.OnTimer(TIMER_DATAFILE);
    EXPECT_EQ(Cells(view.m_listView, 7), (Texts{"sw-03", "rt-04", "a-prn"}))
        << "the deleted device's row goes, the others find their place";
    EXPECT_EQ(f.ui.busyCursor, (std::vector<bool>{true, false})) << "the wait cursor while rows are re-read";

    const fs::path target = f.dir / "export.txt";
    f.profile.WriteProfileInt("Settings", "ExportAuto" + file.string(), 1);
    f.profile.WriteProfileString("Settings", "ExportFilename" + file.string(), CString(target.string()));
    // Read only now, after the reload, so the one automatic export counted at the end comes from
    // the reset.
    view.ReadAutoExportSetting();
    // The reset works on the selected records, so sw-03 is the one that changes. It was off and
    // its cell goes from "Inactive" to empty, while the other two stay "Active".
    for (auto& record : doc.m_arrDevices)
        record->m_bSelected = record->m_nRecID == 3 && IsObject(record->m_nType);
    view.OnToolsResetLiveStatus();
    EXPECT_EQ(Cells(view.m_listView, 7), (Texts{"sw-03", "rt-04", "a-prn"}));
    EXPECT_EQ(Cells(view.m_listView, LISTCOL_LIVESTAT), (Texts{"", "Active", "Active"}))
        << "only the reset device's row was read again";
    // The export follows the order of the list, so sw-03, first by name in descending order, is on
    // the first line. The tabs are the default separator.
    std::ifstream exported(target, std::ios::binary);
    std::string first;
    std::getline(exported, first);
    EXPECT_NE(first.find("\tSwitch\tsw-03\t"), std::string::npos) << first;
    EXPECT_EQ(testing_support::CountLogged(doc, "Auto exported to text file"), 1);
}
