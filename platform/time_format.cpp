#include "platform/time_format.h"

#include <string>

CString FormatTimeParts(const char* pattern, const std::tm& parts)
{
    std::string fixed;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'c') {
            CString stamp;
            stamp.Format("%02d/%02d/%02d %02d:%02d:%02d", parts.tm_mon + 1, parts.tm_mday,
                         parts.tm_year % 100, parts.tm_hour, parts.tm_min, parts.tm_sec);
            fixed += stamp.str();
            ++p;
        } else if (p[0] == '%' && p[1] != '\0') {
            fixed += p[0];
            fixed += p[1];
            ++p;
        } else {
            fixed += *p;
        }
    }
    if (fixed.empty())
        return {};
    // strftime returns 0 both for an empty result and for a short buffer.
    std::string buffer(fixed.size() * 8 + 64, '\0');
    buffer.resize(std::strftime(buffer.data(), buffer.size(), fixed.c_str(), &parts));
    return CString(buffer);
}
