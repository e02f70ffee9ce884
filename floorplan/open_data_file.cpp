#include "floorplan/open_data_file.h"

OpenOutcome OpenAnotherDataFile(CTarvelloDoc& doc, CTarvelloView& view, const std::filesystem::path& path)
{
    // Read first: a file that does not load must not close the open
    // document, switch Live Stat off or give its owner record away.
    auto file = doc.ReadDataFileAt(path);
    if (!file) {
        // The reason names files too: it is the file system's text.
        const auto shownPath = platform::ScreenText::OfPath(path);
        const auto reason = platform::ScreenText::FromUtf8(doc.LastError().view());
        view.LogMessage("Error reading/loading from datafile! " + shownPath + ": " + reason, true);
        doc.Services().ui.ShowMessage("Error reading/loading from datafile!\n" + shownPath + "\n" + reason,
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
