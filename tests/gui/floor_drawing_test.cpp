// The floor as it reaches the screen: a data file with a floor map and objects
// of every kind and state is opened and painted into a real memory device
// context, and the pixels are read where the coordinate rules put them; a drag
// or a hover that repaints only what it changed leaves the pixels of a whole
// paint, and piles of objects or objects far off the floor leave it drawn.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "floorplan/gui/floor_painter.h"
#include "floorplan/raster_ops.h"
#include "floorplan/startup_settings.h"
#include "support/document_fixture.h"
#include "support/fake_view_window.h"

using testing_support::DocumentFixture;

namespace {

constexpr Rgb kMapColour{230, 235, 240};
constexpr Rgb kBlockColour{250, 200, 100};
constexpr FloorSize kClient{800, 600};

Rgb At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Share of the pixels of `area` that have exactly `colour`.
double Share(const wxImage& image, wxRect area, Rgb colour)
{
    int hits = 0;
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
        for (int x = area.x; x < area.GetRight() + 1; ++x)
            hits += At(image, x, y) == colour;
    return double(hits) / double(area.width * area.height);
}

// A 600 x 400 map: a light floor, one-pixel walls every 100 pixels and an
// orange block at (300, 300)-(340, 340).
void WriteFloorMap(const std::filesystem::path& path)
{
    wxImage map(600, 400);
    map.SetRGB(wxRect(0, 0, 600, 400), kMapColour.r, kMapColour.g, kMapColour.b);
    for (int x = 100; x < 600; x += 100)
        map.SetRGB(wxRect(x, 0, 1, 400), 0, 0, 0);
    map.SetRGB(wxRect(300, 300, 40, 40), kBlockColour.r, kBlockColour.g, kBlockColour.b);
    ASSERT_TRUE(map.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_BMP));
}

int Differing(const wxImage& a, const wxImage& b)
{
    int differing = 0;
    for (int y = 0; y < kClient.height; ++y)
        for (int x = 0; x < kClient.width; ++x)
            differing += At(a, x, y) != At(b, x, y);
    return differing;
}

