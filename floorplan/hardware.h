// The one persistent record: every object on the floor or in the
// Discovered/Misc window, and every piece of shared configuration in the data
// file (floor, applications, owners, ranges, header, criteria).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/cstring.h"
#include "platform/ctime.h"
#include "platform/ole_date_time.h"

enum HardwareType : int {
    HWTYPE_JACK = 1,
    HWTYPE_COMPUTER = 2,
    HWTYPE_PRINTER = 3,
    HWTYPE_LAPTOP = 4,
    HWTYPE_SWITCH = 5,
    HWTYPE_ROUTER = 6,
    HWTYPE_PHONE = 7,
    HWTYPE_CAMERA = 8,
    HWTYPE_UNKNOWN = 9,
    HWTYPE_UPS = 10,
    HWTYPE_CARD = 11,
    HWTYPE_WIRELESS = 12,
    HWTYPE_MARKER = 13,

    HWTYPE_FLOOR = -1,
    HWTYPE_APPLICATION = -2,
    HWTYPE_LS_OWNER = -3,
    HWTYPE_LD_RANGE = -4,
    HWTYPE_LD_OWNER = -5,
    HWTYPE_HEADER = -6,
};

constexpr int HWTYPE_MISC_OFFSET = 1000;
constexpr int HWTYPE_KIND_COUNT = 13;
constexpr int DATA_VERSION = 2008;

// Live states.
constexpr int LIVESTAT_UNKNOWN = 0;
constexpr int LIVESTAT_ON = 1;
constexpr int LIVESTAT_OFF = 2;

struct FloorPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const FloorPoint&, const FloorPoint&) = default;
};

// Counts the records destroyed so far, in every thread. What keeps record
// addresses (the floor's object index) is out of step once one may have been
// freed, as a new record can take a freed one's address.
class RecordLifetime {
public:
    RecordLifetime() = default;
    RecordLifetime(const RecordLifetime&) = default;
    RecordLifetime& operator=(const RecordLifetime&) = default;
    ~RecordLifetime();
    static std::uint64_t Ended();
};

class CHardware {
public:
    CHardware() = default;

    [[no_unique_address]] RecordLifetime m_lifetime;

    bool m_bHighlight = false;
    int m_nType = 0;
    bool m_bReminderDue = false;
    bool m_bListPending = false;
    bool m_bSelected = false;
    bool m_bLSNowMark = false;
    int m_nLiveStat = 0;
    // Per criteria row 0..11: modification time of the text file the row last searched.
    std::array<CTime, 12> m_tRowFile{};
    CTime m_tTextSearchBase;
    int m_nRecID = 0;
    CTime m_tModified;
    FloorPoint m_ptMisc;
    CString m_strMAC;
    CString m_strComment;
    CString m_strUsername;
    CString m_strName;
    CString m_strIP;
    FloorPoint m_ptPos;
    CString m_strJack;
    CString m_strBackslashText;
    CString m_strSlashText;
    CString m_strDashText;
    CString m_strPipeText;
    bool m_bDrawBackslash = false;
    bool m_bDrawSlash = false;
    bool m_bDrawPipe = false;
    bool m_bDrawDash = false;
    COleDateTime m_dtReminder;
    bool m_bReminder = false;
    CString m_strToDo;
    int m_nPriority = 0;
};

// "Jack" ... "Location Marker" for 1..13 and 1001..1013; empty for any other code.
CString GetDeviceTypeName(int type);
// The kind 1..13 of a name compared exactly, letter case included; 0 for any other text.
int DeviceTypeFromName(std::string_view name);

// The kind 1..13 of an object on the floor or in the Discovered/Misc window;
// 0 for special records and for positive types outside the thirteen kinds, which
// are kept and written back but never drawn, counted by kind or checked.
int DeviceKind(int type);
inline bool IsObject(int type) { return type > 0; }
inline bool IsOnFloor(int type) { return type > 0 && type < HWTYPE_MISC_OFFSET; }
inline bool IsInMisc(int type) { return type > HWTYPE_MISC_OFFSET; }

// Exchanges the contents of two records, all but m_bListPending and m_ptMisc,
// which stay with their record objects (the List View and the Discovered/Misc
// window keep them per object).
void SwapHardware(CHardware& a, CHardware& b);
