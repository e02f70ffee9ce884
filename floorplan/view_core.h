// The view's logic: what it does to the document when a file has been opened
// or created, the save after every change, the log, and everything the floor
// drawing decides. Its window (the floor canvas) lives on the GUI side.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "floorplan/data_file_watch.h"
#include "floorplan/delete_state.h"
#include "floorplan/display_dialogs.h"
#include "floorplan/display_options.h"
#include "floorplan/document.h"
#include "floorplan/external_apps.h"
#include "floorplan/external_apps_state.h"
#include "floorplan/find_form.h"
#include "floorplan/find_match.h"
#include "floorplan/find_state.h"
#include "floorplan/floor_scene.h"
#include "floorplan/list_export.h"
#include "floorplan/list_view_model.h"
#include "floorplan/mouse_edit_state.h"
#include "floorplan/object_index.h"
#include "floorplan/print_state.h"
#include "floorplan/properties_edit_state.h"
#include "floorplan/undo_state.h"
#include "floorplan/user_photo.h"
#include "floorplan/view_peers.h"
#include "floorplan/view_window.h"
#include "livestat/criteria_index.h"
#include "livestat/discover_ping_thread.h"
#include "livestat/held_record_ids.h"
#include "livestat/live_stat_owner.h"
#include "livestat/live_stat_options.h"
#include "livestat/live_stat_runner.h"

// The view's window timers.
constexpr int TIMER_REMINDER = 1;
constexpr int TIMER_DATAFILE = 2;
constexpr int TIMER_DISCOVER = 3;
constexpr int TIMER_LIVESTAT = 4;
constexpr int kDataFilePollMs = 3000;
constexpr int kReminderTickMs = 5000;

class CTarvelloView {
public:
    CTarvelloView(CTarvelloDoc& document, platform::UiServices& ui);
    CTarvelloView(const CTarvelloView&) = delete;
    CTarvelloView& operator=(const CTarvelloView&) = delete;

    // The floor canvas announces itself here; nullptr when it goes.
    void AttachWindow(ViewWindow* window) { m_window = window; }
    // The windows that follow the records (List View, marker list, ...);
    // nullptr detaches them.
    void AttachPeers(ViewPeers* peers) { m_peers = peers ? peers : &m_noPeers; }
    ViewPeers& Peers() const { return *m_peers; }

    // Prepares a freshly created or opened document for display and for the
    // timers (not run after a reload of the shared file).
    void OnInitialUpdate();
    // Writes the whole document to its data file now and logs the outcome;
    // true when the file was written. A failed write is retried by the next poll.
    bool SaveChanges();
    // One time-stamped line in the Message logs window, and in the status bar
    // when `statusBar` is set.
    void LogMessage(const platform::ScreenText& text, bool statusBar);
    // After a reload: the "&Applications" menu and the marker list again,
    // recount the objects and redraw at once.
    void RefreshViews();
    // TRUE before a reload: remember the selected and "Live Stat Now" objects
    // by record id. FALSE after it: mark them again.
    void SaveRestoreSelection(bool save);
    // The view's window timers arrive here with their id.
    void OnTimer(int id);

    // Kind 1..13 is shown: bit (kind - 1) of the document's show mask.
    bool IsTypeShown(int kind) const;

    // ---- Floor drawing ----
    // Everything one paint draws onto `target`, in order, into `scene`; with
    // `part`, of the objects only those that may draw into that part.
    void PlanFloor(const FloorTarget& target, FloorScene& scene, const std::optional<FloorPart>& part = {});
    // What one record draws onto `target` now, whether visible or not.
    void PlanRecord(const FloorTarget& target, const CHardware& record, FloorScene& scene);
    // Size of the Default picture of kind 1..13; 0 for any other type.
    int GetTypeBitmapWidth(int type) const;
    int GetTypeBitmapHeight(int type) const;
    // A floor object's hit area on the zoomed floor, edges included: its
    // kind's Default picture at the device zoom. Hidden kinds are never hit.
    bool HitsObject(const CHardware& record, FloorPoint zoomedPoint) const;

