// The Live Discover ranges: their order, their check and the walk through
// them, on dotted text as platform/ipv4_address.h reads it.
#pragma once

#include "floorplan/data_file.h"
#include "platform/cstring.h"
#include "platform/ipv4_address.h"

// Both parse and a is at or below b.
bool IsIPLessOrEqual(const CString& a, const CString& b);

// Every IP range record (type HWTYPE_LD_RANGE: first address in m_strName,
// last in m_strIP) has both addresses and its first at or below its last.
// True also when there is no range.
bool ValidateIPRanges(const RecordArray& records);

// Replaces ip by the next address: the last number grows and carries into
// the ones before it; the first is not limited, so 255.255.255.255 becomes
// 256.0.0.0, which no longer parses and so ends a range walk. Text that does
// not parse is left as it is.
void IncrementIPAddress(CString& ip);
