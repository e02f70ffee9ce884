// The text export: the List View's rows, exactly as listed, to a delimited
// text file, with settings kept per data file in the profile.
#pragma once

#include <filesystem>
#include <string>

#include "floorplan/list_view_model.h"
#include "platform/profile_store.h"
#include "platform/ui_services.h"

// Columns 1 to 16 of every row, top to bottom, each line ended by CR LF,
// after the header line when asked for; the fields are separated by a TAB or
// by the custom text (any length, also empty). A Comment's CR and LF each
// become a blank; quotes and separators inside texts are written as they are.
std::string ListExportBytes(const ListViewModel& list, const ListExportSettings& format);

class ExportDialog {
public:
    virtual ~ExportDialog() = default;
    // Runs the dialog modally on the file name, the separator, the quoting,
    // the header line and the automatic export; true for OK.
    virtual bool Run(ListExportSettings& settings) = 0;
};

struct ExportEnvironment {
    platform::ProfileStore& profile;
    platform::UiServices& ui;
    std::filesystem::path dataFile; // the data file itself, which is never written over
};

enum class ExportOutcome { NotWritten, Written, Failed };

struct ExportResult {
    ExportOutcome outcome = ExportOutcome::NotWritten;
    // For the log when the export failed: what failed and why.
    CString logText;
};

// The profile names of a data file's settings end in its full path; a
// document never saved keeps them under the bare option names.
CString ExportSettingsSuffix(const std::filesystem::path& dataFile);

// One export: the settings read again from the profile, then, with
// `interactive`, the dialog, its values written back and the overwrite
// question; without it, nothing at all unless the automatic export is on.
// An interactive failure is also shown.
ExportResult ExportToTextFile(ListViewModel& list, const ExportEnvironment& environment,
                              ExportDialog* interactive);
