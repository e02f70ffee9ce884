// "Search in Text File" and "Search for File" read files that other programs
// write, named by criteria from the shared data file: the tests use real
// files, a FIFO and a device, and stop searches at a chosen line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "livestat/file_search.h"
#include "livestat/text_search.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// For tests that are not about stopping: the search runs to its natural end.
SearchContinues Always()
{
    return [] { return true; };
}

// Runs line searches on files in a temporary folder. Lines() fills in the usual arguments, so a
// test names just what it is about: field 0 is the whole line, and row 1 is a row whose result may
// be emptied.
class TextSearch : public testing::Test {
protected:
    CString Path(const char* name) const { return CString((dir / name).string()); }

    SearchOutcome Lines(const CString& path, const char* pattern, CString& result, int fieldNo = 0, int row = 1,
                        const SearchContinues& keepGoing = Always())
    {
        // The last argument chooses what is searched, false for the lines of a file and true for
        // file names. Each call uses a new CFileSearch, so no state passes from one search to the
        // next.
        return CFileSearch().Search(path, ",", fieldNo, row, pattern, result, keepGoing, false);
    }

    TempDir dir;
};

// Twelve lines, of which 10 and 12 match. The second match is there so that a search running on
// past the first one would be noticed.
std::string TenLines()
{
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += (i == 10 || i == 12 ? "Host PC" + std::to_string(i) + ",Up\n" : "noise " + std::to_string(i) + "\n");
    return text;
}

} // namespace

TEST_F(TextSearch, FirstMatchingLineIsReturnedAndNoLaterLineIsTested)
{
    WriteFile(dir / "log.txt", TenLines());
    int asked = 0;
    CString result;
    const auto outcome = Lines(Path("log.txt"), "host pc\\d+", result, 0, 1, [&asked] {
        ++asked;
        return true;
    });
    EXPECT_EQ(outcome.end, SearchEnd::Found);
    EXPECT_EQ(result, "Host PC10,Up") << "the line as read, in its own case";
    EXPECT_EQ(asked, 10);
}

TEST_F(TextSearch, StoppingBeforeTheMatchingLineEmptiesTheField)
{
    WriteFile(dir / "log.txt", TenLines());
    // The answer turns to no at question number stopAt. With 10 that is just before the matching
    // line would be tested, so the stop has to win over a match that is one step away.
    for (int stopAt : {1, 5, 10}) {
        int asked = 0;
        CString result;
        const auto outcome = Lines(Path("log.txt"), "host pc", result, 0, 3, [&] { return ++asked < stopAt; });
        EXPECT_EQ(outcome.end, SearchEnd::Stopped) << stopAt;
        EXPECT_EQ(result, "") << stopAt;
        EXPECT_EQ(asked, stopAt);
    }
}

TEST_F(TextSearch, RunFlagsStopTheSearchOnlyWhenBothAreOff)
{
    WriteFile(dir / "log.txt", "match\n");
    std::atomic<bool> owner = false;
    std::atomic<bool> now = false;
    // The callback is made once, before the flags change, and the later changes must still be
    // seen. It therefore has to look at the flags themselves and not at copies of their first
    // values.
    const auto keepGoing = WhileEitherRuns(owner, now);
    CString result;
    EXPECT_EQ(Lines(Path("log.txt"), "match", result, 0, 1, keepGoing).end, SearchEnd::Stopped);
    now = true;
    EXPECT_EQ(Lines(Path("log.txt"), "match", result, 0, 1, keepGoing).end, SearchEnd::Found);
    now = false;
    owner = true;
    EXPECT_EQ(Lines(Path("log.txt"), "match", result, 0, 1, keepGoing).end, SearchEnd::Found);
}