class FloorDrawing : public ::testing::Test {
protected:
    // Every device kind in each live state on a grid, a Location Marker, and
    // the objects the looks are checked on; saved and opened as a user would.
    void OpenFloor(int zoom, int deviceZoom)
    {
        WriteMissingDefaults(f.profile);
        f.profile.WriteProfileInt("Settings", "ZoomPercent", zoom);
        f.profile.WriteProfileInt("Settings", "ZoomDevicesPercent", deviceZoom);
        auto& doc = f.MakeDocument();
        ASSERT_TRUE(doc.OnNewDocument());
        const auto map = f.dir / "floor.bmp";
        WriteFloorMap(map);
        Add(HWTYPE_FLOOR, 0, 0, 0).m_strName = CString(map.string());
        for (int kind = 1; kind <= 12; ++kind)
            for (int state = 0; state <= 2; ++state)
                Add(kind, 20 + (kind - 1) * 48, 20 + state * 40, state);
        Add(HWTYPE_MARKER, 20, 150, 0);
        Add(HWTYPE_COMPUTER, 120, 220, 1).m_bSelected = true; // id 38
        Add(HWTYPE_PRINTER, 220, 220, 0).m_bSelected = true;  // id 39
        Add(HWTYPE_SWITCH, 420, 220, 0).m_bDrawDash = true;   // id 40
        Add(HWTYPE_ROUTER, 520, 220, 0);                      // id 41: ring
        CHardware& labelled = Add(HWTYPE_LAPTOP, 20, 300, 1); // id 42
        labelled.m_strName = "laptop-7";
        labelled.m_strUsername = "jdoe";
        labelled.m_strIP = "127.0.0.7";
        const auto path = f.dir / "building.tl";
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_TRUE(doc.OnOpenDocument(path));
        view = std::make_unique<CTarvelloView>(doc, f.ui);
        view->OnInitialUpdate();
        ASSERT_TRUE(doc.m_bmpFloor.IsOk());
        painter = std::make_unique<FloorPainter>(*view);
        // Reopening cleared the memory-only flags: select again.
        Find(38).m_bSelected = true;
        Find(39).m_bSelected = true;
    }
    CHardware& Add(int type, int x, int y, int state)
    {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_ptPos = {x, y};
        record->m_nLiveStat = state;
        record->m_nRecID = type > 0 ? ++lastId : 0;
        f.doc().m_arrDevices.push_back(std::move(record));
        return *f.doc().m_arrDevices.back();
    }
    CHardware& Find(int id)
    {
        for (auto& record : f.doc().m_arrDevices)
            if (record->m_nType > 0 && record->m_nRecID == id)
                return *record;
        throw std::runtime_error("no such record");
    }
    // What a painter that never painted before draws of the whole window.
    wxImage FreshPaint()
    {
        FloorPainter fresh(*view);
        wxBitmap target(kClient.width, kClient.height, 24);
        {
            wxMemoryDC dc(target);
            fresh.OnDraw(dc, {}, kClient, wxRect(0, 0, kClient.width, kClient.height));
        }
        return target.ConvertToImage();
    }
    wxImage Render(FloorPoint scroll = {})
    {
        wxBitmap target(kClient.width, kClient.height, 24);
        {
            wxMemoryDC dc(target);
            painter->OnDraw(dc, scroll, kClient, wxRect(0, 0, kClient.width, kClient.height));
        }
        return target.ConvertToImage();
    }
    const wxImage& Picture(int kind, int state) const
    {
        return f.document->m_bmpDevice.Picture(DevicePictures::Slot(kind, state));
    }
    // The picture, stretched as drawn, is found pixel for pixel at (x0, y0).
    void ExpectPictureAt(const wxImage& screen, const wxImage& picture, int x0, int y0, int size)
    {
        const wxImage drawn = StretchNearest(picture, size, size);
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                wrong += At(screen, x0 + x, y0 + y) != At(drawn, x, y);
        EXPECT_EQ(wrong, 0) << "at " << x0 << "," << y0;
    }

    DocumentFixture f;
    std::unique_ptr<CTarvelloView> view;
    std::unique_ptr<FloorPainter> painter;
    int lastId = 0;
};

} // namespace

TEST_F(FloorDrawing, EveryKindAndStateShowsItsPictureOnTheMap)
{
    OpenFloor(100, 100);
    auto& doc = f.doc();
    doc.m_bPropertiesComputer = doc.m_bPropertiesUsername = doc.m_bPropertiesIPAddress = false;
    const wxImage screen = Render();
    for (int kind = 1; kind <= 12; ++kind)
        for (int state = 0; state <= 2; ++state)
            ExpectPictureAt(screen, Picture(kind, state), 20 + (kind - 1) * 48, 20 + state * 40, 32);
    ExpectPictureAt(screen, Picture(HWTYPE_MARKER, 0), 20, 150, 32);
    EXPECT_EQ(At(screen, 50, 200), kMapColour) << "the map shows between the objects";
    EXPECT_EQ(At(screen, 300, 390), (Rgb{0, 0, 0})) << "a wall of the map";
    EXPECT_EQ(At(screen, 320, 320), kBlockColour);
    EXPECT_EQ(At(screen, 700, 500), (Rgb{255, 255, 255})) << "beyond the map: the background";
}

TEST_F(FloorDrawing, SelectedDevicesShowTheInvertedPictureOnBlue)
{
    OpenFloor(100, 100);
    const wxImage screen = Render();
    // A selected On computer shows its Off picture inverted: NOT source OR blue
    // inside, NOT source OR black on the one-pixel outline.
    struct Case {
        int x0, y0, kind, shownState;
    };
    for (const Case& c : {Case{120, 220, HWTYPE_COMPUTER, 2}, Case{220, 220, HWTYPE_PRINTER, 0}}) {
        const wxImage& picture = Picture(c.kind, c.shownState);
        int wrong = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const Rgb p = At(picture, x, y);
                const bool outline = x == 0 || y == 0 || x == 31 || y == 31;
                const Rgb want{std::uint8_t(255 - p.r), std::uint8_t(255 - p.g),
                               outline ? std::uint8_t(255 - p.b) : std::uint8_t(255)};
                wrong += At(screen, c.x0 + x, c.y0 + y) != want;
            }
        }
        EXPECT_EQ(wrong, 0) << "kind " << c.kind;
    }
}

