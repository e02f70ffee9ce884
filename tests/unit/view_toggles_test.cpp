// The View menu's display options: each kind hidden and shown again with its
// key in the settings file and the selection it clears, Hide All and Hide
// None against the "HIDE" pane, the floor map parked and brought back, the
// label and line options, the options that redraw only when switched off, and
// the Users Photo Path command with the poll held while its dialog is open.
#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "app/status_indicators.h"
#include "floorplan/startup_settings.h"
#include "floorplan/view_core.h"
#include "support/document_fixture.h"

using testing_support::AddObject;
using testing_support::DocumentFixture;

namespace {

// Plays the photo path dialog from a script: it notes the values the command offers, runs an
// optional hook at the moment a real dialog would be open, then acts as OK or Cancel depending on
// whether an answer was set.
class ScriptedUserPhoto final : public UserPhotoSettingsDialog {
public:
    explicit ScriptedUserPhoto(std::function<void()> whileOpen = {}) : m_whileOpen(std::move(whileOpen)) {}
    bool Run(UserPhotoValues& values) override
    {
        // The copy is taken before the answer overwrites values, so shown holds what the command
        // offered and not what came back.
        shown.push_back(values);
        // Calling an empty std::function throws std::bad_function_call, so tests that pass no hook
        // need this check.
        if (m_whileOpen)
            m_whileOpen();
        // Without an answer the dialog is cancelled, and values goes back to the command as it
        // came.
        if (!answer)
            return false;
        values = *answer;
        return true;
    }
    // Left empty it means Cancel; filled it means OK with these values.
    std::optional<UserPhotoValues> answer;
    std::vector<UserPhotoValues> shown;

private:
    std::function<void()> m_whileOpen;
};

// Gives each test a new document and view over the fixture's own settings file and recorded user
// interface. Tests call the view's commands directly, then compare the document, the settings and
// the redraw count.
class Toggles : public ::testing::Test {
protected:
    Toggles() : doc(f.MakeDocument()), view(doc, f.ui) {}

    // Tests hold several of the returned references while they add further records, so they count
    // on the document not moving a record when its list grows.
    CHardware& AddSelected(int type)
    {
        CHardware& record = AddObject(doc, type, {});
        record.m_bSelected = true;
        return record;
    }
    // Gives nullopt for a key that was never written, which lets a test tell "not written" from a
    // stored 0.
    std::optional<int> Setting(const char* key) const { return f.profile.ReadInt("Settings", key); }
    // Builds the status bar's state from just the two fields that concern hiding and returns the
    // text of that pane: "HIDE" or empty. The other fields of the state keep their defaults.
    CString HidePane() const
    {
        status_indicators::State state;
        state.showFlags = doc.m_nShowFlags;
        state.floorMapHidden = doc.m_bFloorMapHidden;
        return status_indicators::Texts(state)[status_indicators::Hide];
    }

    // The order of these three members matters: f makes the document that doc refers to, and view
    // is built from both, so f must come first and is destroyed last.
    DocumentFixture f;
    CTarvelloDoc& doc;
    CTarvelloView view;
};

} // namespace

TEST_F(Toggles, EachKindHidesAndShowsUnderItsOwnKey)
{
    // Indexed by kind - 1, so the order must follow the kind numbers, and a new kind needs its key
    // here at the matching place.
    const char* const keys[] = {"HideJacks",   "HideComputers", "HidePrinters", "HideLaptops", "HideSwitches",
                                "HideRouters", "HidePhones",    "HideCameras",  "HideUnknowns", "HideUPS",
                                "HideCards",   "HideWireless",  "HideMarkers"};
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind) {
        const char* key = keys[kind - 1];
        // The command is a toggle: this first call hides the kind and the same call further down
        // shows it again, so each round ends with everything visible and the next kind is tested
        // alone.
        view.OnViewHideKind(kind);
        EXPECT_FALSE(view.IsTypeShown(kind)) << key;
        EXPECT_TRUE(view.OnUpdateViewHideKind(kind)) << key << " is checked while hidden";
        EXPECT_EQ(Setting(key), 1) << key;
        EXPECT_EQ(HidePane(), "HIDE") << key;
        // The kind just hidden is let through by the first half of the condition; the check is for
        // the others, which must still be shown.
        for (int other = 1; other <= HWTYPE_KIND_COUNT; ++other)
            EXPECT_TRUE(other == kind || view.IsTypeShown(other)) << key << " hides only its kind";
        view.OnViewHideKind(kind);
        EXPECT_TRUE(view.IsTypeShown(kind)) << key;
        EXPECT_EQ(Setting(key), 0) << key;
        EXPECT_EQ(HidePane(), "") << key;
    }
    // One redraw for hiding and one for showing each kind: 13 kinds make 26.
    EXPECT_EQ(f.ui.redraws, 2 * HWTYPE_KIND_COUNT);
}

