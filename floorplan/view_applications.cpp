// The view's external applications: the "&Applications" menu rebuilt from the
// records, Tools > Add Applications.., the start of an application for each
// selected device, and the floor's context menu.
#include <algorithm>
#include <system_error>

#include "floorplan/view_core.h"
#include "livestat/command_template.h"

namespace {

// After the dialog the poll comes back sooner than usual, so that what other
// instances wrote meanwhile is read soon.
constexpr int kPollAfterApplicationsMs = 1000;
constexpr const char* kInsertedTextMacro = "$TLW";

// Runs a single text through the same formatting as a whole command line, so names and arguments
// look alike in the log.
CString Quoted(const CString& text)
{
    return ArgvForLog({text.str()});
}

// Gives the end of a log sentence that the caller begins with "not started: "; None yields an
// empty text, and callers ask only after a refusal.
CString RefusalText(CommandRefusal refusal)
{
    switch (refusal) {
    case CommandRefusal::NoProgram: return "it names no program";
    case CommandRefusal::MacroInProgram: return "its program must be written out, not taken from a field";
    case CommandRefusal::NulInTemplate: return "its command line holds a NUL character";
    case CommandRefusal::NulInValue: return "a field holds a NUL character";
    case CommandRefusal::None: break;
    }
    return {};
}

} // namespace

// The menu is emptied before it is filled, or each call would add the applications again. The
// peers come last, so that they find the finished menu.
void CTarvelloView::UpdateApplicationsMenu()
{
    auto& menu = m_document.m_menuApps;
    menu.RemoveAllItems();
    FillApplicationsMenu(m_document.m_arrDevices, menu);
    m_peers->RefillMarkerList();
    m_peers->RebuildApplicationsMenu();
}

// The edited records are saved first, then counted and turned into the menu, and only then does
// polling resume.
void CTarvelloView::OnToolsAddApplications(ExternalAppsDialog& dialog)
{
    if (IsWaitingForLiveStat())
        return;
    // The dialog edits the application records: no reload may replace them meanwhile.
    m_ui.KillTimer(TIMER_DATAFILE);
    dialog.Run(m_document);
    SaveChanges();
    m_document.RecountObjects();
    UpdateApplicationsMenu();
    m_ui.SetTimer(TIMER_DATAFILE, kPollAfterApplicationsMs);
}

// Starts the chosen application once for each selected object on the floor. The template is split
// once and tried without a device, the user is asked for text if it needs any, and then the
// arguments are built and started device by device.
void CTarvelloView::OnApplicationCommand(int id, InsertTextPrompt& prompt)
{
    auto& records = m_document.m_arrDevices;
    const CDynamicMenuItem* item = m_document.m_menuApps.FindItem(id);
    const CHardware* application = item ? FindMenuApplication(records, *item) : nullptr;
    if (!application)
        return;
    // Name and command line (kept in m_strJack for an application) are copied out, so the record
    // itself is not used after this point.
    const CString name = application->m_strName;
    const CString command = application->m_strJack;
    const auto words = SplitCommandTemplate(command.view(), IsApplicationMacro);

    auto selectedOnFloor = [](const auto& record) { return IsOnFloor(record->m_nType) && record->m_bSelected; };
    // With nothing selected the command ends here, before any question or log entry.
    if (std::none_of(records.begin(), records.end(), selectedOnFloor))
        return;
    // What the template itself refuses is told once, before anything is asked.
    const CHardware noDevice;
    // A trial run with a blank device, used only for its refusal; its arguments are dropped.
    // Without it, a faulty template would be logged again for every selected device.
    const auto shape = BuildCommandArgv(
        words, [&](std::string_view code) { return ApplicationMacroValue(code, noDevice, CString()); });
    if (shape.refusal != CommandRefusal::None) {
        LogMessage("Application " + Quoted(name) + " not started: " + RefusalText(shape.refusal), true);
        return;
    }
    if (UsesMacro(words, kInsertedTextMacro)) {
        // A reload while the question is open would replace the devices.
        m_ui.KillTimer(TIMER_DATAFILE);
        std::optional<CString> text = prompt.Ask(command, m_apps.insertedText);
        // Restarted before the answer is looked at, so that cancelling resumes the poll too. A
        // cancelled question leaves the earlier text in place to be offered next time.
        m_ui.SetTimer(TIMER_DATAFILE, kDataFilePollMs);
        if (!text)
            return;
        m_apps.insertedText = *text;
    }
    for (const auto& record : records) {
        if (!selectedOnFloor(record))
            continue;
        const CHardware& device = *record;
        const auto built = BuildCommandArgv(words, [&](std::string_view code) {
            return ApplicationMacroValue(code, device, m_apps.insertedText);
        });
        // A refusal here comes from this device's own values, so only this device is skipped and
        // the others still start.
        if (built.refusal != CommandRefusal::None) {
            LogMessage("Application " + Quoted(name) + " not started for " + Quoted(device.m_strName) +
                           ": " + RefusalText(built.refusal),
                       true);
            continue;
        }
        StartApplication(name, built.argv);
    }
}

// Needs at least the program in argv, since the failure message reads its first element.
void CTarvelloView::StartApplication(const CString& name, const std::vector<std::string>& argv)
{
    // A starter that is already set is used as it is; otherwise one is made at the first start,
    // owned by the view's state and used again for later ones.
    if (!m_apps.starter) {
        m_apps.ownStarter = std::make_unique<platform::ReapingProgramStarter>();
        m_apps.starter = m_apps.ownStarter.get();
    }
    const platform::StartedProgram started = m_apps.starter->Start(argv);
    if (started.started) {
        CString pid;
        pid.Format(" (process %d): ", int(started.pid));
        LogMessage("Application " + Quoted(name) + " started" + pid + ArgvForLog(argv), false);
        return;
    }
    LogMessage("Application " + Quoted(name) + " could not start " + ArgvForLog({argv.front()}) + ": " +
                   CString(std::generic_category().message(started.error)),
               true);
}

// Returns true when no marking is pending. Otherwise the pending ID becomes the selected marker
// and is cleared, so it is used up by one call, and the result is false.
bool CTarvelloView::OnContextMenu()
{
    if (m_nMarkingID == 0)
        return true;
    m_nSelMarkerID = m_nMarkingID;
    m_nMarkingID = 0;
    m_ui.RequestRedraw();
    return false;
}
