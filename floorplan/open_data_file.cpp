#include "floorplan/open_data_file.h"

OpenOutcome OpenAnotherDataFile(CTarvelloDoc& doc, CTarvelloView& view, const std::filesystem::path& path)
{
    // Read first: a file that does not load must not close the open
    // document, switch Live Stat off or give its owner record away.
    auto file = doc.ReadDataFileAt(path);
    if (!file) {
        view.LogMessage("Error reading/loading from datafile! " + CString(path.string()) + ": " + doc.LastError(),
                        true);
        doc.Services().ui.ShowMessage("Error reading/loading from datafile!\n" + CString(path.string()) + "\n" +
                                          doc.LastError(),
                                      platform::MessageButtons::Ok, platform::MessageIcon::Stop);
        return OpenOutcome::NotRead;
    }
    if (!doc.SaveModified())
        return OpenOutcome::Cancelled;
    if (!doc.TakeDataFile(std::move(*file)))
        return OpenOutcome::NotRead;
    view.OnInitialUpdate();
    return OpenOutcome::Opened;
}