    // ---- Floor map ----
    // Loads m_strFloorBitmap; tells the user when the file does not exist.
    void LoadFloorMap();
    // Tools > Floor Map...: choose a bitmap, store its path in the floor record, save.
    void OnToolsFloorMap();
    // A floor without a map takes the client area's size; while the window has
    // none yet, it does so when the canvas reports its first size.
    void AdoptClientSizeAsFloor();
    void OnClientSized();
    // Label font step for the floor zoom at start-up, Custom and printing.
    static int LabelFontStep(int zoomPercent);

    CTarvelloDoc& GetDocument() { return m_document; }

    // ---- Editing helpers shared by the commands that add or change objects ----
    // Where a new object goes: per axis the map's centre when the zoomed map
    // fits into the client area, else the floor point under the client
    // area's centre (floor coordinates).
    FloorPoint NewObjectPosition() const;
    // Empties the undo copy; unless `clearOnly`, then copies every selected
    // object into it, remembering what the copy is for.
    void SaveUndo(bool clearOnly, UndoReason reason = UndoReason::Change);
    UndoState m_undo;

    // ---- State of the view core ----
    bool m_bHoldSave = false;
    // The data file as this instance last wrote or read it.
    std::optional<FileStatus> m_fsDataFile;
    // The text the next save puts between "Saved " and "changes to data file".
    CString m_strChange;
    // Data-file poll ticks since the last save; 100 makes the next poll save.
    int m_nPollTicks = 0;
    std::vector<unsigned> m_arrKeepSelected;
    std::vector<unsigned> m_arrKeepLSNow;
    // The Live Stat owner record as last found; looked up again by type when used.
    CHardware* m_pOwnerRecord = nullptr;

    // ---- Zoom and labels ----
    int m_nFontScale = 0;
    // The label line spacing; the font itself is never below one pixel.
    int m_nLabelFontHeight = 12;
    double m_dPhotoFactor = 4.0;

    // ---- State the drawing reads from mouse editing, Find, reminders, printing ----
    FloorRect m_rcBox;      // rubber-band box, floor coordinates
    bool m_bBoxShown = false;
    int m_nSelMarkerID = 0; // chosen Location Marker, 0 for none
    int m_nMarkingID = 0;   // marker whose area is being marked, 0 for none
    bool m_bNewMarking = false; // marking has just begun: the first point replaces the old area
    FloorPoint m_ptMouse;   // last mouse point on the zoomed floor
    bool m_bMouseUp = true;
    int m_nFoundCount = 0;
    bool m_bShowFound = false;
    bool m_bFindNoHit = true;
    bool m_bBlinkOn = false;

private:
    void ResetTransientState();
    void ReadZoomAndLabels();
    void PrepareRecords();
    void ResetLiveStatSlots();
    void ApplyScrollSizes();
    void ExtendFloorToObjects();
    void SetFloorMapFromFile(const std::filesystem::path& path, const wxImage& image);
    FloorPoint ScrollPosition() const;

    void PlanFloorMap(const FloorTarget& target, FloorScene& scene) const;
    void PlanObjects(const FloorTarget& target, const std::optional<FloorPart>& part, FloorScene& scene);
    void PlanObject(const CHardware& record, FloorPoint origin, FloorScene& scene);
    void PlanSelectionBox(FloorPoint scroll, FloorScene& scene) const;
    bool IsBeingChecked(int recordId) const;

    CTarvelloDoc& m_document;
    platform::UiServices& m_ui;
    ViewWindow* m_window = nullptr;
    ViewPeers m_noPeers;
    ViewPeers* m_peers = &m_noPeers;
    UserPhotoLoader m_photos;
    bool m_bFloorAwaitsClient = false;

    // ==== Data-file poll, reload and periodic save (livestat/data_file_poll.cpp)
    // ==== and Live Discover (livestat/live_discover.cpp) ====
public:
    // Timer 2: reload what another instance wrote, save pending live results.
    void PollDataFile();
    // The save of a change no user edit asked for (live results, ownership,
    // a discovered device): never over a file that another instance wrote
    // since this one last read or wrote it, whose reload goes first then.
    // True when the file was written; a save that failed is retried by the
    // next poll.
    bool SaveUnlessChangedOnDisk();