TEST_F(TextSearch, FieldOfTheMatchingLine)
{
    // The header line is passed over because it does not start with "PC7,". The quoted room holds
    // a comma, so a cut that ignored quotes would shift the fields after it.
    WriteFile(dir / "inventory.csv", "name,\"room 1, east\",serial\r\nPC7,\"room 2, west\",SN-42\r\n");
    struct Case {
        int fieldNo;
        const char* expected;
    };
    // The pattern is tried on the whole line and the field is cut out afterwards, so the line is
    // found through its first field whichever field is asked for. Field 4 does not exist: the
    // search still counts as found, with an empty result.
    for (const Case c : {Case{1, "PC7"}, Case{2, "\"room 2, west\""}, Case{3, "SN-42"}, Case{4, ""},
                         Case{0, "PC7,\"room 2, west\",SN-42"}}) {
        CString result;
        EXPECT_TRUE(Lines(Path("inventory.csv"), "^pc7,", result, c.fieldNo).Found());
        EXPECT_EQ(result, c.expected) << "field " << c.fieldNo << " (the CR of the line end is gone)";
    }
}

TEST_F(TextSearch, LineEndsAndBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* pattern;
        bool found;
        std::string line;
    };
    // One CR directly before the newline belongs to the line end: "a\r\r\n" leaves "a\r", and a CR
    // elsewhere stays in the line. The rows with a zero byte give their length, or the literal
    // would end early.
    const Case cases[] = {
        {"last line without newline", "first\nlast", "^last$", true, "last"},
        {"CRLF", "one\r\ntwo\r\n", "^two$", true, "two"},
        {"only the final CR goes", "a\r\r\nb\n", "^a\\r$", true, "a\r"},
        {"CR alone is no line end", "a\rb\n", "^b", false, ""},
        {"empty lines count", "\n\n\nx\n", "^$", true, ""},
        {"empty file", "", ".*", false, ""},
        {"zero byte inside a line", std::string("a\0b\n", 4), "a.b", true, std::string("a\0b", 3)},
        {"bytes above 0x7F are no UTF-8 error", "caf\xe9 \xff\xfe\n", "caf\xe9", true, "caf\xe9 \xff\xfe"},
        {"upper-case letters in the file match", "ERROR: Disk\n", "error: disk", true, "ERROR: Disk"},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "f.txt", c.bytes);
        CString result;
        const auto outcome = Lines(Path("f.txt"), c.pattern, result);
        EXPECT_EQ(outcome.Found(), c.found) << c.name;
        // Comparing as std::string takes in the length, so a result cut off at a zero byte does
        // not pass for the whole line.
        EXPECT_EQ(result.str(), c.line) << c.name;
    }
}

