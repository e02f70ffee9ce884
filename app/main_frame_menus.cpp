// The main frame's menu bar: every menu and item with its text, in order.
#include <wx/menu.h>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "floorplan/recent_files.h"

using namespace cmd;

// Every command item of the five menus goes through here, so that each is known to the command
// table as well as to the menu. Separators and submenu titles are added directly, since they run
// nothing.
void CMainFrame::AppendItem(wxMenu* menu, int wxId, const wxString& text, wxItemKind kind, const wxString& prompt)
{
    wxMenuItem* item = menu->Append(wxId, text, prompt, kind);
    // try_emplace makes an empty entry for a new id and leaves an existing one alone, so an id
    // appended twice, or one whose handler is already in the table, loses nothing.
    m_commandTable.try_emplace(wxId);
    // Disabled from the start, so that the keys shown in its text do nothing
    // before its menu was first opened.
    item->Enable(false);
}

// Builds the bar from left to right; the position of a menu is the order of these calls. Each
// Create method returns a new menu that nothing owns until Append hands it to the bar.
wxMenuBar* CMainFrame::CreateMenus()
{
    auto* bar = new wxMenuBar; // the frame owns the bar, the bar its menus
    bar->Append(CreateFileMenu(), "&File");
    bar->Append(CreateEditMenu(), "&Edit");
    bar->Append(CreateViewMenu(), "&View");
    // RebuildApplicationsMenu looks this title up, without its &, and inserts Applications right
    // after it. Tools stands at index 3, so Applications goes in at 4 and Help moves to 5. Under
    // another title the lookup would fail and Applications would land at the end, after Help.
    bar->Append(CreateToolsMenu(), "&Tools");
    bar->Append(CreateHelpMenu(), "&Help");
    return bar;
}

// Besides filling the menu, this leaves m_fileMenu and m_recentSeparator behind, which mark where
// the recent files belong. Both are plain pointers into the menu and are valid only as long as it
// lives.
wxMenu* CMainFrame::CreateFileMenu()
{
    auto* menu = new wxMenu;
    // A command that wx has an id for uses that id as it is, the others pass theirs through WxId.
    // The handler must be set under the same form, or the item would be left with an empty table
    // entry.
    AppendItem(menu, wxID_NEW, "&New\tCtrl+N");
    AppendItem(menu, wxID_OPEN, "&Open...\tCtrl+O");
    AppendItem(menu, wxID_SAVEAS, "Save &As...");
    menu->AppendSeparator();
    AppendItem(menu, wxID_PRINT, "&Print...\tCtrl+P");
    AppendItem(menu, wxID_PREVIEW, "Print Pre&view");
    AppendItem(menu, wxID_PRINT_SETUP, "P&rint Setup...");
    menu->AppendSeparator();
    AppendItem(menu, WxId(ID_FILE_EXPORT), "&Export...");
    AppendItem(menu, WxId(ID_FILE_SEND_MAIL), "Sen&d...");
    // The recent files have no fixed items, so this separator is kept as the mark they follow. The
    // next one divides them from Exit.
    m_recentSeparator = menu->AppendSeparator();
    // UpdateRecentFiles puts the recent files (or "Recent File") here.
    menu->AppendSeparator();
    AppendItem(menu, wxID_EXIT, "E&xit");
    // The recent files' ids are entered without AppendItem, because their items don't exist yet.
    // They run on from wxID_FILE1: a kSize of 4 would give wxID_FILE1 to wxID_FILE1 + 3. wx names
    // such ids only up to wxID_FILE9.
    for (int i = 0; i < RecentFileList::kSize; ++i)
        m_commandTable.try_emplace(wxID_FILE1 + i);
    m_fileMenu = menu;
    return menu;
}

