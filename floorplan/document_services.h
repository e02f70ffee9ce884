// What the document needs from around it, passed in so that tests can give it
// a fake clock, screen, profile and registry.
#pragma once

#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "platform/cstring.h"
#include "platform/profile_store.h"
#include "platform/registry_store.h"
#include "platform/ui_services.h"

// Who this instance is: the names the owner records carry.
class HostInfo {
public:
    virtual ~HostInfo() = default;
    virtual CString HostName() const = 0;
    // The account running the program; stands in for this computer's logon name.
    virtual CString LoginName() const = 0;
};

class SystemHostInfo final : public HostInfo {
public:
    CString HostName() const override;
    CString LoginName() const override;
};

struct DocumentServices {
    platform::ProfileStore& profile;
    const platform::RegistryStore& registry;
    const platform::Clock& clock;
    platform::UiServices& ui;
    const HostInfo& host;
    // Where the device pictures are looked for, in order.
    std::vector<std::filesystem::path> pictureFolders;
};

// Where the device pictures are looked for: the working folder, then the
// program's own folders found from its executable, so that it works wherever
// it is started: res beside it (the build tree), ../share/tarvello (where it
// is installed), and the share folder it was configured for. Each folder once.
std::vector<std::filesystem::path> PictureFoldersFor(const std::filesystem::path& program,
                                                     const std::filesystem::path& workingFolder);
// The folders for this process: its executable and its working folder.
std::vector<std::filesystem::path> DefaultPictureFolders();