TEST_F(FloorDrawing, LabelBoxesTakeTheirBackgroundColours)
{
    OpenFloor(100, 100);
    auto& doc = f.doc();
    doc.m_bPropertiesComputer = doc.m_bPropertiesUsername = true;
    doc.m_bPropertiesIPAddress = false;
    CHardware& laptop = Find(42);
    const int fh = view->m_nLabelFontHeight;
    ASSERT_EQ(fh, 12);
    // Name on the view's background, then the user of an On device on magenta.
    wxImage screen = Render();
    EXPECT_GT(Share(screen, wxRect(20, 332, 30, fh), {255, 255, 255}), 0.5);
    EXPECT_GT(Share(screen, wxRect(20, 332 + fh, 18, fh), {255, 0, 255}), 0.5);
    EXPECT_EQ(Share(screen, wxRect(20, 332 + 2 * fh, 20, fh), {190, 190, 190}), 0.0) << "no IP line";

    // Under the mouse: every text (the IP line comes back) on grey, the user line still magenta.
    laptop.m_bHighlight = true;
    screen = Render();
    EXPECT_GT(Share(screen, wxRect(20, 332, 30, fh), {190, 190, 190}), 0.5);
    EXPECT_GT(Share(screen, wxRect(20, 332 + fh, 30, fh), {190, 190, 190}), 0.5) << "the IP line shows";
    EXPECT_GT(Share(screen, wxRect(20, 332 + 2 * fh, 18, fh), {255, 0, 255}), 0.5);

    // Due and shown by Find: the underlined Due line on red.
    laptop.m_bHighlight = false;
    laptop.m_bReminderDue = true;
    laptop.m_strToDo = "replace battery";
    view->m_bShowFound = true;
    screen = Render();
    EXPECT_GT(Share(screen, wxRect(20, 332, 60, fh), {255, 0, 0}), 0.5);
    EXPECT_GT(Share(screen, wxRect(20, 332 + fh, 30, fh), {255, 0, 0}), 0.5) << "the name stays on red";
}

TEST_F(FloorDrawing, LineMarkAndRingInBlue)
{
    OpenFloor(100, 100);
    auto& doc = f.doc();
    doc.m_bPropertiesSlashDraw = doc.m_bPropertiesBackslashDraw = doc.m_bPropertiesVertDraw = false;
    doc.m_bPropertiesHorzDraw = true; // one option on: pen 4
    doc.m_bLSOwner = true;
    doc.m_arrLSWorkers.assign(1, CLiveStatSlot{});
    doc.m_arrLSWorkers[0].m_nRecID = 41;
    doc.m_nLSSlotCount = 1;
    const wxImage screen = Render();
    const Rgb blue{0, 0, 255};
    // The "-" mark through the switch's middle, y = 220 + 16, four pixels high.
    for (int x = 424; x < 448; x += 4)
        for (int y = 234; y <= 237; ++y)
            EXPECT_EQ(At(screen, x, y), blue) << x << "," << y;
    // The ring inscribed in the router's picture: solid at the middle of each side.
    for (auto [x, y] : {std::pair{520 + 16, 221}, std::pair{520 + 16, 220 + 30}, std::pair{521, 220 + 16},
                        std::pair{520 + 30, 220 + 16}})
        EXPECT_EQ(At(screen, x, y), blue) << x << "," << y;
    // No ring around a device no worker checks.
    ExpectPictureAt(screen, Picture(HWTYPE_SWITCH, 0), 20 + 4 * 48, 20, 32);
}

