// strftime with the system's own "%c": "MM/DD/YY HH:MM:SS", never the C library's.
#pragma once

#include <ctime>

#include "platform/cstring.h"

CString FormatTimeParts(const char* pattern, const std::tm& parts);
