// The commands of the menus, the toolbar and the keys: the system's command
// numbers, and the wx ids that carry them.
#pragma once

#include <wx/defs.h>

namespace cmd {

// The system's own commands keep their numbers (32771 and up, 48000 and up for
// the "&Applications" items). wx menu ids must stay below 0x7fff, so a menu
// carries WxId(number).
inline constexpr int kOwnFirst = 32768;
inline constexpr int kOwnLast = 33767;
inline constexpr int kApplicationFirst = 48000;
inline constexpr int kApplicationLast = 49000;
inline constexpr int kWxOwnBase = 20000;
inline constexpr int kWxApplicationBase = 22000;
// Framework commands that wx has no stock id for (Send, the bar toggles, the
// pane keys) keep their numbers 57344 and up, moved to kWxFrameworkBase.
inline constexpr int kFrameworkFirst = 57344;
inline constexpr int kFrameworkLast = 61439;
inline constexpr int kWxFrameworkBase = 24000;

constexpr int WxId(int number)
{
    if (number >= kOwnFirst && number <= kOwnLast)
        return number - kOwnFirst + kWxOwnBase;
    if (number >= kApplicationFirst && number <= kApplicationLast)
        return number - kApplicationFirst + kWxApplicationBase;
    if (number >= kFrameworkFirst && number <= kFrameworkLast)
        return number - kFrameworkFirst + kWxFrameworkBase;
    return number;
}

// File
inline constexpr int ID_FILE_EXPORT = 32902;
inline constexpr int ID_FILE_SEND_MAIL = 57612;
// Edit
inline constexpr int ID_EDIT_DELETE = 32813;
inline constexpr int ID_EDIT_MOVETO = 32854;
inline constexpr int ID_EDIT_FINDNEXT = 32812;
inline constexpr int ID_EDIT_FINDREMINDERDUE = 32909;
inline constexpr int ID_EDIT_PROPERTIES = 32774;
// Edit > Select
inline constexpr int ID_EDIT_SELECT_ALL = 32817;
inline constexpr int ID_EDIT_SELECT_BOXED = 32838;
inline constexpr int ID_EDIT_SELECT_LOCATIONMARKERS = 32901;
inline constexpr int ID_EDIT_SELECT_MARKEDAREA = 32925;
inline constexpr int ID_EDIT_SELECT_JACKS = 32820;
inline constexpr int ID_EDIT_SELECT_ACTIVE_COMPUTERS = 32818;
inline constexpr int ID_EDIT_SELECT_ACTIVE_PRINTERS = 32819;
inline constexpr int ID_EDIT_SELECT_ACTIVE_LAPTOPS = 32821;
inline constexpr int ID_EDIT_SELECT_ACTIVE_ROUTERS = 32841;
inline constexpr int ID_EDIT_SELECT_ACTIVE_SWITCHES = 32839;
inline constexpr int ID_EDIT_SELECT_ACTIVE_PHONES = 32843;
inline constexpr int ID_EDIT_SELECT_ACTIVE_CAMERA = 32847;
inline constexpr int ID_EDIT_SELECT_ACTIVE_CARDMODULES = 32893;
inline constexpr int ID_EDIT_SELECT_ACTIVE_UPS = 32895;
inline constexpr int ID_EDIT_SELECT_ACTIVE_WIRELESS = 32897;
inline constexpr int ID_EDIT_SELECT_ACTIVE_UNKNOWN = 32899;
inline constexpr int ID_EDIT_SELECT_INACTIVE_COMPUTERS = 32823;
inline constexpr int ID_EDIT_SELECT_INACTIVE_PRINTERS = 32824;
inline constexpr int ID_EDIT_SELECT_INACTIVE_LAPTOPS = 32825;
inline constexpr int ID_EDIT_SELECT_INACTIVE_ROUTERS = 32842;
inline constexpr int ID_EDIT_SELECT_INACTIVE_SWITCHES = 32840;
inline constexpr int ID_EDIT_SELECT_INACTIVE_PHONES = 32844;
inline constexpr int ID_EDIT_SELECT_INACTIVE_CAMERA = 32848;
inline constexpr int ID_EDIT_SELECT_INACTIVE_CARDMODULES = 32894;
inline constexpr int ID_EDIT_SELECT_INACTIVE_UPS = 32896;
inline constexpr int ID_EDIT_SELECT_INACTIVE_WIRELESS = 32898;
inline constexpr int ID_EDIT_SELECT_INACTIVE_UNKNOWN = 32900;
// View
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_LSSTATUSDEVICES = 32928;
inline constexpr int ID_VIEW_REMINDERTITLEBAR = 32917;
inline constexpr int ID_VIEW_REMINDERDEVICES = 32918;
inline constexpr int ID_VIEW_DISCOVERED = 32852;
inline constexpr int ID_VIEW_MESSAGELOGS = 32787;
inline constexpr int ID_VIEW_LISTVIEW = 32876;
// View > Hide
inline constexpr int ID_VIEW_HIDE_JACKS = 32831;
inline constexpr int ID_VIEW_HIDE_COMPUTERS = 32832;
inline constexpr int ID_VIEW_HIDE_PRINTERS = 32833;
inline constexpr int ID_VIEW_HIDE_LAPTOPS = 32834;
inline constexpr int ID_VIEW_HIDE_SWITCHES = 32836;
inline constexpr int ID_VIEW_HIDE_ROUTERS = 32835;
inline constexpr int ID_VIEW_HIDE_PHONES = 32837;
inline constexpr int ID_VIEW_HIDE_CAMERAS = 32846;
inline constexpr int ID_VIEW_HIDE_UNKNOWNS = 32860;
inline constexpr int ID_VIEW_HIDE_UPS = 32870;
inline constexpr int ID_VIEW_HIDE_CARDMODULE = 32871;
inline constexpr int ID_VIEW_HIDE_WIRELESS = 32874;
inline constexpr int ID_VIEW_HIDE_MARKERS = 32875;
inline constexpr int ID_VIEW_HIDE_FLOORMAP = 32771;
inline constexpr int ID_VIEW_HIDE_ALL = 32866;
inline constexpr int ID_VIEW_HIDE_NONE = 32867;
// View > Zoom
inline constexpr int ID_VIEW_ZOOM_IN = 32849;
inline constexpr int ID_VIEW_ZOOM_OUT = 32850;
inline constexpr int ID_VIEW_ZOOM_25 = 32779;
inline constexpr int ID_VIEW_ZOOM_50 = 32778;
inline constexpr int ID_VIEW_ZOOM_100 = 32780;
inline constexpr int ID_VIEW_ZOOM_200 = 32785;
inline constexpr int ID_VIEW_ZOOM_300 = 32786;
inline constexpr int ID_VIEW_ZOOM_FITWIDTH = 32783;
inline constexpr int ID_VIEW_ZOOM_FITHEIGHT = 32784;
inline constexpr int ID_VIEW_ZOOM_FITALL = 32782;
inline constexpr int ID_VIEW_ZOOM_CUSTOM = 32789;
inline constexpr int ID_VIEW_ZOOM_DEVICES = 32927;
inline constexpr int ID_VIEW_ZOOM_FLOORMAP = 32926;
// View > Properties
inline constexpr int ID_VIEW_PROPERTIES_COMPUTERNAME = 32793;
inline constexpr int ID_VIEW_PROPERTIES_IPADDRESS = 32794;
inline constexpr int ID_VIEW_PROPERTIES_USERNAME = 32814;
inline constexpr int ID_VIEW_PROPERTIES_MACADDRESS = 32857;
inline constexpr int ID_VIEW_PROPERTIES_JACK = 32795;
inline constexpr int ID_VIEW_PROPERTIES_COMMENT = 32858;
inline constexpr int ID_VIEW_PROPERTIES_SLASHTEXT = 32905;
inline constexpr int ID_VIEW_PROPERTIES_BACKSLASHTEXT = 32906;
inline constexpr int ID_VIEW_PROPERTIES_DASHTEXT = 32907;
inline constexpr int ID_VIEW_PROPERTIES_PIPETEXT = 32908;
inline constexpr int ID_VIEW_PROPERTIES_DRAWSLASH = 32910;
inline constexpr int ID_VIEW_PROPERTIES_DRAWBACKSLASH = 32911;
inline constexpr int ID_VIEW_PROPERTIES_DRAWDASH = 32912;
inline constexpr int ID_VIEW_PROPERTIES_DRAWPIPE = 32913;
// Tools
inline constexpr int ID_TOOLS_FLOORMAP = 32772;
inline constexpr int ID_TOOLS_USERSPHOTOPATH = 32930;
inline constexpr int ID_TOOLS_LIVESTATOPTIONS = 32826;
inline constexpr int ID_TOOLS_LIVESTAT = 32903;
inline constexpr int ID_TOOLS_LIVEDISCOVER = 32856;
inline constexpr int ID_TOOLS_LIVESTATNOW = 32915;
inline constexpr int ID_TOOLS_RESETLIVESTATUS = 32811;
inline constexpr int ID_TOOLS_TRACKLIVESTAT = 32892;
inline constexpr int ID_TOOLS_GROUPBYPROXIMITY = 32920;
// The same command under its older number, with no menu item and no key.
inline constexpr int ID_TOOLS_GROUPBYPROXIMITY_UNLISTED = 32851;
inline constexpr int ID_TOOLS_ADDAPPLICATIONS = 32796;
inline constexpr int ID_TOOLS_ADD_LOCATIONMARKER = 32873;
inline constexpr int ID_TOOLS_ADD_JACK = 32790;
inline constexpr int ID_TOOLS_ADD_COMPUTER = 32773;
inline constexpr int ID_TOOLS_ADD_PRINTER = 32791;
inline constexpr int ID_TOOLS_ADD_LAPTOP = 32816;
inline constexpr int ID_TOOLS_ADD_ROUTER = 32827;
inline constexpr int ID_TOOLS_ADD_SWITCH = 32828;
inline constexpr int ID_TOOLS_ADD_PHONE = 32829;
inline constexpr int ID_TOOLS_ADD_CAMERA = 32845;
inline constexpr int ID_TOOLS_ADD_CARDMODULE = 32869;
inline constexpr int ID_TOOLS_ADD_UPS = 32868;
inline constexpr int ID_TOOLS_ADD_WIRELESS = 32872;
inline constexpr int ID_TOOLS_ADD_UNKNOWN = 32859;
// The Discovered/Misc window's own menu.
inline constexpr int ID_DISCOVERED_DELETE = 32922;
inline constexpr int ID_DISCOVERED_MOVETO = 32865;
inline constexpr int ID_DISCOVERED_FIND = 32924;
inline constexpr int ID_DISCOVERED_FINDNEXT = 32923;
inline constexpr int ID_DISCOVERED_FINDREMINDERDUE = 32929;
// Keys without a menu item: the view's next and previous pane.
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// Controls and status-bar panes.
inline constexpr int IDC_MARKER_COMBO = 104;
inline constexpr int ID_INDICATOR_DUE = 61449;
inline constexpr int ID_INDICATOR_LD = 61448;
inline constexpr int ID_INDICATOR_LIVE = 61447;
inline constexpr int ID_INDICATOR_HIDE = 61446;

// Framework commands with a wx stock id: New 57600 wxID_NEW, Open 57601
// wxID_OPEN, Save 57603 wxID_SAVE, Save As 57604 wxID_SAVEAS, Print 57607
// wxID_PRINT, Print Preview 57609 wxID_PREVIEW, Print Setup 57606
// wxID_PRINT_SETUP, Recent File 57616 wxID_FILE1.., Exit 57665 wxID_EXIT,
// Undo 57643 wxID_UNDO, Cut 57635 wxID_CUT, Copy 57634 wxID_COPY, Paste 57637
// wxID_PASTE, Find 57636 wxID_FIND, Help Topics 57667 wxID_HELP_CONTENTS, Help
// 57670 wxID_HELP, context help 57669 wxID_HELP_CONTEXT, About 57664 wxID_ABOUT.

} // namespace cmd
