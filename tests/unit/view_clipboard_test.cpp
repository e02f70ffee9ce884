// Copy, Cut, Paste and Undo as the user meets them: what lands on the
// clipboard, which objects a paste makes (and that a bad text makes none),
// and what Undo puts back after a delete, a move and an edit.
#include <set>

#include <gtest/gtest.h>

#include "floorplan/clipboard_text.h"
#include "support/editing_fixture.h"

using testing_support::EditingFixture;

namespace {

using Row = std::pair<std::size_t, ViewPeers::RowUpdate>;

// A line of the clipboard text for an object of `kind` named `name`.
std::string LineFor(const char* kind, const char* name)
{
    // Makes 18 tabs, which is 19 fields: time, status, two empty ones, kind, name and thirteen
    // empty ones. The number of fields matters, as a paste refuses a text with a line that is one
    // short.
    return "12/17/08 14:05:09\tActive\t\t\t" + std::string(kind) + "\t" + name + std::string(13, '\t');
}

// Keeps empty parts, so n separators give n + 1 parts and a separator at the very end shows up as
// an extra empty one. The copy test relies on that to notice a line end after the last line. The
// separator must not be empty: the search would then stay at the same place for ever.
std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Finds the array index of the object with this id. Special records and records of unknown kind
// can carry the same number, so the kind is checked as well. Without a match it returns SIZE_MAX,
// and callers that index the array with the result must be sure the object exists.
std::size_t IndexOf(const CTarvelloDoc& doc, int id)
{
    for (std::size_t i = 0; i < doc.m_arrDevices.size(); ++i)
        if (IsObject(doc.m_arrDevices[i]->m_nType) && doc.m_arrDevices[i]->m_nRecID == id)
            return i;
    return SIZE_MAX;
}

} // namespace

TEST(EditCopy, PutsTheSelectedObjectsOnTheClipboardInArrayOrder)
{
    EditingFixture t;
    t.Object(HWTYPE_COMPUTER, 1, true).m_strName = "first";
    t.Object(HWTYPE_PRINTER, 2, false).m_strName = "not selected";
    // A waiting object is copied like one on the floor, and under its plain kind name: the offset
    // does not reach the text.
    t.Object(HWTYPE_SWITCH + HWTYPE_MISC_OFFSET, 3, true).m_strName = "waiting";
    t.view->OnEditCopy();
    const auto lines = Split(t.f.ui.clipboard.str(), "\r\n");
    ASSERT_EQ(lines.size(), 2u) << "one CR LF between the lines, none after the last";
    EXPECT_NE(lines[0].find("\tComputer\tfirst\t"), std::string::npos);
    EXPECT_NE(lines[1].find("\tSwitch\twaiting\t"), std::string::npos);

    for (auto& record : t.doc().m_arrDevices)
        record->m_bSelected = false;
    // A known text stands in for earlier clipboard contents, so that clearing it or writing an
    // empty string would both be noticed.
    t.f.ui.clipboard = "kept";
    t.view->OnEditCopy();
    EXPECT_EQ(t.f.ui.clipboard, "kept") << "with nothing selected the clipboard stays as it was";
}

