#include "floorplan/gui/floor_printout.h"

#include <algorithm>
#include <memory>

#include <wx/msgdlg.h>
#include <wx/printdlg.h>

namespace {

constexpr const char* kTitle = "Tarvello Zozi!";

// The preview window shows one page whole, whatever the window's size. At a
// zoom of 100 the preview shows the page at its size on the screen.
void FitPreviewPage(wxPrintPreview& preview)
{
    wxPreviewCanvas* canvas = preview.GetCanvas();
    wxPrintout* printout = preview.GetPrintout();
    if (!canvas || !printout)
        return;
    int pageWidth = 0, pageHeight = 0, screenX = 0, screenY = 0, printerX = 0, printerY = 0;
    printout->GetPageSizePixels(&pageWidth, &pageHeight);
    printout->GetPPIScreen(&screenX, &screenY);
    printout->GetPPIPrinter(&printerX, &printerY);
    const wxSize room = canvas->GetClientSize();
    if (pageWidth < 1 || pageHeight < 1 || printerX < 1 || printerY < 1 || room.x < 1 || room.y < 1)
        return;
    const double width = double(pageWidth) * screenX / printerX;
    const double height = double(pageHeight) * screenY / printerY;
    // Room for the shadow and margin the canvas draws around the page.
    constexpr double kBorder = 0.92;
    const double fit = std::min(room.x / width, room.y / height) * kBorder;
    const int zoom = std::clamp(int(100 * fit), 10, 200);
    if (zoom != preview.GetZoom())
        preview.SetZoom(zoom);
}

} // namespace

FloorPrintout::FloorPrintout(CTarvelloView& view) : wxPrintout(kTitle), m_view(view), m_painter(view) {}

FloorSize FloorPrintout::PageSize() const
{
    int width = 0;
    int height = 0;
    GetPageSizePixels(&width, &height);
    return {width, height};
}

void FloorPrintout::OnPreparePrinting()
{
    m_pages = m_view.PrintLayoutFor(PageSize()).grid.Count();
}

void FloorPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = m_pages;
    *pageFrom = 1;
    *pageTo = m_pages;
}

bool FloorPrintout::HasPage(int page)
{
    return page >= 1 && page <= m_pages;
}

bool FloorPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    const FloorSize pageSize = PageSize();
    if (!dc || pageSize.width < 1 || pageSize.height < 1)
        return false;
    // Drawn in the printer's pixels; a preview's context is smaller and
    // shows the same page scaled down.
    const wxSize target = dc->GetSize();
    const double scale = std::min(double(target.x) / pageSize.width, double(target.y) / pageSize.height);
    dc->SetUserScale(scale, scale);
    m_painter.DrawPage(page, pageSize, [dc](const wxBitmap& band, int top) { dc->DrawBitmap(band, 0, top); });
    return true;
}

FloorPrinting::FloorPrinting(CTarvelloView& view) : m_view(view)
{
    // The print dialog's normal quality: the pages a preview shows are those
    // a print gives.
    m_dialogData.GetPrintData().SetQuality(wxPRINT_QUALITY_MEDIUM);
}

bool FloorPrinting::Print(wxWindow* parent)
{
    wxPrinter printer(&m_dialogData);
    FloorPrintout printout(m_view);
    if (printer.Print(parent, &printout, true)) {
        // The printer, paper and quality chosen are those of the next print.
        m_dialogData = printer.GetPrintDialogData();
        return true;
    }
    if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        m_view.LogMessage("Error printing the floor plan", true);
    return false;
}

wxPrintPreview* FloorPrinting::Preview(wxWindow* parent)
{
    // The preview owns both printouts, and the preview window the preview.
    auto preview =
        std::make_unique<wxPrintPreview>(new FloorPrintout(m_view), new FloorPrintout(m_view), &m_dialogData);
    if (!preview->IsOk()) {
        m_view.LogMessage("Error previewing the floor plan", true);
        return nullptr;
    }
    wxPrintPreview* shown = preview.get();
    auto* frame = new wxPreviewFrame(preview.release(), parent, "Print Preview", wxDefaultPosition,
                                     parent ? parent->GetSize() : wxDefaultSize);
    frame->Initialize();
    frame->Show();
    FitPreviewPage(*shown);
    frame->Bind(wxEVT_SIZE, [frame, shown](wxSizeEvent& event) {
        event.Skip();
        // After the canvas has taken its new size.
        frame->CallAfter([shown] { FitPreviewPage(*shown); });
    });
    return shown;
}

void FloorPrinting::PageSetup(wxWindow* parent)
{
    wxPageSetupDialogData setup(m_dialogData.GetPrintData());
    wxPageSetupDialog dialog(parent, &setup);
    if (dialog.ShowModal() == wxID_OK)
        m_dialogData.SetPrintData(dialog.GetPageSetupDialogData().GetPrintData());
}
