/*
 * Builds the main window and routes its commands through one table, m_commandTable, keyed by wx
 * id. Toolbar and accelerator ids are entered there without code, Handle attaches the code, and
 * RunCommand and OnUpdateCommand look it up when an event arrives. The work is mostly passed on to
 * the view, or to FrameCommands for files, where a true result leads to DocumentChanged. On idle
 * events the state of the document, the view and the lock keys becomes the texts of the indicator
 * panes. The log, list and Discovered/Misc windows stand beside the frame and are destroyed with
 * it.
 */
#include "app/main_frame.h"

#include "app/send_mail.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textentry.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/command_ids.h"
#include "app/frame_commands.h"
#include "app/marker_combo.h"
#include "app/program_icon.h"
#include "app/typed_keys.h"
#include "app/window_place_keeper.h"
#include "dialogs/find_dlg.h"
#include "dialogs/wx_properties_dialogs.h"
#include "floorplan/gui/floor_canvas.h"
#include "floorplan/gui/floor_printout.h"
#include "platform/wx/wx_ui_services.h"

using namespace cmd;

namespace {

// For these three keys wxGetKeyState tells whether the lock is on, not whether the key is held
// down. LockKeyReader decides when this runs.
LockKeys ReadLockKeys()
{
    return LockKeys{wxGetKeyState(WXK_CAPITAL), wxGetKeyState(WXK_NUMLOCK), wxGetKeyState(WXK_SCROLL)};
}

// The constructor calls this twice, as wxFrame takes position and size apart. With nothing stored,
// wxDefaultCoord leaves the position to the toolkit and the size is 900 by 650.
wxRect InitialFrameRect(const platform::ProfileStore& profile)
{
    const window_place::Rect defaults{wxDefaultCoord, wxDefaultCoord, CMainFrame::kDefaultWidth,
                                      CMainFrame::kDefaultHeight};
    return ToWxRect(window_place::EachStoredValue(window_place::Read(profile, "Window"), defaults));
}

} // namespace