// No two entries of this menu share a mnemonic, so one letter is enough to choose: Paste takes A
// because Properties has P, and Cut takes T because Copy has C. A new item needs a letter that is
// still free.
wxMenu* CMainFrame::CreateEditMenu()
{
    auto* menu = new wxMenu;
    AppendItem(menu, wxID_UNDO, "&Undo\tCtrl+Z");
    menu->AppendSeparator();
    AppendItem(menu, wxID_CUT, "Cu&t\tCtrl+X");
    AppendItem(menu, wxID_COPY, "&Copy\tCtrl+C");
    AppendItem(menu, wxID_PASTE, "P&aste\tCtrl+V");
    AppendItem(menu, WxId(ID_EDIT_DELETE), "&Delete\tDel");
    AppendItem(menu, WxId(ID_EDIT_MOVETO), "&Move to");
    menu->AppendSeparator();
    AppendItem(menu, wxID_FIND, "&Find...\tCtrl+F");
    AppendItem(menu, WxId(ID_EDIT_FINDNEXT), "Find &Next\tF3");
    AppendItem(menu, WxId(ID_EDIT_FINDREMINDERDUE), "Find Reminder Due\tF4");
    menu->AppendSeparator();

    auto* select = new wxMenu;
    // The rows stand in the order they are shown. Each number also needs its row in
    // HandleSelectCommands, which pairs it with the view's method; that table's order is free.
    const std::pair<int, const char*> selectItems[] = {
        {ID_EDIT_SELECT_ALL, "&All\tCtrl+A"},
        {ID_EDIT_SELECT_BOXED, "&Boxed\tCtrl+B"},
        {ID_EDIT_SELECT_LOCATIONMARKERS, "Location Markers"},
        {ID_EDIT_SELECT_MARKEDAREA, "Loca&tion Marker's Marked Area\tCtrl+T"},
        {ID_EDIT_SELECT_JACKS, "Jack"},
        {ID_EDIT_SELECT_ACTIVE_COMPUTERS, "Active Computers"},
        {ID_EDIT_SELECT_ACTIVE_PRINTERS, "Active Printers"},
        {ID_EDIT_SELECT_ACTIVE_LAPTOPS, "Active Laptops"},
        {ID_EDIT_SELECT_ACTIVE_ROUTERS, "Active Routers"},
        {ID_EDIT_SELECT_ACTIVE_SWITCHES, "Active Switches"},
        {ID_EDIT_SELECT_ACTIVE_PHONES, "Active Phones"},
        {ID_EDIT_SELECT_ACTIVE_CAMERA, "Active Camera"},
        {ID_EDIT_SELECT_ACTIVE_CARDMODULES, "Active Card Modules"},
        {ID_EDIT_SELECT_ACTIVE_UPS, "Active UPS"},
        {ID_EDIT_SELECT_ACTIVE_WIRELESS, "Active Wireless"},
        {ID_EDIT_SELECT_ACTIVE_UNKNOWN, "Active Unkown"},
        {ID_EDIT_SELECT_INACTIVE_COMPUTERS, "Inactive Computers"},
        {ID_EDIT_SELECT_INACTIVE_PRINTERS, "Inactive Printers"},
        {ID_EDIT_SELECT_INACTIVE_LAPTOPS, "Inactive Laptops"},
        {ID_EDIT_SELECT_INACTIVE_ROUTERS, "Inactive Routers"},
        {ID_EDIT_SELECT_INACTIVE_SWITCHES, "Inactive Switches"},
        {ID_EDIT_SELECT_INACTIVE_PHONES, "Inactive Phones"},
        {ID_EDIT_SELECT_INACTIVE_CAMERA, "Inactive Camera"},
        {ID_EDIT_SELECT_INACTIVE_CARDMODULES, "Inactive Card Modules"},
        {ID_EDIT_SELECT_INACTIVE_UPS, "Inactive UPS"},
        {ID_EDIT_SELECT_INACTIVE_WIRELESS, "Inactive Wireless"},
        {ID_EDIT_SELECT_INACTIVE_UNKNOWN, "Inactive Unknown"},
    };
    for (const auto& [number, text] : selectItems)
        AppendItem(select, WxId(number), text);
    // The submenu's own entry is neither in the command table nor disabled, so it can be opened
    // while the items inside still start disabled. The parent menu owns the submenu from here on.
    menu->AppendSubMenu(select, "&Select");
    menu->AppendSeparator();
    AppendItem(menu, WxId(ID_EDIT_PROPERTIES), "&Properties");
    return menu;
}

