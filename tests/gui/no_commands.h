// The application's side of the main frame for tests that need a frame but
// none of its document commands: nothing is opened or saved, a close is let through.
#pragma once

#include "app/frame_commands.h"

class NoCommands final : public FrameCommands {
public:
    explicit NoCommands(platform::ProfileStore& profile) : recent(profile) {}
    bool NewDocument() override { return false; }
    bool OpenDocumentFile(const std::filesystem::path&) override { return false; }
    bool SaveDocument() override { return false; }
    bool SaveDocumentAs() override { return false; }
    bool CloseDocument() override { return true; }
    void ShowAbout() override {}
    RecentFileList& RecentFiles() override { return recent; }
    RecentFileList recent;
};
