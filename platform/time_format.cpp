#include "platform/time_format.h"

#include <cstdio>
#include <string>

namespace {

// "%02d" without the cost of a printf for the usual values.
void AppendTwoDigits(std::string& out, int value)
{
    if (value >= 0 && value < 100) {
        out += char('0' + value / 10);
        out += char('0' + value % 10);
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    out += buffer;
}

} // namespace

CString FormatTimeParts(const char* pattern, const std::tm& parts)
{
    std::string fixed;
    bool otherDirectives = false;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'c') {
            AppendTwoDigits(fixed, parts.tm_mon + 1);
            fixed += '/';
            AppendTwoDigits(fixed, parts.tm_mday);
            fixed += '/';
            AppendTwoDigits(fixed, parts.tm_year % 100);
            fixed += ' ';
            AppendTwoDigits(fixed, parts.tm_hour);
            fixed += ':';
            AppendTwoDigits(fixed, parts.tm_min);
            fixed += ':';
            AppendTwoDigits(fixed, parts.tm_sec);
            ++p;
        } else if (p[0] == '%' && p[1] != '\0') {
            fixed += p[0];
            fixed += p[1];
            otherDirectives = true;
            ++p;
        } else {
            fixed += *p;
            otherDirectives = otherDirectives || *p == '%';
        }
    }
    // The fixed form alone, as most callers ask for it, needs no strftime.
    if (!otherDirectives)
        return CString(std::move(fixed));
    // strftime returns 0 both for an empty result and for a short buffer.
    std::string buffer(fixed.size() * 8 + 64, '\0');
    buffer.resize(std::strftime(buffer.data(), buffer.size(), fixed.c_str(), &parts));
    return CString(buffer);
}
