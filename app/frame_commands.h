// What the main frame asks of the application: the document's life cycle and
// the About box. The frame only dispatches; tests give it a recording fake.
#pragma once

#include <filesystem>

#include "floorplan/recent_files.h"

class FrameCommands {
public:
    virtual ~FrameCommands() = default;

    // Each returns false when nothing changed (the user cancelled, or the file
    // could not be read or written); the frame then leaves its title alone.
    virtual bool NewDocument() = 0;
    virtual bool OpenDocumentFile(const std::filesystem::path& path) = 0;
    virtual bool SaveDocument() = 0;
    virtual bool SaveDocumentAs() = 0;
    // Before the frame closes: false keeps it open.
    virtual bool CloseDocument() = 0;
    virtual void ShowAbout() = 0;

    virtual RecentFileList& RecentFiles() = 0;
};
