// The dialogs of Edit > Properties without their windows: what they show for
// one object or several, their sorted lists and the entries they open with,
// the refused priority, the pickers' date, and what OK writes.
#include <gtest/gtest.h>

#include "floorplan/label_jack_form.h"
#include "floorplan/location_marker_form.h"
#include "floorplan/properties_form.h"
#include "platform/ole_date_wx.h"

namespace {

using Entries = std::vector<CString>;

// The forms are given the current time as an argument, so a fixed one makes the results
// independent of the clock. It differs from Printer's reminder, which shows which of the two a
// picker took.
const COleDateTime kNow(2008, 12, 17, 14, 5, 9);

// The sample device of these tests. Each test gets its own copy and changes only the field it is
// about.
CHardware Printer()
{
    CHardware printer;
    printer.m_nType = HWTYPE_PRINTER;
    printer.m_nRecID = 42;
    printer.m_nPriority = 3;
    printer.m_nLiveStat = LIVESTAT_OFF;
    // 14230 days of 86400 seconds and 50709 more: 2008-12-17 14:05:09 in UTC, the text the first
    // test expects.
    printer.m_tModified = CTime(1229522709);
    printer.m_strName = "prn-2";
    printer.m_strIP = "10.0.0.7";
    printer.m_bReminder = true;
    printer.m_dtReminder = COleDateTime(2009, 3, 1, 8, 30, 15);
    return printer;
}

// Names the boxes in the order of the array: 0 is unchecked, 1 checked and 2 indeterminate, which
// stands for "leave as it is".
std::array<int, CHECK_COUNT> States(int slash, int backslash, int dash, int pipe, int reminder)
{
    return {slash, backslash, dash, pipe, reminder};
}

} // namespace