TEST_F(FloorDrawing, ZoomSetThroughTheSettingsScalesPositionsAndPictures)
{
    OpenFloor(200, 150);
    auto& doc = f.doc();
    doc.m_bPropertiesComputer = doc.m_bPropertiesUsername = doc.m_bPropertiesIPAddress = false;
    EXPECT_EQ(doc.m_sizeFloorScroll, (FloorSize{1200, 800}));
    const wxImage screen = Render({100, 50});
    // Kind 3 in state 1 at (116, 60): zoomed (232, 120) minus the scroll; 48 pixels wide.
    ExpectPictureAt(screen, Picture(HWTYPE_PRINTER, 1), 232 - 100, 120 - 50, 48);
    // The map doubles: the block's (300, 300) is at (600, 600) minus the scroll, the wall at 100 at 200.
    EXPECT_EQ(At(screen, 600 - 100 + 10, 600 - 50 + 10), kBlockColour);
    EXPECT_EQ(At(screen, 600 - 100 - 2, 600 - 50 + 10), kMapColour);
    EXPECT_EQ(At(screen, 200 - 100, 400), (Rgb{0, 0, 0}));
    EXPECT_EQ(At(screen, 200 - 100 + 1, 400), (Rgb{0, 0, 0})) << "a one-pixel wall is two pixels wide";
    EXPECT_EQ(At(screen, 200 - 100 + 2, 400), kMapColour);
}

TEST_F(FloorDrawing, ShrunkMapKeepsItsWalls)
{
    OpenFloor(25, 100);
    const wxImage screen = Render();
    // The walls at 100, 200, ... are one pixel wide: a quarter of a pixel at
    // 25 %, averaged into a visibly darker column instead of being dropped.
    for (int wall = 2; wall <= 5; ++wall) {
        int darkest = 255;
        for (int x = wall * 25 - 1; x <= wall * 25 + 1; ++x)
            darkest = std::min<int>(darkest, At(screen, x, 95).r);
        EXPECT_LT(darkest, 200) << "wall " << wall;
    }
    EXPECT_EQ(At(screen, 200, 99), (Rgb{255, 255, 255})) << "right of the map, 150 x 100 at 25 %";
}

TEST_F(FloorDrawing, ShrunkDevicePicturesKeepTheirDarkLines)
{
    OpenFloor(100, 50);
    // A computer picture of one-pixel black lines on white, on odd and even
    // columns: at 50 % each drawn pixel stands for two by two, and any black
    // among them stays black.
    wxImage lines(32, 32);
    lines.SetRGB(wxRect(0, 0, 32, 32), 255, 255, 255);
    for (int x : {5, 14, 23})
        lines.SetRGB(wxRect(x, 0, 1, 32), 0, 0, 0);
    lines.SetRGB(wxRect(0, 9, 32, 1), 0, 0, 0);
    const auto folder = f.dir / "pictures";
    std::filesystem::create_directory(folder);
    ASSERT_TRUE(lines.SaveFile(wxString::FromUTF8((folder / "PCDef.bmp").string()), wxBITMAP_TYPE_BMP));
    const std::filesystem::path folders[] = {folder};
    f.doc().m_bmpDevice.Load(folders);
    ASSERT_EQ(At(Picture(HWTYPE_COMPUTER, 0), 5, 0), (Rgb{0, 0, 0})) << "the picture of lines is the computer's";
    const wxImage screen = Render();
    const int x0 = 20 + 48, y0 = 20; // the Default computer, drawn 16 x 16
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool dark = x == 2 || x == 7 || x == 11 || y == 4;
            EXPECT_EQ(At(screen, x0 + x, y0 + y), dark ? (Rgb{0, 0, 0}) : (Rgb{255, 255, 255})) << x << "," << y;
        }
    }
}

