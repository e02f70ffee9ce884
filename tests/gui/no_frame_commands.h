// The application's side of the main frame for GUI tests that need none of
// its document commands: each does nothing, and a close is allowed.
#pragma once

#include "app/frame_commands.h"

class NoFrameCommands final : public FrameCommands {
public:
    explicit NoFrameCommands(platform::ProfileStore& profile) : m_recent(profile) {}
    bool NewDocument() override { return false; }
    bool OpenDocumentFile(const std::filesystem::path&) override { return false; }
    bool SaveDocument() override { return false; }
    bool SaveDocumentAs() override { return false; }
    bool CloseDocument() override { return true; }
    void ShowAbout() override {}
    RecentFileList& RecentFiles() override { return m_recent; }

private:
    RecentFileList m_recent;
};