// The order of the steps counts: the menu bar, toolbar and status bar must stand before handlers
// are bound to them and before the view can call back. DocumentChanged comes last because it fills
// the File menu's recent files and the toolbar's marker list.
CMainFrame::CMainFrame(CTarvelloDoc& document, CTarvelloView& view, platform::ProfileStore& profile,
                       FrameCommands& commands)
    : wxFrame(nullptr, wxID_ANY, "Tarvello Zozi!", InitialFrameRect(profile).GetPosition(),
              InitialFrameRect(profile).GetSize()),
      ListViewPeers(view), m_document(document), m_view(view), m_commands(commands),
      m_lockKeys(ReadLockKeys)
{
    wxIcon icon;
    icon.CopyFromBitmap(ProgramIcon());
    SetIcon(icon);

    SetMenuBar(CreateMenus());
    CreateToolBarWithMarkerList();
    CreateStatusPanes();
    SetAccelerators();
    HandleCommands();

    m_canvas = new FloorCanvas(this, m_view); // the frame's client window, owned by wx

    m_messageLog = new CMessageLogDlg(m_document.m_messageLog); // a parentless top-level window
    m_messageLog->SetIcon(icon);
    RestoreAndKeepPlace(*m_messageLog, profile, "WindowMLog");
    CreateListViewWindow(profile, icon);
    CreateDiscoveredWindow(profile, icon);
    // The base class constructor has already placed the frame, so here its place only needs
    // keeping, while the log window above is restored as well.
    KeepWindowPlace(*this, profile, "Window");

    // These binds name no id, so a single handler receives the events of all commands, also those
    // that travel up from the toolbar, and picks the command from the table.
    Bind(wxEVT_MENU, &CMainFrame::OnMenuCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateCommand, this);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnCharHook, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    Bind(wxEVT_ACTIVATE, &CMainFrame::OnActivate, this);
    Bind(wxEVT_DROP_FILES, &CMainFrame::OnDropFiles, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    m_wndMarkerCombo->Bind(wxEVT_COMBOBOX, &CMainFrame::OnMarkerChosen, this);
    // The frame gets drop events only once it accepts files.
    DragAcceptFiles(true);

    // From here on the view may call the marker list functions, which use m_wndMarkerCombo without
    // a null check.
    m_view.AttachPeers(this);
    DocumentChanged();
}

// The view is only referenced here, so its pointers to the frame and the dialogs are cleared
// first; the dialogs themselves, being members, are deleted after this body. A weak reference
// turns null when its window is deleted, so windows that are already gone are passed over.
CMainFrame::~CMainFrame()
{
    m_view.AttachPeers(nullptr);
    m_view.AttachPropertiesDialogs(nullptr);
    m_view.AttachFindDialog(nullptr);
    if (m_messageLog)
        m_messageLog->Destroy();
    if (m_listView)
        m_listView->Destroy();
    if (m_discovered)
        m_discovered->Destroy();
}

// Nine tools and four separators take the places 0 to 12, which puts the marker list at 13, the
// value of kMarkerComboPlace. Adding or removing a tool before the list means changing that
// constant too.
void CMainFrame::CreateToolBarWithMarkerList()
{
    m_wndToolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    auto art = [](const wxArtID& id) { return wxArtProvider::GetBitmap(id, wxART_TOOLBAR, wxSize(16, 16)); };
    m_wndToolBar->SetToolBitmapSize(wxSize(16, 16));
    m_wndToolBar->AddTool(wxID_NEW, "New", art(wxART_NEW), "New");
    m_wndToolBar->AddTool(wxID_OPEN, "Open", art(wxART_FILE_OPEN), "Open");
    m_wndToolBar->AddTool(wxID_SAVE, "Save", art(wxART_FILE_SAVE), "Save");
    m_wndToolBar->AddSeparator();
    m_wndToolBar->AddTool(wxID_CUT, "Cut", art(wxART_CUT), "Cut");
    m_wndToolBar->AddTool(wxID_COPY, "Copy", art(wxART_COPY), "Copy");
    m_wndToolBar->AddTool(wxID_PASTE, "Paste", art(wxART_PASTE), "Paste");
    m_wndToolBar->AddSeparator();
    m_wndToolBar->AddTool(wxID_PRINT, "Print", art(wxART_PRINT), "Print");
    m_wndToolBar->AddSeparator();
    m_wndToolBar->AddTool(wxID_ABOUT, "About", art(wxART_INFORMATION), "About");
    m_wndToolBar->AddTool(wxID_HELP_CONTEXT, "Help", art(wxART_HELP), "Help");
    m_wndToolBar->AddSeparator();
    // Entered without code, a tool stays disabled until Handle gives its command something to run.
    // An entry that already exists is left as it is by try_emplace.
    for (int id : {wxID_NEW, wxID_OPEN, wxID_SAVE, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_PRINT,
                   wxID_ABOUT, wxID_HELP_CONTEXT})
        m_commandTable.try_emplace(id);

    // Its order is ours (MarkerList), as the toolkit's own sorting need not
    // match a sorted list box.
    m_wndMarkerCombo = new MarkerCombo(m_wndToolBar, IDC_MARKER_COMBO, kMarkerComboWidth);
    m_wndToolBar->AddControl(m_wndMarkerCombo);
    // Realize must follow the last tool or control, as wx shows the added ones only after it.
    m_wndToolBar->Realize();
}

void CMainFrame::CreateStatusPanes()
{
    using status_indicators::kSizingTexts;
    constexpr int kPanes = 1 + int(status_indicators::kCount);
    m_wndStatusBar = CreateStatusBar(kPanes);
    // Room for the text, the pane's border and the bar's text margin.
    constexpr int kPanePadding = 12;
    // A width of -1 is a share of the free space in wx, so the message pane takes what the fixed
    // indicator panes leave. Indicator i sits in pane i + 1; a sizing text 30 pixels wide gives it
    // 42. There must be no more than kCount sizing texts, or the loop would write past both
    // arrays.
    int widths[kPanes] = {-1};
    int styles[kPanes] = {wxSB_NORMAL};
    for (std::size_t i = 0; i < kSizingTexts.size(); ++i) {
        widths[i + 1] = m_wndStatusBar->GetTextExtent(kSizingTexts[i]).x + kPanePadding;
        styles[i + 1] = wxSB_SUNKEN;
    }
    m_wndStatusBar->SetStatusWidths(kPanes, widths);
    m_wndStatusBar->SetStatusStyles(kPanes, styles);
    SetStatusBarPane(0);
}

void CMainFrame::SetAccelerators()
{
    // Keys besides those in the menu texts; GTK fires a menu text's key only
    // with a modifier. The typed characters "+ - * /" and the digits come
    // from OnCharHook, so that they follow the keyboard layout.
    const wxAcceleratorEntry keys[] = {
        {wxACCEL_CTRL, 'A', WxId(ID_EDIT_SELECT_ALL)},
        {wxACCEL_CTRL, 'B', WxId(ID_EDIT_SELECT_BOXED)},
        {wxACCEL_CTRL, 'T', WxId(ID_EDIT_SELECT_MARKEDAREA)},
        {wxACCEL_CTRL, 'D', WxId(ID_VIEW_DISCOVERED)},
        {wxACCEL_CTRL, 'L', WxId(ID_VIEW_LISTVIEW)},
        {wxACCEL_CTRL, 'M', WxId(ID_VIEW_MESSAGELOGS)},
        {wxACCEL_CTRL, 'N', wxID_NEW},
        {wxACCEL_CTRL, 'O', wxID_OPEN},
        {wxACCEL_CTRL, 'P', wxID_PRINT},
        {wxACCEL_CTRL, 'S', wxID_SAVE},
        {wxACCEL_CTRL, 'C', wxID_COPY},
        {wxACCEL_CTRL, WXK_INSERT, wxID_COPY},
        {wxACCEL_CTRL, 'V', wxID_PASTE},
        {wxACCEL_SHIFT, WXK_INSERT, wxID_PASTE},
        {wxACCEL_CTRL, 'X', wxID_CUT},
        {wxACCEL_SHIFT, WXK_DELETE, wxID_CUT},
        {wxACCEL_CTRL, 'Z', wxID_UNDO},
        {wxACCEL_ALT, WXK_BACK, wxID_UNDO},
        {wxACCEL_NORMAL, WXK_DELETE, WxId(ID_EDIT_DELETE)},
        {wxACCEL_CTRL, 'F', wxID_FIND},
        {wxACCEL_NORMAL, WXK_F3, WxId(ID_EDIT_FINDNEXT)},
        {wxACCEL_NORMAL, WXK_F4, WxId(ID_EDIT_FINDREMINDERDUE)},
        {wxACCEL_NORMAL, WXK_F1, wxID_HELP},
        {wxACCEL_SHIFT, WXK_F1, wxID_HELP_CONTEXT},
        {wxACCEL_NORMAL, WXK_F6, WxId(ID_NEXT_PANE)},
        {wxACCEL_SHIFT, WXK_F6, WxId(ID_PREV_PANE)},
        {wxACCEL_CTRL, '7', WxId(ID_VIEW_PROPERTIES_DRAWSLASH)},
        {wxACCEL_CTRL, '8', WxId(ID_VIEW_PROPERTIES_DRAWBACKSLASH)},
        {wxACCEL_CTRL, '9', WxId(ID_VIEW_PROPERTIES_DRAWDASH)},
        {wxACCEL_CTRL, '0', WxId(ID_VIEW_PROPERTIES_DRAWPIPE)},
    };
    // Keys without a menu item, such as F6, get their table entry here. While such a command has
    // no code, OnMenuCommand still consumes it instead of passing it on.
    for (const auto& key : keys)
        m_commandTable.try_emplace(key.GetCommand());
    SetAcceleratorTable(wxAcceleratorTable(int(std::size(keys)), keys));
}

// Replaces whatever stands under the id, so the last call for an id wins, and it makes no
// difference whether the id was entered before. A command without an update function counts as
// enabled.
void CMainFrame::Handle(int wxId, std::function<void()> run, std::function<void(wxUpdateUIEvent&)> update)
{
    m_commandTable[wxId] = Command{std::move(run), std::move(update)};
}

void CMainFrame::HandleCommands()
{
    Handle(wxID_NEW, [this] {
        if (m_commands.NewDocument())
            DocumentChanged();
    });
    Handle(wxID_OPEN, [this] { OnFileOpen(); });
    Handle(wxID_SAVE, [this] {
        if (m_commands.SaveDocument())
            DocumentChanged();
    });
    Handle(wxID_SAVEAS, [this] {
        if (m_commands.SaveDocumentAs())
            DocumentChanged();
    });
    // All kSize places are handled once, however many files the menu shows. The handlers capture
    // the index, not the path, and look in the list when they run, so they stay right when the
    // list changes. With three files, indexes 0 to 2 are enabled and the others disabled.
    for (int i = 0; i < RecentFileList::kSize; ++i)
        Handle(wxID_FILE1 + i, [this, i] { OnRecentFile(std::size_t(i)); },
               [this, i](wxUpdateUIEvent& event) {
                   event.Enable(std::size_t(i) < m_commands.RecentFiles().Files().size());
               });
    Handle(WxId(ID_FILE_SEND_MAIL), [this] { SendDataFileByMail(m_document.GetPathName()); },
           [this](wxUpdateUIEvent& event) {
               event.Enable(m_document.HasPath() && !FindMailProgram().empty());
           });
    // Close sends a close event, so Exit goes through OnClose, where CloseDocument can still keep
    // the frame open.
    Handle(wxID_EXIT, [this] { Close(); });
    Handle(wxID_ABOUT, [this] { m_commands.ShowAbout(); });

    // The check mark is taken from the bar itself, so no separate flag has to be kept in step with
    // it.
    Handle(WxId(ID_VIEW_TOOLBAR), [this] { ToggleBar(m_wndToolBar); },
           [this](wxUpdateUIEvent& event) { event.Check(m_wndToolBar->IsShown()); });
    Handle(WxId(ID_VIEW_STATUS_BAR), [this] { ToggleBar(m_wndStatusBar); },
           [this](wxUpdateUIEvent& event) { event.Check(m_wndStatusBar->IsShown()); });
    Handle(WxId(ID_VIEW_MESSAGELOGS), [this] {
        if (m_messageLog)
            m_messageLog->ShowLog();
    });
    Handle(WxId(ID_TOOLS_FLOORMAP), [this] { m_view.OnToolsFloorMap(); });
    HandleSelectCommands();
    // Live Stat (livestat/live_stat_control.cpp).
    Handle(WxId(ID_TOOLS_LIVESTAT), [this] { m_view.OnToolsLiveStat(); },
           [this](wxUpdateUIEvent& event) { event.Check(m_view.OnUpdateToolsLiveStat()); });
    Handle(WxId(ID_TOOLS_LIVESTATNOW), [this] { m_view.OnToolsLiveStatNow(); });
    Handle(WxId(ID_TOOLS_RESETLIVESTATUS), [this] { m_view.OnToolsResetLiveStatus(); });
    Handle(WxId(ID_TOOLS_TRACKLIVESTAT), [this] { m_view.OnToolsTrackLiveStat(); },
           [this](wxUpdateUIEvent& event) { event.Check(m_view.OnUpdateToolsTrackLiveStat()); });
    // Live Discover (livestat/live_discover.cpp).
    Handle(WxId(ID_TOOLS_LIVEDISCOVER), [this] { m_view.OnToolsLiveDiscover(); },
           [this](wxUpdateUIEvent& event) { event.Check(m_view.OnUpdateToolsLiveDiscover()); });
    HandleViewCommands();
    HandlePrintCommands();
    HandlePropertiesCommands();
    HandleRecordCommands();
    HandleApplicationCommands();
    HandleListCommands();
    HandleFindCommands();
    HandleDiscoveredCommands();
}

// The one place where a command's code is started, for menu events as well as typed characters.
// False tells OnCharHook that the key is still free for others.
bool CMainFrame::RunCommand(int wxId)
{
    auto it = m_commandTable.find(wxId);
    if (it == m_commandTable.end() || !it->second.run)
        return false;
    // Accelerators fire whatever the menu shows: ask the command first.
    if (it->second.update) {
        // The update function fills in a local event instead of a real menu item. GetSetEnabled is
        // true only if Enable was called, so a function that merely sets a check mark, such as
        // Live Stat's, does not hold the command back.
        wxUpdateUIEvent state(wxId);
        it->second.update(state);
        if (state.GetSetEnabled() && !state.GetEnabled())
            return false;
    }
    it->second.run();
    return true;
}

// An id in the table ends here even when RunCommand refuses it; an id that is not there is skipped
// on to other handlers.
void CMainFrame::OnMenuCommand(wxCommandEvent& event)
{
    if (m_commandTable.count(event.GetId()) == 0) {
        event.Skip();
        return;
    }
    RunCommand(event.GetId());
}

void CMainFrame::OnUpdateCommand(wxUpdateUIEvent& event)
{
    auto it = m_commandTable.find(event.GetId());
    if (it == m_commandTable.end()) {
        event.Skip();
        return;
    }
    if (!it->second.run) {
        event.Enable(false);
        return;
    }
    // Enabling comes first, so an update function that only sets the check mark leaves the item
    // usable, and one with a condition can still disable it.
    event.Enable(true);
    if (it->second.update)
        it->second.update(event);
}

void CMainFrame::OnCharHook(wxKeyEvent& event)
{
    // Done before anything can return, so a key that runs a command also makes the next idle event
    // read the lock keys again.
    m_lockKeys.KeyOrFocusChanged();
    const int command = TypedKeyCommand(event);
    // wxTextEntry is not a window class, hence the cast across from the focused window. With no
    // focus, or on a window that takes no text, the result is null and the key may run a command.
    auto* focus = dynamic_cast<wxTextEntry*>(wxWindow::FindFocus());
    // A digit or "+" typed into a text field belongs to the field.
    const bool typingText = focus && focus->IsEditable();
    // Returning without Skip keeps the key from the focused window. A key whose command is
    // disabled falls through to Skip and is handled as usual.
    if (command && !typingText && RunCommand(command))
        return;
    event.Skip();
}

void CMainFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    UpdateIndicatorPanes();
}

void CMainFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    m_lockKeys.KeyOrFocusChanged();
}

// Collects values from the document, the view and the lock keys into one struct, from which
// status_indicators::Texts makes the pane texts without knowing the frame.
status_indicators::State CMainFrame::IndicatorState(const LockKeys& keys) const
{
    status_indicators::State state;
    state.anyReminderDue = m_view.m_bAnyReminderDue;
    state.remindersDue = m_view.m_nRemindersDue;
    state.liveDiscoverOn = m_document.m_bLDOn;
    state.liveStatOwner = m_document.m_bLSOwner;
    state.liveIndicator = m_view.m_strLiveIndicator;
    state.showFlags = m_document.m_nShowFlags;
    state.floorMapHidden = m_document.m_bFloorMapHidden;
    state.capsLock = keys.capsLock;
    state.numLock = keys.numLock;
    state.scrollLock = keys.scrollLock;
    return state;
}

void CMainFrame::UpdateIndicatorPanes()
{
    const LockKeys keys = m_lockKeys.Current(LockKeyReader::Clock::now());
    const auto texts = status_indicators::Texts(IndicatorState(keys));
    // The next Live Stat starts with an empty pane, not the last run's count.
    if (!m_document.m_bLSOwner)
        m_view.m_strLiveIndicator.Empty();
    // m_paneTexts remembers what each pane shows, so the frequent idle events touch the status bar
    // only where a text has changed. Text 0 belongs in pane 1, as pane 0 holds the message.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == m_paneTexts[i])
            continue;
        m_paneTexts[i] = texts[i];
        wxFrame::SetStatusText(platform::ToWx(texts[i]), int(i) + 1);
    }
}

