// What a paint draws, as data: which objects and in which order, which picture,
// where (truncating zoom arithmetic), the label lines with their box colours,
// the looks, the line marks, the ring and the marked area.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "floorplan/device_pictures.h"
#include "floorplan/view_core.h"
#include "support/document_fixture.h"

using testing_support::DocumentFixture;
namespace colours = floor_colours;

namespace {

// Each test fills a document with device records, sets flags on the document and the view, and
// lets PlanFloor turn them into a FloorScene that is read back as data; nothing is painted. Add
// supplies the records, Plan refills the shared scene, and Order, OpsOf and LinesOf reduce it to
// values that compare easily. The scene changes only when it is planned, so a test must plan again
// after every change before it reads results. The photo tests at the end add real bitmap files in
// the fixture's folder.
class FloorScenePlan : public ::testing::Test {
protected:
    FloorScenePlan() : doc(f.MakeDocument()), view(doc, f.ui) {}

    // Ids are counted up before use, so the first record gets 1 and 0 stays free to mean "no
    // marker". The returned reference points at the record itself, not at an array slot, so later
    // Adds leave it valid; clearing m_arrDevices ends it.
    CHardware& Add(int type, int x, int y, int liveStat = 0)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_ptPos = {x, y};
        record->m_nLiveStat = liveStat;
        record->m_nRecID = ++lastId;
        doc.m_arrDevices.push_back(std::move(record));
        return *doc.m_arrDevices.back();
    }
    // Only the lines a test is about: every label option off.
    void LabelsOff()
    {
        // The options ending in Draw are left alone, so line marks still appear after this call;
        // the zoom test counts on that for its two marks.
        for (bool* option : {&doc.m_bPropertiesComputer, &doc.m_bPropertiesIPAddress, &doc.m_bPropertiesUsername,
                             &doc.m_bPropertiesMACAddress, &doc.m_bPropertiesJack, &doc.m_bPropertiesComment,
                             &doc.m_bPropertiesSlash, &doc.m_bPropertiesBackslash, &doc.m_bPropertiesHorz,
                             &doc.m_bPropertiesVert})
            *option = false;
    }
    // Plans a screen paint, not a print, for a fixed 800 x 600 window. The result lands in the
    // member scene, so the returned reference shows the next plan's content once Plan runs again.
    const FloorScene& Plan(FloorPoint scroll = {})
    {
        view.PlanFloor({false, scroll, {800, 600}}, scene);
        return scene;
    }
    std::vector<const CHardware*> Order() const
    {
        std::vector<const CHardware*> order;
        for (const auto& object : scene.objects)
            order.push_back(object.record);
        return order;
    }
    // An object owns the run of ops from first to first + count, and this picks those of one op
    // type, in drawing order. Records are matched by address, so two devices with equal fields
    // stay apart. An empty result means either that the object was not drawn or that it has no
    // such op.
    template <class Op>
    std::vector<Op> OpsOf(const CHardware& record) const
    {
        std::vector<Op> found;
        for (const auto& object : scene.objects) {
            if (object.record != &record)
                continue;
            for (std::size_t i = object.first; i < object.first + object.count; ++i)
                if (const auto* op = std::get_if<Op>(&scene.ops[i]))
                    found.push_back(*op);
        }
        return found;
    }

    // The order of these members matters: doc refers to what f makes and view is built from both,
    // and C++ initialises members in declaration order. Destruction runs backwards, so the view
    // goes before the fixture it uses.
    DocumentFixture f;
    CTarvelloDoc& doc;
    CTarvelloView view;
    FloorScene scene;
    int lastId = 0;
};

// The part of a TextOp that most label tests compare. The x position and the underline are left
// out, so a test that cares about them has to look at the TextOp.
struct Line {
    std::string text;
    int y;
    Rgb background;
    friend bool operator==(const Line&, const Line&) = default;
};

std::vector<Line> LinesOf(const std::vector<TextOp>& texts)
{
    std::vector<Line> lines;
    for (const auto& t : texts)
        lines.push_back({t.text.str(), t.at.y, t.background});
    return lines;
}

// Lets gtest print readable lines when a comparison fails. The casts to int make colour channels
// appear as numbers; a byte-sized channel would be written as a character.
std::ostream& operator<<(std::ostream& out, const Line& line)
{
    return out << "{" << line.text << " y=" << line.y << " rgb=" << int(line.background.r) << ","
               << int(line.background.g) << "," << int(line.background.b) << "}";
}

} // namespace

