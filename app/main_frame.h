// The main window: the frame around the floor view, with the menu bar and its
// keys, the toolbar with the Location Marker list, the status bar with the
// message pane and the indicator panes, and its remembered place.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>

#include <wx/frame.h>
#include <wx/weakref.h>

#include "app/lock_key_reader.h"
#include "app/status_indicators.h"
#include "dialogs/discovered_misc_dlg.h"
#include "dialogs/list_view_dlg.h"
#include "dialogs/message_log_dlg.h"
#include "floorplan/document.h"
#include "floorplan/list_view_peers.h"
#include "floorplan/view_core.h"
#include "floorplan/view_peers.h"
#include "platform/profile_store.h"

class FloorCanvas;
class FloorPrinting;
class FrameCommands;
class WxFindDialog;
class WxPropertiesDialogs;
class MarkerCombo;
class wxMenu;
class wxStatusBar;
class wxToolBar;

class CMainFrame final : public wxFrame, public ListViewPeers {
public:
    // Where the frame opens when no place is stored.
    static constexpr int kDefaultWidth = 900;
    static constexpr int kDefaultHeight = 650;
    // Toolbar place of the Location Marker list, counted from 0.
    static constexpr int kMarkerComboPlace = 13;
    static constexpr int kMarkerComboWidth = 230;

    // The frame restores its place and the log window's from `profile` and
    // keeps them there; `profile` must outlive both windows.
    CMainFrame(CTarvelloDoc& document, CTarvelloView& view, platform::ProfileStore& profile,
               FrameCommands& commands);
    ~CMainFrame() override;

    // The message pane (pane 0) shows the last logged line, and the prompt of
    // the menu item under the mouse while it has one.
    void SetStatusText(const platform::ScreenText& text);
    void SetStatusText(const wxString& text, int pane = 0) override;

    // After a new, opened or saved-as document: title, recent files, markers.
    void DocumentChanged();
    // The document's log gained entries.
    void MessageLogChanged();

    // The toolbar's Location Marker list, as the view's commands change it.
    void RefillMarkerList() override;
    void AddMarkerEntry(const CString& entry) override;
    void RemoveMarkerEntry(const CString& entry) override;
    void SelectMarkerEntry(const CString& prefix) override;
    void ClearMarkerSelection() override;

    // The Discovered/Misc window, as the view's commands change its objects.
    void RedrawDiscovered() override;
    void ScrollDiscoveredToSelection() override;
    void ShowDiscovered() override;

    CMessageLogDlg* MessageLogWindow() const { return m_messageLog.get(); }
    CDiscoveredMiscDlg* DiscoveredWindow() const { return m_discovered.get(); }
    CListViewDlg* ListViewWindow() const { return m_listView.get(); }
    FloorCanvas* Canvas() const { return m_canvas; }

    // The toolbar's Location Marker list, its tool bar and status bar (owned by wx).
    MarkerCombo* m_wndMarkerCombo = nullptr;
    wxStatusBar* m_wndStatusBar = nullptr;
    wxToolBar* m_wndToolBar = nullptr;

private:
    // A command of the menus, the toolbar or the keys. Without `run` it
    // belongs to a part of the system not built here and stays disabled.
    struct Command {
        std::function<void()> run;
        std::function<void(wxUpdateUIEvent&)> update;
    };

