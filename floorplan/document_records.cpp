// The document's operations on its records (ids, counters, criteria) and its log.
#include "floorplan/document.h"

#include <algorithm>
#include <vector>

#include "floorplan/external_apps.h"
#include "livestat/criteria.h"

// Searches in array order, so among several records of one type the earliest wins. The array keeps
// ownership: the pointer is good only while that record stays in it.
CHardware* FindFirstRecord(const RecordArray& records, int type)
{
    for (const auto& record : records)
        if (record->m_nType == type)
            return record.get();
    return nullptr;
}

void CTarvelloDoc::AddMessageLog(const platform::ScreenText& text)
{
    m_messageLog.Add(m_services.clock.Now(), text);
    m_services.ui.MessageLogChanged();
}

void CTarvelloDoc::DeleteAllDevices()
{
    // Destroys every record in the array, applications and criteria included, so pointers taken
    // from it earlier dangle. The change is announced once the array is empty.
    m_arrDevices.clear();
    NoteFloorChanged();
}

FreeRecordIds::FreeRecordIds(const RecordArray& records)
{
    // Takes a snapshot: records added later are not seen by this object. Sorting lets Peek find
    // gaps in one forward pass.
    m_used.reserve(records.size());
    for (const auto& record : records)
        if (record->m_nType > 0 && record->m_nRecID > 0)
            m_used.push_back(record->m_nRecID);
    std::sort(m_used.begin(), m_used.end());
}

int FreeRecordIds::Peek()
{
    // With used ids 1, 2, 2, 4 and the candidate at 1, the candidate rises to 3, the second 2 is
    // passed over and 4 ends the loop, giving 3. m_at never moves back, so repeated calls don't
    // rescan.
    for (; m_at < m_used.size() && m_used[m_at] <= m_candidate; ++m_at)
        if (m_used[m_at] == m_candidate)
            ++m_candidate;
    return m_candidate;
}

int FreeRecordIds::Next()
{
    const int id = Peek();
    // Stepping past the id just given keeps a run of calls distinct even before the new records
    // are in the array.
    ++m_candidate;
    return id;
}

int CTarvelloDoc::GetFreeRecordID() const
{
    // Each call looks afresh and reserves nothing; two calls with no record added between them
    // return the same id.
    return FreeRecordIds(m_arrDevices).Peek();
}

void CTarvelloDoc::RecountObjects()
{
    m_anCount = {};
    for (const auto& record : m_arrDevices) {
        const int type = record->m_nType;
        if (type == HWTYPE_APPLICATION) {
            ++m_anCount.applications;
            if (IsApplicationOnMenu(*record))
                ++m_anCount.applicationsOnMenu;
            // Applications have their own counters and must not reach the device totals.
            continue;
        }
        const int kind = DeviceKind(type);
        if (!kind)
            continue;
        // For each kind, total stays the sum of floor and misc.
        ++m_anCount.total[std::size_t(kind)];
        if (IsOnFloor(type))
            ++m_anCount.floor[std::size_t(kind)];
        else
            ++m_anCount.misc[std::size_t(kind)];
    }
}

CHardware* CTarvelloDoc::FindCriteria(int deviceType, int row) const
{
    // The :: is needed because the member of the same name hides the free function here.
    return ::FindCriteria(m_arrDevices, deviceType, row);
}

bool CTarvelloDoc::BuildDefaultCriteria(bool resetOnly)
{
    if (::BuildDefaultCriteria(m_arrDevices, resetOnly))
        return true;
    m_services.ui.ShowMessage("Out of memory", platform::MessageButtons::Ok,
                              platform::MessageIcon::Stop);
    return false;
}

bool CTarvelloDoc::AddToDoCriteria()
{
    if (::AddToDoCriteria(m_arrDevices))
        return true;
    m_services.ui.ShowMessage("Out of memory", platform::MessageButtons::Ok,
                              platform::MessageIcon::Stop);
    return false;
}
