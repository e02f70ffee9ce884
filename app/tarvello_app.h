// The application object: settings, the one document and its view, the main
// frame, the command line, and the document commands of the File menu.
#pragma once

#include <filesystem>
#include <memory>

#include <wx/app.h>
#include <wx/weakref.h>

#include "app/frame_commands.h"
#include "app/main_frame.h"
#include "app/modal_dialogs.h"
#include "floorplan/document.h"
#include "floorplan/recent_files.h"
#include "floorplan/view_core.h"
#include "platform/wx/wx_ui_services.h"

class CTarvelloApp final : public wxApp, public FrameCommands {
public:
    bool OnInit() override;
    int OnExit() override;

    bool NewDocument() override;
    // File Open, a recent file or a file dropped on the window: the file is
    // read before the open document is closed. A file that cannot be read
    // leaves the current document as it was and leaves the recent files.
    bool OpenDocumentFile(const std::filesystem::path& path) override;
    // Through the view's save, which logs the outcome; an unnamed document
    // asks for a name first.
    bool SaveDocument() override;
    bool SaveDocumentAs() override;
    // Asks about unsaved changes; false when the user cancelled the close.
    bool CloseDocument() override;
    void ShowAbout() override;
    RecentFileList& RecentFiles() override { return *m_recentFiles; }

    CTarvelloDoc& Document() { return *m_document; }

private:
    // SIGTERM, SIGHUP and SIGINT (kill, the end of the desktop session,
    // Ctrl+C) close the program as File > Exit does, without waiting for the
    // user: Live Stat is released, unsaved changes are saved, the program ends.
    static void OnEndSignal(int signal);
    void EndSession();
    bool m_bEndingSession = false;
    ModalDialogs m_modalDialogs;

    std::unique_ptr<platform::ProfileStore> m_profile;
    std::unique_ptr<platform::RegistryStore> m_registry;
    platform::SystemClock m_clock;
    SystemHostInfo m_host;
    std::unique_ptr<platform::WxUiServices> m_ui;
    std::unique_ptr<RecentFileList> m_recentFiles;
    std::unique_ptr<CTarvelloDoc> m_document;
    std::unique_ptr<CTarvelloView> m_view;
    wxWeakRef<CMainFrame> m_frame; // owned by wx
};

wxDECLARE_APP(CTarvelloApp);