    wxMenuBar* CreateMenus();
    wxMenu* CreateFileMenu();
    wxMenu* CreateEditMenu();
    wxMenu* CreateViewMenu();
    wxMenu* CreateToolsMenu();
    wxMenu* CreateHelpMenu();
    // Appends an item with its prompt and registers its command (disabled
    // until handled).
    void AppendItem(wxMenu* menu, int wxId, const wxString& text, wxItemKind kind = wxITEM_NORMAL,
                    const wxString& prompt = wxString());
    void CreateToolBarWithMarkerList();
    void CreateStatusPanes();
    void SetAccelerators();
    void HandleCommands();
    // View > Zoom, Hide and Properties, the View options, Users Photo Path;
    // and File > Print, Print Preview, Print Setup.
    void HandleViewCommands();
    void HandlePrintCommands();
    // Edit > Select (app/main_frame_select_commands.cpp).
    void HandleSelectCommands();
    void HandlePropertiesCommands();
    // Adding, clipboard and undo, delete, move and group (main_frame_record_commands.cpp).
    void HandleRecordCommands();
    // The List View and File > Export (app/main_frame_list_commands.cpp).
    void CreateListViewWindow(platform::ProfileStore& profile, const wxIcon& icon);
    void HandleListCommands();
    // Edit > Find (app/main_frame_find_commands.cpp).
    void HandleFindCommands();
    // The Discovered/Misc window with its menu and keys (app/main_frame_discovered_commands.cpp).
    void CreateDiscoveredWindow(platform::ProfileStore& profile, const wxIcon& icon);
    void HandleDiscoveredCommands();
    // One of the view's commands from the Discovered/Misc window, with the
    // view told so; the window paints again afterwards.
    void RunForDiscovered(void (CTarvelloView::*command)());
    void Handle(int wxId, std::function<void()> run, std::function<void(wxUpdateUIEvent&)> update = {});

    // Runs the command when it is handled and enabled now; false otherwise.
    bool RunCommand(int wxId);
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnMarkerChosen(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnClose(wxCloseEvent& event);
    void DoGiveHelp(const wxString& prompt, bool show) override;

    void OnFileOpen();
    void OnRecentFile(std::size_t index);
    void OpenAndUpdate(const std::filesystem::path& path);
    void UpdateTitle();
    void UpdateRecentFiles();
    void ToggleBar(wxWindow* bar);
    void UpdateIndicatorPanes();
    status_indicators::State IndicatorState(const LockKeys& keys) const;

    CTarvelloDoc& m_document;
    CTarvelloView& m_view;
    FrameCommands& m_commands;

    std::map<int, Command> m_commandTable;
    FloorCanvas* m_canvas = nullptr;       // owned by wx
    wxMenu* m_fileMenu = nullptr;          // owned by the menu bar
    wxMenuItem* m_recentSeparator = nullptr; // the separator above the recent files
    int m_recentItems = 0;
    wxWeakRef<CMessageLogDlg> m_messageLog; // a top-level window of its own
    wxWeakRef<CListViewDlg> m_listView;     // a top-level window of its own
    wxWeakRef<CDiscoveredMiscDlg> m_discovered; // likewise
    std::array<CString, status_indicators::kCount> m_paneTexts;
    LockKeyReader m_lockKeys;
    wxString m_loggedLine;
    // The printer, paper and quality of the next print and preview.
    std::unique_ptr<FloorPrinting> m_printing;
    std::unique_ptr<WxPropertiesDialogs> m_propertiesDialogs;
    std::unique_ptr<WxFindDialog> m_findDialog;

    // ==== The Live Stat dialogs, the external applications and the floor's
    // ==== context menu (app/main_frame_application_commands.cpp) ====
public:
    // The document's "&Applications" model into the bar, between "&Tools"
    // and "&Help"; only the menu inserted here is ever taken out again.
    void RebuildApplicationsMenu() override;
    // The floor's context menu as it shows now: the "&Applications" items,
    // then "P&roperties".
    std::unique_ptr<wxMenu> MakeFloorPopup() const;
    // The "&Applications" menu in the bar; nullptr while none stands there.
    wxMenu* ApplicationsMenu() const { return m_appsMenu; }

private:
    void HandleApplicationCommands();
    void FillApplicationsPopup(wxMenu& menu) const;
    void OnApplicationItem(wxCommandEvent& event);
    void OnFloorContextMenu(wxContextMenuEvent& event);

    wxMenu* m_appsMenu = nullptr; // owned by the menu bar
};