    // Tools > Live Discover; the update query gives the check mark.
    void OnToolsLiveDiscover();
    bool OnUpdateToolsLiveDiscover() const { return m_document.m_bLDOn; }
    // Timer 3: one step of the walk over the address ranges.
    void OnDiscoverTimer();
    // A new Unknown device, On, in the Discovered/Misc records for an address that answered.
    void AddDiscoveredDevice(const CString& address);
    // Who pings for Live Discover, and on what thread: this machine's ICMP
    // echo on a thread of its own unless a test gives others.
    void SetDiscoverPinger(DiscoverPinger& pinger, DiscoverPingThread::ThreadMaker makeThread = {})
    {
        m_pDiscoverPinger = &pinger;
        m_makeDiscoverThread = std::move(makeThread);
    }

    // A version upgrade waits for the first poll to save it with its own change text.
    bool m_bUpgradePending = false;
    // A save failed: the next poll writes the records again.
    bool m_bSaveRetry = false;
    DataFileWatch m_dataFileWatch;
    // The ping thread of Live Discover; it lives while Live Discover runs, and
    // after that until its last ping has ended. Destroying it joins the thread.
    std::unique_ptr<DiscoverPingThread> m_pLDWork;

private:
    enum class ReloadResult { Waiting, Reloaded, Failed };
    ReloadResult ReloadDataFile(const FileStatus& status);
    void SavePendingLiveData();
    void RecheckOwnershipAfterReload();

    // Shared with the Live Stat commands (livestat/ownership_recheck.cpp);
    // the record helpers themselves are livestat/live_stat_owner.h.
    InstanceIdentity OwnerIdentity() const;
    bool ConfirmOwnerTakeOver(int ownerType);
    CHardware* OwnerRecordOrNew(int ownerType);
    void RecheckLiveStatOwner();
    void RecheckLiveDiscoverOwner();
    void TakeDiscoverAnswer();
    void StopLiveDiscoverStep();
    static void ReleaseLiveDiscoverOwner(CHardware& owner);
    void StartDiscoverPing(CHardware& owner);
    void MakeDiscoverWork();
    bool AddressHeldByObject(const CString& address) const;

    // Set while a reload waits for Live Stat workers: since when.
    std::optional<CTime> m_tReloadWaitStart;
    bool m_bReloadWaitLogged = false;
    DiscoverPinger* m_pDiscoverPinger = &SystemDiscoverPinger();
    DiscoverPingThread::ThreadMaker m_makeDiscoverThread;
    // The release of the Live Discover owner record has not reached the file yet.
    bool m_bLDReleasePending = false;
    bool m_bLDStartFailureLogged = false;
    bool m_bLDUnavailableLogged = false;

    // ==== Live Stat: the scheduler (livestat/scheduler.cpp), its control and
    // ==== ownership (livestat/live_stat_control.cpp, live_stat_wait.cpp) and
    // ==== the reminders with the owner's heart-beat (livestat/reminders.cpp) ====
public:
    // Timer 4: serves one slot, starting at most one check.
    void OnLiveStatTimer();
    // Makes the slot array hold "LSNumPerRun" slots.
    void ResizeLiveStatSlots();
    // A new or opened document: no device taken, none tracked, no reminder due.
    void ResetLiveStatScheduler();
    // The worker threads (a test gives a stand-in); without them no check starts.
    void AttachLiveStatRunner(std::unique_ptr<LiveStatRunner> runner) { m_pLSWork = std::move(runner); }

    // Tools menu. The update queries give the check marks.
    void OnToolsLiveStat();
    void OnToolsLiveStatNow();
    void OnToolsResetLiveStatus();
    void OnToolsTrackLiveStat();
    void OnToolsLiveStatOptions(LiveStatOptionsDialog& dialog);
    bool OnUpdateToolsLiveStat() const { return m_document.m_bLSOwner; }
    bool OnUpdateToolsTrackLiveStat() const { return m_bTrackLiveStat; }
    // The window goes: Live Stat stops here and every worker thread is joined.
    void OnDestroy();

