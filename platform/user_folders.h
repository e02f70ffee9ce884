// The user's own folders: home, and where settings and data live.
#pragma once

#include <filesystem>

namespace platform {

// $HOME, else the home folder of the password entry, else ".".
std::filesystem::path HomeFolder();

// ${XDG_CONFIG_HOME:-$HOME/.config}; a relative XDG_CONFIG_HOME is ignored.
std::filesystem::path ConfigHome();

// ${XDG_DATA_HOME:-$HOME/.local/share}; a relative XDG_DATA_HOME is ignored.
std::filesystem::path DataHome();

// The program's own folder below DataHome(): "Tarvello Zozi!".
std::filesystem::path ProgramDataHome();

// The running program's executable; empty when the system does not say.
std::filesystem::path ProgramPath();

} // namespace platform