// Slot takes the kind first and the picture state second. For a computer, live state 1 gives
// Slot(2, 1) unselected and Slot(2, 2) selected, while state 0 has no opposite and stays. A marker
// has one picture for every state, even 9, which would keep another kind from being drawn.
TEST_F(FloorScenePlan, PictureByKindLiveStateAndSelection)
{
    struct Case {
        int type, liveStat;
        bool selected;
        int slot;
    };
    // A selected On device shows its Off picture and the reverse; the look inverts it.
    const Case cases[] = {
        {HWTYPE_COMPUTER, 0, false, DevicePictures::Slot(2, 0)}, {HWTYPE_COMPUTER, 0, true, DevicePictures::Slot(2, 0)},
        {HWTYPE_COMPUTER, 1, false, DevicePictures::Slot(2, 1)}, {HWTYPE_COMPUTER, 1, true, DevicePictures::Slot(2, 2)},
        {HWTYPE_COMPUTER, 2, false, DevicePictures::Slot(2, 2)}, {HWTYPE_COMPUTER, 2, true, DevicePictures::Slot(2, 1)},
        {HWTYPE_JACK, 1, false, DevicePictures::Slot(1, 1)},     {HWTYPE_WIRELESS, 2, true, DevicePictures::Slot(12, 1)},
        {HWTYPE_MARKER, 0, false, DevicePictures::Slot(13, 0)},  {HWTYPE_MARKER, 2, true, DevicePictures::Slot(13, 0)},
        {HWTYPE_MARKER, 9, false, DevicePictures::Slot(13, 0)},
    };
    for (const auto& c : cases) {
        // This destroys the record of the previous case, so r has to be fetched anew in each pass.
        doc.m_arrDevices.clear();
        CHardware& r = Add(c.type, 100, 100, c.liveStat);
        r.m_bSelected = c.selected;
        Plan();
        auto pictures = OpsOf<PictureOp>(r);
        ASSERT_EQ(pictures.size(), 1u) << c.type << "/" << c.liveStat;
        EXPECT_EQ(pictures[0].slot, c.slot) << c.type << "/" << c.liveStat << "/" << c.selected;
        auto looks = OpsOf<SelectionLookOp>(r);
        ASSERT_EQ(looks.size(), c.selected ? 1u : 0u);
        if (c.selected) {
            // The look has to name the same slot as the plain picture, since it inverts that
            // picture. The frame is the 32 x 32 box at the device's position, with right and
            // bottom exclusive.
            EXPECT_EQ(looks[0].slot, c.slot);
            EXPECT_EQ(looks[0].frame, (FloorRect{100, 100, 132, 132}));
        }
    }
}

// Kinds with no picture of their own, and live states outside 0 to 2 for an ordinary device, are
// dropped before anything is planned. The object list must be empty as well as the ops: a skipped
// record leaves no entry with a count of zero.
TEST_F(FloorScenePlan, OutOfRangeTypesAndLiveStatesDrawNothing)
{
    Add(14, 10, 10);
    Add(999, 10, 10);
    Add(HWTYPE_PHONE, 10, 10, 3);
    Add(HWTYPE_PHONE, 10, 10, -1);
    Add(HWTYPE_PHONE + HWTYPE_MISC_OFFSET, 10, 10);
    Add(HWTYPE_FLOOR, 10, 10);
    Add(1000, 10, 10);
    Plan();
    EXPECT_TRUE(scene.objects.empty());
    EXPECT_TRUE(scene.ops.empty());
}

// Two groups are expected: plain objects first, then hovered and selected ones, so that these are
// drawn over their neighbours. Within each group the array order holds, which is why hovered a
// still comes before selected b. The hidden UPS is planned because its reminder is due, but that
// does not move it into the later group.
TEST_F(FloorScenePlan, SelectedAndHoveredObjectsComeLastInArrayOrder)
{
    CHardware& a = Add(HWTYPE_COMPUTER, 10, 10);
    CHardware& b = Add(HWTYPE_PRINTER, 20, 10);
    CHardware& c = Add(HWTYPE_SWITCH, 30, 10);
    CHardware& d = Add(HWTYPE_ROUTER, 40, 10);
    CHardware& hiddenDue = Add(HWTYPE_UPS, 50, 10);
    CHardware& hidden = Add(HWTYPE_PHONE, 60, 10);
    b.m_bSelected = true;
    a.m_bHighlight = true;
    // Each kind has one bit in the show flags, at position type - 1; clearing it hides that kind.
    doc.m_nShowFlags &= ~(1 << (HWTYPE_UPS - 1));
    doc.m_nShowFlags &= ~(1 << (HWTYPE_PHONE - 1));
    hiddenDue.m_bReminderDue = true;
    Plan();
    EXPECT_EQ(Order(), (std::vector<const CHardware*>{&c, &d, &hiddenDue, &a, &b}));

    // A hidden object that Find selected shows once a Find has hit.
    hidden.m_bSelected = true;
    // Selection alone does not bring back a hidden object: the count stays at five until
    // m_bFindNoHit is false. After that it is planned, and comes last because it is selected.
    Plan();
    EXPECT_EQ(Order().size(), 5u);
    view.m_bFindNoHit = false;
    Plan();
    EXPECT_EQ(Order().back(), &hidden);
}

