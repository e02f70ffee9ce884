// The document's operations on its records (ids, counters, criteria) and its log.
#include "floorplan/document.h"

#include <algorithm>
#include <vector>

#include "livestat/criteria.h"

CHardware* FindFirstRecord(const RecordArray& records, int type)
{
    for (const auto& record : records)
        if (record->m_nType == type)
            return record.get();
    return nullptr;
}

void CTarvelloDoc::AddMessageLog(const CString& text)
{
    m_messageLog.Add(m_services.clock.Now(), text);
    m_services.ui.MessageLogChanged();
}

void CTarvelloDoc::DeleteAllDevices()
{
    m_arrDevices.clear();
}

int CTarvelloDoc::GetFreeRecordID() const
{
    std::vector<int> used;
    used.reserve(m_arrDevices.size());
    for (const auto& record : m_arrDevices)
        if (record->m_nType > 0 && record->m_nRecID > 0)
            used.push_back(record->m_nRecID);
    std::sort(used.begin(), used.end());
    int candidate = 1;
    for (int id : used) {
        if (id > candidate)
            break;
        if (id == candidate)
            ++candidate;
    }
    return candidate;
}

void CTarvelloDoc::RecountObjects()
{
    m_anCount = {};
    for (const auto& record : m_arrDevices) {
        const int type = record->m_nType;
        if (type == HWTYPE_APPLICATION) {
            ++m_anCount.applications;
            // The menu's own filter: any flag but 0 puts it there.
            if (record->m_nLiveStat != 0)
                ++m_anCount.applicationsOnMenu;
            continue;
        }
        const int kind = DeviceKind(type);
        if (!kind)
            continue;
        ++m_anCount.total[std::size_t(kind)];
        if (IsOnFloor(type))
            ++m_anCount.floor[std::size_t(kind)];
        else
            ++m_anCount.misc[std::size_t(kind)];
    }
}

CHardware* CTarvelloDoc::FindCriteria(int deviceType, int row) const
{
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
