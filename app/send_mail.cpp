/*
 * Finds xdg-email on the PATH and starts it with the data file attached, giving up when either is
 * missing.
 */
#include "app/send_mail.h"

#include <string>

#include <wx/utils.h>

#include "platform/spawn.h"

wxString FindMailProgram()
{
    return wxString::FromUTF8(platform::FindOnPath("xdg-email").string());
}

bool SendDataFileByMail(const std::filesystem::path& dataFile)
{
    const wxString program = FindMailProgram();
    if (program.empty() || dataFile.empty())
        return false;
    // These strings own the bytes argv points to, so they must live until wxExecute returns.
    const std::string programBytes = program.utf8_string();
    const std::string file = dataFile.string();
    const char* argv[] = {programBytes.c_str(), "--attach", file.c_str(), nullptr};
    // Asynchronous: wx reaps the child when it ends.
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}