// The window covers x 1000 to 1800 and y 500 to 1100. Pictures and labels extend right and down
// from a device's position, so one that starts somewhat left of or above the window can still
// reach into it. At the top, 199 is kept and 200 is not; on the right, a device exactly at 1800 is
// already out.
TEST_F(FloorScenePlan, WindowCullsWithSlackOnTheLeftAndTopOnly)
{
    LabelsOff();
    CHardware& left150 = Add(HWTYPE_COMPUTER, 1000 - 150, 700);
    CHardware& left250 = Add(HWTYPE_COMPUTER, 1000 - 250, 700);
    CHardware& top199 = Add(HWTYPE_COMPUTER, 1100, 500 - 199);
    CHardware& top200 = Add(HWTYPE_COMPUTER, 1100, 500 - 200);
    CHardware& rightEdge = Add(HWTYPE_COMPUTER, 1000 + 800, 700);
    CHardware& insideRight = Add(HWTYPE_COMPUTER, 1000 + 799, 700);
    CHardware& marker = Add(HWTYPE_MARKER, 10, 10);
    marker.m_bSelected = true;
    marker.m_strJack = "1200,600,1300,650,";
    Plan({1000, 500});
    // A copy of the order from this first plan; drawn keeps answering from it even after the later
    // Plan call.
    auto order = Order();
    auto drawn = [&](const CHardware& r) { return std::find(order.begin(), order.end(), &r) != order.end(); };
    EXPECT_TRUE(drawn(left150));
    EXPECT_FALSE(drawn(left250));
    EXPECT_TRUE(drawn(top199));
    EXPECT_FALSE(drawn(top200));
    EXPECT_FALSE(drawn(rightEdge));
    EXPECT_TRUE(drawn(insideRight));
    EXPECT_FALSE(drawn(marker)) << "a scrolled-away marker draws only while it is the chosen one";
    // Being selected was not enough for the marker at 10,10; being the chosen one lifts the
    // culling. Its area then has one segment, made of two points less the scroll: 1200 - 1000 =
    // 200 and 600 - 500 = 100, then 300 and 150.
    view.m_nSelMarkerID = marker.m_nRecID;
    Plan({1000, 500});
    EXPECT_EQ(scene.objects.back().record, &marker);
    auto area = OpsOf<LineOp>(marker);
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].from, (FloorPoint{200, 100}));
    EXPECT_EQ(area[0].to, (FloorPoint{300, 150}));
    ASSERT_EQ(OpsOf<PictureOp>(left150).size(), 1u);
    // A kept device may have negative window coordinates: 850 - 1000 = -150 is its left edge, and
    // -150 + 32 = -118 its right.
    EXPECT_EQ(OpsOf<PictureOp>(left150)[0].dest, (FloorRect{-150, 200, -118, 232}));
}

// Integer arithmetic makes the order of steps visible. Dividing first would give 33 / 100 = 0, and
// scrolling before the division would give (3333 - 3) / 100 = 33 in place of 30. The floor zoom
// scales positions and the device zoom scales picture sizes, independently of each other.
TEST_F(FloorScenePlan, ZoomedCoordinatesTruncateInTheWrittenOrder)
{
    LabelsOff();
    doc.m_bPropertiesComputer = true;
    doc.m_nZoomPercent = 33;
    doc.m_nZoomDevicesPercent = 150;
    view.m_nLabelFontHeight = 5;
    CHardware& r = Add(HWTYPE_COMPUTER, 101, 203);
    r.m_strName = "ws";
    r.m_bDrawDash = true;
    r.m_bDrawPipe = true;
    Plan({3, 7});
    // X0 = 101 x 33 / 100 - 3 = 30; Y0 = 203 x 33 / 100 - 7 = 59; w = h = 32 x 150 / 100 = 48.
    auto pictures = OpsOf<PictureOp>(r);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].dest, (FloorRect{30, 59, 78, 107}));
    // The first label line starts right at the picture's bottom edge, 59 + 48 = 107, and the marks
    // below cross at half the size, 48 / 2 = 24.
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)), (std::vector<Line>{{"ws", 107, colours::kWhite}}));
    auto marks = OpsOf<LineOp>(r);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].from, (FloorPoint{30, 59 + 24}));
    EXPECT_EQ(marks[0].to, (FloorPoint{78, 59 + 24}));
    EXPECT_EQ(marks[1].from, (FloorPoint{30 + 24, 59}));
    EXPECT_EQ(marks[1].to, (FloorPoint{30 + 24, 107}));
}

