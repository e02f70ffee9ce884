// The main frame's part of the List View and the text export: the window,
// View > List View and File > Export...
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/window_place_keeper.h"
#include "dialogs/export_dlg.h"
#include "dialogs/list_view_dlg.h"

using namespace cmd;

void CMainFrame::CreateListViewWindow(platform::ProfileStore& profile, const wxIcon& icon)
{
    m_listView = new CListViewDlg(m_view, this); // a parentless top-level window
    m_listView->SetIcon(icon);
    RestoreAndKeepPlace(*m_listView, profile, "WindowLV");
}

void CMainFrame::HandleListCommands()
{
    Handle(WxId(ID_VIEW_LISTVIEW), [this] {
        if (m_listView)
            m_listView->ShowModeless();
    });
    Handle(WxId(ID_FILE_EXPORT), [this] {
        WxExportDialog dialog(nullptr);
        m_view.OnFileExport(dialog);
    });
}
