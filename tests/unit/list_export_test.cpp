// The text export as another program reads it: the exact bytes of every
// quoting, header and separator choice, the settings each data file keeps
// under its own full path, the questions, the automatic export after changes,
// and the targets it refuses so that the shared data file and the last good
// export are never lost.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "floorplan/view_core.h"
#include "support/document_fixture.h"
#include "support/file_size_limit.h"

using testing_support::DocumentFixture;
using testing_support::FileSizeLimit;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that CR LF arrives unchanged. A file that cannot be opened reads as empty, so
// a comparison with expected text also fails when the export was not written at all.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream is a temporary and closes at the end of the
// statement, so the bytes are in the file before the test goes on.
void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// "~" stands for the separator and "$" for CR LF, so that one line serves
// every separator.
std::string Lines(std::string_view pattern, std::string_view separator)
{
    // With ";" as separator the pattern "a~b$" becomes "a;b" and CR LF. An empty separator simply
    // drops each "~". The two marks cannot stand for themselves, so no expected text may contain
    // them.
    std::string bytes;
    for (char c : pattern) {
        if (c == '~')
            bytes += separator;
        else if (c == '$')
            bytes += "\r\n";
        else
            bytes += c;
    }
    return bytes;
}

// What the user chooses in the Export dialog.
ListExportSettings Choices(const std::filesystem::path& file, const char* custom, bool tab, bool quoteAll,
                           bool quoteComment, bool header, bool autoExport)
{
    // The settings suffix is not set here. ScriptedExportDialog puts back the one the view
    // offered.
    ListExportSettings choices;
    choices.m_strExportFileName = file.string();
    choices.m_strCustomDelimiter = custom;
    choices.m_bExportTab = tab;
    choices.m_bExportQuoteAll = quoteAll;
    choices.m_bExportQuoteComment = quoteComment;
    choices.m_bExportIncludeHeader = header;
    choices.m_bExportAuto = autoExport;
    return choices;
}

// Plays the user's part in the Export dialog. Without an answer it returns false and leaves the
// settings alone, as Cancel does; with one it hands back those choices as OK does, on each run
// until the test changes the answer.
class ScriptedExportDialog final : public ExportDialog {
public:
    bool Run(ListExportSettings& settings) override
    {
        // Recorded before the answer overwrites the settings, so a test sees what the view offered
        // and not what the user chose.
        offered.push_back(settings);
        if (!answer)
            return false;
        // The dialog edits the choices, never which data file they belong to.
        const CString suffix = settings.m_strSettingsSuffix;
        // The assignment replaces the whole structure, including the suffix. Without saving it
        // before and restoring it after, the choices would no longer belong to the data file they
        // were offered for.
        settings = *answer;
        settings.m_strSettingsSuffix = suffix;
        return true;
    }
    std::optional<ListExportSettings> answer; // nothing: Cancel
    std::vector<ListExportSettings> offered;
};

// Starts each test with a saved document of three records, two of them listed. The expected texts
// below are written for exactly these records, so a change to a record here needs the same change
// there.
class TextExport : public ::testing::Test {
protected:
    TextExport()
    {
        auto& doc = f.doc();
        EXPECT_TRUE(doc.OnNewDocument());
        CHardware& first = Add(HWTYPE_COMPUTER, 1, "ws-01");
        // This is 12/17/08 14:05:09 in UTC, the text that kRows expects for it.
        first.m_tModified = CTime(1229522709);
        first.m_nLiveStat = LIVESTAT_ON;
        first.m_nPriority = 3;
        // Each CR and each LF turns into one space in the export, so that a record stays on one
        // line: two spaces after "two", one after "lines" and one at the end.
        first.m_strComment = "two\r\nlines\nend\r";
        CHardware& second = Add(HWTYPE_PRINTER, 2, "p\"r\tn");
        second.m_tModified = CTime(1229522710);
        second.m_nPriority = 5;
        second.m_strComment = "x";
        // This record is in the data file but not in the list. An export that went through the
        // records instead of the listed rows would show it.
        Add(HWTYPE_SWITCH, 3, "hidden").m_tModified = CTime(1229522711);
        // Saving gives the document its path, under which the export settings are kept. It comes
        // before OnInitialUpdate, which reads the automatic export setting.
        EXPECT_TRUE(doc.OnSaveDocument(dataFile));
        // Has to come before the filter is set, because it lists every kind again.
        view.OnInitialUpdate();
        // The rows as listed: id order, Switches hidden.
        view.m_listView.ToggleKind(HWTYPE_SWITCH);
        // SortByColumn flips the direction before it sorts, so false here gives ascending ids.
        view.m_listView.m_bSortAscending = false;
        view.m_listView.SortByColumn(LISTCOL_ID);
    }

