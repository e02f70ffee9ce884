/*
 * Gives RecordRowsForm the two conversions between an application record and a dialog row; any
 * nonzero flag reads as ticked but is written back as 1.
 */
#include "floorplan/external_apps_form.h"

namespace {

ApplicationRow ReadApplication(const CHardware& record)
{
    return {record.m_nLiveStat != 0, record.m_strName, record.m_strJack};
}

void WriteApplication(CHardware& record, const ApplicationRow& row)
{
    record.m_nLiveStat = row.onMenu ? 1 : 0;
    record.m_strName = row.name;
    record.m_strJack = row.command;
}

} // namespace

ExternalAppsForm::ExternalAppsForm(CTarvelloDoc& document)
    : RecordRowsForm(document, HWTYPE_APPLICATION, ReadApplication, WriteApplication)
{
}
