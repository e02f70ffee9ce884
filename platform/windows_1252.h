// Record text is Windows-1252 bytes; the screen and the clipboard speak UTF-8.
// These two are the only crossings between them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Every byte has a character: the five the code page leaves undefined map to
// the control characters of the same number, as Windows maps them, so any
// bytes survive the round trip.
std::string Windows1252ToUtf8(std::string_view bytes);
// A character the code page lacks, and each byte of a malformed sequence,
// becomes "?".
std::string Utf8ToWindows1252(std::string_view utf8);

} // namespace platform