// Hovering overrides the label options: with only the IP option on, all ten texts appear, in a
// fixed order. Lines are 12 apart, starting under the picture at 100 + 32 = 132 and ending at 132
// + 9 x 12 = 240.
TEST_F(FloorScenePlan, HoveredObjectShowsEveryTextOnGrey)
{
    LabelsOff();
    doc.m_bPropertiesIPAddress = true;
    CHardware& r = Add(HWTYPE_COMPUTER, 100, 100, 1);
    r.m_strName = "ws-01";
    r.m_strIP = "127.0.0.5";
    r.m_strUsername = "[jdoe]";
    r.m_strMAC = "00:11";
    r.m_strJack = "J-4";
    r.m_strComment = "by the door";
    r.m_strSlashText = "s";
    r.m_strBackslashText = "b";
    r.m_strDashText = "h";
    r.m_strPipeText = "v";
    Plan();
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)), (std::vector<Line>{{"127.0.0.5", 132, colours::kWhite}}));

    r.m_bHighlight = true;
    Plan();
    const Rgb grey = colours::kGrey;
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)),
              (std::vector<Line>{{"ws-01", 132, grey},
                                 {"127.0.0.5", 144, grey},
                                 {"[jdoe]", 156, grey},
                                 {"00:11", 168, grey},
                                 {"J-4", 180, grey},
                                 {"by the door", 192, grey},
                                 {"s", 204, grey},
                                 {"b", 216, grey},
                                 {"h", 228, grey},
                                 {"v", 240, grey}}));
}

// Magenta needs live state 1 and a name without a bracket at either end, so a single stray bracket
// is enough to keep it white. The MAC line follows in every case to show that the user line's
// colour does not carry over to the next one.
TEST_F(FloorScenePlan, UserNameIsMagentaOnlyWithoutBracketsOnAnOnDevice)
{
    LabelsOff();
    doc.m_bPropertiesUsername = true;
    doc.m_bPropertiesMACAddress = true;
    struct Case {
        const char* user;
        int liveStat;
        Rgb want;
    };
    const Case cases[] = {
        {"jdoe", 1, colours::kMagenta}, {"jdoe", 2, colours::kWhite},  {"jdoe", 0, colours::kWhite},
        {"[jdoe]", 1, colours::kWhite}, {"[jdoe", 1, colours::kWhite}, {"jdoe]", 1, colours::kWhite},
    };
    for (const auto& c : cases) {
        doc.m_arrDevices.clear();
        CHardware& r = Add(HWTYPE_LAPTOP, 0, 0, c.liveStat);
        r.m_strUsername = c.user;
        r.m_strMAC = "mac";
        Plan();
        EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)), (std::vector<Line>{{c.user, 32, c.want}, {"mac", 44, colours::kWhite}}))
            << c.user << " state " << c.liveStat;
    }
}

// The two blink phases share the same place under the picture: the Due line in one, the ordinary
// labels in the other, both starting at y 32.
TEST_F(FloorScenePlan, DueDeviceAlternatesWithTheBlink)
{
    LabelsOff();
    doc.m_bPropertiesComputer = true;
    doc.m_bPropertiesIPAddress = true;
    CHardware& r = Add(HWTYPE_COMPUTER, 0, 0, 2);
    r.m_strName = "ws";
    r.m_strIP = "127.0.0.9";
    r.m_strToDo = "patch";
    r.m_bReminderDue = true;

    view.m_bBlinkOn = true;
    Plan();
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)), (std::vector<Line>{{"Due:patch", 32, colours::kRed}}));
    EXPECT_TRUE(OpsOf<TextOp>(r)[0].underlined);

    view.m_bBlinkOn = false;
    Plan();
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)),
              (std::vector<Line>{{"ws", 32, colours::kWhite}, {"127.0.0.9", 44, colours::kWhite}}));

    // Selected, the Due line and the labels show in the on phase, all on red.
    r.m_bSelected = true;
    // With the object selected, the phases no longer take turns: the Due line keeps y 32 and
    // pushes the labels down by one line, to 44 and 56.
    view.m_bBlinkOn = true;
    Plan();
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)),
              (std::vector<Line>{{"Due:patch", 32, colours::kRed}, {"ws", 44, colours::kRed}, {"127.0.0.9", 56, colours::kRed}}));
    EXPECT_EQ(OpsOf<SelectionLookOp>(r).size(), 1u);
}

