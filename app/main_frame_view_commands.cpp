// The frame's display commands: View > Zoom, Hide and Properties with their
// check marks, the View menu's options, Tools > Users Photo Path.., and the
// three print commands of the File menu.
#include <utility>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "dialogs/custom_zoom_dlg.h"
#include "dialogs/user_photo_settings_dlg.h"
#include "floorplan/gui/floor_printout.h"

using namespace cmd;

namespace {

// Command number and zoom in percent, as handed to OnViewZoomFixed. A new size needs a row here
// and an item in CreateViewMenu.
constexpr std::pair<int, int> kFixedZooms[] = {
    {ID_VIEW_ZOOM_25, 25}, {ID_VIEW_ZOOM_50, 50}, {ID_VIEW_ZOOM_100, 100}, {ID_VIEW_ZOOM_200, 200}, {ID_VIEW_ZOOM_300, 300},
};

// The order is free, since rows are matched by number and the menu has its own table. The floor
// map is absent: it is no HWTYPE_ kind and has its own pair of methods in the view.
constexpr std::pair<int, int> kHideKinds[] = {
    {ID_VIEW_HIDE_JACKS, HWTYPE_JACK},       {ID_VIEW_HIDE_COMPUTERS, HWTYPE_COMPUTER},
    {ID_VIEW_HIDE_PRINTERS, HWTYPE_PRINTER}, {ID_VIEW_HIDE_LAPTOPS, HWTYPE_LAPTOP},
    {ID_VIEW_HIDE_SWITCHES, HWTYPE_SWITCH},  {ID_VIEW_HIDE_ROUTERS, HWTYPE_ROUTER},
    {ID_VIEW_HIDE_PHONES, HWTYPE_PHONE},     {ID_VIEW_HIDE_CAMERAS, HWTYPE_CAMERA},
    {ID_VIEW_HIDE_UNKNOWNS, HWTYPE_UNKNOWN}, {ID_VIEW_HIDE_UPS, HWTYPE_UPS},
    {ID_VIEW_HIDE_CARDMODULE, HWTYPE_CARD},  {ID_VIEW_HIDE_WIRELESS, HWTYPE_WIRELESS},
    {ID_VIEW_HIDE_MARKERS, HWTYPE_MARKER},
};

// One option serves both the command and its check mark, so a wrong pairing here would change one
// label while appearing under another's item.
constexpr std::pair<int, LabelOption> kLabelOptions[] = {
    {ID_VIEW_PROPERTIES_COMPUTERNAME, LabelOption::ComputerName},
    {ID_VIEW_PROPERTIES_IPADDRESS, LabelOption::IPAddress},
    {ID_VIEW_PROPERTIES_USERNAME, LabelOption::Username},
    {ID_VIEW_PROPERTIES_MACADDRESS, LabelOption::MACAddress},
    {ID_VIEW_PROPERTIES_JACK, LabelOption::Jack},
    {ID_VIEW_PROPERTIES_COMMENT, LabelOption::Comment},
    {ID_VIEW_PROPERTIES_SLASHTEXT, LabelOption::SlashText},
    {ID_VIEW_PROPERTIES_BACKSLASHTEXT, LabelOption::BackslashText},
    {ID_VIEW_PROPERTIES_DASHTEXT, LabelOption::DashText},
    {ID_VIEW_PROPERTIES_PIPETEXT, LabelOption::PipeText},
    {ID_VIEW_PROPERTIES_DRAWSLASH, LabelOption::DrawSlash},
    {ID_VIEW_PROPERTIES_DRAWBACKSLASH, LabelOption::DrawBackslash},
    {ID_VIEW_PROPERTIES_DRAWDASH, LabelOption::DrawDash},
    {ID_VIEW_PROPERTIES_DRAWPIPE, LabelOption::DrawPipe},
};

} // namespace

