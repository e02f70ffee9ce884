#include <wx/app.h>

#include "app/tarvello_app.h"

int main(int argc, char** argv)
{
    // Set explicitly: the application object lives in a static library, whose
    // self-registering initialiser the linker would otherwise drop.
    wxApp::SetInstance(new CTarvelloApp); // wx owns and deletes the application object
    // Any failed start-up (a data file that cannot be opened, no display) is exit status 1.
    return wxEntry(argc, argv) == 0 ? 0 : 1;
}