// The name and IP lines take the red of the Due line. The user line sets its own magenta, and what
// follows it returns to white, not to red, so the order of the lines decides the MAC line's
// colour.
TEST_F(FloorScenePlan, AfterTheUserLineTheBackgroundGoesBackToTheViews)
{
    LabelsOff();
    doc.m_bPropertiesComputer = doc.m_bPropertiesIPAddress = doc.m_bPropertiesUsername = true;
    doc.m_bPropertiesMACAddress = true;
    CHardware& r = Add(HWTYPE_COMPUTER, 0, 0, 1);
    r.m_strName = "ws";
    r.m_strIP = "ip";
    r.m_strUsername = "jdoe";
    r.m_strMAC = "mac";
    r.m_bReminderDue = true;
    r.m_bSelected = true;
    view.m_bShowFound = true; // shown by Find: not under the mouse
    Plan();
    // The Reminder line is planned last but at y 32, level with the first line. Line drops the x
    // position, so equal y values here do not say that the two texts overlap.
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)), (std::vector<Line>{{"Due:", 32, colours::kRed},
                                                            {"ws", 44, colours::kRed},
                                                            {"ip", 56, colours::kRed},
                                                            {"jdoe", 68, colours::kMagenta},
                                                            {"mac", 80, colours::kWhite},
                                                            {"Reminder:", 32, colours::kGrey}}));
    // With m_bReminder set, the last line at that height reads "Due:" on red where it was
    // "Reminder:" on grey.
    r.m_bReminder = true;
    Plan();
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)).back(), (Line{"Due:", 32, colours::kRed}));
}

// Every line break in a comment takes up a line, but a blank line yields no text op. So
// "one\r\ntwo\r\n" uses y 32 and 44, leaves 56 empty and puts the slash text at 68. An empty
// comment takes no room on a device, while a marker keeps one line for it and starts the slash
// text at 44. The marker also shows no pipe text, though that option is on.
TEST_F(FloorScenePlan, CommentLinesAndTheMarkersReservedLine)
{
    LabelsOff();
    doc.m_bPropertiesComment = true;
    doc.m_bPropertiesSlash = true;
    doc.m_bPropertiesJack = true;
    doc.m_bPropertiesVert = true;
    struct Case {
        int type;
        const char* comment;
        std::vector<Line> want;
    };
    const Rgb w = colours::kWhite;
    const std::vector<Case> cases = {
        {HWTYPE_COMPUTER, "one\r\ntwo\r\n", {{"one", 32, w}, {"two", 44, w}, {"/", 68, w}, {"|", 80, w}}},
        {HWTYPE_COMPUTER, "one\r\ntwo", {{"one", 32, w}, {"two", 44, w}, {"/", 56, w}, {"|", 68, w}}},
        {HWTYPE_COMPUTER, "", {{"/", 32, w}, {"|", 44, w}}},
        {HWTYPE_COMPUTER, "\r\n\r\nx", {{"x", 56, w}, {"/", 68, w}, {"|", 80, w}}},
        {HWTYPE_MARKER, "", {{"/", 44, w}}},
        {HWTYPE_MARKER, "Room 1", {{"Room 1", 32, w}, {"/", 44, w}}},
    };
    for (const auto& c : cases) {
        doc.m_arrDevices.clear();
        CHardware& r = Add(c.type, 0, 0);
        r.m_strComment = c.comment;
        r.m_strSlashText = "/";
        r.m_strPipeText = "|";
        Plan();
        EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)), c.want) << c.type << " '" << c.comment << "'";
    }
}

// The count is shown only from two hits upwards. It sits one line height above the picture, at 100
// - 12 = 88, so it leaves the label lines below where they are.
TEST_F(FloorScenePlan, FoundCountAboveOneIsDrawnAboveSelectedObjects)
{
    LabelsOff();
    CHardware& r = Add(HWTYPE_PRINTER, 0, 100);
    r.m_bSelected = true;
    view.m_nFoundCount = 1;
    Plan();
    EXPECT_TRUE(OpsOf<TextOp>(r).empty());
    view.m_nFoundCount = 2;
    Plan();
    EXPECT_EQ(LinesOf(OpsOf<TextOp>(r)), (std::vector<Line>{{"Found:2", 88, colours::kWhite}}));
}

