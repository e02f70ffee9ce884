// The view's side of the List View and the text export: the initial fill of
// the rows, File > Export and the automatic export after changes.
#include "floorplan/startup_settings.h"
#include "floorplan/view_core.h"

void CTarvelloView::PrepareListView()
{
    ReadAutoExportSetting();
    m_listView.m_dwShownTypes = ListViewModel::kAllKinds;
    m_listView.SortByColumn(m_listView.m_nSortColumn);
}

void CTarvelloView::ReadAutoExportSetting()
{
    // The path-derived suffix is part of the key, so the setting is looked up per document; a
    // missing entry reads as 0 and leaves automatic export off.
    const CString key = "ExportAuto" + ExportSettingsSuffix(m_document.GetPathName());
    m_listView.m_export.m_bExportAuto =
        m_document.Services().profile.GetProfileInt(kSettingsSection, key.view(), 0) != 0;
}

// A null dialog means an unattended run. Failures are logged here for both callers, so neither
// needs to log them again.
ExportResult CTarvelloView::RunListExport(ExportDialog* interactive)
{
    const auto& services = m_document.Services();
    // Derived anew before each export, so the settings used follow the document's current path.
    m_listView.m_export.m_strSettingsSuffix = ExportSettingsSuffix(m_document.GetPathName());
    const ExportEnvironment environment{services.profile, m_ui, m_document.GetPathName()};
    ExportResult result = ExportToTextFile(m_listView, environment, interactive);
    if (result.outcome == ExportOutcome::Failed)
        LogMessage(result.logText, true);
    return result;
}

void CTarvelloView::OnFileExport(ExportDialog& dialog)
{
    RunListExport(&dialog);
}

void CTarvelloView::AutoExport()
{
    if (!m_listView.m_export.m_bExportAuto)
        return;
    // Only a written file is reported here; any outcome other than Written or Failed ends without
    // a log line.
    if (RunListExport(nullptr).outcome == ExportOutcome::Written)
        LogMessage("Auto exported to text file", true);
}