TEST_F(Toggles, HiddenCardModulesStayHiddenWhenTheFileIsOpenedAgain)
{
    WriteMissingDefaults(f.profile);
    ASSERT_TRUE(doc.OnNewDocument());
    const auto path = f.dir / "floor.tl";
    // The file is saved before the cards are hidden, so the state found after opening it again
    // cannot have come from the data file.
    ASSERT_TRUE(doc.OnSaveDocument(path));
    view.OnViewHideKind(HWTYPE_CARD);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_FALSE(view.IsTypeShown(HWTYPE_CARD));
    // A second kind is checked so that a reopening which hid everything would not pass.
    EXPECT_TRUE(view.IsTypeShown(HWTYPE_UPS));
}

TEST_F(Toggles, HidingAKindDeselectsOnlyThatKindOnTheFloor)
{
    CHardware& router = AddSelected(HWTYPE_ROUTER);
    CHardware& theSwitch = AddSelected(HWTYPE_SWITCH);
    // The offset moves a record's type into the range of the Discovered/Misc window, so this one
    // is a router too but does not have the type value that the command compares on the floor.
    CHardware& waitingRouter = AddSelected(HWTYPE_ROUTER + HWTYPE_MISC_OFFSET);
    view.OnViewHideKind(HWTYPE_ROUTER);
    EXPECT_FALSE(router.m_bSelected);
    EXPECT_TRUE(theSwitch.m_bSelected);
    EXPECT_TRUE(waitingRouter.m_bSelected) << "objects of the Discovered/Misc window keep their selection";
    // The first command cleared the selection, so it has to be set again before the second one,
    // which shows the routers, can be seen to clear it.
    router.m_bSelected = true;
    view.OnViewHideKind(HWTYPE_ROUTER);
    EXPECT_FALSE(router.m_bSelected) << "showing deselects too";
    view.OnViewHideKind(HWTYPE_SWITCH);
    EXPECT_FALSE(theSwitch.m_bSelected);
}

TEST_F(Toggles, HideAllThenEachKindShownAgainClearsThePane)
{
    CHardware& pc = AddSelected(HWTYPE_COMPUTER);
    CHardware& waiting = AddSelected(HWTYPE_UNKNOWN + HWTYPE_MISC_OFFSET);
    // A selected floor record is added to show where Hide All stops: it clears the selection of
    // device records on the floor and in the waiting window, but not of this one.
    CHardware& floor = AddSelected(HWTYPE_FLOOR);
    doc.m_strFloorBitmap = "map.bmp";
    view.OnViewHideAll();
    EXPECT_EQ(doc.m_nShowFlags, 0);
    EXPECT_FALSE(pc.m_bSelected);
    EXPECT_FALSE(waiting.m_bSelected) << "every object, also in the Discovered/Misc window";
    EXPECT_TRUE(floor.m_bSelected) << "special records are no objects";
    EXPECT_EQ(doc.m_strFloorBitmap, "map.bmp") << "the map stays";
    for (const char* key : {"HideJacks", "HideCards", "HideMarkers"})
        EXPECT_EQ(Setting(key), 1) << key;
    EXPECT_EQ(HidePane(), "HIDE");
    // All kinds start hidden here, so each toggle shows its kind and none is hidden after the
    // loop.
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
        view.OnViewHideKind(kind);
    EXPECT_EQ(HidePane(), "") << "the thirteen kinds are shown again";
}

TEST_F(Toggles, HideNoneShowsEveryKindAndTheMap)
{
    doc.m_strFloorBitmap = "map.bmp";
    view.OnViewHideKind(HWTYPE_PHONE);
    view.OnViewHideFloorMap();
    EXPECT_TRUE(doc.m_strFloorBitmap.IsEmpty());
    // The phones are shown again so that the parked map is the one thing still hidden when the
    // pane is read next.
    view.OnViewHideKind(HWTYPE_PHONE);
    EXPECT_EQ(HidePane(), "HIDE") << "a hidden map shows the pane with every kind shown";
    view.OnViewHideNone();
    // All bits are set, not just those of the known kinds; Hide All is the opposite, with 0.
    EXPECT_EQ(doc.m_nShowFlags, -1);
    EXPECT_FALSE(doc.m_bFloorMapHidden);
    EXPECT_EQ(doc.m_strFloorBitmap, "map.bmp");
    EXPECT_EQ(HidePane(), "");
    for (const char* key : {"HideJacks", "HidePhones", "HideWireless"})
        EXPECT_EQ(Setting(key), 0) << key;
}