// LabelsOff is not called here, so the empty text list has to come from the held mouse button. The
// selection look stays, so the dragged object can still be seen.
TEST_F(FloorScenePlan, DraggedSelectionDrawsNoLabelsAndNoPhoto)
{
    CHardware& r = Add(HWTYPE_COMPUTER, 0, 0);
    r.m_strName = "ws";
    r.m_bSelected = true;
    view.m_bMouseUp = false;
    Plan();
    EXPECT_TRUE(OpsOf<TextOp>(r).empty());
    EXPECT_EQ(OpsOf<SelectionLookOp>(r).size(), 1u);
}

// A mark needs both the record's flag and the document's option. The width depends on how many
// options are on, not on which mark is drawn: 5 less that count, with a floor of 2, so three and
// four options both give 2. The first entry, 5, is never compared, as no mark exists with all
// options off.
TEST_F(FloorScenePlan, LineMarkPenNarrowsWithEveryOptionButNeverBelowTwo)
{
    CHardware& r = Add(HWTYPE_SWITCH, 0, 0);
    r.m_bDrawSlash = r.m_bDrawBackslash = r.m_bDrawDash = r.m_bDrawPipe = true;
    bool* options[] = {&doc.m_bPropertiesSlashDraw, &doc.m_bPropertiesBackslashDraw, &doc.m_bPropertiesHorzDraw,
                       &doc.m_bPropertiesVertDraw};
    const int widths[] = {5, 4, 3, 2, 2};
    for (int on = 0; on <= 4; ++on) {
        // Turns on the first `on` options and turns the others off, so each pass adds one mark to
        // those before it.
        for (int i = 0; i < 4; ++i)
            *options[i] = i < on;
        Plan();
        auto marks = OpsOf<LineOp>(r);
        ASSERT_EQ(marks.size(), std::size_t(on));
        for (const auto& mark : marks) {
            EXPECT_EQ(mark.width, widths[on]) << on << " options on";
            EXPECT_EQ(mark.colour, colours::kBlue);
        }
    }
    // Slash, backslash, horizontal, vertical, corner to corner and through the middle.
    const std::vector<std::pair<FloorPoint, FloorPoint>> want = {
        {{0, 32}, {32, 0}}, {{0, 0}, {32, 32}}, {{0, 16}, {32, 16}}, {{16, 0}, {16, 32}}};
    // Reads the scene left by the loop's last pass, where all four options are on; planning with
    // fewer would leave this list shorter than want.
    auto marks = OpsOf<LineOp>(r);
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(marks[i].from, want[i].first) << i;
        EXPECT_EQ(marks[i].to, want[i].second) << i;
    }
}

// A ring needs three things together: this document runs Live Stat, the status display is on, and
// a worker slot below m_nLSSlotCount holds the device's id. Slot 1 counts with a limit of 2; slot
// 3 exists in the array but is not looked at.
TEST_F(FloorScenePlan, RingOnlyAroundADeviceAWorkerChecks)
{
    CHardware& checked = Add(HWTYPE_COMPUTER, 0, 0);
    CHardware& idle = Add(HWTYPE_COMPUTER, 100, 0);
    doc.m_arrLSWorkers.resize(4);
    doc.m_arrLSWorkers[1].m_nRecID = checked.m_nRecID;
    doc.m_arrLSWorkers[3].m_nRecID = idle.m_nRecID;
    doc.m_nLSSlotCount = 2; // the slot holding `idle` is beyond the count in use
    Plan();
    EXPECT_TRUE(OpsOf<RingOp>(checked).empty()) << "Live Stat is not running here";
    doc.m_bLSOwner = true;
    Plan();
    ASSERT_EQ(OpsOf<RingOp>(checked).size(), 1u);
    EXPECT_EQ(OpsOf<RingOp>(checked)[0].bounds, (FloorRect{0, 0, 32, 32}));
    EXPECT_EQ(OpsOf<RingOp>(checked)[0].width, 2);
    EXPECT_TRUE(OpsOf<RingOp>(idle).empty());
    doc.m_bLSStatusDeviceShow = false;
    Plan();
    EXPECT_TRUE(OpsOf<RingOp>(checked).empty());
}

