/*
 * Works on dotted text that is parsed anew on each call; an address that does not parse makes the
 * comparison false, and with it the range check.
 */
#include "livestat/ip_address.h"

#include <algorithm>

bool IsIPLessOrEqual(const CString& a, const CString& b)
{
    const auto first = ParseIpv4(a);
    const auto second = ParseIpv4(b);
    return first && second && first->octets <= second->octets;
}

bool ValidateIPRanges(const RecordArray& records)
{
    return std::all_of(records.begin(), records.end(), [](const auto& record) {
        return record->m_nType != HWTYPE_LD_RANGE ||
               (!record->m_strName.IsEmpty() && !record->m_strIP.IsEmpty() &&
                IsIPLessOrEqual(record->m_strName, record->m_strIP));
    });
}

void IncrementIPAddress(CString& ip)
{
    int parts[4] = {};
    if (!ParseIPAddress(ip, &parts[0], &parts[1], &parts[2], &parts[3]))
        return;
    for (int i = 3; i >= 0; --i) {
        if (++parts[i] <= 255 || i == 0)
            break;
        parts[i] = 0;
    }
    ip.Format("%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
}