    // For edits of records that workers may be checking: the device is checked
    // again from its first row; the wait leaves m_bHoldSave set for the caller.
    void ResetSlotsForDevice(int recID);
    void WaitForLiveStat(const CHardware* pRecord);
    // Applies the outcomes posted so far; then true when no slot is busy and
    // no worker is starting.
    bool IsLiveStatQuiet();
    // Returns once IsLiveStatQuiet holds; the screen keeps painting and the
    // timers keep firing meanwhile.
    void WaitUntilLiveStatQuiet();
    // Commands that change records are refused while a wait runs, the
    // reload's included: what they changed would be held from the file and
    // then replaced by the reload.
    bool IsWaitingForLiveStat() const { return m_nLiveStatWaits > 0 || m_tReloadWaitStart.has_value(); }
    // After a reload: a release of the Live Stat owner record that did not
    // reach the file is made again while the record still names this instance.
    void ReapplyLiveStatRelease();

    // Timer 1: due reminders, the title's blink and the owner's heart-beat.
    void OnReminderTimer();

    int m_nLSPriority = 5;       // the priority threshold, 1 to 5
    int m_nLSStarted = 0;        // devices taken into slots in this run
    int m_nLSLoops = 0;          // loops completed since Live Stat started
    int m_nLSLoopStart = 0;      // the record index at which a loop is complete
    CTime m_tLSLoopStart;
    int m_nLSLastLoopSec = 0;
    bool m_bLSRunDone = false;   // a run ended since the last loop completed
    CString m_strLiveIndicator;  // the Live Stat status pane
    bool m_bTrackLiveStat = false;
    std::unique_ptr<LiveStatRunner> m_pLSWork;

    bool m_bAnyReminderDue = false;
    int m_nRemindersDue = 0;
    bool m_bTitleShowsReminder = false;
    platform::ScreenText m_strNormalTitle;

private:
    // Lets the document stop the checks before it replaces or closes its records.
    class LiveWorkLink final : public LiveWorkControl {
    public:
        explicit LiveWorkLink(CTarvelloView& view);
        ~LiveWorkLink() override;
        LiveWorkLink(const LiveWorkLink&) = delete;
        LiveWorkLink& operator=(const LiveWorkLink&) = delete;
        void StopLiveWork() override;
        void ResumeLiveWork() override;

    private:
        CTarvelloView& m_view;
    };
    enum class WalkEnd { NoWork, Taken, PassEnded };

    void ApplyLiveStatOutcomes();
    CHardware* SlotRecord(CLiveStatSlot& slot);
    bool IsWorkRow(const CHardware& device, int row);
    bool TakeNextRow(CLiveStatSlot& slot, const CHardware& device);
    bool IsEligibleForSlot(const CHardware& record) const;
    // Frees a slot and lets go of its record id.
    void FreeSlot(CLiveStatSlot& slot);
    // After slots were changed wholesale.
    void RebuildHeldRecordIds();
    bool ContinueSlot(CLiveStatSlot& slot);
    WalkEnd WalkToNextDevice(CLiveStatSlot& slot);
    void CompleteLoop();
    bool EndLiveStatNowPass();
    void EndLiveStatRun();
    void StartLiveStatCheck(CLiveStatSlot& slot);
    void FinishLiveStatStop();
    void StampLiveStatHeartbeat();
    bool SaveLiveStatResults();
    bool ReleaseLiveStatOwner();
    void PrepareLiveStatLoop();
    bool CanTakeOverLiveStat() const;

    // A walk's two look-ups, one step each: "held by a slot" and the criteria row.
    HeldRecordIds m_heldRecordIds;
    CriteriaIndex m_criteriaIndex;
    LiveStatNoticeFilter m_lsNotices;
    bool m_bLSStartFailureLogged = false;
    bool m_bLSReleasePending = false;
    bool m_bLiveStatCommandRunning = false;
    int m_nLiveStatWaits = 0;
    LiveWorkLink m_liveWorkLink{*this};

