/*
 * Runs one text export from stored settings to finished file. ExportToTextFile loads the settings
 * into the list's m_export, lets the dialog edit a copy, checks the target, and hands the bytes
 * from ListExportBytes to WriteExportFile. EmitExport alone knows the line layout and passes each
 * piece to a callback, which appends it and cleans comments. The settings suffix must already be
 * in m_export, since it is part of every profile name read or written here.
 */
#include "floorplan/list_export.h"

#include <algorithm>

#include "floorplan/list_export_file.h"
#include "floorplan/startup_settings.h"

namespace {

// A stored integer of this value counts as absent.
constexpr int kAbsent = 99;
constexpr const char* kCreateError = "Error creating export file!";
constexpr const char* kWriteError = "Error writing export file!";

// The header names differ from the List View's headings ("Pri", "\Text").
constexpr const char* kHeaderNames[] = {
    "Modified", "LS",          "Pri",       "Reminder", "To Do",  "Device", "Name",   "IP Address",
    "Username", "MAC Address", "to Jack/#", "Comment",  "/ Text", "\\Text", "- Text", "| Text",
};

// Ties a profile option to its settings member, so reading and writing back can loop over one
// table in two orders.
struct IntOption {
    const char* name;
    bool ListExportSettings::*member;
    bool whenAbsent;
};

// In the order in which an export reads them.
constexpr IntOption kReadOrder[] = {
    {"ExportTab", &ListExportSettings::m_bExportTab, true},
    {"ExportQuoteAll", &ListExportSettings::m_bExportQuoteAll, false},
    {"ExportQuoteComment", &ListExportSettings::m_bExportQuoteComment, false},
    {"ExportIncludeHeader", &ListExportSettings::m_bExportIncludeHeader, false},
    {"ExportAuto", &ListExportSettings::m_bExportAuto, false},
};

// In the order in which the dialog's OK writes them back.
constexpr IntOption kWriteOrder[] = {kReadOrder[1], kReadOrder[2], kReadOrder[3], kReadOrder[0], kReadOrder[4]};

std::string Key(std::string_view option, const CString& suffix)
{
    return std::string(option) + suffix.str();
}

void ReadSettings(platform::ProfileStore& profile, ListExportSettings& settings)
{
    const CString& suffix = settings.m_strSettingsSuffix;
    for (const auto& option : kReadOrder) {
        const std::string key = Key(option.name, suffix);
        int value = profile.GetProfileInt(kSettingsSection, key, kAbsent);
        // A missing ExportTab becomes 1 and the other options 0. The default is stored at once, so
        // the next export finds it.
        if (value == kAbsent) {
            value = option.whenAbsent ? 1 : 0;
            profile.WriteProfileInt(kSettingsSection, key, value);
        }
        // Any non-zero number, such as 5, reads as on; writing back turns it into 1.
        settings.*option.member = value != 0;
    }
    // Any length is read; only an absent value is created, empty.
    auto readText = [&](std::string_view option) {
        const std::string key = Key(option, suffix);
        auto value = profile.ReadString(kSettingsSection, key);
        if (!value)
            profile.WriteProfileString(kSettingsSection, key, CString());
        return value.value_or(CString());
    };
    settings.m_strExportFileName = readText("ExportFilename");
    settings.m_strCustomDelimiter = readText("ExportCustomText");
}

void WriteBack(platform::ProfileStore& profile, const ListExportSettings& settings)
{
    const CString& suffix = settings.m_strSettingsSuffix;
    profile.WriteProfileString(kSettingsSection, Key("ExportFilename", suffix), settings.m_strExportFileName);
    profile.WriteProfileString(kSettingsSection, Key("ExportCustomText", suffix), settings.m_strCustomDelimiter);
    for (const auto& option : kWriteOrder)
        profile.WriteProfileInt(kSettingsSection, Key(option.name, suffix), settings.*option.member ? 1 : 0);
}

// Every piece of the file in order: the header names, the cells, the quotes,
// the separators and the line ends. `comment` marks the text of a Comment
// cell, whose line breaks become blanks.
template <class Emit>
void EmitExport(const ListViewModel& list, const ListExportSettings& format, Emit&& emit)
{
    // The tab option wins: the custom text is then ignored but stays in the settings.
    const std::string_view separator =
        format.m_bExportTab ? std::string_view("\t") : format.m_strCustomDelimiter.view();
    const bool quoteComment = format.m_bExportQuoteAll || format.m_bExportQuoteComment;
    auto field = [&](int column, std::string_view text, bool comment) {
        // The heading of the Comment column follows the same rule as its cells. With only the
        // comment option on, it is the one quoted field in each line.
        const bool quoted = column == LISTCOL_COMMENT ? quoteComment : format.m_bExportQuoteAll;
        // Column 1 opens the line, so a separator comes before each later field and none trails at
        // the end.
        if (column > 1)
            emit(separator, false);
        if (quoted)
            emit("\"", false);
        emit(text, comment);
        if (quoted)
            emit("\"", false);
    };
    if (format.m_bExportIncludeHeader) {
        // Column 0 is not exported, hence the start at 1 and the shift by one into the names.
        for (int column = 1; column < kListColumnCount; ++column)
            field(column, kHeaderNames[column - 1], false);
        emit("\r\n", false);
    }
    for (std::size_t i = 0; i < list.RowCount(); ++i) {
        const ListRow& row = list.Row(i);
        for (int column = 1; column < kListColumnCount; ++column)
            field(column, row.Cell(column), column == LISTCOL_COMMENT);
        emit("\r\n", false);
    }
}

} // namespace