    // The array holds pointers, so the returned reference stays good while later records are
    // added.
    CHardware& Add(int type, int id, const char* name)
    {
        auto& records = f.doc().m_arrDevices;
        records.push_back(std::make_unique<CHardware>());
        records.back()->m_nType = type;
        records.back()->m_nRecID = id;
        records.back()->m_strName = name;
        return *records.back();
    }
    // A setting's name is the option followed directly by the full path of the data file, so two
    // data files do not share their export choices.
    std::string Key(const char* option) const { return option + suffix; }
    // An empty result means that the setting was never written, which the tests tell apart from a
    // stored 0.
    std::optional<int> Int(const char* option) const { return f.profile.ReadInt("Settings", Key(option)); }
    std::optional<CString> Text(const char* option) const { return f.profile.ReadString("Settings", Key(option)); }
    void Store(const char* option, int value) { f.profile.WriteProfileInt("Settings", Key(option), value); }
    void Store(const char* option, const std::string& value)
    {
        f.profile.WriteProfileString("Settings", Key(option), CString(value));
    }
    // The automatic export of this data file into `target`.
    void AutoExportTo(const fs::path& target)
    {
        Store("ExportAuto", 1);
        Store("ExportFilename", target.string());
        // Storing the settings is not enough: AutoExport does nothing until the view has read the
        // setting as on, so this call has to come between.
        view.ReadAutoExportSetting();
        view.AutoExport();
    }
    std::vector<std::string> Log() const { return testing_support::LogTexts(*f.document); }

    // The members are initialised in the order they stand here: the paths need the folder, the
    // suffix needs the data file path, and the view needs the document. The view comes last and so
    // is destroyed first.
    DocumentFixture f;
    fs::path dataFile = f.dir / "floor.tl";
    fs::path target = f.dir / "export.txt";
    std::string suffix = dataFile.string();
    CTarvelloView view{f.MakeDocument(), f.ui};
};

// The list has 17 columns but a line has 16 fields and so 15 separators, because the id is not
// exported. Fields without text keep their separators, which holds the later columns in place.
const char* const kRows = "12/17/08 14:05:09~Active~3~~~Computer~ws-01~~~~~two  lines end ~~~~$"
                          "12/17/08 14:05:10~~5~~~Printer~p\"r\tn~~~~~x~~~~$";
// With everything quoted, an empty field is written as a pair of quotes and not left out.
const char* const kRowsQuoted =
    "\"12/17/08 14:05:09\"~\"Active\"~\"3\"~\"\"~\"\"~\"Computer\"~\"ws-01\"~\"\"~\"\"~\"\"~\"\"~"
    "\"two  lines end \"~\"\"~\"\"~\"\"~\"\"$"
    "\"12/17/08 14:05:10\"~\"\"~\"5\"~\"\"~\"\"~\"Printer\"~\"p\"r\tn\"~\"\"~\"\"~\"\"~\"\"~\"x\"~\"\"~\"\"~\"\"~"
    "\"\"$";
// Only the Comment field gets quotes; the other fields are as in kRows.
const char* const kRowsCommentQuoted = "12/17/08 14:05:09~Active~3~~~Computer~ws-01~~~~~\"two  lines end \"~~~~$"
                                       "12/17/08 14:05:10~~5~~~Printer~p\"r\tn~~~~~\"x\"~~~~$";
const char* const kHeader =
    "Modified~LS~Pri~Reminder~To Do~Device~Name~IP Address~Username~MAC Address~to Jack/#~Comment~/ Text~"
    "\\Text~- Text~| Text$";
const char* const kHeaderQuoted =
    "\"Modified\"~\"LS\"~\"Pri\"~\"Reminder\"~\"To Do\"~\"Device\"~\"Name\"~\"IP Address\"~\"Username\"~"
    "\"MAC Address\"~\"to Jack/#\"~\"Comment\"~\"/ Text\"~\"\\Text\"~\"- Text\"~\"| Text\"$";
// Quoting the comment also quotes its heading, so header and rows treat the column alike.
const char* const kHeaderCommentQuoted =
    "Modified~LS~Pri~Reminder~To Do~Device~Name~IP Address~Username~MAC Address~to Jack/#~\"Comment\"~/ Text~"
    "\\Text~- Text~| Text$";

} // namespace

