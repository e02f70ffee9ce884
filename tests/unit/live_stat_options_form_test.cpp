// The options dialog's logic: three rows page through every Live Discover
// range, each row written into its record as the user leaves it; the numbers
// and switches come back only from OK, so any other close keeps what the
// command had, while the ranges written stay written.
#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "livestat/live_stat_options_form.h"
#include "support/live_stat_fixture.h"

using testing_support::LiveStatFixture;

namespace {

// Range i runs from 10.0.i.1 to 10.0.i.20, so the third number tells the tests which range they
// see. Each call starts again at 0.
void AddRanges(CTarvelloDoc& doc, int count)
{
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<CHardware>();
        record->m_nType = HWTYPE_LD_RANGE;
        record->m_strName.Format("10.0.%d.1", i);
        record->m_strIP.Format("10.0.%d.20", i);
        doc.m_arrDevices.push_back(std::move(record));
    }
}

// Keeps the order of the array and skips other record types, since the document holds more than
// ranges.
std::vector<CString> Firsts(const RecordArray& records)
{
    std::vector<CString> firsts;
    for (const auto& record : records)
        if (record->m_nType == HWTYPE_LD_RANGE)
            firsts.push_back(record->m_strName);
    return firsts;
}

// Stands in for the dialog: the same form, driven the way the controls drive it.
class FormDialog final : public LiveStatOptionsDialog {
public:
    std::function<bool(LiveStatOptionsForm&)> use; // true: closed with OK
    std::vector<bool> warned;

    void Run(LiveStatOptionValues& values, CTarvelloDoc& doc) override
    {
        // The form lives for one opening only. It gets the values to start from, and the command's
        // own values change only in Close, when use returned true for OK.
        LiveStatOptionsForm form(doc, values);
        warned.push_back(form.WarnsOfInvalidRanges());
        form.Close(use(form), values);
    }
};

} // namespace

TEST(LiveStatOptionsForm, AddingToNoneAndToFourRanges)
{
    LiveStatFixture t;
    LiveStatOptionsForm empty(t.doc(), {});
    auto& none = empty.Ranges();
    EXPECT_EQ(none.Window().FilledRows(), 0);
    EXPECT_FALSE(none.Window().ScrollBarShown());
    // Cleared so that the modified flag seen after Add can only come from Add.
    t.doc().SetModifiedFlag(false);
    ASSERT_TRUE(none.Add());
    EXPECT_TRUE(none.Shown(0));
    EXPECT_FALSE(none.Shown(1));
    EXPECT_EQ(none.At(0).first, "");
    EXPECT_TRUE(t.doc().IsModified());
    EXPECT_EQ(t.doc().m_arrDevices.back()->m_nType, HWTYPE_LD_RANGE);

    // Together with the empty range added above this makes four. A new form is built over them:
    // three rows show four ranges, so the window can move by 4 - 3 = 1.
    AddRanges(t.doc(), 3);
    LiveStatOptionsForm four(t.doc(), {});
    auto& rows = four.Ranges();
    EXPECT_TRUE(rows.Window().ScrollBarShown());
    EXPECT_EQ(rows.Window().ScrollMax(), 1);
    ASSERT_TRUE(rows.Add());
    EXPECT_EQ(rows.Window().First(), 2) << "ranges 3 to 5 show";
    EXPECT_EQ(rows.At(0).first, "10.0.1.1");
    EXPECT_EQ(rows.At(1).first, "10.0.2.1");
    EXPECT_EQ(rows.At(2).first, "") << "the new, empty range";
}

TEST(LiveStatOptionsForm, EveryRangeIsReachedByPaging)
{
    LiveStatFixture t;
    AddRanges(t.doc(), 10);
    LiveStatOptionsForm form(t.doc(), {});
    auto& rows = form.Ranges();
    std::vector<int> firsts;
    for (int i = 0; i < 4; ++i) {
        rows.Scroll(ScrollStep::PageDown, 0);
        firsts.push_back(rows.Window().First());
    }
    for (int i = 0; i < 4; ++i) {
        rows.Scroll(ScrollStep::PageUp, 0);
        firsts.push_back(rows.Window().First());
    }
    // A page is three ranges and the last window starts at 10 - 3 = 7. Going down, 6 + 3 is cut to
    // 7 and stays there; going up, 1 - 3 is cut to 0.
    EXPECT_EQ(firsts, (std::vector<int>{3, 6, 7, 7, 4, 1, 0, 0}));

    // A thumb position past the end is cut to the last window as well.
    rows.Scroll(ScrollStep::Thumb, 99);
    EXPECT_EQ(rows.Window().First(), 7);
    EXPECT_EQ(rows.At(2).first, "10.0.9.1") << "the last range shows in the last row";
    rows.Scroll(ScrollStep::LineDown, 0);
    EXPECT_EQ(rows.Window().First(), 7);
    rows.Scroll(ScrollStep::LineUp, 0);
    EXPECT_EQ(rows.Window().First(), 6);
}

