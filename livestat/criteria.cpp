/*
 * Maps a device kind and row to one negative type number, finds the record of that type and fills
 * such records with defaults. The functions either search the array for the number or decode it
 * with -type - 80, where the quotient by 20 is the kind and the remainder the row. New records are
 * appended first and get their defaults in a second pass, which also reaches those already in the
 * array.
 */
#include "livestat/criteria.h"

#include <new>

namespace {

// The record's general fields are reused: m_strName holds the command, m_strIP its argument,
// m_strUsername the delimiter, m_nLiveStat the field position, m_strMAC the search text and
// m_strComment the condition.
void ResetToDefault(CHardware& record, int kind, int row)
{
    record.m_strUsername.Empty();
    record.m_nLiveStat = 0;
    record.m_strMAC.Empty();
    record.m_strName = kCmdDoNothing;
    record.m_strIP.Empty();
    record.m_strComment = "On";
    const bool pcLike = kind == HWTYPE_COMPUTER || kind == HWTYPE_LAPTOP;
    switch (row) {
    case 0:
        if (kind == HWTYPE_JACK) {
            record.m_strName = kCmdMatchToJack;
        } else {
            record.m_strName = kCmdPing;
            record.m_strIP = pcLike ? "$tlN $tlI" : "$tlI";
        }
        break;
    case 2:
        if (pcLike) {
            record.m_strName = kCmdNsLookup;
            record.m_strIP = "$tlN";
            record.m_strComment = "On/Off";
        }
        break;
    case 3:
        if (pcLike) {
            record.m_strName = kCmdWhosLogon;
            record.m_strIP = "$tlN $tlI";
        }
        break;
    default:
        break;
    }
    // Lower rows keep whatever flag the record had.
    if (row >= 7)
        record.m_bReminder = true;
}

bool Append(RecordArray& records, int type)
{
    try {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        records.push_back(std::move(record));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace

bool IsCriteriaType(int type)
{
    if (type > CriteriaType(1, 0) || type < CriteriaType(HWTYPE_KIND_COUNT, CRITERIA_ROWS - 1))
        return false;
    // Each kind leaves 8 numbers unused: -111 gives 31 % 20 = 11 and is a criteria type, -112
    // gives 12 and is not.
    return (-type - 80) % 20 < CRITERIA_ROWS;
}

CHardware* FindCriteria(const RecordArray& records, int deviceType, int row)
{
    int kind = deviceType > HWTYPE_MISC_OFFSET ? deviceType - HWTYPE_MISC_OFFSET : deviceType;
    if (kind < 1 || kind > HWTYPE_KIND_COUNT || row < 0 || row >= CRITERIA_ROWS)
        return nullptr;
    const int type = CriteriaType(kind, row);
    for (const auto& record : records)
        if (record->m_nType == type)
            return record.get();
    return nullptr;
}

bool BuildDefaultCriteria(RecordArray& records, bool resetOnly)
{
    if (!resetOnly) {
        for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
            for (int row = 0; row < CRITERIA_ROWS; ++row)
                if (!Append(records, CriteriaType(kind, row)))
                    return false;
    }
    for (auto& record : records) {
        const int type = record->m_nType;
        // The lower bound is kind 12, row 11, or -331. A type of -122 passes and gives code 42, so
        // kind 2 and row 2.
        if (type > CriteriaType(1, 0) || type < CriteriaType(HWTYPE_KIND_COUNT - 1, CRITERIA_ROWS - 1))
            continue;
        const int code = -type - 80;
        const int kind = code / 20;
        const int row = code % 20;
        if (row < CRITERIA_ROWS)
            ResetToDefault(*record, kind, row);
    }
    return true;
}

bool AddToDoCriteria(RecordArray& records)
{
    // Existing row-11 records are not looked for: a second call adds 13 more, and FindCriteria
    // goes on returning the earlier ones.
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind)
        if (!Append(records, CriteriaType(kind, CRITERIA_ROW_TODO)))
            return false;
    for (auto& record : records) {
        const int type = record->m_nType;
        if (!IsCriteriaType(type) || (-type - 80) % 20 != CRITERIA_ROW_TODO)
            continue;
        record->m_strName = kCmdDoNothing;
        record->m_strComment = "On";
        record->m_strIP.Empty();
        record->m_strUsername.Empty();
        record->m_strMAC.Empty();
        record->m_nLiveStat = 0;
        record->m_bReminder = false;
    }
    return true;
}