TEST_F(FloorDrawing, TextsWiderThanTheScreenCanHoldShowTheirVisiblePart)
{
    // A 5,000-character user name and a 13,000-character comment without line
    // breaks are far wider than any bitmap the toolkit draws: the window still
    // shows everything else, and each line as far as the window reaches, also
    // with the laptop scrolled 130 pixels past the left edge.
    OpenFloor(100, 100);
    auto& doc = f.doc();
    doc.m_bPropertiesComputer = doc.m_bPropertiesIPAddress = false;
    doc.m_bPropertiesUsername = doc.m_bPropertiesComment = true;
    CHardware& laptop = Find(42); // On, at (20, 300)
    std::string user, comment;
    while (user.size() < 5000)
        user += "user ";
    while (comment.size() < 13000)
        comment += "comment ";
    laptop.m_strUsername = CString(user);
    laptop.m_strComment = CString(comment);
    const int fh = view->m_nLabelFontHeight;
    for (FloorPoint scroll : {FloorPoint{0, 0}, FloorPoint{150, 0}}) {
        SCOPED_TRACE(scroll.x);
        const wxImage screen = Render(scroll);
        EXPECT_EQ(At(screen, 350 - scroll.x, 200), kMapColour) << "the map still shows";
        if (scroll.x == 0)
            ExpectPictureAt(screen, Picture(HWTYPE_SWITCH, 0), 20 + 4 * 48, 20, 32);
        const int userTop = 332, commentTop = 332 + fh;
        // The user name on magenta from its start (or the window's left edge) to the right edge.
        const int left = std::max(20 - scroll.x, 0);
        EXPECT_GT(Share(screen, wxRect(left, userTop, kClient.width - left, fh), {255, 0, 255}), 0.5);
        EXPECT_GT(Share(screen, wxRect(kClient.width - 40, userTop, 40, fh), {255, 0, 255}), 0.5);
        // The comment's glyphs reach the right edge.
        int dark = 0;
        for (int y = commentTop; y < commentTop + fh; ++y)
            for (int x = kClient.width - 40; x < kClient.width; ++x)
                dark += At(screen, x, y).r < 128;
        EXPECT_GT(dark, 0);
    }
    // The part shown after scrolling is the same text, moved.
    const wxImage atStart = Render({0, 0});
    const wxImage scrolled = Render({150, 0});
    int moved = 0;
    for (int y = 332; y < 332 + 2 * fh; ++y)
        for (int x = 150; x < kClient.width; ++x)
            moved += At(atStart, x, y) != At(scrolled, x - 150, y);
    EXPECT_EQ(moved, 0);
}