// The point list is read as x,y pairs, and only numbers closed by a comma count, so the last y is
// dropped and 100,100, 300,100 and 0,200 remain. Three points give two segments, and the rubber
// line makes the third. At 50 percent, 100 x 50 / 100 less the scroll gives 40,30.
TEST_F(FloorScenePlan, MarkedAreaFollowsTheMouseWhileItIsMarked)
{
    doc.m_nZoomPercent = 50;
    CHardware& marker = Add(HWTYPE_MARKER, 0, 0);
    marker.m_strJack = "100,100,300,100,x,200,250"; // "x" counts as 0; "250" has no closing comma
    view.m_nMarkingID = marker.m_nRecID;
    view.m_ptMouse = {400, 300};
    Plan({10, 20});
    auto lines = OpsOf<LineOp>(marker);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].from, (FloorPoint{40, 30}));
    EXPECT_EQ(lines[0].to, (FloorPoint{140, 30}));
    EXPECT_EQ(lines[1].to, (FloorPoint{-10, 80}));
    // The mouse position is scrolled but not zoomed: 400 - 10 = 390 and 300 - 20 = 280. Zooming it
    // as well would put the end at 190,130.
    EXPECT_EQ(lines[2].to, (FloorPoint{390, 280})) << "the rubber line ends at the mouse";
    for (const auto& line : lines) {
        EXPECT_EQ(line.width, 5);
        EXPECT_EQ(line.colour, colours::kAreaYellow);
    }
    view.m_nMarkingID = 0;
    view.m_nSelMarkerID = marker.m_nRecID;
    Plan({10, 20});
    EXPECT_EQ(OpsOf<LineOp>(marker).size(), 2u) << "a chosen area has no rubber line";
}

// The box is kept in floor coordinates, so it is zoomed and scrolled like the devices: left 10 x 2
// - 5 = 15, bottom 200 x 2 - 5 = 395. Its four sides start down the left edge and go on along the
// bottom.
TEST_F(FloorScenePlan, RubberBandBoxAndPrintFilter)
{
    CHardware& inside = Add(HWTYPE_COMPUTER, 50, 50);
    CHardware& onEdge = Add(HWTYPE_COMPUTER, 100, 60);
    CHardware& outside = Add(HWTYPE_COMPUTER, 300, 300);
    view.m_bBoxShown = true;
    view.m_rcBox = {10, 20, 100, 200};
    doc.m_nZoomPercent = 200;
    Plan({5, 5});
    ASSERT_EQ(scene.selectionBox.size(), 4u);
    EXPECT_EQ(scene.selectionBox[0].from, (FloorPoint{15, 35}));
    EXPECT_EQ(scene.selectionBox[0].to, (FloorPoint{15, 395}));
    EXPECT_EQ(scene.selectionBox[1].to, (FloorPoint{195, 395}));
    EXPECT_TRUE(scene.selectionBox[0].dashed);

    view.m_print.m_bPrinting = true;
    // A print passes a window size of zero and still gets its objects, whereas a screen paint of
    // that size plans nothing. The box's right edge is exclusive, so the device at x 100 is left
    // out. Without a box the whole floor is printed.
    view.PlanFloor({true, {}, {}}, scene);
    EXPECT_EQ(Order(), std::vector<const CHardware*>{&inside}) << "only the box's content is printed";
    EXPECT_TRUE(scene.selectionBox.empty());
    view.m_bBoxShown = false;
    view.PlanFloor({true, {}, {}}, scene);
    EXPECT_EQ(Order(), (std::vector<const CHardware*>{&inside, &onEdge, &outside}));
}

// The source rectangle is in map pixels, the window divided by the zoom: scroll 300,200 becomes
// 150,100, and 800 x 600 becomes 400 x 300. In the second plan the map ends at 1000, so 200 source
// pixels remain and cover 400 window pixels.
TEST_F(FloorScenePlan, MapLayerCoversTheVisiblePartOnly)
{
    doc.m_strFloorBitmap = "map.bmp";
    doc.m_bmpFloor = wxImage(1000, 800);
    doc.m_nZoomPercent = 200;
    Plan({300, 200});
    ASSERT_TRUE(scene.map);
    EXPECT_EQ(scene.map->source, (FloorRect{150, 100, 550, 400}));
    EXPECT_EQ(scene.map->dest, (FloorRect{0, 0, 800, 600}));

    // Past the map's right edge only the map's part is drawn; the rest keeps the background.
    Plan({1600, 0});
    ASSERT_TRUE(scene.map);
    EXPECT_EQ(scene.map->source, (FloorRect{800, 0, 1000, 300}));
    EXPECT_EQ(scene.map->dest, (FloorRect{0, 0, 400, 600}));

    // Name and image are both needed: first the image is there without a name, then the name
    // without an image.
    doc.m_strFloorBitmap.Empty();
    Plan();
    EXPECT_FALSE(scene.map) << "a hidden map draws nothing";
    doc.m_strFloorBitmap = "map.bmp";
    doc.m_bmpFloor = wxImage();
    Plan();
    EXPECT_FALSE(scene.map) << "a named map that did not load draws nothing";
    view.PlanFloor({false, {}, {0, 0}}, scene);
    EXPECT_TRUE(scene.ops.empty()) << "a minimised window plans nothing";
}