// Items that show a state are made with wxITEM_CHECK, the rest are plain. The kind matters to the
// handlers: wx allows a check mark only on a checkable item, so one whose update handler calls
// Check must be made checkable here.
wxMenu* CMainFrame::CreateViewMenu()
{
    auto* menu = new wxMenu;
    AppendItem(menu, WxId(ID_VIEW_TOOLBAR), "&Toolbar", wxITEM_CHECK);
    AppendItem(menu, WxId(ID_VIEW_STATUS_BAR), "&Status Bar", wxITEM_CHECK);
    AppendItem(menu, WxId(ID_VIEW_LSSTATUSDEVICES), "LS Status on Devices", wxITEM_CHECK);
    AppendItem(menu, WxId(ID_VIEW_REMINDERTITLEBAR), "Reminder on Title Bar", wxITEM_CHECK);
    AppendItem(menu, WxId(ID_VIEW_REMINDERDEVICES), "Reminder on Devices", wxITEM_CHECK);
    menu->AppendSeparator();
    // wx reads "Ctrl-D" the same as "Ctrl+D": either sign may join the modifier to its key.
    AppendItem(menu, WxId(ID_VIEW_DISCOVERED), "&Discover/Misc\tCtrl-D");
    AppendItem(menu, WxId(ID_VIEW_MESSAGELOGS), "&Message logs\tCtrl-M");
    AppendItem(menu, WxId(ID_VIEW_LISTVIEW), "&List View\tCtrl-L");
    menu->AppendSeparator();

    auto* hide = new wxMenu;
    // The mnemonics are unique within the submenu, Floor Map, All and None included. Unknown has
    // none, as UPS already uses U.
    const std::pair<int, const char*> kinds[] = {
        {ID_VIEW_HIDE_MARKERS, "Location Mar&ker"}, {ID_VIEW_HIDE_JACKS, "&Jacks"},
        {ID_VIEW_HIDE_COMPUTERS, "&Computers"},     {ID_VIEW_HIDE_PRINTERS, "&Printers"},
        {ID_VIEW_HIDE_LAPTOPS, "Lap&tops"},         {ID_VIEW_HIDE_ROUTERS, "&Routers"},
        {ID_VIEW_HIDE_SWITCHES, "&Switches"},       {ID_VIEW_HIDE_PHONES, "P&hones"},
        {ID_VIEW_HIDE_CAMERAS, "Ca&mera"},          {ID_VIEW_HIDE_CARDMODULE, "Car&d Module"},
        {ID_VIEW_HIDE_UPS, "&UPS"},                 {ID_VIEW_HIDE_WIRELESS, "Wir&eless"},
        {ID_VIEW_HIDE_UNKNOWNS, "Unknown"},
    };
    for (const auto& [number, text] : kinds)
        AppendItem(hide, WxId(number), text, wxITEM_CHECK);
    hide->AppendSeparator();
    AppendItem(hide, WxId(ID_VIEW_HIDE_FLOORMAP), "&Floor Map", wxITEM_CHECK);
    hide->AppendSeparator();
    // All and None act on the whole set and have no state of their own, so they are plain items
    // without a check mark.
    AppendItem(hide, WxId(ID_VIEW_HIDE_ALL), "&All");
    AppendItem(hide, WxId(ID_VIEW_HIDE_NONE), "&None");
    menu->AppendSubMenu(hide, "&Hide");

    auto* zoom = new wxMenu;
    // With no modifier before it, a + or - after the tab is taken as the key itself and not as a
    // joining sign.
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_IN), "&In  5%\t+");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_OUT), "&Out 5%\t-");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_25), "&25%");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_50), "&50%");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_100), "&100%\t*");
    // The mnemonic sits on the first 0 because "25%" already has the 2; the five fixed zooms thus
    // answer to 2, 5, 1, 0 and 3.
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_200), "2&00%");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_300), "&300%");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_FITWIDTH), "Fit to &width");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_FITHEIGHT), "Fit to &Height");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_FITALL), "Fit &all");
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_CUSTOM), "&Custom...\t/");
    zoom->AppendSeparator();
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_DEVICES), "Zoom Devices", wxITEM_CHECK);
    AppendItem(zoom, WxId(ID_VIEW_ZOOM_FLOORMAP), "Zoom Floormap", wxITEM_CHECK);
    menu->AppendSubMenu(zoom, "&Zoom");

    // GTK takes no mnemonic in a key text: the digit keys show as "1" to "0".
    auto* properties = new wxMenu;
    // The digit ties two rows together for the four sign texts: 7 belongs to "/ Text" and Ctrl+7
    // to "Draw /", and so on to 0 and Ctrl+0 for the pipe. Moving one key means moving its
    // partner.
    const std::pair<int, const char*> labels[] = {
        {ID_VIEW_PROPERTIES_COMPUTERNAME, "Computer name\t1"},
        {ID_VIEW_PROPERTIES_IPADDRESS, "IP Address\t2"},
        {ID_VIEW_PROPERTIES_USERNAME, "Username\t3"},
        {ID_VIEW_PROPERTIES_MACADDRESS, "MAC Address\t4"},
        {ID_VIEW_PROPERTIES_JACK, "Jack\t5"},
        {ID_VIEW_PROPERTIES_COMMENT, "Comment\t6"},
        {ID_VIEW_PROPERTIES_SLASHTEXT, "/ Text\t7"},
        {ID_VIEW_PROPERTIES_BACKSLASHTEXT, "\\ Text\t8"},
        {ID_VIEW_PROPERTIES_DASHTEXT, "- Text\t9"},
        {ID_VIEW_PROPERTIES_PIPETEXT, "| Text\t0"},
        {ID_VIEW_PROPERTIES_DRAWSLASH, "Draw /\tCtrl+7"},
        {ID_VIEW_PROPERTIES_DRAWBACKSLASH, "Draw \\\tCtrl+8"},
        {ID_VIEW_PROPERTIES_DRAWDASH, "Draw -\tCtrl+9"},
        {ID_VIEW_PROPERTIES_DRAWPIPE, "Draw |\tCtrl+0"},
    };
    for (const auto& [number, text] : labels)
        AppendItem(properties, WxId(number), text, wxITEM_CHECK);
    menu->AppendSubMenu(properties, "&Properties");
    return menu;
}