    // ==== Mouse editing (floorplan/view_mouse.cpp), the hover pass
    // ==== (view_hover.cpp), automatic scrolling (view_autoscroll.cpp) and
    // ==== the selection commands (view_select.cpp) ====
public:
    // The floor's mouse messages: the buttons held and the client point.
    void OnLButtonDown(MouseFlags flags, FloorPoint point);
    void OnMouseMove(MouseFlags flags, FloorPoint point);
    void OnLButtonUp(MouseFlags flags, FloorPoint point);
    void OnLButtonDblClk(MouseFlags flags, FloorPoint point);
    // The window lost the mouse during a click or drag (another window took
    // it): the click ends as its release would, without adding an area point.
    void OnMouseCaptureLost();
    // The hover pass by position alone, as right after a click (the press and Find).
    void HoverAfterClick(FloorPoint point);
    // While a drag is outside the client area at client point (x, y): scrolls
    // towards it by at most 15 pixels per axis.
    void ScrollToKeepVisible(int x, int y);

    // Edit > Select.
    void OnEditSelectAll();
    void OnEditSelectBoxed();
    void OnEditSelectLocationMarkers();
    void OnEditSelectMarkedArea();
    void OnEditSelectJacks();
    void OnEditSelectActiveComputers();
    void OnEditSelectActivePrinters();
    void OnEditSelectActiveLaptops();
    void OnEditSelectActiveRouters();
    void OnEditSelectActiveSwitches();
    void OnEditSelectActivePhones();
    void OnEditSelectActiveCamera();
    void OnEditSelectActiveCardModules();
    void OnEditSelectActiveUPS();
    void OnEditSelectActiveWireless();
    void OnEditSelectActiveUnknown();
    void OnEditSelectInactiveComputers();
    void OnEditSelectInactivePrinters();
    void OnEditSelectInactiveLaptops();
    void OnEditSelectInactiveRouters();
    void OnEditSelectInactiveSwitches();
    void OnEditSelectInactivePhones();
    void OnEditSelectInactiveCamera();
    void OnEditSelectInactiveCardModules();
    void OnEditSelectInactiveUPS();
    void OnEditSelectInactiveWireless();
    void OnEditSelectInactiveUnknown();

    MouseEditState m_mouse;

private:
    // A press without Ctrl selects the top object hit; with Ctrl every object
    // hit. True when the press hit something.
    bool SelectTopHit(FloorPoint point);
    bool SelectEveryHit(FloorPoint point);
    // The records whose hit rectangles hold m_ptMouse, by index ascending.
    std::vector<std::uint32_t> ObjectsUnderMouse();
    void DragTo(FloorPoint point);
    void MoveWithinFloor(CHardware& record, std::int64_t dx, std::int64_t dy);
    void AddMarkingPoint();
    void DeselectTopHit();
    void KeepOrHideBox();
    // Release steps shared with a lost capture: capture, redraw, save, poll.
    void EndPress();
    void DisableTrackLiveStat();
    void HoverPass(FloorPoint point);
    void RepaintRecords(const std::vector<const CHardware*>& records);
    FloorPoint ZoomedMousePoint(FloorPoint client) const;
    FloorPoint FloorPointOf(FloorPoint zoomed) const;