void CMainFrame::SetStatusText(const platform::ScreenText& text)
{
    SetStatusText(platform::ToWx(text), 0);
}

// Text for pane 0 is also kept in m_loggedLine, from where DoGiveHelp brings it back after a menu
// prompt.
void CMainFrame::SetStatusText(const wxString& text, int pane)
{
    if (pane == 0)
        m_loggedLine = text;
    wxFrame::SetStatusText(text, pane);
}

// Writes through the base class on purpose: the frame's own SetStatusText would store the prompt
// as the logged line, and the real one would be lost.
void CMainFrame::DoGiveHelp(const wxString& prompt, bool show)
{
    // An item without a prompt, and the end of browsing, leave the last logged line.
    if (GetStatusBar())
        wxFrame::SetStatusText(show && !prompt.empty() ? prompt : m_loggedLine, 0);
}

void CMainFrame::DocumentChanged()
{
    UpdateTitle();
    UpdateRecentFiles();
    RefillMarkerList();
}

void CMainFrame::MessageLogChanged()
{
    if (m_messageLog)
        m_messageLog->LogChanged();
}

void CMainFrame::UpdateTitle()
{
    SetTitle(platform::ToWx(m_document.GetTitle()) + " - Tarvello Zozi!");
}

// Takes out the items of the last call and inserts the present list below the separator.
// m_recentItems starts at 0, so the first call removes nothing; after a call with three files the
// next one removes wxID_FILE1 to wxID_FILE1 + 2.
void CMainFrame::UpdateRecentFiles()
{
    for (int i = 0; i < m_recentItems; ++i)
        m_fileMenu->Destroy(wxID_FILE1 + i);
    std::size_t at = std::size_t(m_fileMenu->GetMenuItems().IndexOf(m_recentSeparator)) + 1;
    const auto& files = m_commands.RecentFiles().Files();
    if (files.empty()) {
        // As in every framework program: the place shows, greyed.
        m_fileMenu->Insert(at, wxID_FILE1, "Recent File")->Enable(false);
        // The placeholder counts as an item, so the next call removes it like a file. Its update
        // function keeps it disabled, as index 0 is not below a size of 0.
        m_recentItems = 1;
        return;
    }
    m_recentItems = int(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // "&" in a path would be taken for a mnemonic.
        wxString path = platform::ToWx(platform::ScreenText::OfPath(files[i]));
        path.Replace("&", "&&");
        // Ids and positions count from 0 but the labels from 1: the first file gets wxID_FILE1 and
        // "&1", with the digit as its mnemonic.
        m_fileMenu->Insert(at + i, wxID_FILE1 + int(i), wxString::Format("&%zu %s", i + 1, path));
    }
}

