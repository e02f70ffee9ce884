/*
 * Runs a GTK print operation in export mode and draws the pages of a wxPrintout into its file.
 * PrintToPdf looks up the GTK functions by name, prepares the native print data and hands one Job
 * on its stack to both signal handlers. During the run GTK calls BeginPrint, which sets up the
 * device context and reports the page count, then DrawPage for the pages. The handlers leave their
 * errors in the Job, and PrintToPdf returns the final text.
 */
#include "gui/pdf_export.h"

#include <dlfcn.h>

#include <cstdint>
#include <memory>

#include <wx/dcprint.h>
#include <wx/display.h>
#include <wx/gtk/print.h>
#include <wx/prntbase.h>

namespace {

// GTK is loaded with the toolkit; its development headers are not needed
// for the few calls of an export.
template <class Function>
Function Gtk(const char* name)
{
    // Null when no loaded library exports the name. The cast checks nothing, so Function must
    // match the real C signature.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

constexpr int kActionExport = 3;   // GTK_PRINT_OPERATION_ACTION_EXPORT
constexpr int kResultApply = 1;    // GTK_PRINT_OPERATION_RESULT_APPLY

// Mirrors the memory layout of GLib's GError, so the order and sizes of the fields must stay.
struct GtkErrorText {
    std::uint32_t domain;
    int code;
    char* message;
};

struct Job {
    wxPrintout& printout;
    wxPrintData data;
    std::unique_ptr<wxPrinterDC> dc;
    int firstPage = 1;
    int lastPage = 0;
    std::string error;
};

void BeginPrint(void* operation, void* context, void* user)
{
    Job& job = *static_cast<Job*>(user);
    auto* native = static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData());
    // The device context made next takes its GTK context from this print data, so this comes
    // first.
    native->SetPrintContext(static_cast<GtkPrintContext*>(context));
    job.dc = std::make_unique<wxPrinterDC>(job.data);
    if (!job.dc->IsOk()) {
        job.error = "no printer device context";
        return;
    }
    wxPrintout& printout = job.printout;
    const int resolution = job.dc->GetResolution();
    printout.SetPPIPrinter(resolution, resolution);
    printout.SetPPIScreen(wxDisplay().GetPPI());
    const wxSize size = job.dc->GetSize();
    printout.SetPageSizePixels(size.x, size.y);
    printout.SetPaperRectPixels(wxRect(size));
    const wxSize mm = job.dc->GetSizeMM();
    printout.SetPageSizeMM(mm.x, mm.y);
    printout.SetDC(job.dc.get());
    printout.OnPreparePrinting();
    int minPage = 1, maxPage = 0;
    printout.GetPageInfo(&minPage, &maxPage, &job.firstPage, &job.lastPage);
    // Pages 2 to 4 give 3; the initial 1 to 0 gives 0, which stands for no pages.
    Gtk<void (*)(void*, int)>("gtk_print_operation_set_n_pages")(operation, std::max(job.lastPage - job.firstPage + 1, 0));
    printout.OnBeginPrinting();
    printout.OnBeginDocument(job.firstPage, job.lastPage);
}

void DrawPage(void*, void*, int index, void* user)
{
    Job& job = *static_cast<Job*>(user);
    if (!job.dc)
        return;
    // GTK counts pages from 0: with firstPage 2, index 0 is page 2.
    const int page = job.firstPage + index;
    if (!job.printout.HasPage(page))
        return;
    job.dc->StartPage();
    // The first failure is the one kept; later pages are still drawn.
    if (!job.printout.OnPrintPage(page) && job.error.empty())
        job.error = "page " + std::to_string(page) + " was not printed";
    job.dc->EndPage();
}

} // namespace

std::string PrintToPdf(wxPrintout& printout, const std::filesystem::path& file, int dpi, wxPaperSize paper)
{
    auto newOperation = Gtk<void* (*)()>("gtk_print_operation_new");
    auto setSettings = Gtk<void (*)(void*, void*)>("gtk_print_operation_set_print_settings");
    auto setExportFile = Gtk<void (*)(void*, const char*)>("gtk_print_operation_set_export_filename");
    auto connect = Gtk<unsigned long (*)(void*, const char*, void*, void*, void*, int)>("g_signal_connect_data");
    auto run = Gtk<int (*)(void*, int, void*, GtkErrorText**)>("gtk_print_operation_run");
    auto unref = Gtk<void (*)(void*)>("g_object_unref");
    auto freeError = Gtk<void (*)(GtkErrorText*)>("g_error_free");
    if (!newOperation || !setSettings || !setExportFile || !connect || !run || !unref || !freeError)
        return "the GTK print functions are not loaded";

    Job job{printout, wxPrintData(), nullptr, 1, 0, {}};
    job.data.SetPaperId(paper);
    job.data.SetQuality(dpi);
    // Carries the paper and resolution set above into the native settings, so it must precede
    // GetPrintConfig().
    job.data.ConvertToNative();
    auto* native = static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData());
    void* operation = newOperation();
    native->SetPrintJob(static_cast<GtkPrintOperation*>(operation));
    setSettings(operation, native->GetPrintConfig());
    setExportFile(operation, file.c_str());
    connect(operation, "begin-print", reinterpret_cast<void*>(&BeginPrint), &job, nullptr, 0);
    connect(operation, "draw-page", reinterpret_cast<void*>(&DrawPage), &job, nullptr, 0);
    GtkErrorText* error = nullptr;
    const int result = run(operation, kActionExport, nullptr, &error);
    // The end calls still need the device context. The printout outlives the Job that owns it, so
    // its pointer is cleared afterwards.
    if (job.dc) {
        printout.OnEndDocument();
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
    }
    unref(operation);
    if (error) {
        // GTK's own error replaces one left by a handler; the text is copied before the error is
        // freed.
        job.error = error->message ? error->message : "print error";
        freeError(error);
    } else if (result != kResultApply && job.error.empty()) {
        job.error = "the export did not complete";
    }
    return job.error;
}
