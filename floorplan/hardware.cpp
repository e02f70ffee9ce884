/*
 * Translates type codes to kinds and names, swaps record contents and counts destroyed records.
 * Floor codes and Discovered/Misc codes reduce to the same kind, which less one indexes the name
 * table.
 */
#include "floorplan/hardware.h"

#include <atomic>
#include <utility>

namespace {
std::atomic<std::uint64_t> g_recordsEnded{0};

const char* const kKindNames[HWTYPE_KIND_COUNT] = {
    "Jack",    "Computer", "Printer", "Laptop",      "Switch",   "Router",         "Phone",
    "Camera",  "Unknown",  "UPS",     "Card Module", "Wireless", "Location Marker",
};
}

int DeviceKind(int type)
{
    if (type >= 1 && type <= HWTYPE_KIND_COUNT)
        return type;
    // 1002 becomes 2; 1000 itself and 1014 fall through to 0.
    if (type > HWTYPE_MISC_OFFSET && type <= HWTYPE_MISC_OFFSET + HWTYPE_KIND_COUNT)
        return type - HWTYPE_MISC_OFFSET;
    return 0;
}

CString GetDeviceTypeName(int type)
{
    int kind = DeviceKind(type);
    return kind ? CString(kKindNames[kind - 1]) : CString();
}

int DeviceTypeFromName(std::string_view name)
{
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
        if (name == kKindNames[kind - 1])
            return kind;
    return 0;
}

void SwapHardware(CHardware& a, CHardware& b)
{
    std::swap(a, b);
    // The full swap moved these two as well; swapping them again returns them to their own
    // records.
    std::swap(a.m_bListPending, b.m_bListPending);
    std::swap(a.m_ptMisc, b.m_ptMisc);
}

RecordLifetime::~RecordLifetime()
{
    g_recordsEnded.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t RecordLifetime::Ended()
{
    return g_recordsEnded.load(std::memory_order_relaxed);
}
