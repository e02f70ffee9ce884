// Edit > Properties: the command and the wx dialogs it runs.
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "dialogs/wx_properties_dialogs.h"

using namespace cmd;

void CMainFrame::HandlePropertiesCommands()
{
    m_propertiesDialogs = std::make_unique<WxPropertiesDialogs>(this);
    m_view.AttachPropertiesDialogs(m_propertiesDialogs.get());
    Handle(WxId(ID_EDIT_PROPERTIES), [this] { m_view.OnEditProperties(); },
           [this](wxUpdateUIEvent& event) { event.Enable(!m_view.IsWaitingForLiveStat()); });
}
