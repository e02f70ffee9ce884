/*
 * Turns a marker's stored path into an absolute one, checks it and passes it to the desktop's
 * opener. Each failure ends in one message box.
 */
#include "dialogs/picture_viewer.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "floorplan/marker_picture.h"
#include "platform/spawn.h"
#include "platform/wx/wx_ui_services.h"

namespace {

void Tell(wxWindow* owner, const wxString& text)
{
    wxMessageBox(text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_NONE, owner);
}

} // namespace

void ViewMarkerPicture(wxWindow* owner, const CString& path)
{
    const wxString shown = platform::ToWx(path);
    std::error_code error;
    // The error_code overload reports failure without throwing; a path that cannot be made
    // absolute counts as not found.
    const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(shown.utf8_string()), error);
    switch (error ? PictureCheck::NotFound : CheckPictureToView(file)) {
    case PictureCheck::NotFound:
        Tell(owner, "File not found " + shown);
        return;
    case PictureCheck::NotAPicture:
        Tell(owner, "Only picture files can be viewed: " + shown);
        return;
    case PictureCheck::Viewable:
        break;
    }
    const std::string opener = platform::FindOnPath("xdg-open").string();
    const std::string argument = file.string();
    // argv only points into opener and argument, so both strings must live through the call. An
    // empty opener is tested before wxExecute is reached.
    const char* argv[] = {opener.c_str(), argument.c_str(), nullptr};
    // Asynchronous: wx reaps the opener when it ends.
    if (opener.empty() || wxExecute(argv, wxEXEC_ASYNC) <= 0)
        Tell(owner, "No program could be started to show " + shown);
}