    enum class AutoLiveStatNow;
    struct KindSelection;
    void SelectByKind(const KindSelection& row);
    // Deselects everything first unless a Control key is down, selects what
    // `matches`, logs `logFormat` with the count, then Live Stat Now and a redraw.
    void SelectWhere(const char* logFormat, AutoLiveStatNow liveStatNow,
                     const std::function<bool(const CHardware&)>& matches);
    void RunAutoLiveStatNow(AutoLiveStatNow when, int selected);
    // ==== Editing properties (floorplan/view_properties.cpp, view_properties_several.cpp) ====
public:
    // The dialogs of Edit > Properties; nullptr detaches them.
    void AttachPropertiesDialogs(PropertiesDialogs* dialogs)
    {
        m_properties.dialogs = dialogs ? dialogs : &m_properties.none;
    }
    // Edit > Properties and the floor's double-click: the selected floor
    // objects in the dialogs of their kinds, or the Floor Properties when
    // nothing is selected.
    void OnEditProperties();
    // While a command holds it, the data-file poll neither reloads nor saves,
    // so a dialog's records stay the ones it shows.
    bool IsDataFilePollHeld() const { return m_properties.pollHolds > 0; }

private:
    // Kills timer 2 for its life and re-arms it at its end, unless another hold remains.
    class DataFilePollHold;

    void EditDeviceProperties(int recID);
    void EditJackProperties(int recID);
    void EditMarkerProperties(int recID);
    void EditSeveralObjects(bool devices, bool jacks, bool markers);
    bool EditSeveralDevices(CTime now);
    bool EditSeveralJacks(CTime now);
    bool EditSeveralMarkers(CTime now);
    void TakePendingUndoCopy();
    // After OK on several objects: the wait, the undo copy when still
    // pending, then `write` on every selected floor object that `accepts`.
    void WriteSeveral(bool (*accepts)(int type), bool waitForLiveStat,
                      const std::function<void(CHardware&)>& write);
    // After OK on one device or jack: the duplicate question (none when
    // empty), the wait and the undo copy; the record to write, or nullptr
    // when the user said No or a reload took the record away.
    CHardware* ConfirmSingleWrite(int recID, bool (*accepts)(int type), const CString& duplicateQuestion);
    // The save after a single edit, with the List View row and the export.
    void FinishSingleEdit(int recID, bool (*accepts)(int type));
    void EndEditProperties(bool nothingSelected);
    void ShowFloorProperties();
    // The floor object of this id whose type `accepts`, looked up anew after
    // every dialog and wait; nullptr when a reload took it away.
    CHardware* FindEditedObject(int recID, bool (*accepts)(int type)) const;
    COleDateTime NowForPickers() const;

    PropertiesEditState m_properties;

    // ==== Editing records by hand: adding (floorplan/view_add.cpp), clipboard and undo
    // ==== (view_clipboard.cpp), delete and move (view_delete.cpp), grouping (view_group.cpp) ====
public:
    // Tools > Add ...: one new object of the kind, selected, at the centre of
    // what the user sees, saved at once.
    void OnToolsAddLocationMarker();
    void OnToolsAddJack();
    void OnToolsAddComputer();
    void OnToolsAddPrinter();
    void OnToolsAddLaptop();
    void OnToolsAddRouter();
    void OnToolsAddSwitch();
    void OnToolsAddPhone();
    void OnToolsAddCamera();
    void OnToolsAddCardModule();
    void OnToolsAddUPS();
    void OnToolsAddWireless();
    void OnToolsAddUnknown();
    // The Live Stat priority an added or pasted object of the kind starts
    // with; 0 (never served by the loop) for any other type.
    static int AddPriority(int kind);

    // Edit menu. Copy puts the selected objects on the clipboard as text;
    // Paste adds the clipboard's objects in memory only, so the next save
    // writes them; Undo puts back the objects of the undo copy.
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditUndo();
    bool OnUpdateEditUndo() const { return !m_document.m_arrUndo.empty(); }
    // The clipboard text of the selected objects, in array order.
    std::string SelectedObjectsText() const;

    // Edit > Delete: the selected floor objects, or with m_bOnDiscovered
    // those of the Discovered/Misc window, once no Live Stat worker runs.
    void OnEditDelete();
    // Edit > Move to: the selected floor objects go to the Discovered/Misc window.
    void OnEditMoveToDiscovered();
    // Tools > Group by proximity: objects that stand near each other follow
    // each other in the records; memory only, like Paste.
    void OnToolsGroupByProximity();

