// Live Stat criteria: one record per device kind and row in the data file,
// telling which command fills the row's field (row 0: the live state).
#pragma once

#include "floorplan/data_file.h"

constexpr int CRITERIA_ROWS = 12;
constexpr int CRITERIA_ROW_TODO = 11;

// -(80 + 20 x kind + row) for kind 1..13 and row 0..11.
constexpr int CriteriaType(int kind, int row) { return -(80 + 20 * kind + row); }
bool IsCriteriaType(int type);

// Command names as stored in the records; compared exactly.
inline constexpr const char* kCmdDoNothing = "Do Nothing";
inline constexpr const char* kCmdPing = "Ping";
inline constexpr const char* kCmdMatchToJack = "Match to Jack#";
inline constexpr const char* kCmdSearchTextFile = "Search in Text File";
inline constexpr const char* kCmdSearchForFile = "Search for File";
inline constexpr const char* kCmdRegistry = "Registry";
inline constexpr const char* kCmdSnmpGet = "SNMPGet";
inline constexpr const char* kCmdNsLookup = "NS Lookup";
inline constexpr const char* kCmdNsLookupReverse = "NS Lookup(reverse)";
inline constexpr const char* kCmdSetValue = "Set Value";
inline constexpr const char* kCmdWhosLogon = "Who's Logon";

// The criteria record for a device type (a Discovered/Misc type counts as its
// kind) and a row: the first record of that type in the array, or nullptr,
// which callers treat as "Do Nothing".
CHardware* FindCriteria(const RecordArray& records, int deviceType, int row);

// With resetOnly false, first appends the 156 records of kinds 1..13; then
// resets every criteria record of kinds 1..12 to the defaults. Returns false
// when the array could not grow (the records appended before stay).
bool BuildDefaultCriteria(RecordArray& records, bool resetOnly);

// Appends the row-11 record of each of the 13 kinds and sets every record of
// those types to "Do Nothing". Returns false when the array could not grow.
bool AddToDoCriteria(RecordArray& records);