TEST_F(TextExport, BytesOfEveryQuotingHeaderAndSeparator)
{
    struct Case {
        bool quoteAll, quoteComment, header;
        std::string pattern;
    };
    // The row with both quoting choices on expects the same text as quoting all alone: the comment
    // is not quoted twice.
    const Case cases[] = {
        {false, false, false, kRows},
        {false, false, true, std::string(kHeader) + kRows},
        {true, false, true, std::string(kHeaderQuoted) + kRowsQuoted},
        {true, true, false, kRowsQuoted},
        {false, true, true, std::string(kHeaderCommentQuoted) + kRowsCommentQuoted},
    };
    // With the tab chosen the custom text is ignored, so the four custom texts have to give the
    // same bytes. With the tab off, an empty custom text leaves nothing between the fields. The
    // five formats thus run through eight separator choices each.
    for (const Case& c : cases)
        for (const char* custom : {"", ";", ", ", "||"})
            for (bool tab : {true, false}) {
                const auto format = Choices({}, custom, tab, c.quoteAll, c.quoteComment, c.header, false);
                EXPECT_EQ(ListExportBytes(view.m_listView, format), Lines(c.pattern, tab ? "\t" : custom))
                    << "quote all " << c.quoteAll << ", quote comment " << c.quoteComment << ", header "
                    << c.header << ", separator \"" << (tab ? "TAB" : custom) << '"';
            }
}