// Collects the entries afresh from the document's marker records, which suits a changed document;
// for a single marker there are AddMarkerEntry and RemoveMarkerEntry.
void CMainFrame::RefillMarkerList()
{
    std::vector<CString> entries;
    for (const auto& record : m_document.m_arrDevices)
        if (record->m_nType == HWTYPE_MARKER)
            entries.push_back(MarkerList::EntryFor(*record));
    m_wndMarkerCombo->Fill(std::move(entries));
}

// This and the next three functions are called by the view through the peers interface and change
// only the toolbar's list, not the document.
void CMainFrame::AddMarkerEntry(const CString& entry)
{
    m_wndMarkerCombo->AddEntry(entry);
}

void CMainFrame::RemoveMarkerEntry(const CString& entry)
{
    m_wndMarkerCombo->RemoveEntry(entry);
}

void CMainFrame::SelectMarkerEntry(const CString& prefix)
{
    m_wndMarkerCombo->SelectPrefix(prefix);
}

void CMainFrame::ClearMarkerSelection()
{
    m_wndMarkerCombo->SetSelection(wxNOT_FOUND);
}

// The view is given the entry itself, not its index, and hears nothing when the selection has no
// entry.
void CMainFrame::OnMarkerChosen(wxCommandEvent& event)
{
    if (const CString* entry = m_wndMarkerCombo->EntryAt(event.GetSelection()))
        m_view.OnSelchangeMarkerCombo(*entry);
}