void CMainFrame::HandleViewCommands()
{
    // Makes an update handler out of a question with a yes or no answer. The question is copied in
    // and asked again at each update, so the mark follows the state even when something other than
    // the menu changed it. It sets only the mark, not whether the item is enabled.
    auto checked = [](auto query) { return [query](wxUpdateUIEvent& event) { event.Check(query()); }; };

    Handle(WxId(ID_VIEW_ZOOM_IN), [this] { m_view.OnViewZoomIn(); });
    Handle(WxId(ID_VIEW_ZOOM_OUT), [this] { m_view.OnViewZoomOut(); });
    // Each handler keeps its own copy of the percentage: ID_VIEW_ZOOM_200 calls
    // OnViewZoomFixed(200).
    for (auto [number, percent] : kFixedZooms)
        Handle(WxId(number), [this, percent = percent] { m_view.OnViewZoomFixed(percent); });
    Handle(WxId(ID_VIEW_ZOOM_FITWIDTH), [this] { m_view.OnViewZoomFitWidth(); });
    Handle(WxId(ID_VIEW_ZOOM_FITHEIGHT), [this] { m_view.OnViewZoomFitHeight(); });
    Handle(WxId(ID_VIEW_ZOOM_FITALL), [this] { m_view.OnViewZoomFitAll(); });
    // The dialog is made anew for each command and is gone when the handler returns, so the view
    // may use it only during the call.
    Handle(WxId(ID_VIEW_ZOOM_CUSTOM), [this] {
        CCustomZoomDlg dialog(this);
        m_view.OnViewZoomCustom(dialog);
    });
    // These marks read the document's flags directly, while those for hiding and labels ask the
    // view.
    Handle(WxId(ID_VIEW_ZOOM_DEVICES), [this] { m_view.OnViewZoomDevices(); },
           checked([this] { return m_document.m_bZoomDevices; }));
    Handle(WxId(ID_VIEW_ZOOM_FLOORMAP), [this] { m_view.OnViewZoomFloormap(); },
           checked([this] { return m_document.m_bZoomFloormap; }));

    // The command and its mark get the same kind: for ID_VIEW_HIDE_JACKS both OnViewHideKind and
    // OnUpdateViewHideKind receive HWTYPE_JACK.
    for (auto [number, kind] : kHideKinds)
        Handle(WxId(number), [this, kind = kind] { m_view.OnViewHideKind(kind); },
               checked([this, kind = kind] { return m_view.OnUpdateViewHideKind(kind); }));
    Handle(WxId(ID_VIEW_HIDE_FLOORMAP), [this] { m_view.OnViewHideFloorMap(); },
           checked([this] { return m_view.OnUpdateViewHideFloorMap(); }));
    Handle(WxId(ID_VIEW_HIDE_ALL), [this] { m_view.OnViewHideAll(); });
    Handle(WxId(ID_VIEW_HIDE_NONE), [this] { m_view.OnViewHideNone(); });

    for (auto [number, option] : kLabelOptions)
        Handle(WxId(number), [this, option = option] { m_view.OnViewLabelOption(option); },
               checked([this, option = option] { return m_view.OnUpdateViewLabelOption(option); }));
    Handle(WxId(ID_VIEW_REMINDERTITLEBAR), [this] { m_view.OnViewReminderTitleBar(); },
           checked([this] { return m_document.m_bReminderTitlebarShow; }));
    Handle(WxId(ID_VIEW_REMINDERDEVICES), [this] { m_view.OnViewReminderDevices(); },
           checked([this] { return m_document.m_bReminderDeviceShow; }));
    Handle(WxId(ID_VIEW_LSSTATUSDEVICES), [this] { m_view.OnViewLsStatusDevices(); },
           checked([this] { return m_document.m_bLSStatusDeviceShow; }));

    Handle(WxId(ID_TOOLS_USERSPHOTOPATH), [this] {
        CUserPhotoSettingsDlg dialog(this);
        m_view.OnToolsUsersPhotoPath(dialog);
    });
}

// The three commands share one FloorPrinting, kept in a member because they run after this method
// has returned. The handlers reach it through the frame at each run, so it has to exist before any
// of them can fire.
void CMainFrame::HandlePrintCommands()
{
    m_printing = std::make_unique<FloorPrinting>(m_view);
    Handle(wxID_PRINT, [this] { m_printing->Print(this); });
    Handle(wxID_PREVIEW, [this] { m_printing->Preview(this); });
    Handle(wxID_PRINT_SETUP, [this] { m_printing->PageSetup(this); });
}