TEST(LiveStatOptionsForm, DeletesAndWritesTheRangeOfTheRow)
{
    LiveStatFixture t;
    AddRanges(t.doc(), 5);
    LiveStatOptionsForm form(t.doc(), {});
    auto& rows = form.Ranges();
    rows.Scroll(ScrollStep::Thumb, 2);
    // A row number counts from the window's start: 2 + 1 is index 3, the range 10.0.3.1.
    rows.Delete(1);
    EXPECT_EQ(Firsts(t.doc().m_arrDevices),
              (std::vector<CString>{"10.0.0.1", "10.0.1.1", "10.0.2.1", "10.0.4.1"}))
        << "row 2 while the third range shows first: the fourth goes";
    // Four ranges are left, so the last window starts at 4 - 3 = 1 and the view slides back from 2
    // to keep all three rows filled.
    EXPECT_EQ(rows.Window().First(), 1);

    // Row 2 now means index 1 + 2 = 3, the last range; the first one must stay as it was.
    rows.Update(2, {"192.168.1.1", "192.168.1.50"});
    EXPECT_EQ(Firsts(t.doc().m_arrDevices).back(), "192.168.1.1");
    EXPECT_EQ(FindOwnerRecord(t.doc().m_arrDevices, HWTYPE_LD_RANGE)->m_strIP, "10.0.0.20");
}

TEST(LiveStatOptionsForm, CancelKeepsTheSettingsWhileTheRangesItWroteStay)
{
    LiveStatFixture t(30);
    AddRanges(t.doc(), 1);
    FormDialog dialog;
    dialog.use = [](LiveStatOptionsForm& form) {
        form.Values().runSeconds = 20;
        form.Values().devicesPerRun = 40;
        form.Values().autoStart = false;
        // Written into the record at once, unlike the numbers above, so returning false does not
        // undo it and the command still saves it.
        form.Ranges().Update(0, {"10.1.0.1", "10.1.0.9"});
        return false;
    };
    t.view->OnToolsLiveStatOptions(dialog);
    EXPECT_EQ(t.f.profile.ReadInt("Settings", "LSRunSec"), 3);
    EXPECT_EQ(t.f.profile.ReadInt("Settings", "LSNumPerRun"), 30);
    EXPECT_EQ(t.f.profile.ReadInt("Settings", "LSAutoStart"), 1);
    const auto saved = t.FileRecords();
    EXPECT_EQ(FindOwnerRecord(saved, HWTYPE_LD_RANGE)->m_strName, "10.1.0.1");

    dialog.use = [](LiveStatOptionsForm& form) {
        form.Values().runSeconds = 20;
        return true;
    };
    t.view->OnToolsLiveStatOptions(dialog);
    EXPECT_EQ(t.f.profile.ReadInt("Settings", "LSRunSec"), 20);
}

TEST(LiveStatOptionsForm, InvalidRangesOpenItAgainWithTheWarningUntilTheyAreFixed)
{
    LiveStatFixture t;
    FormDialog dialog;
    int openings = 0;
    dialog.use = [&](LiveStatOptionsForm& form) {
        // The first opening leaves an empty, invalid range behind although it closes with OK, so
        // the command has to open the dialog again.
        if (++openings == 1)
            form.Ranges().Add();
        else
            form.Ranges().Update(0, {"10.0.0.1", "10.0.0.9"});
        return true;
    };
    t.view->OnToolsLiveStatOptions(dialog);
    EXPECT_EQ(dialog.warned, (std::vector<bool>{false, true}));
    // The temporary array lives until the end of this statement, so the record may be read here
    // but its pointer must not be kept.
    EXPECT_EQ(FindOwnerRecord(t.FileRecords(), HWTYPE_LD_RANGE)->m_strIP, "10.0.0.9");
}