TEST_F(FloorDrawing, AByteTheCodePageLacksShowsAsAQuestionMarkInALabel)
{
    OpenFloor(100, 100);
    auto& doc = f.doc();
    doc.m_bPropertiesComputer = true;
    doc.m_bPropertiesUsername = doc.m_bPropertiesIPAddress = false;
    CHardware& laptop = Find(42);
    const wxRect line(20, 332, 200, view->m_nLabelFontHeight);
    laptop.m_strName = "laptop?7";
    const wxImage asked = Render();
    laptop.m_strName = "laptop\x81" "7";
    const wxImage lacking = Render();
    int differ = 0;
    for (int y = line.y; y <= line.GetBottom(); ++y)
        for (int x = line.x; x <= line.GetRight(); ++x)
            differ += At(asked, x, y) != At(lacking, x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_LT(Share(lacking, line, {255, 255, 255}), 1.0) << "the line is drawn";
}

TEST_F(FloorDrawing, DragRepaintsOnlyWhatChangedAndLeavesThePixelsOfAFullPaint)
{
    // Zoomed, over map walls, the block and other pictures; the hovered
    // laptop's labels and photo lie on the path too.
    OpenFloor(150, 100);
    testing_support::FakeViewWindow window;
    view->AttachWindow(&window);
    const wxRect all(0, 0, kClient.width, kClient.height);
    wxBitmap screen(kClient.width, kClient.height, 24);
    wxMemoryDC dc(screen);
    painter->OnDraw(dc, {}, kClient, all);

    // The computer (id 38) at (120, 220) is pressed and dragged up and right.
    FloorPoint at{180 + 5, 330 + 5};
    view->OnLButtonDown({true, false}, at);
    painter->OnDraw(dc, {}, kClient, all); // the press asks for the whole floor
    const int redraws = f.ui.redraws;
    for (int step = 0; step < 40; ++step) {
        at = {at.x + 7, at.y - 5};
        window.repainted.clear();
        view->OnMouseMove({true, false}, at);
        wxRegion changed;
        for (const CHardware* record : window.repainted)
            changed.Union(painter->ChangedBounds(*record, {}, kClient));
        ASSERT_FALSE(changed.IsEmpty());
        EXPECT_LT(changed.GetBox().width, 100) << "not the whole floor";
        painter->OnDraw(dc, {}, kClient, changed);
    }
    EXPECT_EQ(f.ui.redraws, redraws);
    // Moved as far as the floor points under the pointer, truncated once each.
    EXPECT_EQ(Find(38).m_ptPos,
              (FloorPoint{120 + 465 * 100 / 150 - 185 * 100 / 150, 220 + 135 * 100 / 150 - 335 * 100 / 150}));

    dc.SelectObject(wxNullBitmap);
    EXPECT_EQ(Differing(screen.ConvertToImage(), FreshPaint()), 0);
}

TEST_F(FloorDrawing, HoverRepaintsAroundTheObjectsAndLeavesThePixelsOfAFullPaint)
{
    // The laptop's long name runs right across the switch, 180 pixels from
    // where the laptop stands: a repaint around the switch draws it too.
    OpenFloor(100, 100);
    Find(38).m_bSelected = Find(39).m_bSelected = false;
    f.doc().m_bPropertiesComputer = true;
    Find(42).m_strName = "laptop-7-with-a-name-long-enough-to-cross-the-floor";
    Find(40).m_ptPos = {200, 325};
    testing_support::FakeViewWindow window;
    view->AttachWindow(&window);
    const wxRect all(0, 0, kClient.width, kClient.height);
    wxBitmap screen(kClient.width, kClient.height, 24);
    wxMemoryDC dc(screen);
    painter->OnDraw(dc, {}, kClient, all);
    // Exposed again as it is: the copy keeps what the first paint measured.
    painter->OnDraw(dc, {}, kClient, all);

    // Onto the switch, off it, onto the laptop, onto the computer, off, onto
    // the switch and off it.
    for (FloorPoint at : {FloorPoint{210, 335}, FloorPoint{590, 390}, FloorPoint{25, 305}, FloorPoint{125, 225},
                          FloorPoint{380, 120}, FloorPoint{210, 335}, FloorPoint{590, 390}}) {
        SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
        window.repainted.clear();
        view->OnMouseMove({}, at);
        ASSERT_FALSE(window.repainted.empty()) << "the hover look changed";
        wxRegion changed;
        for (const CHardware* record : window.repainted)
            changed.Union(painter->ChangedBounds(*record, {}, kClient));
        EXPECT_LT(changed.GetBox().width * changed.GetBox().height, kClient.width * kClient.height / 2);
        painter->OnDraw(dc, {}, kClient, changed);
        dc.SelectObject(wxNullBitmap);
        const wxImage expected = FreshPaint();
        EXPECT_EQ(Differing(screen.ConvertToImage(), expected), 0);
        // The whole window invalidated after it, as overlay scroll bars do.
        dc.SelectObject(screen);
        painter->OnDraw(dc, {}, kClient, all);
        dc.SelectObject(wxNullBitmap);
        EXPECT_EQ(Differing(screen.ConvertToImage(), expected), 0);
        dc.SelectObject(screen);
    }
    view->AttachWindow(nullptr);
}

TEST_F(FloorDrawing, AWholeRepaintShowsWhatChangedSinceTheLastOne)
{
    // The same window painted again copies what it showed; what changed is
    // drawn where it was and where it is now, under and over the objects
    // around it, and nothing else differs from a fresh paint.
    OpenFloor(100, 100);
    f.doc().m_bPropertiesComputer = f.doc().m_bPropertiesIPAddress = true;
    const wxImage before = Render();
    EXPECT_EQ(Differing(Render(), before), 0);
    auto& records = f.doc().m_arrDevices;
    auto at = [&](int id) {
        return std::find_if(records.begin(), records.end(),
                            [id](const auto& r) { return r->m_nType > 0 && r->m_nRecID == id; });
    };
    const std::function<void()> changes[] = {
        [&] { Find(42).m_strName = "laptop-7-renamed"; },
        [&] { Find(38).m_bSelected = false; },
        [&] { Find(41).m_ptPos = {540, 260}; },
        [&] { f.doc().m_bPropertiesIPAddress = false; },
        [&] { Find(42).m_nLiveStat = LIVESTAT_OFF; },
        // A label grown across its neighbours, which are drawn over it.
        [&] { Find(42).m_strName = "laptop-7-with-a-name-long-enough-to-cross-the-floor"; },
        // Two overlapping objects trade places in the drawing order.
        [&] { Find(40).m_ptPos = {530, 265}; },
        [&] {
            std::iter_swap(at(40), at(41));
            f.doc().NoteFloorChanged();
        },
        [&] { records.erase(at(39)); },
        // The rubber band shown, stretched and taken away.
        [&] {
            view->m_rcBox = {100, 200, 300, 260};
            view->m_bBoxShown = true;
        },
        [&] { view->m_rcBox = {100, 200, 560, 330}; },
        [&] { view->m_bBoxShown = false; },
        // A part painted in between shows a label that is gone again when
        // the whole window is painted next.
        [&] {
            Find(41).m_strName = "router-1";
            f.doc().m_bPropertiesComputer = true;
            wxBitmap part(kClient.width, kClient.height, 24);
            wxMemoryDC dc(part);
            painter->OnDraw(dc, {}, kClient, wxRect(500, 200, 120, 120));
            Find(41).m_strName.Empty();
            Find(42).m_strName = "laptop-7";
        },
    };
    wxImage last = before;
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        const wxImage now = Render();
        EXPECT_GT(Differing(now, last), 0);
        EXPECT_EQ(Differing(now, FreshPaint()), 0);
        last = now;
    }
}