TEST_F(Toggles, FloorMapIsParkedInMemoryOnly)
{
    // No map has been set yet, so the command must neither set the hidden flag nor ask for a
    // redraw.
    view.OnViewHideFloorMap();
    EXPECT_FALSE(doc.m_bFloorMapHidden) << "a floor without a map has nothing to hide";
    EXPECT_EQ(f.ui.redraws, 0);

    doc.m_strFloorBitmap = "/maps/level 2.bmp";
    // A real image is needed, because a default wxImage is not IsOk and the later check that the
    // bitmap stays loaded would fail from the start.
    doc.m_bmpFloor = wxImage(40, 30);
    view.OnViewHideFloorMap();
    EXPECT_TRUE(view.OnUpdateViewHideFloorMap());
    // Hiding empties the map's name in the document and keeps it aside, so showing must put back
    // exactly the same text, including the space in it.
    EXPECT_TRUE(doc.m_strFloorBitmap.IsEmpty());
    EXPECT_TRUE(doc.m_bmpFloor.IsOk()) << "the bitmap stays loaded";
    view.OnViewHideFloorMap();
    EXPECT_FALSE(view.OnUpdateViewHideFloorMap());
    EXPECT_EQ(doc.m_strFloorBitmap, "/maps/level 2.bmp");
    // One for hiding and one for showing; the refused call at the start added none.
    EXPECT_EQ(f.ui.redraws, 2);
    EXPECT_TRUE(f.profile.ReadSection("Settings").empty()) << "nothing is written";
}

TEST_F(Toggles, LabelAndLineOptionsSwitchAndWriteTheirKeys)
{
    // Ties each menu option to the document field it must flip and the settings key it must write,
    // so a mix-up between two similar options fails in its own row.
    struct Case {
        LabelOption option;
        bool CTarvelloDoc::*member;
        const char* key;
    };
    const Case cases[] = {
        {LabelOption::ComputerName, &CTarvelloDoc::m_bPropertiesComputer, "PropertiesComputer"},
        {LabelOption::IPAddress, &CTarvelloDoc::m_bPropertiesIPAddress, "PropertiesIPAddress"},
        {LabelOption::Username, &CTarvelloDoc::m_bPropertiesUsername, "PropertiesUsername"},
        {LabelOption::MACAddress, &CTarvelloDoc::m_bPropertiesMACAddress, "PropertiesMACAddress"},
        {LabelOption::Jack, &CTarvelloDoc::m_bPropertiesJack, "PropertiesJack"},
        {LabelOption::Comment, &CTarvelloDoc::m_bPropertiesComment, "PropertiesComment"},
        {LabelOption::SlashText, &CTarvelloDoc::m_bPropertiesSlash, "PropertiesSlash"},
        {LabelOption::BackslashText, &CTarvelloDoc::m_bPropertiesBackslash, "PropertiesBackslash"},
        {LabelOption::DashText, &CTarvelloDoc::m_bPropertiesHorz, "PropertiesHorz"},
        {LabelOption::PipeText, &CTarvelloDoc::m_bPropertiesVert, "PropertiesVert"},
        {LabelOption::DrawSlash, &CTarvelloDoc::m_bPropertiesSlashDraw, "PropertiesSlashDraw"},
        {LabelOption::DrawBackslash, &CTarvelloDoc::m_bPropertiesBackslashDraw, "PropertiesBackslashDraw"},
        {LabelOption::DrawDash, &CTarvelloDoc::m_bPropertiesHorzDraw, "PropertiesHorzDraw"},
        {LabelOption::DrawPipe, &CTarvelloDoc::m_bPropertiesVertDraw, "PropertiesVertDraw"},
    };
    for (const auto& c : cases) {
        // The starting value is read instead of assumed, as the defaults need not be the same for
        // all options. With true, the first call must store 0 and the second 1; with false it is
        // the other way round.
        const bool before = doc.*c.member;
        view.OnViewLabelOption(c.option);
        EXPECT_EQ(doc.*c.member, !before) << c.key;
        EXPECT_EQ(view.OnUpdateViewLabelOption(c.option), !before) << c.key;
        EXPECT_EQ(Setting(c.key), before ? 0 : 1) << c.key;
        view.OnViewLabelOption(c.option);
        EXPECT_EQ(Setting(c.key), before ? 1 : 0) << c.key;
    }
    // Fourteen options, each switched twice with one redraw per switch: 14 * 2 = 28.
    EXPECT_EQ(f.ui.redraws, 28);
}

