// The document's life cycle: construction, new document, open, save, close.
#include "floorplan/document.h"

#include <new>

#include <unistd.h>

#include "floorplan/display_options.h"
#include "floorplan/startup_settings.h"
#include "livestat/criteria.h"

namespace {

constexpr const char* kOutOfMemory = "Out of memory";
// A save writes its temporary file within seconds; one unchanged for this
// long belongs to a save that was cut short.
constexpr std::chrono::minutes kStaleTemporaryAge{10};
// About five million objects: far beyond any building, and a file of this
// size is refused before it is read whole into memory.
constexpr std::int64_t kMaxDataFileBytes = std::int64_t(1) << 30;
constexpr const char* kTooLarge = " is larger than 1 GiB (about five million objects), the most a data file may hold";
constexpr std::string_view kWinlogonKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";

} // namespace

CTarvelloDoc::CTarvelloDoc(DocumentServices services) : m_services(std::move(services))
{
    ReadSettings();
    m_bOpenedFromFile = false;
    m_nDataVersion = DATA_VERSION;
    LoadDeviceBitmaps();
}

void CTarvelloDoc::ReadSettings()
{
    auto& profile = m_services.profile;
    auto on = [&](const char* key) { return profile.GetProfileInt(kSettingsSection, key, 1) != 0; };
    auto number = [&](const char* key, int fallback) {
        return profile.GetProfileInt(kSettingsSection, key, fallback);
    };
    m_bLSStatusDeviceShow = on("LSStatusDeviceShow");
    m_bReminderDeviceShow = on("ReminderDeviceShow");
    m_bReminderTitlebarShow = on("ReminderTitlebarShow");
    m_bPropertiesComputer = on("PropertiesComputer");
    m_bPropertiesIPAddress = on("PropertiesIPAddress");
    m_bPropertiesUsername = on("PropertiesUsername");
    m_bPropertiesMACAddress = on("PropertiesMACAddress");
    m_bPropertiesJack = on("PropertiesJack");
    m_bPropertiesComment = on("PropertiesComment");
    m_bPropertiesSlash = on("PropertiesSlash");
    m_bPropertiesBackslash = on("PropertiesBackslash");
    m_bPropertiesHorz = on("PropertiesHorz");
    m_bPropertiesVert = on("PropertiesVert");
    m_bPropertiesSlashDraw = on("PropertiesSlashDraw");
    m_bPropertiesBackslashDraw = on("PropertiesBackslashDraw");
    m_bPropertiesHorzDraw = on("PropertiesHorzDraw");
    m_bPropertiesVertDraw = on("PropertiesVertDraw");
    m_bZoomDevices = on("ZoomDevices");
    m_bZoomFloormap = on("ZoomFloormap");
    m_nZoomPercent = ClampZoomPercent(number("ZoomPercent", 100));
    m_nZoomDevicesPercent = ClampZoomPercent(number("ZoomDevicesPercent", 100));
    m_nLSNumPerRun = ClampLiveStatCount(number("LSNumPerRun", 30));
    m_nLSPeriodMs = ClampLiveStatCount(number("LSRunSec", 3)) * 1000;
    m_bLSAutoStart = number("LSAutoStart", 1) != 0;
    m_bLSAutoPerform = number("LSAutoPerform", 1) != 0;
    m_bLSIncludeMisc = number("LSIncludeMisc", 1) != 0;
    m_nPhotoScale = ClampPhotoScale(number("PhotoScale", 100));
}

void CTarvelloDoc::ReadOpenSettings()
{
    auto& profile = m_services.profile;
    m_nShowFlags = -1;
    for (int kind = 1; kind <= HWTYPE_KIND_COUNT; ++kind) {
        // A missing value counts as hidden here, unlike at start-up.
        if (profile.GetProfileInt(kSettingsSection, HideSettingKey(kind), 1) != 0)
            m_nShowFlags &= ~(1 << (kind - 1));
    }
    auto on = [&](const char* key) { return profile.GetProfileInt(kSettingsSection, key, 1) != 0; };
    m_bPropertiesComputer = on("PropertiesComputer");
    m_bPropertiesIPAddress = on("PropertiesIPAddress");
    m_bPropertiesUsername = on("PropertiesUsername");
    m_bPropertiesMACAddress = on("PropertiesMACAddress");
    m_bPropertiesJack = on("PropertiesJack");
    m_bPropertiesComment = on("PropertiesComment");
}

void CTarvelloDoc::LoadDeviceBitmaps()
{
    const auto missing = m_bmpDevice.Load(m_services.pictureFolders);
    if (missing.empty())
        return;
    // One line for all of them: without pictures the floor shows no devices.
    std::string text = "Error loading device pictures: " + missing.front();
    if (missing.size() > 1)
        text += " and " + std::to_string(missing.size() - 1) + " more";
    text += " found in none of ";
    for (std::size_t i = 0; i < m_services.pictureFolders.size(); ++i)
        text += (i ? ", " : "") + m_services.pictureFolders[i].string();
    // File names and folders as the file system holds them.
    AddMessageLog(platform::ScreenText::FromUtf8(text));
}

