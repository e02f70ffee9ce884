// Live Stat checks through the real probes: text files and folders in a
// temporary folder, a registry store of .reg fixtures, a scripted SNMP agent
// on loopback, and a table resolver. No traffic leaves this process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>

#include "livestat/criteria.h"
#include "livestat/live_probes_system.h"
#include "livestat/live_stat_worker.h"
#include "platform/snmp/snmp_layer_seams.h"
#include "snmp/snmp_manager.h"
#include "support/fake_ui.h"
#include "support/snmpd_agent.h"
#include "support/temp_dir.h"

namespace {

using testing_support::FakeClock;
using testing_support::ScriptedAgent;
using testing_support::TempDir;

// Knows only the names a test enters and counts each name lookup, found or not, so a test can
// prove that no question was asked. The counter is mutable because the lookup is const.
class TableResolver final : public Resolver {
public:
    std::optional<Ipv4Address> LookupName(const CString& name) const override
    {
        ++asked;
        auto it = names.find(name.str());
        return it == names.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<CString> LookupAddress(Ipv4Address) const override { return std::nullopt; }

    std::map<std::string, Ipv4Address> names;
    mutable int asked = 0;
};

// Binary mode keeps the line ends as given. The stream is closed at the end of the statement, so a
// time set afterwards is not overwritten by a late flush.
void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Sets access and modification time to a whole second. A failing ASSERT leaves only this helper;
// the calling test runs on, already marked as failed.
void SetModified(const std::filesystem::path& path, std::int32_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Start of the fake clock; file times are set relative to it, so no test depends on the real time.
constexpr std::int32_t kNow = 1229522709;

class ProbesTest : public testing::Test {
protected:
    ProbesTest() : probes(platform::RegistryStore(registryDir.path()), resolver)
    {
        device.m_nType = HWTYPE_COMPUTER;
        device.m_nRecID = 11;
        device.m_strName = "pc1";
        device.m_strIP = "10.0.0.5";
        device.m_nLiveStat = LIVESTAT_ON;
        criteria.m_strComment = "On/Off";
        // The array gets a copy, so tests must change the record through Device(); later edits of
        // the device member would reach nothing.
        records.push_back(std::make_unique<CHardware>(device));
    }

    CHardware& Device() { return *records[0]; }

    // Runs the row on a copy and applies the outcome, as timer 4 does.
    bool Check(int row)
    {
        // The row works on copies of the device and the criteria, and the record changes only when
        // the outcome is applied. The result tells whether that changed anything.
        LiveStatJob job;
        job.recordId = Device().m_nRecID;
        job.recordIndex = 0;
        job.row = row;
        job.device = Device();
        job.criteria = criteria;
        job.hostName = "myhost";
        return ApplyLiveStatOutcome(records, RunLiveStatRow(job, probes, {owner, lsNow}, clock));
    }

    // The order of declaration counts: members are built from top to bottom, and probes needs
    // registryDir and resolver to exist already.
    TempDir files;
    TempDir registryDir;
    TableResolver resolver;
    SystemLiveProbes probes;
    CHardware device;
    CHardware criteria;
    RecordArray records;
    // A search goes on while either flag is set, which is why the tests switch them separately.
    std::atomic<bool> owner{true};
    std::atomic<bool> lsNow{false};
    FakeClock clock{kNow};
};

TEST_F(ProbesTest, TextFileFieldIsCutFromTheFirstMatchingLine)
{
    const auto log = files / "pc1.log";
    WriteFile(log, "host=pc1\r\nUser=JDoe=x\nuser=later\n");
    SetModified(log, kNow - 100);
    criteria.m_strName = kCmdSearchTextFile;
    // $TLN is replaced by the device's name, so this path becomes pc1.log in the temporary folder.
    criteria.m_strIP = CString(files.path().string() + "/$TLN.log");
    criteria.m_strMAC = "^USER=";
    // The separator and the number 2 pick the second piece of the matching line: "User=JDoe=x"
    // splits into User, JDoe and x, which gives JDoe. The pattern matches regardless of case, and
    // the later "user=" line is not reached.
    criteria.m_strUsername = "=";
    criteria.m_nLiveStat = 2;

    EXPECT_TRUE(Check(3));
    EXPECT_EQ(Device().m_strUsername, CString("JDoe"));
    EXPECT_EQ(Device().m_tRowFile[3], CTime(kNow - 100));

    // The unchanged file is read once more (the field change moved the
    // device's time), then skipped; a new version is read again.
    EXPECT_FALSE(Check(3));
    // New text under the old time: the row goes by the file's time, so it skips the file and JDoe
    // stays.
    WriteFile(log, "user=Other\n");
    SetModified(log, kNow - 100);
    EXPECT_FALSE(Check(3));
    EXPECT_EQ(Device().m_strUsername, CString("JDoe"));
    SetModified(log, kNow - 50);
    EXPECT_TRUE(Check(3));
    EXPECT_EQ(Device().m_strUsername, CString("Other"));
}

// A line that runs into a matching limit, and a line longer than the search
// keeps, neither end the search; each is handed back for one log line.
TEST_F(ProbesTest, LinesThatCannotBeMatchedWholeDoNotEndTheSearch)
{
    const auto log = files / "pc1.log";
    // The run of a's followed by "!" makes the nested repeat in the pattern try a huge number of
    // splits, and the second line is 2 MiB long. Only the third line can be matched whole.
    WriteFile(log, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!\n" + std::string(2 * 1024 * 1024, 'b') + "\nstate=a\n");
    criteria.m_strName = kCmdSearchTextFile;
    criteria.m_strIP = CString(log.string());
    criteria.m_strMAC = "(a+)+$";
    // The job is built by hand because the test needs the outcome itself: Check applies it and
    // returns only whether something changed.
    LiveStatJob job;
    job.recordId = Device().m_nRecID;
    job.recordIndex = 0;
    job.row = 6;
    job.device = Device();
    job.criteria = criteria;
    const LiveStatOutcome outcome = RunLiveStatRow(job, probes, {owner, lsNow}, clock);
    ASSERT_TRUE(outcome.fieldText);
    EXPECT_EQ(*outcome.fieldText, CString("state=a"));
    std::vector<std::string> keys;
    for (const auto& notice : outcome.notices)
        keys.push_back(notice.key.str());
    // One notice for each skipped line, in file order: the first key carries the pattern, the
    // second the device type and the row.
    EXPECT_EQ(keys, (std::vector<std::string>{"regex:(a+)+$", "line-cut:Computer:6"}));
}

TEST_F(ProbesTest, FifoIsNeverOpened)
{
    const auto fifo = files / "pipe";
    // Opening a pipe for reading normally blocks until a writer appears, and here none ever does,
    // so the probe must look at the kind of file first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    criteria.m_strName = kCmdSearchTextFile;
    criteria.m_strIP = CString(fifo.string());
    criteria.m_strMAC = "x";
    Device().m_strComment = "kept";
    Check(6);
    EXPECT_EQ(Device().m_strComment, CString("kept"));
}

TEST_F(ProbesTest, SwitchingLiveStatOffStopsTheSearch)
{
    const auto log = files / "big.log";
    WriteFile(log, "a\nb\nmatch\n");
    criteria.m_strName = kCmdSearchTextFile;
    criteria.m_strIP = CString(log.string());
    criteria.m_strMAC = "match";
    criteria.m_strComment = "On";
    // With both flags off the search stops before a match. Row 0 then leaves the state alone,
    // while row 6 empties its text.
    owner = false;
    Device().m_strComment = "old";
    EXPECT_FALSE(Check(0));
    EXPECT_EQ(Device().m_nLiveStat, LIVESTAT_ON);
    EXPECT_TRUE(Check(6));
    EXPECT_EQ(Device().m_strComment, CString(""));
    // No file time is recorded for a stopped search; otherwise the unchanged file would be skipped
    // next time and the match below would not be found.
    EXPECT_EQ(Device().m_tRowFile[6], CTime());

    lsNow = true;
    EXPECT_TRUE(Check(6));
    EXPECT_EQ(Device().m_strComment, CString("match"));
}

TEST_F(ProbesTest, SearchForFileTakesTheFirstNameInOrder)
{
    // In plain byte order the capital P would put this name first; the expected result is
    // pc1-a.txt.
    WriteFile(files / "PC1-b.txt", "");
    WriteFile(files / "pc1-a.txt", "");
    WriteFile(files / "other.txt", "");
    std::filesystem::create_directory(files / "pc1-dir.txt");
    criteria.m_strName = kCmdSearchForFile;
    criteria.m_strIP = CString(files.path().string() + "/$TLN-*.txt");
    criteria.m_strMAC = "^$TLN-";
    EXPECT_TRUE(Check(4));
    EXPECT_EQ(Device().m_strMAC, CString("pc1-a.txt"));

    // No file fits, and the field keeps its text, unlike a text search that ends without a match.
    criteria.m_strIP = CString(files.path().string() + "/none-*.txt");
    Device().m_strMAC = "kept";
    Check(4);
    EXPECT_EQ(Device().m_strMAC, CString("kept"));
}

TEST_F(ProbesTest, RegistryAndLogonUsersFromTheStore)
{
    // The path below names no computer, so the job's host is asked: "myhost" must find this file
    // although its name is in capitals. The root key and the pattern are matched regardless of
    // case too.
    WriteFile(registryDir / "MYHOST.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Tarvello]\r\n"
              "\"Owner\"=\"ABC Corp\"\r\n");
    WriteFile(registryDir / "pc1.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion]\r\n"
              "\"CurrentVersion\"=\"6.1\"\r\n\r\n"
              "[HKEY_USERS\\S-1-5-21-1111111111-2222222222-3333333333-1001\\Volatile Environment]\r\n"
              "\"USERNAME\"=\"alice\"\r\n");

    criteria.m_strName = kCmdRegistry;
    criteria.m_strIP = "hkey_local_machine\\Software\\Tarvello\\Owner";
    criteria.m_strMAC = "corp";
    EXPECT_TRUE(Check(6));
    EXPECT_EQ(Device().m_strComment, CString("ABC Corp"));

    // A computer without a registry file: nothing changes.
    criteria.m_strIP = "\\\\far\\HKEY_LOCAL_MACHINE\\Software\\Tarvello\\Owner";
    EXPECT_FALSE(Check(6));
    EXPECT_EQ(Device().m_strComment, CString("ABC Corp"));

    // The user comes from the device's own file, pc1.reg, even though the criteria still hold the
    // path to the other computer.
    criteria.m_strName = kCmdWhosLogon;
    EXPECT_TRUE(Check(3));
    EXPECT_EQ(Device().m_strUsername, CString("alice"));
}

TEST_F(ProbesTest, NumericTextsNeverReachTheResolver)
{
    resolver.names["pc1"] = Ipv4Address{{10, 0, 0, 7}};
    criteria.m_strName = kCmdNsLookup;
    // Only part of an address, but numeric: it must be turned down without a lookup, and the field
    // is emptied. The $TLN case below becomes pc1 and asks once.
    criteria.m_strIP = "1.2";
    Device().m_strIP = "old";
    EXPECT_TRUE(Check(2));
    EXPECT_EQ(Device().m_strIP, CString(""));
    EXPECT_EQ(resolver.asked, 0);

    criteria.m_strIP = "$TLN";
    EXPECT_TRUE(Check(2));
    EXPECT_EQ(Device().m_strIP, CString("10.0.0.7"));
    EXPECT_EQ(resolver.asked, 1);
}

TEST_F(ProbesTest, SnmpGetReadsOneValueFromTheAgent)
{
    ScriptedAgent agent;
    ScriptedAgent::ValueTable table;
    snmp_ber::Value name;
    name.syntax = 0x04;
    name.octets = {'r', 'o', 'u', 't', 'e', 'r'};
    // The key has to be the same object id as the one in the criteria below, including the final
    // 0.
    table[{1, 3, 6, 1, 2, 1, 1, 5, 0}] = name;
    ASSERT_TRUE(agent.Start("127.0.0.1", ScriptedAgent::AnswerFrom(table)));
    g_SNMPManager.Startup();
    // The port is known only once the agent has started, and it has to be set before the first
    // request.
    snmp_layer::SetDefaultAgentPort(agent.Port());

    criteria.m_strName = kCmdSnmpGet;
    criteria.m_strIP = "127.0.0.1 public 1.3.6.1.2.1.1.5.0";
    // Octet strings come back as the SNMP client shows them: quoted.
    criteria.m_strMAC = "^\"rout";
    EXPECT_TRUE(Check(4));
    EXPECT_EQ(Device().m_strMAC, CString("\"router\""));

    // A missing object fails the whole PDU: the field is emptied.
    criteria.m_strIP = "127.0.0.1 public 1.3.6.1.2.1.1.6.0";
    EXPECT_TRUE(Check(4));
    EXPECT_EQ(Device().m_strMAC, CString(""));

    g_SNMPManager.Cleanup();
    // The manager and the default port are shared by the whole process, so the standard SNMP port
    // is put back; later requests would otherwise go to this test's agent.
    snmp_layer::SetDefaultAgentPort(161);
}

} // namespace