// Ids 1, 2 and 4 are taken. The camera fills the gap with 3 and the unknown kind is given 5, but
// as it is no object that 5 still counts as free, so the marker gets 5 too and the wireless 6.
TEST(EditPaste, AddsEveryLineSelectedAtTheCentreInMemoryOnly)
{
    EditingFixture t;
    auto& doc = t.doc();
    t.Object(HWTYPE_JACK, 1, true);
    t.Object(HWTYPE_JACK, 2, false);
    t.Object(HWTYPE_JACK, 4, false);
    doc.m_bmFloor = {600, 400};
    t.f.clock.Advance(3600);
    // The third line ends in a bare LF while the others end in CR LF; both must separate lines.
    t.f.ui.clipboard = LineFor("Camera", "cam") + "\r\n" + LineFor("Toaster", "odd") + "\r\n" +
                       LineFor("Location Marker", "") + "\n" + LineFor("Wireless", "ap");
    // State from before the paste. File, log, peers and the per-kind counts must still equal it
    // afterwards, although four records were added.
    const auto bytes = t.FileBytes();
    const auto logged = t.Log().size();
    const auto counts = doc.m_anCount.total;
    const std::size_t size = doc.m_arrDevices.size();

    t.view->OnEditPaste();

    ASSERT_EQ(doc.m_arrDevices.size(), size + 4);
    struct Expected {
        int type, id, priority;
        const char* name;
    };
    // A line of no known kind is stored, but takes no id from the objects.
    const Expected expected[] = {{HWTYPE_CAMERA, 3, 3, "cam"}, {0, 5, 0, "odd"}, {HWTYPE_MARKER, 5, 1, ""},
                                 {HWTYPE_WIRELESS, 6, 3, "ap"}};
    for (std::size_t i = 0; i < 4; ++i) {
        const CHardware& r = *doc.m_arrDevices[size + i];
        EXPECT_EQ(r.m_nType, expected[i].type) << i;
        EXPECT_EQ(r.m_nRecID, expected[i].id) << i;
        EXPECT_EQ(r.m_nPriority, expected[i].priority) << i;
        EXPECT_EQ(r.m_strName, expected[i].name) << i;
        // Unlike the Add commands, which leave a new object at LIVESTAT_UNKNOWN, a paste of these
        // lines gives LIVESTAT_ON.
        EXPECT_EQ(r.m_nLiveStat, LIVESTAT_ON) << i;
        EXPECT_EQ(r.m_tModified, t.f.clock.Now()) << i;
        EXPECT_EQ(r.m_ptPos, (FloorPoint{300, 200})) << i;
        EXPECT_TRUE(r.m_bSelected) << i;
    }
    // Here 5 appears twice: once for the record of unknown kind and once for the marker.
    EXPECT_EQ(t.SelectedIds(), (std::vector<int>{3, 5, 5, 6}));
    EXPECT_EQ(t.FileBytes(), bytes) << "the next save writes the pasted objects";
    EXPECT_EQ(t.Log().size(), logged);
    EXPECT_TRUE(t.peers.rowUpdates.empty());
    EXPECT_TRUE(t.peers.calls.empty());
    EXPECT_EQ(doc.m_anCount.total, counts);
    EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs);
}

// The text is checked as a whole before any record is made, so good lines around a bad one are not
// pasted either.
TEST(EditPaste, ATextThatFailsTheCheckAddsNothingAndSaysNothing)
{
    const std::string good = LineFor("Phone", "p");
    // In order: a middle line with 17 tabs, one fewer than a good line has; a line end after the
    // last line, which leaves an empty line; no text at all; and text without tabs.
    const std::string bad[] = {
        good + "\r\n" + std::string(17, '\t') + "\r\n" + good,
        good + "\r\n",
        "",
        "just some words",
    };
    for (const auto& text : bad) {
        // A fresh fixture per text, so that one case cannot leave a selection or records behind
        // for the next.
        EditingFixture t;
        t.Object(HWTYPE_JACK, 1, true);
        t.f.ui.clipboard = text;
        const auto bytes = t.FileBytes();
        const auto records = t.doc().m_arrDevices.size();
        const auto logged = t.Log().size();
        t.view->OnEditPaste();
        EXPECT_EQ(t.doc().m_arrDevices.size(), records) << text;
        EXPECT_TRUE(t.SelectedIds().empty()) << "the objects stay deselected: " << text;
        EXPECT_TRUE(t.f.ui.messages.empty()) << text;
        EXPECT_EQ(t.Log().size(), logged) << text;
        EXPECT_EQ(t.FileBytes(), bytes) << text;
        EXPECT_EQ(t.f.ui.timers.at(TIMER_DATAFILE), kDataFilePollMs) << text;
    }
}

// The limit is 16777216 bytes, or 16 MiB. Here the fake clipboard only reports the size it refused
// and holds no such text. The user gets a log line with both numbers and no message box.
TEST(EditPaste, AHugeClipboardTextIsRefusedWithALogLine)
{
    EditingFixture t;
    t.Object(HWTYPE_JACK, 1, true);
    t.f.ui.clipboardRefusedSize = 100'000'000;
    const auto records = t.doc().m_arrDevices.size();
    t.view->OnEditPaste();
    EXPECT_EQ(t.doc().m_arrDevices.size(), records);
    EXPECT_EQ(t.Log().back(), "Paste ignored: the clipboard holds 100000000 bytes of text, more than 16777216");
    EXPECT_TRUE(t.f.ui.messages.empty());
}