CString CTarvelloDoc::GetRemoteDefaultUserName(const platform::RegistryStore& registry,
                                               const CString& computer)
{
    auto connection = registry.Connect(computer.view());
    if (!connection)
        return {};
    auto value = connection->ReadString(platform::RegistryHive::LocalMachine, kWinlogonKey,
                                        "DefaultUserName");
    // Read like the 256-byte query of the registry: a longer value reads as none.
    return value ? *value : CString();
}

bool CTarvelloDoc::AppendSpecialRecord(int type)
{
    try {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_tModified = m_services.clock.Now();
        if (type == HWTYPE_HEADER) {
            record->m_nLiveStat = m_nDataVersion;
        } else {
            record->m_strName = m_strHostName;
            record->m_strUsername = m_strUserName;
        }
        m_arrDevices.push_back(std::move(record));
        return true;
    } catch (const std::bad_alloc&) {
        m_services.ui.ShowMessage(kOutOfMemory, platform::MessageButtons::Ok,
                                  platform::MessageIcon::Stop);
        return false;
    }
}

bool CTarvelloDoc::OnNewDocument()
{
    // No worker may run on the records about to go; outcomes still due are
    // applied to them first and go with them.
    if (m_pLiveWork)
        m_pLiveWork->StopLiveWork();
    m_strPathName.clear();
    m_bModified = false;
    m_fileStatus.reset();

    m_nShowFlags = -1;
    m_bLSOwner = false;
    m_bLDOn = false;
    m_bReloading = false;
    m_bLSDataChanged = false;
    m_strFloorBitmap.Empty();
    m_bRedrawDiscovered = true;
    // The menu goes with the records; the view's initial update builds it again.
    m_menuApps.RemoveAllItems();

    DeleteAllDevices();
    m_strHostName = m_services.host.HostName();
    m_strUserName = GetRemoteDefaultUserName(m_services.registry, m_strHostName);
    if (m_strUserName.IsEmpty())
        m_strUserName = m_services.host.LoginName();

    if (!AppendSpecialRecord(HWTYPE_HEADER))
        return false;
    m_nFileVersion = m_nDataVersion;
    if (!AppendSpecialRecord(HWTYPE_LS_OWNER) || !AppendSpecialRecord(HWTYPE_LD_OWNER))
        return false;
    BuildDefaultCriteria(false);
    return true;
}

void CTarvelloDoc::Fail(CString reason)
{
    m_bSaveError = true;
    m_strLastError = std::move(reason);
}

std::optional<LoadedDataFile> CTarvelloDoc::ReadDataFileAt(const std::filesystem::path& path)
{
    // The status is taken before the read: a write by another instance in
    // between then shows as a change at the next poll, never the other way.
    auto status = ReadFileStatus(path);
    if (status && status->size > kMaxDataFileBytes) {
        Fail(CString(path.string() + kTooLarge));
        return std::nullopt;
    }
    // The cap holds also for a file that grows while it is read.
    auto file = ReadWholeFile(path, std::size_t(kMaxDataFileBytes));
    if (!file.ok || file.truncated) {
        Fail(CString(file.ok ? path.string() + kTooLarge : file.error));
        return std::nullopt;
    }
    int version = m_nFileVersion;
    if (auto peeked = PeekDataVersion(file.bytes))
        version = *peeked;
    auto read = ReadDataFile(file.bytes, version);
    if (!read.ok) {
        Fail(CString(read.error));
        return std::nullopt;
    }
    return LoadedDataFile{path, std::move(read.records), version, status};
}

bool CTarvelloDoc::TakeDataFile(LoadedDataFile file)
{
    if (!m_bReloading && !OnNewDocument())
        return false;
    m_arrDevices = std::move(file.records);
    NoteFloorChanged();
    m_bLSDataChanged = false;
    m_nFileVersion = file.version;
    m_strPathName = file.path;
    m_bModified = false;
    m_fileStatus = file.status;
    m_strLastError.Empty();

    m_bOpenedFromFile = true;
    ReadOpenSettings();
    if (!m_bReloading)
        RemoveStaleTemporaryFiles(m_strPathName, kStaleTemporaryAge);
    return true;
}

bool CTarvelloDoc::OnOpenDocument(const std::filesystem::path& path)
{
    auto file = ReadDataFileAt(path);
    return file && TakeDataFile(std::move(*file));
}