    DeleteState m_delete;

private:
    void AddObject(int kind);
    void PasteText(const CString& text);
    bool AppendPastedLine(std::string_view line, FloorPoint place, FreeRecordIds& ids);
    void RestoreUndoCopies();
    void FreeSlotsOf(int recordId);
    void RemapSlotsAfterDelete();

    // ==== External applications and the floor's context menu (floorplan/view_applications.cpp) ====
public:
    // The "&Applications" menu model from the records, then the Location
    // Marker list and the menus the frame shows.
    void UpdateApplicationsMenu();
    // Tools > Add Applications..: the dialog with the poll held, then the save.
    void OnToolsAddApplications(ExternalAppsDialog& dialog);
    // An item of the "&Applications" menu, by its command number
    // (ID_APPLICATION_FIRST and up): the application starts once for each
    // selected device on the floor, in the order of the records.
    void OnApplicationCommand(int id, InsertTextPrompt& prompt);
    // A right click on the floor ends the marking of a Location Marker's
    // area; otherwise true: the caller shows the context menu.
    bool OnContextMenu();
    // Who starts the programs (a test gives a stand-in); without one the
    // view makes its own.
    void AttachProgramStarter(platform::ProgramStarter* starter) { m_apps.starter = starter; }

private:
    void StartApplication(const CString& name, const std::vector<std::string>& argv);

    ExternalAppsState m_apps;

    // ==== Zoom (floorplan/view_zoom.cpp), display toggles (view_toggles.cpp), printing (view_print.cpp) ====
public:
    // The step tables of the label font: one serves In, Out and Fit to width,
    // one Fit to Height, one Custom, the start-up and printing.
    enum class LabelFontTable { StepAndFitWidth, FitHeight, CustomAndPrint };
    // The label font step for `zoomPercent`; none where the table leaves the
    // height as it was.
    static std::optional<int> LabelFontStep(int zoomPercent, LabelFontTable table);

    // The scroll size from the zooms (the floor's, widened to hold every
    // object), given to the window, and a redraw.
    void ApplyZoom();
    // The floor's size at `zoomPercent`, widened in array order to reach each
    // object's Default picture.
    FloorSize FloorExtentAt(int zoomPercent) const;

    // View > Zoom. The fixed levels are 25, 50, 100, 200 and 300 %.
    void OnViewZoomIn();
    void OnViewZoomOut();
    void OnViewZoomFixed(int percent);
    void OnViewZoomFitWidth();
    void OnViewZoomFitHeight();
    void OnViewZoomFitAll();
    void OnViewZoomCustom(CustomZoomDialog& dialog);
    void OnViewZoomDevices();
    void OnViewZoomFloormap();

    // View > Hide. The update queries give the check marks.
    void OnViewHideKind(int kind);
    bool OnUpdateViewHideKind(int kind) const { return !IsTypeShown(kind); }
    void OnViewHideFloorMap();
    bool OnUpdateViewHideFloorMap() const { return m_document.m_bFloorMapHidden; }
    void OnViewHideAll();
    void OnViewHideNone();

    // View > Properties and the View menu's own options.
    void OnViewLabelOption(LabelOption option);
    bool OnUpdateViewLabelOption(LabelOption option) const { return m_document.*OptionMember(option); }
    void OnViewReminderTitleBar();
    void OnViewReminderDevices();
    void OnViewLsStatusDevices();

    // Tools > Users Photo Path..: the photo folder (kept in the data file) and
    // the photo scale (kept per user).
    void OnToolsUsersPhotoPath(UserPhotoSettingsDialog& dialog);

    // The larger page side in pixels, / 100 / 10, and never below 1.
    static double GetPrintScale(int cx, int cy);
    // The zooms, fonts, area and pages of a print on pages of `page` device pixels.
    PrintLayout PrintLayoutFor(FloorSize page) const;
    // Page `page` (from 1) of a print on pages of `pageSize` pixels, planned
    // into `scene` at the print zoom; the screen's zoom, fonts and scroll
    // sizes are the same before and after.
    void PlanPrintPage(int page, FloorSize pageSize, FloorScene& scene);