std::string ListExportBytes(const ListViewModel& list, const ListExportSettings& format)
{
    // One pass over the rows, which are too many to walk twice cheaply.
    constexpr std::size_t kTypicalLineBytes = 128;
    std::string out;
    // One line more than the rows leaves room for the header: 10 rows reserve 11 * 128 = 1408
    // bytes. Longer lines only make the string grow.
    out.reserve((list.RowCount() + 1) * kTypicalLineBytes);
    EmitExport(list, format, [&out](std::string_view piece, bool comment) {
        // Only the piece just added is cleaned, from its first byte on. "a\r\nb" ends up as "a",
        // two blanks and "b", with its length unchanged.
        const std::size_t at = out.size();
        out += piece;
        if (comment)
            std::replace_if(out.begin() + std::ptrdiff_t(at), out.end(),
                            [](char c) { return c == '\r' || c == '\n'; }, ' ');
    });
    return out;
}

CString ExportSettingsSuffix(const std::filesystem::path& dataFile)
{
    if (dataFile.empty())
        return {};
    std::error_code error;
    const auto full = std::filesystem::absolute(dataFile, error);
    // Normalizing works on the text alone: "/d/x/../a" gives "/d/a", but links are not resolved,
    // so a file reached through two links has two sets of settings. If no absolute path can be
    // formed, the path is used as given.
    return CString((error ? dataFile : full.lexically_normal()).string());
}

ExportResult ExportToTextFile(ListViewModel& list, const ExportEnvironment& environment,
                              ExportDialog* interactive)
{
    auto& settings = list.m_export;
    auto& ui = environment.ui;
    settings.m_strExportFileName.Empty();
    ReadSettings(environment.profile, settings);

    if (interactive) {
        // The dialog works on a copy, so Cancel leaves the list's settings as just read and skips
        // the write-back.
        ListExportSettings edited = settings;
        if (!interactive->Run(edited))
            return {};
        settings = edited;
        WriteBack(environment.profile, settings);
    } else if (!settings.m_bExportAuto) {
        return {};
    }

    // The message box shows only the fixed text; the reason goes into the log text.
    auto fail = [&](const char* message, const std::string& reason) {
        if (interactive)
            ui.ShowMessage(message, platform::MessageButtons::Ok, platform::MessageIcon::Stop);
        return ExportResult{ExportOutcome::Failed, CString(message) + " " + CString(reason)};
    };
    const std::filesystem::path target(settings.m_strExportFileName.str());
    // Checked before the overwrite question, so that nobody is asked about a target that would be
    // refused anyway.
    if (auto refusal = ExportTargetRefusal(target, environment.dataFile))
        return fail(kCreateError, *refusal);
    // An automatic export replaces an existing file without asking. Any answer but Yes ends as
    // NotWritten, not as a failure.
    if (interactive && ExportTargetExists(target) &&
        ui.ShowMessage("File already exist! Do you want to overwrite the file?", platform::MessageButtons::YesNo,
                       platform::MessageIcon::Stop) != platform::MessageAnswer::Yes)
        return {};

    const auto written =
        WriteExportFile(target, ListExportBytes(list, settings), environment.dataFile);
    // The failed step picks the message: a refusal or a failed creation gives the create error,
    // any other step the write error.
    if (!written.ok)
        return fail(written.failedStep == AtomicWriteStep::Create ? kCreateError : kWriteError, written.reason);
    return {ExportOutcome::Written, {}};
}
