// The single document: the records of the data file, this instance's
// identity, the display and Live Stat settings, the pictures and the counters.
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <optional>

#include "floorplan/data_file.h"
#include "floorplan/device_pictures.h"
#include "floorplan/document_services.h"
#include "floorplan/dynamic_menu.h"
#include "floorplan/file_status.h"
#include "floorplan/floor_geometry.h"
#include "floorplan/message_log.h"
#include "livestat/live_stat_slot.h"
#include "livestat/live_work_control.h"

// Per kind 1..13 (index 0 unused): all objects, those on the floor, those
// waiting in the Discovered/Misc window; and the external applications.
struct ObjectCounts {
    std::array<int, HWTYPE_KIND_COUNT + 1> total{};
    std::array<int, HWTYPE_KIND_COUNT + 1> floor{};
    std::array<int, HWTYPE_KIND_COUNT + 1> misc{};
    int applications = 0;
    int applicationsOnMenu = 0;
};

// A data file read and checked, not yet taken by the document.
struct LoadedDataFile {
    std::filesystem::path path;
    RecordArray records;
    int version = DATA_VERSION;
    std::optional<FileStatus> status; // as it was just before the read
};

// Record ids for several new objects in a row: each is the id that
// GetFreeRecordID gives once the ones before it are taken, without sorting
// every id again for each object. Valid while the records change only by
// taking these ids.
class FreeRecordIds {
public:
    explicit FreeRecordIds(const RecordArray& records);
    // The free id, left free: a record that is no object does not take it.
    int Peek();
    // The free id, taken.
    int Next();

private:
    std::vector<int> m_used; // sorted
    std::size_t m_at = 0;
    int m_candidate = 1;
};

class CTarvelloDoc {
public:
    explicit CTarvelloDoc(DocumentServices services);
    CTarvelloDoc(const CTarvelloDoc&) = delete;
    CTarvelloDoc& operator=(const CTarvelloDoc&) = delete;

    // A fresh document: header, both owner records and the default criteria.
    bool OnNewDocument();
    // Reads the file into a fresh array and takes it only when the whole read
    // succeeded; on failure every record, the path and the version stay as they
    // were, m_bSaveError is set and LastError() says why (naming files as the
    // file system holds them).
    bool OnOpenDocument(const std::filesystem::path& path);
    // The two halves of an open, for a caller that must close the open
    // document in between: the read changes nothing but the failure report
    // (m_bSaveError, LastError); the take replaces the records.
    std::optional<LoadedDataFile> ReadDataFileAt(const std::filesystem::path& path);
    bool TakeDataFile(LoadedDataFile file);
    // Every write goes through here: the header first (one is made when there
    // is none), then an atomic replace of the file.
    bool OnSaveDocument(const std::filesystem::path& path);
    // Before the document closes: releases Live Stat when this instance owns it
    // and asks about an unsaved, unnamed document. False cancels the close.
    bool SaveModified();
    // The same close when the session ends: nothing is asked and nothing waits
    // for the user. Unsaved changes are written, those of an untitled document
    // to a new file in `recoveryFolder`, which is returned; nullopt when no
    // such file was written (LastError() says why when one failed).
    std::optional<std::filesystem::path> SaveModifiedUnattended(const std::filesystem::path& recoveryFolder);

    // One time-stamped entry in the Message logs window.
    void AddMessageLog(const platform::ScreenText& text);

    void DeleteAllDevices();
    int GetFreeRecordID() const;
    void RecountObjects();
    void LoadDeviceBitmaps();
    static CString GetRemoteDefaultUserName(const platform::RegistryStore& registry,
                                            const CString& computer);

    CHardware* FindCriteria(int deviceType, int row) const;
    bool BuildDefaultCriteria(bool resetOnly);
    bool AddToDoCriteria();

    const std::filesystem::path& GetPathName() const { return m_strPathName; }
    // Save As: the next save, and every poll after it, goes to this file.
    void SetPathName(const std::filesystem::path& path) { m_strPathName = path; }
    bool HasPath() const { return !m_strPathName.empty(); }
    // "Untitled", or the data file's name as the file system holds it.
    platform::ScreenText GetTitle() const;
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const CString& LastError() const { return m_strLastError; }
    // The file as this instance last read or wrote it.
    const std::optional<FileStatus>& KnownFileStatus() const { return m_fileStatus; }
    bool FileChangedOnDisk() const;

    const DocumentServices& Services() const { return m_services; }

    RecordArray m_arrDevices;
    RecordArray m_arrUndo;
    // Changes of the records' places, kinds or order that the array's size
    // does not show (records exchanged, restored or moved to the floor): the
    // view's index of the floor's objects is built again after each.
    std::uint64_t m_nFloorChanges = 0;
    void NoteFloorChanged() { ++m_nFloorChanges; }