TEST_F(TextSearch, LongLinesAcrossReadChunks)
{
    // The lines are long enough to arrive in several reads, and the match stands at the very end
    // of the second. The expected length is 200,000 plus the 6 letters of "needle", so a piece
    // lost or doubled between reads shows.
    const std::string longLine(200'000, 'x');
    WriteFile(dir / "big.txt", longLine + "\n" + longLine + "needle\n");
    CString result;
    ASSERT_TRUE(Lines(Path("big.txt"), "needle", result).Found());
    EXPECT_EQ(result.GetLength(), 200'006);
}

// A file without line breaks is one line of any length: only its first MiB
// is kept and matched, the rest is skipped up to the next line break, and
// the outcome says so for the one log line.
TEST_F(TextSearch, ALineIsMatchedByItsFirstMebibyteOnly)
{
    constexpr std::size_t kMiB = 1024 * 1024;
    // The rows stand around the limit. In the first the match starts one byte too late. In the
    // second ten bytes too many are skipped and the next line is still found from its start, with
    // the cut reported although the matching line is whole. In the last, 6 letters after kMiB - 6
    // others fill the limit exactly, which must not count as cut.
    const struct {
        const char* name;
        std::string bytes;
        const char* pattern;
        SearchEnd end;
        std::size_t fieldLength;
        bool cut;
    } cases[] = {
        {"a match past the first MiB is not seen", std::string(kMiB, 'x') + "needle\nlast\n", "needle",
         SearchEnd::NotFound, 0, true},
        {"the next line is read from its start", std::string(kMiB + 10, 'x') + "\nneedle\n", "^needle$",
         SearchEnd::Found, 6, true},
        {"a match in the first MiB gives the first MiB", "needle" + std::string(3 * kMiB, 'y'), "^needle",
         SearchEnd::Found, kMiB, true},
        {"exactly one MiB is whole", std::string(kMiB - 6, 'x') + "needle\n", "needle$", SearchEnd::Found, kMiB,
         false},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "f.txt", c.bytes);
        CString result;
        const auto outcome = Lines(Path("f.txt"), c.pattern, result);
        EXPECT_EQ(outcome.end, c.end) << c.name;
        EXPECT_EQ(std::size_t(result.GetLength()), c.fieldLength) << c.name;
        EXPECT_EQ(outcome.lineCut, c.cut) << c.name;
    }
}

// Switching Live Stat off stops a search inside a long line too, not only
// between lines.
TEST_F(TextSearch, TheRunFlagsAreAskedWhileALongLineIsRead)
{
    // Eight MiB without a line break are one single line, so three questions can come up only if
    // the callback is also asked during reading. Asked once for each line, it would never reach
    // the third and the search would end as not found.
    WriteFile(dir / "f.txt", std::string(8 * 1024 * 1024, 'x'));
    int asked = 0;
    CString result;
    const auto outcome = Lines(Path("f.txt"), "needle", result, 0, 1, [&asked] { return ++asked < 3; });
    EXPECT_EQ(outcome.end, SearchEnd::Stopped);
    EXPECT_EQ(asked, 3);
}

TEST_F(TextSearch, WhatCannotBeReadIsNotFound)
{
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    // The last path holds a zero byte after the name of a real file. Passed on as a C string it
    // would open that file, so it has to be refused as a whole.
    const CString paths[] = {Path("missing.txt"), Path("fifo"), Path("folder"), "/dev/zero", "/dev/null", "",
                             CString(std::string("/etc/passwd\0x", 13))};
    for (const CString& path : paths) {
        for (int row : {0, 4}) {
            CString result = row == 0 ? "untouched" : "";
            // The empty pattern matches any line, so the outcome must come from the file being
            // refused and not from the matching.
            const auto outcome = Lines(path, "", result, 0, row);
            EXPECT_EQ(outcome.end, SearchEnd::NotReadable) << path.str();
            EXPECT_EQ(result, row == 0 ? "untouched" : "") << path.str();
        }
        // The modification time keeps to the same rule: no value for what is not a readable
        // regular file.
        EXPECT_FALSE(RegularFileModifiedTime(path)) << path.str();
    }
}

TEST_F(TextSearch, ReadErrorEmptiesTheResultOnEveryRow)
{
    // A regular file whose first read fails with EIO.
    const CString unreadable = "/proc/self/mem";
    // Unlike a file that is refused from the start or a search without a match, a read that breaks
    // off empties the result on row 0 too, because what was there no longer counts.
    for (int row : {0, 6}) {
        CString result = "before";
        EXPECT_EQ(Lines(unreadable, "", result, 0, row).end, SearchEnd::ReadError) << row;
        EXPECT_EQ(result, "") << row;
    }
}

TEST_F(TextSearch, NothingFoundLeavesRowZeroAlone)
{
    WriteFile(dir / "f.txt", "nothing here\n");
    CString result = "before";
    // On row 0 the earlier text stays when nothing matches, while on row 2 the same outcome
    // empties it.
    EXPECT_EQ(Lines(Path("f.txt"), "absent", result, 0, 0).end, SearchEnd::NotFound);
    EXPECT_EQ(result, "before");
    result = "before";
    EXPECT_EQ(Lines(Path("f.txt"), "absent", result, 0, 2).end, SearchEnd::NotFound);
    EXPECT_EQ(result, "");
}

TEST_F(TextSearch, PatternsThatDoNotCompileFailWithAReason)
{
    // The first line contains "(a" literally, so falling back to a plain text search for a broken
    // pattern would find it and fail the test.
    WriteFile(dir / "f.txt", "(a\nsecond line\n");
    for (const char* pattern : {"(a", "*a"}) {
        CString result;
        const auto outcome = Lines(Path("f.txt"), pattern, result);
        EXPECT_EQ(outcome.end, SearchEnd::PatternFailed) << pattern;
        ASSERT_TRUE(outcome.patternFailure) << pattern;
        EXPECT_EQ(outcome.patternFailure->kind, RegexFailure::Kind::Compile) << pattern;
        EXPECT_FALSE(outcome.patternFailure->message.IsEmpty());
        EXPECT_EQ(result, "");
    }
}

// A line on which the pattern hits a matching limit does not match; the
// lines after it are still tried, and the limit is reported for one log line.
TEST_F(TextSearch, ALineThatHitsAMatchingLimitDoesNotMatchAndTheSearchGoesOn)
{
    WriteFile(dir / "f.txt", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!\n(a\nsecond line\n");
    const struct {
        const char* pattern;
        SearchEnd end;
        const char* line;
    } cases[] = {
        {"(a+)+$", SearchEnd::Found, "(a"},
        {"^(\\w+\\s?)*$", SearchEnd::Found, "second line"},
        {"^(a+)+$", SearchEnd::NotFound, ""},
    };
    for (const auto& c : cases) {
        CString result;
        const auto outcome = Lines(Path("f.txt"), c.pattern, result);
        EXPECT_EQ(outcome.end, c.end) << c.pattern;
        EXPECT_EQ(result, c.line) << c.pattern;
        // The failure is reported beside the outcome, also when a later line was found. A caller
        // must not read it as a sign that the search itself failed.
        ASSERT_TRUE(outcome.patternFailure) << c.pattern;
        EXPECT_EQ(outcome.patternFailure->kind, RegexFailure::Kind::Limit) << c.pattern;
        EXPECT_FALSE(outcome.patternFailure->message.IsEmpty());
    }
}

TEST_F(TextSearch, ModificationTimeOfARegularFile)
{
    WriteFile(dir / "f.txt", "x\n");
    // The first entry is the access time and the second the modification time. Setting both by
    // hand keeps the test independent of the clock.
    struct timespec times[2] = {{1229522709, 0}, {1229522709, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / "f.txt").c_str(), times, 0), 0);
    const auto modified = RegularFileModifiedTime(Path("f.txt"));
    ASSERT_TRUE(modified);
    EXPECT_EQ(modified->GetTime(), 1229522709);
}

namespace {

// Uses the same folder for searches by file name, where the pattern is matched against names and
// the contents play no part. The files are therefore left empty.
class FileNameSearch : public TextSearch {
protected:
    SearchOutcome Names(const std::string& spec, const char* pattern, CString& result, int fieldNo = 0,
                        const char* delimiter = ",", const SearchContinues& keepGoing = Always())
    {
        return CFileSearch().Search(CString(spec), delimiter, fieldNo, 1, pattern, result, keepGoing, true);
    }
    // An empty pattern gives the folder's path with a slash at the end, which is how the test
    // below gets a specification without a name part.
    std::string Spec(const char* pattern) const { return (dir.path() / pattern).string(); }

    void SetUp() override
    {
        for (const char* name : {"b_PC2.log", "a_PC1.LOG", "C_pc3.log", "_PC0.log", "notes.txt", "README"})
            WriteFile(dir / name, "");
        // A folder whose name fits "*.log" and the patterns below. It must not be found, as the
        // row with "pc9" checks.
        std::filesystem::create_directory(dir / "d_PC9.log");
    }
};

} // namespace

TEST_F(FileNameSearch, FirstMatchInCaseInsensitiveOrder)
{
    struct Case {
        const char* spec;
        const char* pattern;
        const char* expected;  // nullptr: not found
    };
    // The order is that of upper-case text: "_PC0.log" also fits "pc\d" but comes after the
    // letters, so "a_PC1.LOG" is first. Sorted by plain bytes, "C_pc3.log" would lead. "*.*" also
    // takes README, which has no dot.
    const Case cases[] = {
        {"*.log", "pc\\d", "a_PC1.LOG"},
        {"*.LOG", "pc[23]", "b_PC2.log"},
        {"*.log", "^c_", "C_pc3.log"},
        {"*.log", "pc0", "_PC0.log"},
        {"*.log", "pc9", nullptr},
        {"*.*", "^readme$", "README"},
        {"*", "^readme$", "README"},
        {"*.txt", "", "notes.txt"},
        {"?_pc?.log", "", "a_PC1.LOG"},
        {"*.csv", "", nullptr},
    };
    for (const auto& c : cases) {
        CString result;
        const auto outcome = Names(Spec(c.spec), c.pattern, result);
        EXPECT_EQ(outcome.Found(), c.expected != nullptr) << c.spec << " " << c.pattern;
        EXPECT_EQ(result, c.expected ? c.expected : "") << c.spec << " " << c.pattern;
    }
}

TEST_F(FileNameSearch, FieldOfTheName)
{
    CString result;
    // The name is cut like a line: at "_", "b_PC2.log" gives "b" and "PC2.log".
    ASSERT_TRUE(Names(Spec("*.log"), "pc2", result, 2, "_").Found());
    EXPECT_EQ(result, "PC2.log");
}

TEST_F(FileNameSearch, SpecificationsThatNameNothing)
{
    // These are a missing folder, no name part, a file in the folder's place, a path with
    // backslashes and a name with a zero byte. They count as nothing found, not as errors, and the
    // quick check for any match must agree with the search.
    const std::string specs[] = {Spec("missing/*.log"), Spec(""), Spec("notes.txt/*"), "C:\\logs\\*.log",
                                 std::string("*.log\0x", 7)};
    for (const auto& spec : specs) {
        CString result;
        EXPECT_EQ(Names(spec, "", result).end, SearchEnd::NotFound) << spec;
        EXPECT_FALSE(FileSpecMatchesAny(CString(spec))) << spec;
    }
    EXPECT_TRUE(FileSpecMatchesAny(CString(Spec("*.log"))));
    EXPECT_FALSE(FileSpecMatchesAny(CString(Spec("d_*.log")))) << "a folder is no file";
}

TEST_F(FileNameSearch, StopsWhenTold)
{
    int asked = 0;
    CString result;
    // "a_PC1.LOG" comes first and would match at once, yet the search is to end at the third
    // question. The callback is thus asked while the names are being collected, before the first
    // one is tried against the pattern.
    const auto outcome = Names(Spec("*.*"), "pc", result, 0, ",", [&asked] { return ++asked < 3; });
    EXPECT_EQ(outcome.end, SearchEnd::Stopped);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(result, "");
}

TEST_F(FileNameSearch, BadPatternIsAFailedMatch)
{
    CString result;
    const auto outcome = Names(Spec("*.log"), "pc(", result);
    EXPECT_EQ(outcome.end, SearchEnd::PatternFailed);
    ASSERT_TRUE(outcome.patternFailure);
    EXPECT_EQ(outcome.patternFailure->kind, RegexFailure::Kind::Compile);
}

TEST_F(FileNameSearch, ANameThatHitsAMatchingLimitDoesNotMatchAndTheSearchGoesOn)
{
    // A folder of its own keeps the fixture's names out. The long name sorts before "zz_a", so the
    // limit is hit first and the later match shows that the search went on.
    std::filesystem::create_directory(dir / "limits");
    WriteFile(dir / "limits" / "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!", "");
    WriteFile(dir / "limits" / "zz_a", "");
    CString result;
    const auto outcome = Names(Spec("limits/*"), "(a+)+$", result);
    EXPECT_EQ(outcome.end, SearchEnd::Found);
    EXPECT_EQ(result, "zz_a");
    ASSERT_TRUE(outcome.patternFailure);
    EXPECT_EQ(outcome.patternFailure->kind, RegexFailure::Kind::Limit);
}

TEST(FileSpecSplit, FolderAndNamePattern)
{
    struct Case {
        const char* spec;
        const char* folder;
        const char* name;
    };
    // The split is at the last slash. Without one the folder is ".", and a file directly under the
    // root keeps "/" instead of an empty folder. The backslash is an ordinary character here, so a
    // Windows path stays whole as a name pattern.
    const Case cases[] = {
        {"/var/log/*.log", "/var/log", "*.log"},
        {"*.log", ".", "*.log"},
        {"/*.log", "/", "*.log"},
        {"logs/", "logs", ""},
        {"C:\\logs\\*.log", ".", "C:\\logs\\*.log"},
    };
    for (const auto& c : cases) {
        const FileSpec spec = SplitFileSpec(c.spec);
        EXPECT_EQ(spec.folder, c.folder) << c.spec;
        EXPECT_EQ(spec.namePattern, c.name) << c.spec;
    }
}