    PrintState m_print;

private:
    void WriteSetting(const char* key, int value);
    // Switches an on/off option and writes its key; the new state.
    bool ToggleSetting(bool& option, const char* key);
    // A step of none leaves the label font as it was.
    void SetLabelFontStep(std::optional<int> step);
    void FitZoom(int clientExtent, int floorExtent, LabelFontTable table);
    FloorSize ExtentReachingObjects(FloorSize floor, int zoomPercent) const;
    // The last floor record, or a new one at the end; nullptr when memory runs out.
    CHardware* FloorRecordOrNew();

    // ==== The List View's rows and the text export (floorplan/view_list_export.cpp) ====
public:
    // File > Export...: the Export dialog, then the List View's rows to the text file.
    void OnFileExport(ExportDialog& dialog);
    // After a change: the export, without a question, when this data file's
    // automatic export is on; "Auto exported to text file" only once written.
    void AutoExport();
    // This data file's "ExportAuto", off when absent: after an open and a Save As.
    void ReadAutoExportSetting();

    ListViewModel m_listView{m_document.m_arrDevices};

private:
    // The initial update's part: every kind listed, the rows sorted again.
    void PrepareListView();
    ExportResult RunListExport(ExportDialog* interactive);

    // ==== Find (floorplan/view_find.cpp) and the Discovered/Misc window (view_discovered.cpp) ====
public:
    // The dialog of Edit > Find; nullptr detaches it.
    void AttachFindDialog(FindDialog* dialog) { m_pFindDialog = dialog ? dialog : &m_noFindDialog; }
    // Edit > Find: the dialog, then the search for the next object that holds
    // the text or whose reminder is set or due.
    void OnEditFind();
    // F3: the same search with the options last confirmed, without the dialog.
    void OnEditFindNext();
    // F4: the next object whose reminder is due; the options stay as they were.
    void OnEditFindReminderDue();
    // Selects and shows the one object with this record id.
    void GoToDeviceById(int recID);
    // The toolbar's Location Marker list chose `entry` (name, blanks, record id).
    void OnSelchangeMarkerCombo(const CString& entry);
    // The record id at the end of a marker-list entry; 0 when it holds none.
    static int MarkerIdFromEntry(const CString& entry);
    // Scrolls so that the floor point (map pixels at 100 %) is visible.
    void ScrollToFloorPoint(int x, int y);

    // View > Discover/Misc.
    void OnViewDiscoveredMisc();
    // The Discovered/Misc window's Move to: its selected objects go onto the
    // floor where the Add commands place a new object. Memory only: the next
    // save writes them.
    void OnDiscoveredMoveTo();

    FindState m_find;
    // The dialog's side of Find, kept as long as the view.
    FindForm m_dlgFind;

private:
    bool FindQualifies(const CHardware& record, FindMatcher& matcher) const;
    void ShowFindHit(int type, FloorPoint position);

    FindDialog m_noFindDialog;
    FindDialog* m_pFindDialog = &m_noFindDialog;

    // ==== The index of the floor's objects (floorplan/view_object_index.cpp) ====
public:
    // The records on the floor whose hit rectangles meet `area` (zoomed
    // floor), by index ascending. The index is built again first when the
    // array, the document's count of changes, a destroyed record, the zooms
    // or the pictures show it out of step, and when a record found has
    // changed place or kind since it was indexed.
    void ObjectsMeeting(const ZoomedRect& area, std::vector<std::uint32_t>& found);
    // The Location Markers on the floor with marked areas, by index ascending.
    const std::vector<std::uint32_t>& MarkersWithAreas();
    // The markers chosen (m_nSelMarkerID) or being marked, by index ascending.
    void ChosenMarkers(std::vector<std::uint32_t>& found);
    // Record `index` moved: the index follows it without being built again.
    void ObjectMoved(std::size_t index);

private:
    ObjectGeometry CurrentObjectGeometry() const;
    void KeepObjectIndexCurrent();

    ObjectIndex m_objectIndex;
};