TEST(PropertiesForm, OneDeviceShowsItsValuesAndItsEntries)
{
    const PropertiesForm form = PropertiesForm::ForDevice(Printer(), kNow);
    EXPECT_EQ(form.m_strRecID, "42");
    EXPECT_EQ(form.m_strModified, "12/17/08 14:05:09");
    EXPECT_EQ(form.m_strLiveStat, "Inactive (Off)");
    EXPECT_EQ(form.m_strName, "prn-2");
    EXPECT_FALSE(form.m_bThreeState);
    // The order ignores case: by byte value "UPS" would come before "Unknown".
    EXPECT_EQ(form.DeviceEntries(), (Entries{"Camera", "Card Module", "Computer", "Laptop", "Phone", "Printer",
                                             "Router", "Switch", "Unknown", "UPS", "Wireless"}));
    EXPECT_EQ(form.PriorityEntries(), (Entries{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(form.InitialDeviceSelection(), 5u) << "Printer";
    // For one device the list starts at "1", so the index is the priority less one: 3 is found at
    // 2.
    EXPECT_EQ(form.InitialPrioritySelection(), 2u) << "3";
    EXPECT_EQ(LiveStatText(LIVESTAT_ON), "Active (On)");
    EXPECT_EQ(LiveStatText(LIVESTAT_UNKNOWN), "");
}

TEST(PropertiesForm, OkTakesTheKindPriorityAndBoxes)
{
    PropertiesForm form = PropertiesForm::ForDevice(Printer(), kNow);
    // The kind is passed as the text of its entry, but the priority as an index: 2 selects "3".
    ASSERT_TRUE(form.TakeChoices("Router", 2, States(1, 0, 0, 1, 1)));
    EXPECT_EQ(form.m_nType, HWTYPE_ROUTER);
    EXPECT_EQ(form.m_nPriority, 3);
    EXPECT_EQ(form.m_anCheckState, States(1, 0, 0, 1, 1));
}

TEST(PropertiesForm, APriorityOutsideOneToFiveIsRefusedForOneDevice)
{
    // Values on both sides of the range, the nearest ones included.
    for (int stored : {0, 6, -1, 12}) {
        CHardware device = Printer();
        device.m_nPriority = stored;
        PropertiesForm form = PropertiesForm::ForDevice(device, kNow);
        EXPECT_EQ(form.InitialPrioritySelection(), std::nullopt) << stored;
        // With no priority chosen the call refuses before it takes anything: the kind stays a
        // printer although "Router" was passed.
        EXPECT_FALSE(form.TakeChoices("Router", std::nullopt, {})) << stored;
        EXPECT_EQ(form.m_nType, HWTYPE_PRINTER) << "nothing is taken: " << stored;
        EXPECT_EQ(form.m_nPriority, 0) << stored;
    }
}

TEST(PropertiesForm, AKindOutsideTheListSelectsNothingAndIsKept)
{
    CHardware device = Printer();
    // A number for which the list has no entry, as a data file may hold.
    device.m_nType = 44;
    PropertiesForm form = PropertiesForm::ForDevice(device, kNow);
    EXPECT_EQ(form.InitialDeviceSelection(), std::nullopt);
    // The empty text names no kind, so the stored number survives OK instead of being replaced.
    ASSERT_TRUE(form.TakeChoices("", 0, {}));
    EXPECT_EQ(form.m_nType, 44);
}

TEST(PropertiesForm, SeveralDevicesOpenWithPlaceholdersAndKeepEverything)
{
    PropertiesForm form = PropertiesForm::ForSeveral(kNow);
    EXPECT_TRUE(form.m_bMulti);
    EXPECT_TRUE(form.m_bThreeState);
    EXPECT_EQ(form.m_strRecID, "");
    EXPECT_EQ(form.m_strModified, "");
    EXPECT_EQ(form.m_strName, "<Edit>");
    EXPECT_EQ(form.m_strToDo, "<Edit>");
    EXPECT_EQ(form.DeviceEntries().front(), "<Edit>");
    // The blank entry in front shifts the list, so for several devices index and priority are
    // equal: 4 means 4 here but 5 for a single device. Index 0 stands for no change.
    EXPECT_EQ(form.PriorityEntries(), (Entries{" ", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(form.InitialDeviceSelection(), 0u);
    EXPECT_EQ(form.InitialPrioritySelection(), 0u);
    EXPECT_EQ(form.m_dtDate, kNow);
    EXPECT_EQ(form.m_dtTime, kNow);
    // Untouched placeholders give 0 for both kind and priority, the values that WriteTouched must
    // not copy to a device.
    ASSERT_TRUE(form.TakeChoices("<Edit>", 0, States(2, 2, 2, 2, 2)));
    EXPECT_EQ(form.m_nType, 0);
    EXPECT_EQ(form.m_nPriority, 0);
    ASSERT_TRUE(form.TakeChoices("UPS", 4, States(2, 2, 2, 2, 2)));
    EXPECT_EQ(form.m_nType, HWTYPE_UPS);
    EXPECT_EQ(form.m_nPriority, 4);
}

TEST(PropertiesForm, DeviceTypeTextLeavesWhatTheTableDoesNotHold)
{
    PropertiesForm form;
    form.m_nType = HWTYPE_JACK;
    form.m_strType = "Camera";
    // With false the call goes from number to text, with true from text to number. When the table
    // has no match the target keeps its value, so "Camera" stays here and the jack's number stays
    // below.
    form.DeviceTypeText(false);
    EXPECT_EQ(form.m_strType, "Camera");
    form.m_strType = "Location Marker";
    form.DeviceTypeText(true);
    EXPECT_EQ(form.m_nType, HWTYPE_JACK);
    form.m_strType = "Card Module";
    form.DeviceTypeText(true);
    EXPECT_EQ(form.m_nType, HWTYPE_CARD);
}

TEST(PropertiesForm, ThePickersShowTheReminderOrNow)
{
    const PropertiesForm withReminder = PropertiesForm::ForDevice(Printer(), kNow);
    // The date side carries only the day and the time side the full value; PickedReminder takes
    // the day from the first and the time of day from the second.
    EXPECT_EQ(withReminder.m_dtDate, COleDateTime(2009, 3, 1, 0, 0, 0)) << "the day at 00:00:00";
    EXPECT_EQ(withReminder.m_dtTime, COleDateTime(2009, 3, 1, 8, 30, 15));
    EXPECT_EQ(withReminder.PickedReminder(), COleDateTime(2009, 3, 1, 8, 30, 15));

    CHardware off = Printer();
    off.m_bReminder = false;
    CHardware invalid = Printer();
    invalid.m_dtReminder.SetStatus(COleDateTime::invalid);
    CHardware null = Printer();
    null.m_dtReminder = COleDateTime();
    CHardware outOfRange = Printer();
    // Marked valid, but 1e12 days lie far beyond the year 9999, so the status alone does not tell
    // whether a date can be shown.
    outOfRange.m_dtReminder = COleDateTime(1e12, COleDateTime::valid);
    // Four ways to have no usable reminder: switched off, invalid, never set and out of range.
    // Each must open the pickers at the current time.
    for (const CHardware* device : {&off, &invalid, &null, &outOfRange}) {
        const PropertiesForm form = PropertiesForm::ForDevice(*device, kNow);
        EXPECT_EQ(form.m_dtDate, kNow);
        EXPECT_EQ(form.m_dtTime, kNow);
    }
}

TEST(PropertiesForm, OneDeviceGetsEveryValueAndThePickersDateEvenWithoutReminder)
{
    PropertiesForm form = PropertiesForm::ForDevice(Printer(), kNow);
    form.m_strName = "prn-3";
    form.m_strUser = "jdoe";
    form.m_strToDo = "toner";
    form.m_bDrawDash = true;
    form.m_bReminder = false;
    form.m_dtDate = COleDateTime(2010, 1, 2, 0, 0, 0);
    // The time value carries a day of its own, 1899-12-30, which must be dropped: together with
    // the date above it makes 2010-01-02 23:59:58.
    form.m_dtTime = COleDateTime(1899, 12, 30, 23, 59, 58);
    ASSERT_TRUE(form.TakeChoices("Laptop", 0, {}));
    CHardware device = Printer();
    // WriteDevice takes the boxes from the form's bool members and not from the check states: the
    // states passed above were all 0, yet the dash is written as checked.
    form.WriteDevice(device, CTime(1300000000));
    EXPECT_EQ(device.m_nType, HWTYPE_LAPTOP);
    EXPECT_EQ(device.m_nPriority, 1);
    EXPECT_EQ(device.m_strName, "prn-3");
    EXPECT_EQ(device.m_strUsername, "jdoe");
    EXPECT_EQ(device.m_strToDo, "toner");
    EXPECT_TRUE(device.m_bDrawDash);
    EXPECT_FALSE(device.m_bReminder);
    EXPECT_EQ(device.m_dtReminder, COleDateTime(2010, 1, 2, 23, 59, 58));
    EXPECT_EQ(device.m_tModified, CTime(1300000000));
}

TEST(PropertiesForm, SeveralDevicesGetOnlyTheTouchedFields)
{
    // The starting point of each case: slash set, pipe and dash clear, reminder on, so that both
    // keeping and changing a box can be seen.
    CHardware before = Printer();
    before.m_bDrawSlash = true;
    before.m_strToDo = "old";
    before.m_strComment = "keep me";

    struct Case {
        const char* what;
        std::array<int, CHECK_COUNT> states;
        const char* toDo;
        bool slash, pipe, reminder;
        COleDateTime date;
        const char* writtenToDo;
    };
    const COleDateTime picked(2011, 5, 6, 7, 8, 9);
    // To Do and the date depend on the Reminder box. At 2 or 0 the typed "new" is not written and
    // the old date stays, and 0 clears only the flag. At 1 the date is written, and To Do as well
    // unless it is still the placeholder.
    const Case cases[] = {
        {"indeterminate boxes keep everything", States(2, 2, 2, 2, 2), "new", true, false, true,
         before.m_dtReminder, "old"},
        {"checked and unchecked boxes write", States(0, 2, 2, 1, 0), "new", false, true, false,
         before.m_dtReminder, "old"},
        {"a checked Reminder writes the date and To Do", States(2, 2, 2, 2, 1), "new", true, false, true, picked,
         "new"},
        {"To Do left as placeholder stays", States(2, 2, 2, 2, 1), "<Edit>", true, false, true, picked, "old"},
    };
    for (const auto& c : cases) {
        PropertiesForm form = PropertiesForm::ForSeveral(kNow);
        form.m_strIP = "10.9.9.9";
        form.m_strToDo = c.toDo;
        // Day and time are set apart, as the pickers deliver them; joined they give 2011-05-06
        // 07:08:09, the value of picked.
        form.m_dtDate = COleDateTime(2011, 5, 6, 0, 0, 0);
        form.m_dtTime = picked;
        ASSERT_TRUE(form.TakeChoices("<Edit>", 0, c.states));
        // A fresh copy for each case, so that no write carries over to the next.
        CHardware device = before;
        form.WriteTouched(device, CTime(1300000000));
        EXPECT_EQ(device.m_nType, HWTYPE_PRINTER) << c.what;
        EXPECT_EQ(device.m_nPriority, 3) << c.what;
        // The form still shows "<Edit>" for the name, which marks it as untouched and must never
        // end up in a device.
        EXPECT_EQ(device.m_strName, "prn-2") << c.what;
        EXPECT_EQ(device.m_strComment, "keep me") << c.what;
        // A typed text is written whatever the boxes say.
        EXPECT_EQ(device.m_strIP, "10.9.9.9") << c.what;
        EXPECT_EQ(device.m_bDrawSlash, c.slash) << c.what;
        EXPECT_EQ(device.m_bDrawPipe, c.pipe) << c.what;
        EXPECT_FALSE(device.m_bDrawDash) << c.what;
        EXPECT_EQ(device.m_bReminder, c.reminder) << c.what;
        EXPECT_EQ(device.m_dtReminder, c.date) << c.what;
        EXPECT_EQ(device.m_strToDo, c.writtenToDo) << c.what;
        // The time of change is set in each case, even where the boxes keep everything.
        EXPECT_EQ(device.m_tModified, CTime(1300000000)) << c.what;
    }
}

TEST(LabelJackForm, OneJackIsLabelledAnewAndLosesItsOtherTexts)
{
    // Filled also in fields that have no place on a jack's label, to see which of them a write
    // clears.
    CHardware jack;
    jack.m_nType = HWTYPE_JACK;
    jack.m_nRecID = 5;
    jack.m_nPriority = 2;
    jack.m_strJack = "A-1";
    jack.m_strComment = "by the door";
    jack.m_strName = "from Live Stat";
    jack.m_strIP = "10.0.0.1";
    jack.m_strMAC = "port 3";
    jack.m_strUsername = "jdoe";
    jack.m_strSlashText = "/";
    jack.m_strBackslashText = "\\";
    jack.m_strDashText = "-";
    jack.m_strPipeText = "|";
    jack.m_strToDo = "check";
    LabelJackForm form = LabelJackForm::ForJack(jack);
    EXPECT_EQ(form.m_strRecID, "5");
    EXPECT_EQ(form.PriorityEntries(), (Entries{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(form.InitialPrioritySelection(), 1u);
    form.m_strJack = "A-2";
    // Index 4 selects "5"; as for a single device, the list has no blank entry.
    ASSERT_TRUE(form.TakePriority(4));
    form.WriteJack(jack, CTime(1300000000));
    EXPECT_EQ(jack.m_nPriority, 5);
    EXPECT_EQ(jack.m_strJack, "A-2");
    EXPECT_EQ(jack.m_strComment, "by the door");
    // WriteJack empties these eight texts, whatever they held. The comment and To Do are not among
    // them.
    for (const CString* emptied : {&jack.m_strName, &jack.m_strIP, &jack.m_strMAC, &jack.m_strUsername,
                                   &jack.m_strSlashText, &jack.m_strBackslashText, &jack.m_strDashText,
                                   &jack.m_strPipeText})
        EXPECT_EQ(*emptied, "");
    EXPECT_EQ(jack.m_strToDo, "check");
    EXPECT_FALSE(form.TakePriority(std::nullopt)) << "one jack needs a priority";
}

TEST(LabelJackForm, SeveralJacksKeepWhatWasNotTouched)
{
    LabelJackForm form = LabelJackForm::ForSeveral();
    EXPECT_EQ(form.PriorityEntries().front(), " ");
    EXPECT_EQ(form.InitialPrioritySelection(), 0u);
    // Index 0 is the blank entry and gives 0, so the jack below keeps its own priority 4.
    ASSERT_TRUE(form.TakePriority(0));
    EXPECT_EQ(form.m_nPriority, 0);
    form.m_strComment = "floor 2";
    CHardware jack;
    jack.m_nType = HWTYPE_JACK;
    jack.m_nPriority = 4;
    jack.m_strJack = "B-9";
    jack.m_strName = "kept";
    // Only the comment was typed. The label still holds its placeholder and stays "B-9", and
    // unlike WriteJack this write does not clear the name.
    form.WriteTouched(jack, CTime(1300000000));
    EXPECT_EQ(jack.m_nPriority, 4);
    EXPECT_EQ(jack.m_strJack, "B-9");
    EXPECT_EQ(jack.m_strComment, "floor 2");
    EXPECT_EQ(jack.m_strName, "kept");
}

TEST(LocationMarkerForm, PictureListSplitsAtCommasAndSorts)
{
    struct Case {
        const char* stored;
        Entries entries;
    };
    // A comma ends an entry, so one at the end adds nothing, while two in a row enclose an empty
    // entry, which sorts first. That is why "," alone gives one empty entry and the empty text
    // gives none.
    const Case cases[] = {
        {"", {}},
        {"/p/b.png,/p/A.png", {"/p/A.png", "/p/b.png"}},
        {"/p/a.png,", {"/p/a.png"}},
        {"/p/a.png,,/p/b.png", {"", "/p/a.png", "/p/b.png"}},
        {",", {""}},
        {"<Edit-Remove first>", {"<Edit-Remove first>"}},
    };
    for (const auto& c : cases) {
        LocationMarkerForm form;
        form.m_strPictures = c.stored;
        EXPECT_EQ(form.FillPictureList(), c.entries) << c.stored;
    }
    LocationMarkerForm form;
    form.TakePictureList({"/p/a.png", "/p/b.png"});
    EXPECT_EQ(form.m_strPictures, "/p/a.png,/p/b.png");
    form.TakePictureList({"/p/b.png"});
    EXPECT_EQ(form.m_strPictures, "/p/b.png");
    // An empty answer means the path is accepted. A comma is refused because the pictures are
    // stored joined by commas: "/p/a,b.png" would come back as "/p/a" and "b.png".
    EXPECT_EQ(LocationMarkerForm::RefusePicturePath("/p/a.png"), "");
    EXPECT_NE(LocationMarkerForm::RefusePicturePath("/p/a,b.png"), "");
}

TEST(LocationMarkerForm, WritesOfOneMarkerAndOfSeveral)
{
    CHardware marker;
    // A marker uses the general fields in its own way: the comment holds the name shown in the
    // dialog, the jack text the marked area and the pipe text the pictures.
    marker.m_nType = HWTYPE_MARKER;
    marker.m_nRecID = 9;
    marker.m_strComment = "Lab";
    marker.m_strJack = "10,20,30,40,";
    marker.m_strPipeText = "/p/a.png";
    marker.m_strName = "stray";
    LocationMarkerForm one = LocationMarkerForm::ForMarker(marker);
    EXPECT_TRUE(one.m_bEnableMarkArea);
    EXPECT_EQ(one.m_strName, "Lab");
    one.m_strName = "Lab 2";
    one.TakePictureList({});
    CHardware written = marker;
    one.WriteMarker(written, CTime(1300000000));
    EXPECT_EQ(written.m_strComment, "Lab 2");
    EXPECT_EQ(written.m_strPipeText, "");
    // The name field itself is not used for the marker's name and is emptied, which removes the
    // stray text.
    EXPECT_EQ(written.m_strName, "");
    EXPECT_EQ(written.m_strJack, "10,20,30,40,") << "the marked area stays";

    LocationMarkerForm several = LocationMarkerForm::ForSeveral();
    EXPECT_FALSE(several.m_bEnableMarkArea);
    // Back to the marker as it was, since the write above changed the copy.
    written = marker;
    // Both fields still hold their placeholders, so the name and the pictures must stay.
    several.WriteTouched(written, CTime(1300000000));
    EXPECT_EQ(written.m_strComment, "Lab");
    EXPECT_EQ(written.m_strPipeText, "/p/a.png");
    // Pictures added without removing the placeholder store it among them.
    auto entries = several.FillPictureList();
    entries.push_back("/p/c.png");
    several.TakePictureList(entries);
    several.WriteTouched(written, CTime(1300000000));
    // The text is replaced as a whole, so the earlier "/p/a.png" is gone.
    EXPECT_EQ(written.m_strPipeText, "<Edit-Remove first>,/p/c.png");
}

TEST(PickerDates, ADateComesBackAsTheSameDayAndTime)
{
    // Before 1899-12-30 the whole part of an OLE date counts days backwards, but the fraction
    // still counts forwards from midnight: -1.25 is one day back at 06:00, not the 28th at 18:00.
    // The last two dates lie at the ends of the range, the years 100 and 9999.
    const COleDateTime dates[] = {
        COleDateTime(2009, 3, 1, 8, 30, 15),
        COleDateTime(-1.25, COleDateTime::valid), // 1899-12-29 06:00
        COleDateTime(1899, 12, 30, 0, 0, 0),
        COleDateTime(9999, 12, 31, 23, 59, 59),
        COleDateTime(100, 1, 1, 0, 0, 1),
    };
    for (const auto& date : dates) {
        PropertiesForm form;
        // Each value goes through its own picker type and back, so a day or hour shifted by either
        // conversion shows.
        form.m_dtDate = FromDatePicker(ToDatePicker(date));
        form.m_dtTime = FromTimePicker(ToTimePicker(date));
        EXPECT_EQ(form.m_dtDate, COleDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), 0, 0, 0))
            << date.Format("%c").str();
        // Compared as text down to the second, so a tiny rounding difference in the fraction of a
        // day does not count.
        EXPECT_EQ(form.PickedReminder().Format("%Y-%m-%d %H:%M:%S"), date.Format("%Y-%m-%d %H:%M:%S"));
    }
    EXPECT_EQ(COleDateTime(-1.25, COleDateTime::valid).Format("%Y-%m-%d %H:%M"), "1899-12-29 06:00");
    // A date that cannot be shown becomes an invalid picker value instead of some wrong day.
    EXPECT_FALSE(ToDatePicker(COleDateTime()).IsValid());
    EXPECT_FALSE(ToTimePicker(COleDateTime(1e12, COleDateTime::valid)).IsValid());
}