    CString m_strHostName;
    CString m_strUserName;
    int m_nFileVersion = DATA_VERSION;
    int m_nDataVersion = DATA_VERSION;
    bool m_bSaveError = false;
    bool m_bOpenedFromFile = false;
    bool m_bReloading = false;
    DevicePictures m_bmpDevice;
    MessageLog m_messageLog;
    ObjectCounts m_anCount;
    // The "&Applications" menu as the view last built it from the records.
    CDynamicMenu m_menuApps;

    // Settings read at construction.
    int m_nPhotoScale = 100;
    bool m_bLSAutoStart = true;
    bool m_bLSStatusDeviceShow = true;
    bool m_bZoomDevices = true;
    bool m_bZoomFloormap = true;
    int m_nZoomDevicesPercent = 100;
    int m_nZoomPercent = 100;
    bool m_bReminderTitlebarShow = true;
    bool m_bReminderDeviceShow = true;
    int m_nLSNumPerRun = 30;
    int m_nLSPeriodMs = 3000;
    bool m_bLSAutoPerform = true;
    bool m_bLSIncludeMisc = true;
    bool m_bPropertiesComputer = true;
    bool m_bPropertiesIPAddress = true;
    bool m_bPropertiesUsername = true;
    bool m_bPropertiesMACAddress = true;
    bool m_bPropertiesJack = true;
    bool m_bPropertiesComment = true;
    bool m_bPropertiesSlash = true;
    bool m_bPropertiesBackslash = true;
    bool m_bPropertiesHorz = true;
    bool m_bPropertiesVert = true;
    bool m_bPropertiesSlashDraw = true;
    bool m_bPropertiesBackslashDraw = true;
    bool m_bPropertiesHorzDraw = true;
    bool m_bPropertiesVertDraw = true;

    // Display state reset by a new document.
    int m_nShowFlags = -1;
    CString m_strFloorBitmap;
    CString m_strPhotoFolder;
    bool m_bRedrawDiscovered = false;
    bool m_bFloorMapHidden = false;
    CString m_strFloorBitmapParked;

    // The floor map as decoded from its file (no display needed to hold it)
    // and the floor's size in floor pixels at 100 %: the map's, widened so that
    // every object lies on it. The zoomed floor is the view's scroll size.
    wxImage m_bmpFloor;
    FloorSize m_bmFloor;
    FloorSize m_sizeFloorScroll;
    // Size of the user photo last drawn beside the object under the mouse.
    FloorSize m_bmPhoto;

    // The Live Stat slots; the first m_nLSSlotCount are in use.
    std::vector<CLiveStatSlot> m_arrLSWorkers;
    int m_nLSSlotCount = 0;
    // ---- Live Stat scheduler and control (livestat/scheduler.cpp, live_stat_control.cpp) ----
    // The slot served by the current tick; -1 at the start of each run.
    int m_nLSSlotIndex = -1;
    // Set while a check is being handed to a worker; nothing else starts meanwhile.
    bool m_bLSWorkerStarting = false;
    // Round-robin position in m_arrDevices: the record last taken.
    int m_nLSIndex = -1;
    // The Live Discover ranges passed their last check (the options dialog warns otherwise).
    bool m_bIPRangesValid = true;
    // Whoever runs the live checks; the document stops it before it replaces,
    // releases or closes its records. None while no view is attached.
    LiveWorkControl* m_pLiveWork = nullptr;

    // Live Stat and Live Discover state read by several threads.
    std::atomic<bool> m_bLSOwner{false};
    std::atomic<bool> m_bLSNow{false};
    std::atomic<bool> m_bLDOn{false};
    // Live Discover's ping, both written by the user-interface thread only:
    // busy from the start of a ping until its answer has been taken, reply
    // that answer. m_strLDAddress, the address of the ping started last, is
    // read and written there only; the ping thread works on its own copy.
    std::atomic<bool> m_bLDBusy{false};
    std::atomic<bool> m_bLDReply{false};
    CString m_strLDAddress;
    std::atomic<bool> m_bLSDataChanged{false};
    // Live results collected but not yet saved; the data-file poll writes them.
    bool m_bLiveDataDirty = false;

private:
    bool SaveModifiedWhileStopped();
    void ReleaseLiveStatAtClose();
    void ReadSettings();
    void ReadOpenSettings();
    bool AppendSpecialRecord(int type);
    void MoveHeaderFirst();
    void Fail(CString reason);

    DocumentServices m_services;
    std::filesystem::path m_strPathName;
    bool m_bModified = false;
    std::optional<FileStatus> m_fileStatus;
    CString m_strLastError;
};

// The first record of a type, or nullptr.
CHardware* FindFirstRecord(const RecordArray& records, int type);