TEST_F(TextExport, FirstExportStoresTheDefaultsUnderTheDataFilesFullPath)
{
    ScriptedExportDialog dialog;
    // The dialog has no answer, so this run is cancelled, and whatever the profile holds
    // afterwards was written in spite of that.
    view.OnFileExport(dialog);
    ASSERT_EQ(dialog.offered.size(), 1u);
    const ListExportSettings& offered = dialog.offered[0];
    EXPECT_TRUE(offered.m_bExportTab);
    EXPECT_FALSE(offered.m_bExportQuoteAll || offered.m_bExportQuoteComment || offered.m_bExportIncludeHeader ||
                 offered.m_bExportAuto);
    EXPECT_EQ(offered.m_strExportFileName, "");

    // Cancel still leaves the defaults written, and nothing else.
    EXPECT_EQ(Int("ExportTab"), 1);
    for (const char* option : {"ExportQuoteAll", "ExportQuoteComment", "ExportIncludeHeader", "ExportAuto"})
        EXPECT_EQ(Int(option), 0) << option;
    // The result holds an empty text, so the setting does exist. A setting that was never written
    // would give no value and fail here.
    EXPECT_EQ(Text("ExportFilename"), CString());
    EXPECT_EQ(Text("ExportCustomText"), CString());
    EXPECT_FALSE(f.profile.ReadInt("Settings", "ExportTab")) << "the bare name belongs to unsaved documents";
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(TextExport, OkWritesTheChoicesBackAndTheListAsShown)
{
    ScriptedExportDialog dialog;
    // The target does not exist yet, so no overwrite question is due and the test can ask for no
    // messages at all.
    dialog.answer = Choices(target, ";", false, true, false, true, true);
    view.OnFileExport(dialog);
    EXPECT_EQ(FileBytes(target), Lines(std::string(kHeaderQuoted) + kRowsQuoted, ";"));
    EXPECT_EQ(Text("ExportFilename"), CString(target.string()));
    EXPECT_EQ(Text("ExportCustomText"), CString(";"));
    EXPECT_EQ(Int("ExportTab"), 0);
    EXPECT_EQ(Int("ExportQuoteAll"), 1);
    EXPECT_EQ(Int("ExportIncludeHeader"), 1);
    EXPECT_EQ(Int("ExportAuto"), 1);
    EXPECT_TRUE(view.m_listView.m_export.m_bExportAuto) << "the automatic export follows at once";
    EXPECT_TRUE(f.ui.messages.empty()) << "a good export says nothing";

    // The next export offers what was stored, also a value stored by another instance.
    Store("ExportQuoteComment", 5);
    // Cancels the second run, which needs only the offer.
    dialog.answer.reset();
    view.OnFileExport(dialog);
    ASSERT_EQ(dialog.offered.size(), 2u);
    EXPECT_EQ(dialog.offered[1].m_strExportFileName, CString(target.string()));
    EXPECT_EQ(dialog.offered[1].m_strCustomDelimiter, ";");
    EXPECT_FALSE(dialog.offered[1].m_bExportTab);
    EXPECT_TRUE(dialog.offered[1].m_bExportQuoteComment);
}

TEST_F(TextExport, AnExistingFileIsReplacedOnlyAfterYes)
{
    // The file has to exist beforehand, or the question is not asked.
    WriteBytes(target, "old export");
    ScriptedExportDialog dialog;
    dialog.answer = Choices(target, "", true, false, false, false, false);
    f.ui.answers = {platform::MessageAnswer::No};
    view.OnFileExport(dialog);
    EXPECT_EQ(FileBytes(target), "old export");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "File already exist! Do you want to overwrite the file?");
    EXPECT_EQ(f.ui.messages[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(f.ui.messages[0].icon, platform::MessageIcon::Stop);

    // The dialog gives the same choices again; only the answer to the question differs.
    f.ui.answers = {platform::MessageAnswer::Yes};
    view.OnFileExport(dialog);
    EXPECT_EQ(FileBytes(target), Lines(kRows, "\t"));
}

TEST_F(TextExport, AutomaticExportAsksNothingAndLogsOnlyWhatItWrote)
{
    WriteBytes(target, "old export");
    // Only the switch and the file name are stored. The other choices take their defaults, with
    // tabs, no quotes and no header, which is what kRows with tabs shows.
    AutoExportTo(target);
    EXPECT_EQ(FileBytes(target), Lines(kRows, "\t"));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(testing_support::CountLogged(f.doc(), "Auto exported to text file"), 1);

    // Another instance turned it off: the export reads the setting again and writes nothing.
    Store("ExportAuto", 0);
    // Brings the hidden Switch into the list. Had the next call exported in spite of the setting,
    // the file would now have a third line, so unchanged bytes prove that nothing was written.
    view.m_listView.ToggleKind(HWTYPE_SWITCH);
    view.AutoExport();
    EXPECT_EQ(FileBytes(target), Lines(kRows, "\t"));
    EXPECT_EQ(testing_support::CountLogged(f.doc(), "Auto exported to text file"), 1);
    EXPECT_FALSE(view.m_listView.m_export.m_bExportAuto);
    // The call before has set the view's own flag to off. AutoExport goes by that flag first, so
    // turning the setting on again has no effect until ReadAutoExportSetting or OnInitialUpdate
    // reads it.
    Store("ExportAuto", 1);
    view.AutoExport();
    EXPECT_EQ(FileBytes(target), Lines(kRows, "\t")) << "this instance decides by what it read last";
}

TEST_F(TextExport, InitialUpdateReadsTheAutomaticExportWithoutWritingIt)
{
    // The fixture has already run OnInitialUpdate once. That the setting is still missing, and not
    // 0, shows that the read writes no default.
    EXPECT_FALSE(Int("ExportAuto"));
    EXPECT_FALSE(view.m_listView.m_export.m_bExportAuto);
    Store("ExportAuto", 1);
    view.OnInitialUpdate();
    EXPECT_TRUE(view.m_listView.m_export.m_bExportAuto);
    EXPECT_EQ(view.m_listView.m_dwShownTypes, ListViewModel::kAllKinds) << "every kind is listed again";
}

TEST_F(TextExport, LongTextsAndTheUnsavedDocumentsBareNames)
{
    const std::string separator(300, '#');
    // Far longer than any real separator, so a value cut to a fixed length on the way shows in the
    // bytes.
    Store("ExportCustomText", separator);
    // The custom text counts only while the tab is off.
    Store("ExportTab", 0);
    AutoExportTo(target);
    EXPECT_EQ(FileBytes(target), Lines(kRows, separator));
    EXPECT_EQ(Text("ExportCustomText"), CString(separator)) << "a long value is read and kept";

    // Without a path the suffix is empty and the settings have their bare names. They are written
    // to the profile directly, because Store would still add the data file's path.
    f.doc().SetPathName({});
    const fs::path bare = f.dir / "unsaved.txt";
    f.profile.WriteProfileInt("Settings", "ExportAuto", 1);
    f.profile.WriteProfileString("Settings", "ExportFilename", CString(bare.string()));
    view.ReadAutoExportSetting();
    view.AutoExport();
    // Tabs again: the long separator belongs to the data file's name and does not reach the
    // unsaved document.
    EXPECT_EQ(FileBytes(bare), Lines(kRows, "\t"));
}

TEST_F(TextExport, RefusesTheDataFileFoldersAndSpecialFiles)
{
    const std::string data = FileBytes(dataFile);
    fs::create_symlink(dataFile, f.dir / "link.txt");
    // A hard link has a path of its own and is no symbolic link, so comparing paths does not
    // reveal it. The export has to see that both names lead to the same file.
    fs::create_hard_link(dataFile, f.dir / "second name.tl");
    fs::create_directory(f.dir / "folder");
    // Opening a fifo for writing normally waits for a reader, so an export that only opened its
    // target could hang here.
    ASSERT_EQ(::mkfifo((f.dir / "fifo").c_str(), 0600), 0);
    struct Case {
        fs::path target;
        std::string reason;
    };
    // The first three rows are three names for one file. In the "gone" row the folder is missing,
    // and the reason is the system's own text.
    const Case cases[] = {
        {dataFile, " is the data file"},
        {f.dir / "link.txt", " is the data file"},
        {f.dir / "second name.tl", " is the data file"},
        {f.dir / "folder", " is a folder"},
        {f.dir / "fifo", " is not a regular file"},
        {f.dir / "gone" / "export.txt", "No such file or directory"},
        {fs::path(), "no export file name"},
    };
    for (const Case& c : cases) {
        const auto before = Log().size();
        AutoExportTo(c.target);
        const auto log = Log();
        // Each refusal adds exactly one entry to the log, which starts with the general message
        // and gives the reason after it.
        ASSERT_EQ(log.size(), before + 1) << c.target;
        EXPECT_EQ(log.back().rfind("Error creating export file! ", 0), 0u) << log.back();
        EXPECT_NE(log.back().find(c.reason), std::string::npos) << log.back();
        EXPECT_EQ(FileBytes(dataFile), data) << c.target;
    }
    // The targets are still what they were: nothing took their place and nothing was put into the
    // folder.
    EXPECT_TRUE(fs::is_symlink(f.dir / "link.txt"));
    EXPECT_TRUE(fs::is_fifo(f.dir / "fifo"));
    EXPECT_TRUE(fs::is_empty(f.dir / "folder"));
    EXPECT_EQ(testing_support::CountLogged(f.doc(), "Auto exported to text file"), 0);

    ScriptedExportDialog dialog;
    dialog.answer = Choices(dataFile, "", true, false, false, false, false);
    view.OnFileExport(dialog);
    // The automatic attempts showed no message, so this one is from the dialog export alone. The
    // data file exists, so the overwrite question would have come as well had the refusal not come
    // first.
    ASSERT_EQ(f.ui.messages.size(), 1u) << "refused before the overwrite question";
    EXPECT_EQ(f.ui.messages[0].text, "Error creating export file!");
    EXPECT_EQ(f.ui.messages[0].icon, platform::MessageIcon::Stop);
    EXPECT_EQ(FileBytes(dataFile), data);
}

TEST_F(TextExport, AFailedWriteKeepsTheLastGoodExport)
{
    WriteBytes(target, "last good export");
    // The steps of AutoExportTo are written out so that only the export itself runs under the size
    // limit.
    Store("ExportAuto", 1);
    Store("ExportFilename", target.string());
    view.ReadAutoExportSetting();
    {
        FileSizeLimit limit;
        view.AutoExport();
    }
    EXPECT_EQ(FileBytes(target), "last good export");
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back().rfind("Error writing export file! ", 0), 0u) << Log().back();
    EXPECT_EQ(testing_support::CountLogged(f.doc(), "Auto exported to text file"), 0);
    // The failed export must also clean up after itself, so the whole folder is searched and not
    // just the place of the target.
    for (const auto& entry : fs::directory_iterator(f.dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary file is left: " << entry.path();

    ScriptedExportDialog dialog;
    dialog.answer = Choices(target, "", true, false, false, false, false);
    f.ui.answers = {platform::MessageAnswer::Yes};
    {
        FileSizeLimit limit;
        view.OnFileExport(dialog);
    }
    // The first message is the overwrite question and the second the error. Even after Yes the old
    // file has to survive until the new one is complete.
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[1].text, "Error writing export file!");
    EXPECT_EQ(FileBytes(target), "last good export");
}

TEST_F(TextExport, ALinkToAnotherFileStaysALink)
{
    const fs::path real = f.dir / "real.txt";
    WriteBytes(real, "old");
    // The target is now a link to an existing file. Putting a new file in the link's place would
    // leave "old" in real.txt and lose the link, so the export has to write to where the link
    // leads.
    fs::create_symlink(real, target);
    AutoExportTo(target);
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(FileBytes(real), Lines(kRows, "\t"));
}