// The Add rows at the end use the same mnemonics as their kinds in View > Hide, and the items
// above them keep clear of those letters.
wxMenu* CMainFrame::CreateToolsMenu()
{
    auto* menu = new wxMenu;
    // The kind is spelled out only to reach the argument after it, the help text that wx shows in
    // the status bar while the item is highlighted.
    AppendItem(menu, WxId(ID_TOOLS_FLOORMAP), "&Floor Map...", wxITEM_NORMAL,
               "Select a bitmap for the floor (background)");
    AppendItem(menu, WxId(ID_TOOLS_USERSPHOTOPATH), "Users Photo Path..");
    menu->AppendSeparator();
    AppendItem(menu, WxId(ID_TOOLS_LIVESTATOPTIONS), "Live Stat/Discover &Option...");
    AppendItem(menu, WxId(ID_TOOLS_LIVESTAT), "&Live Stat (LS - Loop)", wxITEM_CHECK);
    AppendItem(menu, WxId(ID_TOOLS_LIVEDISCOVER), "Live Discover (LD - Loop)", wxITEM_CHECK);
    menu->AppendSeparator();
    AppendItem(menu, WxId(ID_TOOLS_LIVESTATNOW), "Perform Live Stat &Now on selected object(s)");
    AppendItem(menu, WxId(ID_TOOLS_RESETLIVESTATUS), "Reset Live Status");
    AppendItem(menu, WxId(ID_TOOLS_TRACKLIVESTAT), "Track \"Live Stat\"", wxITEM_CHECK);
    AppendItem(menu, WxId(ID_TOOLS_GROUPBYPROXIMITY), "&Group by proximity");
    menu->AppendSeparator();
    AppendItem(menu, WxId(ID_TOOLS_ADDAPPLICATIONS), "Add &Applications..");
    // These numbers are paired with the view's methods in HandleRecordCommands, which also
    // disables them while the view waits for Live Stat.
    const std::pair<int, const char*> adds[] = {
        {ID_TOOLS_ADD_LOCATIONMARKER, "Add Location Mar&ker"},
        {ID_TOOLS_ADD_JACK, "Add &Jack"},
        {ID_TOOLS_ADD_COMPUTER, "Add &Computer"},
        {ID_TOOLS_ADD_PRINTER, "Add &Printer"},
        {ID_TOOLS_ADD_LAPTOP, "Add Lap&top"},
        {ID_TOOLS_ADD_ROUTER, "Add &Router"},
        {ID_TOOLS_ADD_SWITCH, "Add &Switch"},
        {ID_TOOLS_ADD_PHONE, "Add P&hone"},
        {ID_TOOLS_ADD_CAMERA, "Add Ca&mera"},
        {ID_TOOLS_ADD_CARDMODULE, "Add Car&d Module"},
        {ID_TOOLS_ADD_UPS, "Add &UPS"},
        {ID_TOOLS_ADD_WIRELESS, "Add Wir&eless"},
        {ID_TOOLS_ADD_UNKNOWN, "Add Unknown"},
    };
    for (const auto& [number, text] : adds)
        AppendItem(menu, WxId(number), text);
    return menu;
}

// Both commands use wx's own ids, so their handlers must be set without WxId.
wxMenu* CMainFrame::CreateHelpMenu()
{
    auto* menu = new wxMenu;
    AppendItem(menu, wxID_HELP_CONTENTS, "&Help Topics");
    menu->AppendSeparator();
    AppendItem(menu, wxID_ABOUT, "&About Tarvello...");
    return menu;
}