// Showing or hiding a bar does not lay out the frame again. The size event does, so the floor
// takes up or gives back the space.
void CMainFrame::ToggleBar(wxWindow* bar)
{
    bar->Show(!bar->IsShown());
    SendSizeEvent();
}

void CMainFrame::OnFileOpen()
{
    // The filter names both spellings because, where file names are case-sensitive, "*.tl" alone
    // can hide a file such as PLAN.TL.
    wxFileDialog dialog(this, "Open", wxString(), wxString(),
                        "Tarvello Files (*.tl)|*.tl;*.TL|All files|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        OpenAndUpdate(std::filesystem::path(dialog.GetPath().utf8_string()));
}

// The menu is rebuilt even when opening fails, since DocumentChanged does not run then.
void CMainFrame::OnRecentFile(std::size_t index)
{
    const auto& files = m_commands.RecentFiles().Files();
    if (index >= files.size())
        return;
    // Must be a copy: opening a file can reorder or shorten the list, and a reference into it
    // could then dangle or name another file.
    const auto path = files[index];
    OpenAndUpdate(path);
    // A file that no longer opens has left the list.
    UpdateRecentFiles();
}

// The Open dialog, the recent files and dropped files all end here, so a failed opening leaves
// title and marker list alone in each case.
void CMainFrame::OpenAndUpdate(const std::filesystem::path& path)
{
    if (m_commands.OpenDocumentFile(path))
        DocumentChanged();
}

// Of several dropped files only the first is opened, as the frame shows one document.
void CMainFrame::OnDropFiles(wxDropFilesEvent& event)
{
    if (event.GetNumberOfFiles() > 0)
        OpenAndUpdate(std::filesystem::path(event.GetFiles()[0].utf8_string()));
}

// CloseDocument is asked only when the event can be vetoed; a forced close goes straight on to
// destroying the windows.
void CMainFrame::OnClose(wxCloseEvent& event)
{
    if (event.CanVeto() && !m_commands.CloseDocument()) {
        event.Veto();
        return;
    }
    // The log, list and Discovered/Misc windows are top-level windows of
    // their own and would keep the program running.
    if (m_messageLog)
        m_messageLog->Destroy();
    if (m_listView)
        m_listView->Destroy();
    if (m_discovered)
        m_discovered->Destroy();
    // Destroy does not delete the frame at once; wx does so when pending events are done, and the
    // destructor then detaches it from the view.
    Destroy();
}
