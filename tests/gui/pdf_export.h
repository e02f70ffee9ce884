// Prints a printout into a PDF file with no dialog, for tests and benchmarks.
// The toolkit's own dialog-less print goes to the default printer, and GTK
// never picks its print-to-file printer without the dialog; GTK's export
// action writes the file directly, through the same printer device context.
#pragma once

#include <filesystem>
#include <string>

#include <wx/cmndata.h>

class wxPrintout;

// Empty on success, else what went wrong. `dpi` is the printer's resolution.
std::string PrintToPdf(wxPrintout& printout, const std::filesystem::path& file, int dpi,
                       wxPaperSize paper = wxPAPER_A4);
