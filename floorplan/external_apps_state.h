// What the view keeps for the external applications between two commands.
#pragma once

#include <memory>

#include "platform/cstring.h"
#include "platform/spawn.h"

struct ExternalAppsState {
    // The text last entered for "$TLW"; it stays for the program's lifetime.
    CString insertedText;
    // Who starts the programs: the one a caller attached, else one of the
    // view's own, made when first needed.
    platform::ProgramStarter* starter = nullptr;
    std::unique_ptr<platform::ReapingProgramStarter> ownStarter;
};
