#include "app/tarvello_app.h"

#include <csignal>
#include <cstdlib>
#include <cstdio>

#include <wx/image.h>

#include "app/about_dialog.h"
#include "app/first_paint_signal.h"
#include "floorplan/gui/floor_canvas.h"
#include "floorplan/open_data_file.h"
#include "floorplan/startup_settings.h"
#include "livestat/live_probes_system.h"
#include "livestat/live_stat_runner.h"
#include "platform/file_type_registration.h"
#include "platform/user_folders.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_manager.h"

wxIMPLEMENT_APP_NO_MAIN(CTarvelloApp);


bool CTarvelloApp::OnInit()
{
    SetAppName("Tarvello Zozi!");
    SetAppDisplayName("Tarvello Zozi!");
    wxInitAllImageHandlers();

    m_profile = std::make_unique<platform::ProfileStore>(platform::ProfileStore::DefaultPath());
    m_registry = std::make_unique<platform::RegistryStore>(platform::RegistryStore::DefaultFolder());
    m_recentFiles = std::make_unique<RecentFileList>(*m_profile);
    WriteMissingDefaults(*m_profile);

    m_ui = std::make_unique<platform::WxUiServices>(nullptr, [this](int id) {
        if (m_view)
            m_view->OnTimer(id);
    });
    m_document = std::make_unique<CTarvelloDoc>(DocumentServices{
        *m_profile, *m_registry, m_clock, *m_ui, m_host, DefaultPictureFolders()});
    // Refusals of the settings file, start-up's included, go to the log.
    m_profile->SetNoticeHandler([this](const platform::ScreenText& notice) {
        if (m_document)
            m_document->AddMessageLog(notice);
    });
    m_view = std::make_unique<CTarvelloView>(*m_document, *m_ui);
    m_view->AttachLiveStatRunner(std::make_unique<ThreadedLiveStatRunner>(
        std::make_unique<SystemLiveProbes>(), LiveStatRunFlags{m_document->m_bLSOwner, m_document->m_bLSNow},
        m_clock));
    // A client that cannot start leaves the view working; "SNMPGet" rows then fail.
    try {
        g_SNMPManager.Startup();
    } catch (SNMPExceptionBase* failure) {
        const std::unique_ptr<SNMPExceptionBase> owned(failure);
    }

    // Registration problems never stop the program: it only affects double-clicks.
    const auto program = platform::ProgramPath();
    platform::RegisterFileTypeForUser(platform::DataHome(),
                                      program.empty() ? std::filesystem::path("tarvello") : program);

    // The file comes first, so that a file that cannot be read ends the
    // program before any window opens.
    if (argc > 1) {
        std::filesystem::path path(argv[1].utf8_string());
        if (!m_document->OnOpenDocument(path)) {
            std::fprintf(stderr, "tarvello: cannot open data file '%s': %s\n", path.c_str(),
                         m_document->LastError().c_str());
            return false;
        }
        m_recentFiles->Add(path);
    } else if (!m_document->OnNewDocument()) {
        return false;
    }

    auto* frame = new CMainFrame(*m_document, *m_view, *m_profile, *this); // wx owns top-level windows
    m_frame = frame;
    SetTopWindow(frame);
    m_ui->SetWindow(frame->Canvas());
    m_ui->SetMessageLogHandler([this] {
        if (m_frame)
            m_frame->MessageLogChanged();
    });
    m_view->OnInitialUpdate();
    SignalFirstPaintWhenAsked(*frame->Canvas());
    frame->Show();
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
        SetSignalHandler(signal, &CTarvelloApp::OnEndSignal);
    return true;
}

// Called from the event loop, not in the signal's own context.
void CTarvelloApp::OnEndSignal(int)
{
    wxGetApp().EndSession();
}

void CTarvelloApp::EndSession()
{
    if (m_bEndingSession)
        return;
    m_bEndingSession = true;
    m_modalDialogs.AnswerAtOnce();
    // An untitled document has no file to go to: its changes go to a
    // recovery file, which standard error names since the window is going.
    if (auto recovered = m_document->SaveModifiedUnattended(platform::ProgramDataHome() / "recovery"))
        std::fprintf(stderr, "tarvello: the untitled document was saved to '%s'\n", recovered->c_str());
    else if (m_document->IsModified())
        std::fprintf(stderr, "tarvello: unsaved changes could not be saved: %s\n", m_document->LastError().c_str());
    // A question still open runs a loop of its own that only an answer ends;
    // with the records saved and Live Stat given back, nothing is left that
    // must wait for it.
    if (m_modalDialogs.AnyOpen()) {
        std::fflush(stderr);
        std::_Exit(0);
    }
    // The document is closed already: the frame goes without asking again.
    if (m_frame)
        m_frame->Close(true);
    else
        ExitMainLoop();
}

int CTarvelloApp::OnExit()
{
    if (m_view)
        m_view->OnDestroy();
    // Only after every worker has been joined: no SNMP request can still run.
    g_SNMPManager.Cleanup();
    m_view.reset();
    if (m_profile)
        m_profile->SetNoticeHandler({});
    m_document.reset();
    m_ui.reset();
    return wxApp::OnExit();
}

bool CTarvelloApp::NewDocument()
{
    if (!CloseDocument() || !m_document->OnNewDocument())
        return false;
    m_view->OnInitialUpdate();
    return true;
}

bool CTarvelloApp::OpenDocumentFile(const std::filesystem::path& path)
{
    switch (OpenAnotherDataFile(*m_document, *m_view, path)) {
    case OpenOutcome::Opened:
        m_recentFiles->Add(path);
        return true;
    case OpenOutcome::NotRead:
        m_recentFiles->Remove(path);
        return false;
    case OpenOutcome::Cancelled:
        break;
    }
    return false;
}

bool CTarvelloApp::SaveDocument()
{
    if (!m_document->HasPath())
        return SaveDocumentAs();
    m_view->SaveChanges();
    return true;
}

bool CTarvelloApp::SaveDocumentAs()
{
    const std::filesystem::path suggested =
        m_document->HasPath() ? m_document->GetPathName().filename() : std::filesystem::path("Tarvello.tl");
    auto path = m_ui->ChooseFileToSave(suggested);
    if (!path)
        return false;
    // One save through the view's steps (log line, file status); a file that
    // could not be written leaves the document on its old name.
    const auto previous = m_document->GetPathName();
    m_document->SetPathName(*path);
    if (!m_view->SaveChanges()) {
        m_document->SetPathName(previous);
        // The retry would go to the old name, whose own failures are yet to be told.
        m_view->m_bSaveRetry = false;
        m_view->m_dataFileWatch.saveFailureLogged = false;
        return false;
    }
    m_recentFiles->Add(*path);
    // The automatic export is a setting of each data file.
    m_view->ReadAutoExportSetting();
    return true;
}

bool CTarvelloApp::CloseDocument()
{
    return m_document->SaveModified();
}

void CTarvelloApp::ShowAbout()
{
    CAboutDlg dialog(m_frame);
    dialog.ShowModal();
}
