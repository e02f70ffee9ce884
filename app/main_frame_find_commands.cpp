// Edit > Find, Find Next and Find Reminder Due on the menu and their keys, and
// the wx dialog the search shows.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "dialogs/find_dlg.h"

using namespace cmd;

void CMainFrame::HandleFindCommands()
{
    m_findDialog = std::make_unique<WxFindDialog>(this);
    m_view.AttachFindDialog(m_findDialog.get());
    Handle(wxID_FIND, [this] { m_view.OnEditFind(); });
    Handle(WxId(ID_EDIT_FINDNEXT), [this] { m_view.OnEditFindNext(); });
    Handle(WxId(ID_EDIT_FINDREMINDERDUE), [this] { m_view.OnEditFindReminderDue(); });
}