TEST_F(FloorDrawing, ObjectsPiledOnOneSpotOrFarOffTheFloorLeaveTheWindowDrawn)
{
    OpenFloor(100, 100);
    // 50,000 jacks on one spot, and objects at the far ends of the coordinates.
    constexpr int kPile = 50000;
    for (int i = 0; i < kPile; ++i)
        Add(HWTYPE_JACK, 500, 100, i % 3);
    for (FloorPoint far : {FloorPoint{-2'000'000'000, 5}, FloorPoint{2'000'000'000, 2'000'000'000},
                           FloorPoint{5, -2'000'000'000}, FloorPoint{-2'147'483'647 - 1, 2'147'483'647}})
        Add(HWTYPE_PHONE, far.x, far.y, 1);
    const wxImage screen = Render();
    EXPECT_EQ(At(screen, 350, 200), kMapColour) << "the map still shows";
    ExpectPictureAt(screen, Picture(HWTYPE_SWITCH, 0), 20 + 4 * 48, 20, 32);
    ExpectPictureAt(screen, Picture(HWTYPE_JACK, (kPile - 1) % 3), 500, 100, 32);

    // A part of the window away from the pile plans none of it, and no far
    // object is ever planned.
    FloorScene scene;
    view->PlanFloor({false, {}, kClient}, scene, FloorPart{{40, 470, 60, 490}, {}});
    EXPECT_LT(scene.objects.size(), 5u);
    view->PlanFloor({false, {}, kClient}, scene);
    for (const auto& object : scene.objects)
        EXPECT_LE(object.record->m_nRecID, lastId - 4);
    EXPECT_EQ(scene.objects.size(), std::size_t(kPile) + 42);

    // The hover over the pile gives its look to the top jack alone.
    Find(38).m_bSelected = Find(39).m_bSelected = false;
    view->OnMouseMove({}, {505, 105});
    int highlighted = 0;
    for (const auto& record : f.doc().m_arrDevices)
        highlighted += record->m_bHighlight;
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(Find(lastId - 4).m_bHighlight);
}