void CTarvelloDoc::MoveHeaderFirst()
{
    CHardware* header = FindFirstRecord(m_arrDevices, HWTYPE_HEADER);
    if (!header) {
        auto record = std::make_unique<CHardware>();
        record->m_nType = HWTYPE_HEADER;
        record->m_nLiveStat = m_nDataVersion;
        record->m_tModified = m_services.clock.Now();
        m_arrDevices.insert(m_arrDevices.begin(), std::move(record));
        return;
    }
    if (header != m_arrDevices.front().get()) {
        SwapHardware(*header, *m_arrDevices.front());
        NoteFloorChanged();
    }
}

bool CTarvelloDoc::OnSaveDocument(const std::filesystem::path& path)
{
    MoveHeaderFirst();
    auto bytes = WriteDataFile(m_arrDevices);
    std::string error;
    std::string notice;
    if (!WriteFileAtomically(path, bytes, error, &notice)) {
        Fail(CString(error));
        return false;
    }
    // Said once: the file then belongs to this user, whose later saves keep it.
    if (!notice.empty())
        AddMessageLog(platform::ScreenText::FromUtf8(notice));
    m_strPathName = path;
    m_bModified = false;
    m_fileStatus = ReadFileStatus(path);
    return true;
}

bool CTarvelloDoc::FileChangedOnDisk() const
{
    if (!HasPath())
        return false;
    return ReadFileStatus(m_strPathName) != m_fileStatus;
}

bool CTarvelloDoc::SaveModified()
{
    // No worker may run on records being released, saved or closed; a close
    // that is cancelled lets them go on.
    if (m_pLiveWork)
        m_pLiveWork->StopLiveWork();
    const bool closing = SaveModifiedWhileStopped();
    if (!closing && m_pLiveWork)
        m_pLiveWork->ResumeLiveWork();
    return closing;
}

void CTarvelloDoc::ReleaseLiveStatAtClose()
{
    if (!m_bLSOwner || !HasPath())
        return;
    // Never write over what another instance saved since this one looked:
    // take its records first, then release only a claim that is still ours.
    if (FileChangedOnDisk()) {
        m_bReloading = true;
        OnOpenDocument(m_strPathName);
        m_bReloading = false;
    }
    CHardware* owner = FindFirstRecord(m_arrDevices, HWTYPE_LS_OWNER);
    if (owner && owner->m_strName == m_strHostName && owner->m_strUsername == m_strUserName) {
        owner->m_nLiveStat = 0;
        owner->m_strName.Empty();
        owner->m_strUsername.Empty();
        OnSaveDocument(m_strPathName);
    }
    m_bLSOwner = false;
}

bool CTarvelloDoc::SaveModifiedWhileStopped()
{
    ReleaseLiveStatAtClose();
    if (!m_bModified)
        return true;
    auto answer = m_services.ui.ShowMessage("Save changes to " + GetTitle() + "?",
                                            platform::MessageButtons::YesNoCancel,
                                            platform::MessageIcon::Warning);
    if (answer == platform::MessageAnswer::Cancel)
        return false;
    if (answer == platform::MessageAnswer::No)
        return true;
    std::filesystem::path target = m_strPathName;
    if (target.empty()) {
        auto chosen = m_services.ui.ChooseFileToSave("Tarvello.tl");
        if (!chosen)
            return false;
        target = *chosen;
    }
    return OnSaveDocument(target);
}

std::optional<std::filesystem::path> CTarvelloDoc::SaveModifiedUnattended(const std::filesystem::path& recoveryFolder)
{
    if (m_pLiveWork)
        m_pLiveWork->StopLiveWork();
    ReleaseLiveStatAtClose();
    if (!m_bModified)
        return std::nullopt;
    if (HasPath()) {
        OnSaveDocument(m_strPathName);
        return std::nullopt;
    }
    // Named by the time and the process, so that the instances a session end
    // stops all at once never write over each other's.
    std::error_code failed;
    std::filesystem::create_directories(recoveryFolder, failed);
    const CString stamp = m_services.clock.Now().Format("%Y%m%d-%H%M%S");
    std::filesystem::path file;
    for (int attempt = 1; file.empty() || std::filesystem::exists(file, failed); ++attempt) {
        std::string name = "Untitled-" + stamp.str() + "-" + std::to_string(::getpid());
        if (attempt > 1) {
            name += '-';
            name += std::to_string(attempt);
        }
        file = recoveryFolder / (name + ".tl");
    }
    if (!OnSaveDocument(file)) {
        AddMessageLog("Error accessing datafile " + platform::ScreenText::OfPath(file));
        return std::nullopt;
    }
    AddMessageLog("Saved the untitled document to " + platform::ScreenText::OfPath(file));
    return file;
}

platform::ScreenText CTarvelloDoc::GetTitle() const
{
    return m_strPathName.empty() ? platform::ScreenText("Untitled")
                                 : platform::ScreenText::OfPath(m_strPathName.filename());
}