// Ids 1 and 2 are taken, so the copies become 3 and 4 and the selection moves over to them.
TEST(EditPaste, CopiedObjectsPasteAsNewObjectsBesideTheOriginals)
{
    EditingFixture t;
    CHardware& marker = t.Object(HWTYPE_MARKER, 1, true);
    marker.m_strComment = "Lobby";
    marker.m_strJack = "10,10,50,10,";
    // A CR LF inside a comment would break the line-based clipboard text in two. Both characters
    // are replaced by a space, which is why the copy reads "a  b" with two spaces.
    t.Object(HWTYPE_UPS + HWTYPE_MISC_OFFSET, 2, true).m_strComment = "a\r\nb";
    t.view->OnEditCopy();
    t.view->OnEditPaste();
    EXPECT_EQ(t.ObjectIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(t.SelectedIds(), (std::vector<int>{3, 4}));
    const auto& records = t.doc().m_arrDevices;
    const CHardware& markerCopy = *records[records.size() - 2];
    EXPECT_EQ(markerCopy.m_strComment, "Lobby");
    EXPECT_EQ(markerCopy.m_strJack, "") << "the marked area stays with the original";
    EXPECT_EQ(records.back()->m_nType, HWTYPE_UPS) << "a waiting object pastes onto the floor";
    EXPECT_EQ(records.back()->m_strComment, "a  b");
}

// Cut is a copy followed by the delete command with its question switched off. The switch must be
// back on afterwards, or the next plain Delete would remove objects without asking.
TEST(EditCut, CopiesAndDeletesWithoutAsking)
{
    EditingFixture t;
    t.Object(HWTYPE_JACK, 1, true).m_strName = "cut me";
    t.Object(HWTYPE_JACK, 2, false);
    t.view->OnEditCut();
    EXPECT_TRUE(t.f.ui.messages.empty());
    EXPECT_NE(t.f.ui.clipboard.Find("\tcut me\t"), -1);
    EXPECT_EQ(t.ObjectIds(), std::vector<int>{2});
    EXPECT_TRUE(t.view->m_delete.m_bConfirmDelete) << "Delete asks again afterwards";
}

// Restored records are appended and do not return to their old positions, so the order becomes 2,
// 1, 3. Ids, names and selection come back as they were.
TEST(EditUndo, ADeleteComesBackWithItsIdsSavedAndListed)
{
    EditingFixture t;
    t.Object(HWTYPE_COMPUTER, 1, true).m_strName = "one";
    t.Object(HWTYPE_PRINTER, 2, false);
    t.Object(HWTYPE_ROUTER, 3, true).m_strName = "three";
    t.view->OnEditCut();
    ASSERT_EQ(t.ObjectIds(), std::vector<int>{2});
    ASSERT_TRUE(t.view->OnUpdateEditUndo());
    // Forgets the calls the cut made, so that the lists below hold only what Undo itself reported.
    t.peers = {};

    t.view->OnEditUndo();

    EXPECT_EQ(t.ObjectIds(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(t.SelectedIds(), (std::vector<int>{1, 3}));
    EXPECT_EQ(t.doc().m_arrDevices[IndexOf(t.doc(), 3)]->m_strName, "three");
    EXPECT_EQ(t.peers.rowUpdates, (std::vector<Row>{{IndexOf(t.doc(), 1), ViewPeers::RowUpdate::Insert},
                                                    {IndexOf(t.doc(), 3), ViewPeers::RowUpdate::Insert}}));
    EXPECT_EQ(t.peers.calls, std::vector<std::string>{"RefillMarkerList"});
    EXPECT_EQ(t.FileBytes(), WriteDataFile(t.doc().m_arrDevices));
    EXPECT_EQ(t.Log().back(), "Saved changes to data file");
    EXPECT_FALSE(t.view->OnUpdateEditUndo()) << "one level only";
    // A second Undo has nothing to restore and must not add the objects once more.
    t.view->OnEditUndo();
    EXPECT_EQ(t.ObjectIds(), (std::vector<int>{2, 1, 3}));
}

// Undo matches its copies to the live records by id and writes the old values into them. Object 3
// was not selected at the copy and the jack did not exist yet, so neither is touched.
TEST(EditUndo, AMoveOrAnEditIsPutBackOntoTheObjectsByIdAndTheirRowsReplaced)
{
    EditingFixture t;
    // The array holds pointers, so these references stay valid when the jack is appended. They
    // also show that Undo changes the existing records: had it put new ones in their place, a and
    // b would no longer be the document's objects.
    CHardware& a = t.Object(HWTYPE_PHONE, 1, true, {10, 20});
    a.m_strName = "before";
    CHardware& b = t.Object(HWTYPE_PHONE, 2, true, {30, 40});
    t.Object(HWTYPE_PHONE, 3, false, {50, 60});
    // Takes the copy of the selected objects 1 and 2. It has to come before the changes, as Undo
    // can only return to what was copied.
    t.view->SaveUndo(false);
    // A drag moved both, and an edit renamed and re-kinded one.
    a.m_ptPos = {110, 120};
    b.m_ptPos = {130, 140};
    a.m_strName = "after";
    a.m_nType = HWTYPE_CAMERA;
    // Set after the copy was taken, so the copy holds false. Undo must not write that over the
    // record's current value.
    a.m_bListPending = true;
    for (auto& record : t.doc().m_arrDevices)
        record->m_bSelected = false;
    t.view->OnToolsAddJack(); // made after the copy: it stays

    t.view->OnEditUndo();

    EXPECT_EQ(t.ObjectIds(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.m_ptPos, (FloorPoint{10, 20}));
    EXPECT_EQ(b.m_ptPos, (FloorPoint{30, 40}));
    EXPECT_EQ(a.m_strName, "before");
    EXPECT_EQ(a.m_nType, HWTYPE_PHONE);
    EXPECT_TRUE(a.m_bListPending) << "the List View's own mark stays with the record";
    EXPECT_EQ(t.SelectedIds(), (std::vector<int>{1, 2, 4}));
    // The peers were not reset here, so the insert from adding the jack comes first, followed by
    // one replace per restored object.
    const std::vector<Row> rows{{IndexOf(t.doc(), 4), ViewPeers::RowUpdate::Insert},
                                {IndexOf(t.doc(), 1), ViewPeers::RowUpdate::Replace},
                                {IndexOf(t.doc(), 2), ViewPeers::RowUpdate::Replace}};
    EXPECT_EQ(t.peers.rowUpdates, rows);
    EXPECT_EQ(t.FileBytes(), WriteDataFile(t.doc().m_arrDevices));
}

// With 1 to 4 held, the new printer takes 5. On Undo, old six can still have its own id, so old
// five must skip both 5 and 6 and ends up with 7. Giving it 6 as the first id free in the array
// would take it from old six.
TEST(EditUndo, ADeletedObjectWhoseIdWasTakenComesBackUnderANewId)
{
    EditingFixture t;
    t.Object(HWTYPE_JACK, 4, false);
    t.Object(HWTYPE_COMPUTER, 5, true).m_strName = "old five";
    t.Object(HWTYPE_COMPUTER, 6, true).m_strName = "old six";
    for (int id : {1, 2, 3})
        t.Object(HWTYPE_JACK, id, false);
    t.view->OnEditCut();
    t.view->OnToolsAddPrinter();
    ASSERT_EQ(t.doc().m_arrDevices.back()->m_nRecID, 5) << "the new printer took the freed id";

    t.view->OnEditUndo();

    // Looks the objects up by name, since the id is the very thing that may have changed. It
    // returns null if there is none, hence the assertion before the first use.
    auto byName = [&](const char* name) -> const CHardware* {
        for (const auto& record : t.doc().m_arrDevices)
            if (record->m_strName == name)
                return record.get();
        return nullptr;
    };
    ASSERT_NE(byName("old five"), nullptr);
    EXPECT_EQ(byName("old five")->m_nRecID, 7) << "the first id that neither the printer nor old six holds";
    EXPECT_EQ(byName("old six")->m_nRecID, 6);
    const CHardware& printer = *t.doc().m_arrDevices[IndexOf(t.doc(), 5)];
    EXPECT_EQ(printer.m_nType, HWTYPE_PRINTER) << "the object made after the delete is untouched";
    const auto ids = t.ObjectIds();
    // A set drops repeated values, so equal sizes mean that no id occurs twice.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "no id is held twice";
    const auto file = t.FileRecords();
    // The new id must have reached the data file too, not only the records in memory.
    EXPECT_NE(testing_support::LiveStatFixture::FindById(file, 7), nullptr);
}