TEST_F(Toggles, DeviceMarksRedrawOnlyWhenSwitchedOff)
{
    struct Case {
        const char* key;
        bool CTarvelloDoc::*member;
        void (CTarvelloView::*command)();
        // False means that the command asks for no redraw in either direction.
        bool redrawsWhenOff;
    };
    const Case cases[] = {
        {"ReminderDeviceShow", &CTarvelloDoc::m_bReminderDeviceShow, &CTarvelloView::OnViewReminderDevices, true},
        {"LSStatusDeviceShow", &CTarvelloDoc::m_bLSStatusDeviceShow, &CTarvelloView::OnViewLsStatusDevices, true},
        {"ReminderTitlebarShow", &CTarvelloDoc::m_bReminderTitlebarShow, &CTarvelloView::OnViewReminderTitleBar, false},
        {"ZoomDevices", &CTarvelloDoc::m_bZoomDevices, &CTarvelloView::OnViewZoomDevices, false},
        {"ZoomFloormap", &CTarvelloDoc::m_bZoomFloormap, &CTarvelloView::OnViewZoomFloormap, false},
    };
    for (const auto& c : cases) {
        // Forced on, whatever the default is, so that the first command is always the one that
        // switches off.
        doc.*c.member = true;
        const int before = f.ui.redraws;
        (view.*c.command)();
        EXPECT_FALSE(doc.*c.member) << c.key;
        EXPECT_EQ(Setting(c.key), 0) << c.key;
        EXPECT_EQ(f.ui.redraws - before, c.redrawsWhenOff ? 1 : 0) << c.key << " switched off";
        (view.*c.command)();
        EXPECT_TRUE(doc.*c.member) << c.key;
        EXPECT_EQ(Setting(c.key), 1) << c.key;
        // Still measured from the count taken before both commands, so an option that redraws when
        // switched off stays at 1 here; a 2 would mean that switching on redrew as well.
        EXPECT_EQ(f.ui.redraws - before, c.redrawsWhenOff ? 1 : 0) << c.key << " switched on: the next paint shows it";
    }
}

TEST_F(Toggles, UsersPhotoPathStoresTheFolderInTheFileAndTheScalePerUser)
{
    // The folder is kept in the data file, so the document needs a saved file behind it before the
    // command runs.
    ASSERT_TRUE(doc.OnNewDocument());
    const auto path = f.dir / "floor.tl";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    view.OnInitialUpdate();
    doc.m_strPhotoFolder = "/old/photos";
    bool pollHeld = false;
    // The hook runs inside Run and looks whether the data file timer is absent at that moment. As
    // pollHeld starts false, a dialog that never opened fails the check too.
    ScriptedUserPhoto dialog([&] { pollHeld = f.ui.timers.count(TIMER_DATAFILE) == 0; });
    dialog.answer = UserPhotoValues{"/srv/photos", 50};
    view.OnToolsUsersPhotoPath(dialog);

    // An assertion that stops the test, since shown[0] below must not be read from an empty list.
    ASSERT_EQ(dialog.shown.size(), 1u);
    EXPECT_EQ(dialog.shown[0].photoFolder, "/old/photos");
    EXPECT_TRUE(pollHeld) << "no reload while the dialog is open";
    EXPECT_EQ(f.ui.timers.at(TIMER_DATAFILE), 3000);
    // The factor is the percentage divided by 25, so 50 gives 2.0.
    EXPECT_DOUBLE_EQ(view.m_dPhotoFactor, 2.0);
    EXPECT_EQ(Setting("PhotoScale"), 50);
    const CHardware* floor = FindFirstRecord(doc.m_arrDevices, HWTYPE_FLOOR);
    ASSERT_NE(floor, nullptr) << "a floor record is made when there is none";
    // The floor record carries the photo folder in its user name field.
    EXPECT_EQ(floor->m_strUsername, "/srv/photos");

    // A second document reads the file from disk, so the folder is proved to have been written and
    // not just kept in memory by the first one.
    CTarvelloDoc reread(DocumentServices{f.profile, f.registry, f.clock, f.ui, f.host, {}});
    ASSERT_TRUE(reread.OnOpenDocument(path));
    const CHardware* saved = FindFirstRecord(reread.m_arrDevices, HWTYPE_FLOOR);
    ASSERT_NE(saved, nullptr) << "the folder is in the data file";
    EXPECT_EQ(saved->m_strUsername, "/srv/photos");
    EXPECT_TRUE(saved->m_strName.IsEmpty());
}