// Adds real photo files to the plan tests. WritePhoto puts a bitmap in the fixture's folder and
// SetUp points the document's photo folder at the same place, so a user name leads to a file
// there.
class FloorScenePhoto : public FloorScenePlan {
protected:
    void WritePhoto(const std::string& name, int width, int height)
    {
        wxImage photo(width, height);
        photo.SetRGB(wxRect(0, 0, width, height), 10, 20, 30);
        // A failed ASSERT in a helper leaves only the helper; the test goes on and then fails for
        // want of the photo.
        ASSERT_TRUE(photo.SaveFile(wxString::FromUTF8((f.dir / name).string()), wxBITMAP_TYPE_BMP));
    }
    void SetUp() override
    {
        // wx keeps its image handlers for the whole process, so the check stops each further test
        // from adding another one.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
            wxImage::AddHandler(new wxBMPHandler); // wx owns its handlers
        doc.m_strPhotoFolder = CString(f.dir.path().string());
    }
};

// The brackets are stripped from the user name, which leads to jdoe.bmp. Loading the photo also
// stores its own unscaled size, 40 x 30, in the document.
TEST_F(FloorScenePhoto, PhotoBesideTheHoveredDevice)
{
    WritePhoto("jdoe.bmp", 40, 30);
    CHardware& r = Add(HWTYPE_COMPUTER, 300, 100);
    r.m_strUsername = "[jdoe]";
    Plan();
    EXPECT_TRUE(OpsOf<PhotoOp>(r).empty()) << "only under the mouse";
    r.m_bHighlight = true;
    Plan();
    auto photos = OpsOf<PhotoOp>(r);
    ASSERT_EQ(photos.size(), 1u);
    // Four times the picture's width, right edge at X0: 128 wide, 32 x 30 / 40 x 4 = 96 high.
    EXPECT_EQ(photos[0].dest, (FloorRect{300 - 128, 100, 300, 100 + 96}));
    EXPECT_EQ(doc.m_bmPhoto, (FloorSize{40, 30}));

    view.m_dPhotoFactor = 0;
    Plan();
    EXPECT_TRUE(OpsOf<PhotoOp>(r).empty()) << "a photo without size draws nothing";
}

// A leading bracket removes the first and the last character, whatever the last one is, so "[x"
// and "[]" both end up empty and are refused. The path checks apply to the stripped name, which is
// why "[../x]" fails too.
TEST_F(FloorScenePhoto, PhotoNameStaysInsideTheFolder)
{
    WritePhoto("jdoe].bmp", 8, 8);
    EXPECT_EQ(UserPhotoName("jdoe"), "jdoe");
    EXPECT_EQ(UserPhotoName("[jdoe]"), "jdoe");
    EXPECT_EQ(UserPhotoName("jdoe]"), "jdoe]") << "only a leading bracket strips both ends";
    for (const char* refused : {"../etc/passwd", "[../x]", "a/b", "a\\b", "..", "[]", "[x"})
        EXPECT_FALSE(UserPhotoName(refused)) << refused;
    // The explicit length of 4 keeps the NUL inside the string; built from the literal alone, it
    // would end at "ab".
    EXPECT_FALSE(UserPhotoName(CString(std::string("ab\0c", 4)))) << "no NUL in a file name";

    CHardware& r = Add(HWTYPE_COMPUTER, 300, 100);
    r.m_bHighlight = true;
    r.m_strUsername = "jdoe]";
    Plan();
    EXPECT_EQ(OpsOf<PhotoOp>(r).size(), 1u);

    // A FIFO or a folder under the photo's name is never opened as a photo.
    ASSERT_EQ(::mkfifo((f.dir / "pipe.bmp").c_str(), 0600), 0);
    std::filesystem::create_directory(f.dir / "folder.bmp");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first Plan.
    std::ofstream(f.dir / "text.bmp") << "not a bitmap";
    for (const char* name : {"pipe", "folder", "text", "missing"}) {
        r.m_strUsername = name;
        Plan();
        EXPECT_TRUE(OpsOf<PhotoOp>(r).empty()) << name;
    }
}
