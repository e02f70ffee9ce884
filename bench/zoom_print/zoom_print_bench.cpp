// Zoom and printing on a floor with a 4000 x 3000 map and 10,000 objects.
// A zoom step from the command to the repainted window (In and Out in turn,
// within one label font step, and across a step, where every label is
// rendered anew), against one full paint of the window at the new zoom.
// Printing the floor to a PDF file at 300 dpi, per page, against drawing the
// same pages into bitmaps. Needs an X display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build-bench/bench/zoom_print/zoom_print_bench
#include <benchmark/benchmark.h>

#include "bench/bench_floor.h"
#include "bench/timing_reporter.h"

#include <cstdio>
#include <memory>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "gui/pdf_export.h"
#include "floorplan/gui/floor_canvas.h"
#include "floorplan/gui/floor_printout.h"
#include "platform/wx/wx_ui_services.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kDpi = 300;
constexpr FloorSize kA4At300{2480, 3508};
constexpr FloorSize kClient{1400, 1000};

// The floor in a real window, whose scroll sizes the zoom commands set. The
// repaint is the window's own paint (its painter, at its scroll position and
// client size) into a stand-in for the window's surface, so that it is timed
// without the toolkit's frame clock.
struct Screen {
    Screen()
        : frame(new wxFrame(nullptr, wxID_ANY, "zoom bench")), // wx owns top-level windows
          ui(frame, [](int) {}), floor(kObjects, "zoom-print-bench", ui),
          surface(kClient.width, kClient.height, 24)
    {
        frame->SetClientSize(kClient.width, kClient.height);
        canvas = new FloorCanvas(frame, *floor.view); // owned by the frame
        ui.SetWindow(canvas);
        frame->Show();
        frame->SendSizeEvent();
        for (int i = 0; i < 50 && !canvas->IsShownOnScreen(); ++i)
            wxYield();
        floor.view->ApplyZoom();
        canvas->Scroll(1200, 900);
    }
    ~Screen() { frame->Destroy(); }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    void Repaint()
    {
        const wxSize client = canvas->GetClientSize();
        wxMemoryDC dc(surface);
        canvas->Painter().OnDraw(dc, canvas->GetScrollPosition(), {client.x, client.y},
                                 wxRect(0, 0, client.x, client.y));
    }

    wxFrame* frame;
    platform::WxUiServices ui;
    bench_floor::Floor floor;
    FloorCanvas* canvas = nullptr;
    wxBitmap surface;
};

// Made on first use, gone before the toolkit is cleaned up.
std::unique_ptr<Screen> g_screen;

Screen& TheScreen()
{
    if (!g_screen)
        g_screen = std::make_unique<Screen>();
    return *g_screen;
}

// Zoom steps between `low` and `low` + 5, the window repainted after each.
void ZoomStepBench(benchmark::State& state, int low)
{
    Screen& screen = TheScreen();
    CTarvelloView& view = *screen.floor.view;
    screen.floor.document->m_nZoomPercent = screen.floor.document->m_nZoomDevicesPercent = low;
    view.ApplyZoom();
    screen.Repaint();
    bool in = true;
    for (auto _ : state) {
        if (in)
            view.OnViewZoomIn();
        else
            view.OnViewZoomOut();
        in = !in;
        screen.Repaint();
    }
}

// The baseline: one full paint of the window at the zoom the steps reach.
void FullPaintBench(benchmark::State& state, int zoom)
{
    Screen& screen = TheScreen();
    screen.floor.document->m_nZoomPercent = screen.floor.document->m_nZoomDevicesPercent = zoom;
    screen.floor.view->m_nLabelFontHeight =
        *CTarvelloView::LabelFontStep(zoom, CTarvelloView::LabelFontTable::StepAndFitWidth);
    screen.floor.view->ApplyZoom();
    screen.Repaint();
    for (auto _ : state)
        screen.Repaint();
}

// The floor at 100 %, printed at 300 dpi.
struct Printed {
    Printed() : floor(kObjects, "zoom-print-bench-print", ui) {}
    platform::NullUiServices ui;
    bench_floor::Floor floor;
};

std::unique_ptr<Printed> g_printed;

Printed& ThePrint()
{
    if (!g_printed)
        g_printed = std::make_unique<Printed>();
    return *g_printed;
}

int PageCount()
{
    return ThePrint().floor.view->PrintLayoutFor(kA4At300).grid.Count();
}

void PrintToPdfBench(benchmark::State& state)
{
    Printed& printed = ThePrint();
    const auto pdf = printed.floor.folder / "floor.pdf";
    for (auto _ : state) {
        FloorPrintout printout(*printed.floor.view);
        const std::string error = PrintToPdf(printout, pdf, kDpi);
        if (!error.empty())
            state.SkipWithError(error.c_str());
    }
    state.counters["pages"] = PageCount();
}

// The baseline: the same pages drawn into bitmaps, band by band.
void RenderPagesBench(benchmark::State& state)
{
    Printed& printed = ThePrint();
    FloorPainter painter(*printed.floor.view);
    const int pages = PageCount();
    for (auto _ : state)
        for (int page = 1; page <= pages; ++page)
            painter.DrawPage(page, kA4At300, [](const wxBitmap& band, int) { benchmark::DoNotOptimize(band.GetWidth()); });
    state.counters["pages"] = pages;
}

class RatioReporter : public TimingReporter {
public:
    void PrintRatios() const
    {
        std::printf("\n%-34s %12s %14s %8s\n", "zoom step, 10,000 objects", "step ms", "full paint ms", "ratio");
        const std::pair<const char*, const char*> zooms[] = {
            {"zoom_step/100-105", "full_paint/105"}, {"zoom_step/115-120", "full_paint/120"}};
        for (const auto& [step, paint] : zooms) {
            auto stepSeconds = Seconds(step);
            auto paintSeconds = Seconds(paint);
            if (stepSeconds && paintSeconds)
                std::printf("%-34s %12.2f %14.2f %7.2fx\n", step, *stepSeconds * 1e3, *paintSeconds * 1e3,
                            *stepSeconds / *paintSeconds);
        }
        auto pdf = Seconds("print_to_pdf/300dpi");
        auto bitmaps = Seconds("render_pages/300dpi");
        if (pdf && bitmaps) {
            const int pages = PageCount();
            std::printf("\n%-34s %12s %14s %8s\n", "printing at 300 dpi, per page", "PDF ms", "bitmap ms", "ratio");
            std::printf("%-34s %12.1f %14.1f %7.2fx\n", (std::to_string(pages) + " A4 pages").c_str(), *pdf / pages * 1e3,
                        *bitmaps / pages * 1e3, *pdf / *bitmaps);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!bench_floor::StartToolkit(argc, argv, "zoom_print_bench"))
        return 1;
    // 100 and 105 % share a label font step; 115 and 120 % do not.
    benchmark::RegisterBenchmark("zoom_step/100-105", ZoomStepBench, 100)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("full_paint/105", FullPaintBench, 105)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("zoom_step/115-120", ZoomStepBench, 115)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("full_paint/120", FullPaintBench, 120)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("print_to_pdf/300dpi", PrintToPdfBench)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark("render_pages/300dpi", RenderPagesBench)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    g_screen.reset();
    g_printed.reset();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