TEST_F(Toggles, UsersPhotoPathCancelChangesNothingAndStillRestartsThePoll)
{
    doc.m_strPhotoFolder = "/srv/photos";
    doc.m_nPhotoScale = 100;
    view.m_dPhotoFactor = 4.0;
    ScriptedUserPhoto dialog;
    view.OnToolsUsersPhotoPath(dialog);
    EXPECT_EQ(doc.m_strPhotoFolder, "/srv/photos");
    EXPECT_EQ(doc.m_nPhotoScale, 100);
    EXPECT_DOUBLE_EQ(view.m_dPhotoFactor, 4.0);
    EXPECT_EQ(FindFirstRecord(doc.m_arrDevices, HWTYPE_FLOOR), nullptr);
    EXPECT_EQ(Setting("PhotoScale"), std::nullopt);
    // This test never calls OnInitialUpdate, so the command itself has to start the timer after a
    // Cancel. If the entry were missing, at() would throw and fail the test.
    EXPECT_EQ(f.ui.timers.at(TIMER_DATAFILE), 3000);
}

TEST_F(Toggles, UsersPhotoScaleIsKeptWithinWhatCanBeDrawn)
{
    struct Case {
        int entered, kept;
        double factor;
    };
    // The percentage is held between 0 and 1000: -50 becomes 0, and 2000000000 becomes 1000 with
    // the factor 1000 / 25 = 40.0. The document, the factor and the settings file must all agree
    // on the kept value.
    const Case cases[] = {{0, 0, 0.0}, {-50, 0, 0.0}, {1000, 1000, 40.0}, {2000000000, 1000, 40.0}};
    for (const auto& c : cases) {
        ScriptedUserPhoto dialog;
        dialog.answer = UserPhotoValues{"", c.entered};
        view.OnToolsUsersPhotoPath(dialog);
        EXPECT_EQ(doc.m_nPhotoScale, c.kept) << c.entered;
        EXPECT_DOUBLE_EQ(view.m_dPhotoFactor, c.factor) << c.entered;
        EXPECT_EQ(Setting("PhotoScale"), c.kept) << c.entered;
    }
}

TEST_F(Toggles, APhotoFolderThatIsMissingOrAFileShowsNoPhotos)
{
    // wxImage can neither save nor load a BMP without this handler. It is looked up first because
    // another test in the same process may have added it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP))
        wxImage::AddHandler(new wxBMPHandler); // wx owns its handlers
    std::filesystem::create_directory(f.dir / "photos");
    // The file is named after the user name set on the computer below, which is how a photo is
    // matched to a record.
    ASSERT_TRUE(wxImage(16, 16).SaveFile(wxString::FromUTF8((f.dir / "photos" / "jdoe.bmp").string()), wxBITMAP_TYPE_BMP));
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is offered as a folder.
    std::ofstream(f.dir / "not-a-folder") << "text";
    CHardware& pc = AddObject(doc, HWTYPE_COMPUTER, {300, 100});
    pc.m_strUsername = "jdoe";
    pc.m_bHighlight = true;
    // Sets the folder through the command, as a user would, then plans a floor of 800 by 600 and
    // counts the photo operations in the plan. Nothing needs to be painted for this.
    auto photosDrawn = [&](const std::filesystem::path& folder) {
        ScriptedUserPhoto dialog;
        dialog.answer = UserPhotoValues{CString(folder.string()), 100};
        view.OnToolsUsersPhotoPath(dialog);
        FloorScene scene;
        view.PlanFloor({false, {}, {800, 600}}, scene);
        return std::count_if(scene.ops.begin(), scene.ops.end(),
                             [](const DrawOp& op) { return std::holds_alternative<PhotoOp>(op); });
    };
    // The good folder comes first to prove that this record does get a photo; without it, the two
    // zeros below would prove nothing.
    EXPECT_EQ(photosDrawn(f.dir / "photos"), 1);
    EXPECT_EQ(photosDrawn(f.dir / "nowhere"), 0);
    EXPECT_EQ(photosDrawn(f.dir / "not-a-folder"), 0);
    EXPECT_TRUE(f.ui.messages.empty()) << "nothing is said";
}
