// One Live Stat check against a copy of its device, with every probe faked:
// which commands run under which condition, what each writes into the
// record, and how the outcome reaches the record by id.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "livestat/criteria.h"
#include "livestat/live_stat_worker.h"
#include "support/fake_ui.h"

namespace {

using testing_support::FakeClock;

// Answers each probe from a table that the test fills, looked up by exact text; a missing entry
// plays the probe that fails. Most calls are also recorded, so a test can show that a probe was
// not asked at all. It has no lock, since RunLiveStatRow is called directly on the test's own
// thread.
class FakeProbes : public LiveProbes {
public:
    bool Ping(const CString& host) override
    {
        // Thrown before the host is recorded, so `pinged` lists only pings that gave an answer or
        // a plain failure.
        if (throwOnPing)
            throw std::runtime_error("probe broke");
        pinged.push_back(host.str());
        return answering.count(host.str()) > 0;
    }
    CString PingUnavailableReason() override { return unavailable; }
    std::optional<Ipv4Address> LookupName(const CString& name) override
    {
        lookups.push_back(name.str());
        auto it = names.find(name.str());
        return it == names.end() ? std::nullopt : std::optional(it->second);
    }
    // The key is the address written back as text, so differently written forms of one address
    // meet the same entry. Names and addresses share the `lookups` list.
    std::optional<CString> LookupAddress(Ipv4Address address) override
    {
        lookups.push_back(address.ToString().str());
        auto it = reverseNames.find(address.ToString().str());
        return it == reverseNames.end() ? std::nullopt : std::optional(CString(it->second));
    }
    std::optional<CString> ReadRegistryValue(const CString& path, const CString& localHost) override
    {
        // Path and local host are recorded together, so one comparison checks both.
        registryReads.push_back(path.str() + " @" + localHost.str());
        auto it = registry.find(path.str());
        return it == registry.end() ? std::nullopt : std::optional(CString(it->second));
    }
    std::optional<LoggedOnUsers> GetLogonUsers(const CString& computer) override
    {
        logonQueries.push_back(computer.str());
        auto it = logons.find(computer.str());
        return it == logons.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<CTime> FileModificationTime(const CString& path) override
    {
        auto it = files.find(path.str());
        return it == files.end() ? std::nullopt : std::optional(it->second);
    }
    // Compares the whole spec as text and expands no wildcards: a test has to enter the spec
    // exactly as the worker should build it.
    bool AnyFileMatches(const CString& spec) override { return specs.count(spec.str()) > 0; }
    // Returns the prepared result whatever was asked. The tests therefore check the recorded
    // request and the handling of the result separately; no file is read and no expression is
    // matched here.
    TextSearchResult Search(const TextSearchRequest& request, const LiveStatRunFlags&) override
    {
        searches.push_back(request);
        return searchResult;
    }
    std::optional<CString> SnmpGet(const CString& agent, const CString& community,
                                   const CString& oid) override
    {
        // The bar keeps the three words apart, so a wrong split of the argument gives a key that
        // is not in the table.
        const std::string key = agent.str() + "|" + community.str() + "|" + oid.str();
        snmpGets.push_back(key);
        auto it = snmp.find(key);
        return it == snmp.end() ? std::nullopt : std::optional(CString(it->second));
    }

    std::set<std::string> answering;
    std::vector<std::string> pinged;
    bool throwOnPing = false;
    CString unavailable;
    std::map<std::string, Ipv4Address> names;
    std::map<std::string, std::string> reverseNames;
    std::vector<std::string> lookups;
    std::map<std::string, std::string> registry;
    std::vector<std::string> registryReads;
    std::map<std::string, LoggedOnUsers> logons;
    std::vector<std::string> logonQueries;
    std::map<std::string, CTime> files;
    std::set<std::string> specs;
    TextSearchResult searchResult;
    std::vector<TextSearchRequest> searches;
    std::map<std::string, std::string> snmp;
    std::vector<std::string> snmpGets;
};

constexpr std::int32_t kNow = 1229522709;
// One day before kNow, so a time written from the clock cannot be mistaken for one the record held
// already.
constexpr std::int32_t kEarlier = kNow - 86400;

// Holds one device and one criteria record that the tests edit freely. Run checks a copy and
// leaves the device alone, so several runs can start from the same state; RunAndApply stores the
// result, so that the next run builds on it.
class WorkerTest : public testing::Test {
protected:
    WorkerTest()
    {
        device.m_nType = HWTYPE_COMPUTER;
        device.m_nRecID = 7;
        device.m_strName = "pc1";
        device.m_strIP = "10.0.0.5";
        device.m_nLiveStat = LIVESTAT_ON;
        // The modification time and the search base start out equal, which means that the device
        // has not changed since its files were last searched. Tests of the search bookkeeping
        // begin by making them differ.
        device.m_tModified = CTime(kEarlier);
        device.m_tTextSearchBase = CTime(kEarlier);
        criteria.m_strComment = "On/Off";
    }

    // Sets only the command, its argument and its condition. The expression in m_strMAC, the
    // delimiter, the field number and the flag value keep what an earlier step of the test gave
    // them, so they are set after this call where they matter.
    void Criteria(const char* command, const char* argument = "", const char* condition = "On/Off")
    {
        criteria.m_strName = command;
        criteria.m_strIP = argument;
        criteria.m_strComment = condition;
    }

    LiveStatOutcome Run(int row, bool withCriteria = true)
    {
        LiveStatJob job;
        job.slotIndex = 3;
        job.recordId = device.m_nRecID;
        job.recordIndex = 0;
        job.row = row;
        job.device = device;
        if (withCriteria) {
            job.criteria = criteria;
            // The type follows the device's kind and the row at the time of the run, so a test may
            // change either without touching the criteria record.
            job.criteria->m_nType = CriteriaType(DeviceKind(device.m_nType), row);
        }
        job.hostName = "myhost";
        job.jackCandidates = candidates;
        return RunLiveStatRow(job, probes, flags, clock);
    }

    // Runs the row and applies its outcome to the device, as the
    // user-interface thread does; returns whether the record changed.
    bool RunAndApply(int row)
    {
        // A list with just this record is enough: Run passes index 0 and the device's id, and both
        // lead to the copy.
        RecordArray records;
        records.push_back(std::make_unique<CHardware>(device));
        const bool changed = ApplyLiveStatOutcome(records, Run(row));
        device = *records[0];
        return changed;
    }

    CHardware device;
    CHardware criteria;
    std::vector<JackCandidate> candidates;
    FakeProbes probes;
    std::atomic<bool> owner{true};
    std::atomic<bool> lsNow{false};
    // Built from the two flags above, so it must stay declared after them; members are initialized
    // in the order of their declaration.
    LiveStatRunFlags flags{owner, lsNow};
    FakeClock clock{kNow};
};

// --- conditions -----------------------------------------------------------

TEST_F(WorkerTest, ConditionGateAgainstTheLiveState)
{
    // Row 0 checks the state, the other rows a text field. In the cases with "On" or "Off", a
    // state of unknown satisfies neither; "On/Off" lets all three states through. The comparison
    // is exact, so a lower-case "on" or a trailing blank already falls under the rule for other
    // text.
    const struct {
        const char* command;
        int row;
        const char* condition;
        int state;
        bool runs;
    } cases[] = {
        {kCmdSetValue, 3, "On", LIVESTAT_ON, true},
        {kCmdSetValue, 3, "On", LIVESTAT_OFF, false},
        {kCmdSetValue, 3, "On", LIVESTAT_UNKNOWN, false},
        {kCmdSetValue, 3, "Off", LIVESTAT_OFF, true},
        {kCmdSetValue, 3, "Off", LIVESTAT_ON, false},
        {kCmdSetValue, 3, "Off", LIVESTAT_UNKNOWN, false},
        {kCmdSetValue, 3, "On/Off", LIVESTAT_UNKNOWN, true},
        {kCmdSetValue, 3, "On/Off", LIVESTAT_ON, true},
        {kCmdSetValue, 3, "On/Off", LIVESTAT_OFF, true},
        // Any other text acts like "Off".
        {kCmdSetValue, 3, "", LIVESTAT_OFF, true},
        {kCmdSetValue, 3, "", LIVESTAT_ON, false},
        {kCmdSetValue, 3, "on", LIVESTAT_ON, false},
        {kCmdSetValue, 3, "on/off", LIVESTAT_OFF, true},
        {kCmdSetValue, 3, "On ", LIVESTAT_ON, false},
        // Registry, SNMPGet and the searches always run on row 0 ...
        {kCmdRegistry, 0, "On", LIVESTAT_OFF, true},
        {kCmdRegistry, 0, "Off", LIVESTAT_UNKNOWN, true},
        {kCmdSnmpGet, 0, "On", LIVESTAT_UNKNOWN, true},
        {kCmdRegistry, 4, "On", LIVESTAT_OFF, false},
        {kCmdRegistry, 4, "On", LIVESTAT_ON, true},
        // ... the lookups, Set Value and Who's Logon never do.
        {kCmdSetValue, 0, "On", LIVESTAT_UNKNOWN, false},
        {kCmdSetValue, 0, "On/Off", LIVESTAT_UNKNOWN, true},
        {kCmdNsLookup, 2, "On", LIVESTAT_OFF, false},
        {kCmdNsLookup, 2, "Off", LIVESTAT_OFF, true},
        {kCmdWhosLogon, 3, "On", LIVESTAT_OFF, false},
        {kCmdWhosLogon, 3, "On", LIVESTAT_ON, true},
    };
    for (const auto& c : cases) {
        device.m_nLiveStat = c.state;
        // Each case starts from texts that none of the commands would write, so a command that
        // runs leaves a visible result. The name is not reset, as Who's Logon is asked for pc1.
        device.m_strUsername = "old";
        device.m_strMAC = "old";
        device.m_strIP = "old";
        probes.registry["HKEY_LOCAL_MACHINE\\K\\V"] = "value";
        probes.snmp["agent|public|1.3.6"] = "value";
        probes.logons["\\\\pc1"] = LoggedOnUsers{"alice", 1};
        // Registry and SNMPGet need an argument of their own form. The word "new" serves the rest:
        // Set Value writes it, the lookup fails on it and so empties the field, and Who's Logon
        // does not use it.
        const char* argument = c.command == kCmdRegistry ? "HKEY_LOCAL_MACHINE\\K\\V"
                               : c.command == kCmdSnmpGet ? "agent public 1.3.6"
                                                          : "new";
        Criteria(c.command, argument, c.condition);
        const LiveStatOutcome outcome = Run(c.row);
        // A row 0 check that arrives at the state the device already has reports no live state and
        // would look as if it had not run. A new row 0 case therefore needs a starting state that
        // its command changes.
        const bool ran = outcome.fieldText.has_value() || outcome.liveState.has_value();
        EXPECT_EQ(ran, c.runs) << c.command << " row " << c.row << " condition '" << c.condition
                               << "' state " << c.state;
    }
}

// An answer gives the state that the condition names and silence gives the other one; text other
// than "On" counts as "Off" here too. So with "Off" an answering device goes from on to off,
// although the gate of the other commands would have stopped the check in that state. In each case
// `before` differs from `after`, as an equal state would not be reported.
TEST_F(WorkerTest, PingHasNoGateAndTheConditionNamesTheStates)
{
    const struct {
        const char* condition;
        bool answers;
        int before;
        int after;
    } cases[] = {
        {"On", true, LIVESTAT_UNKNOWN, LIVESTAT_ON},
        {"On", false, LIVESTAT_ON, LIVESTAT_OFF},
        {"Off", true, LIVESTAT_ON, LIVESTAT_OFF},
        {"Off", false, LIVESTAT_OFF, LIVESTAT_ON},
        {"", false, LIVESTAT_UNKNOWN, LIVESTAT_ON},
    };
    for (const auto& c : cases) {
        probes.answering.clear();
        if (c.answers)
            probes.answering.insert("10.0.0.5");
        device.m_nLiveStat = c.before;
        Criteria(kCmdPing, "$tlI", c.condition);
        const LiveStatOutcome outcome = Run(0);
        ASSERT_TRUE(outcome.liveState) << c.condition;
        EXPECT_EQ(*outcome.liveState, c.after) << c.condition;
        EXPECT_TRUE(outcome.changed);
    }
}

// --- Ping -----------------------------------------------------------------

TEST_F(WorkerTest, PingTriesTokensInTurnUntilOneAnswers)
{
    // The name is empty, so $tlN yields no token and the address is the first host pinged.
    Criteria(kCmdPing, "$tlN $tlI", "On");
    device.m_strName.Empty();
    device.m_nLiveStat = LIVESTAT_UNKNOWN;
    probes.answering = {"10.0.0.5"};
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_ON);
    EXPECT_EQ(probes.pinged, (std::vector<std::string>{"10.0.0.5"}));

    probes.pinged.clear();
    Criteria(kCmdPing, "\"my pc\" 10.0.0.5 10.0.0.6", "On");
    probes.answering = {"my pc", "10.0.0.5"};
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_ON);
    EXPECT_EQ(probes.pinged, (std::vector<std::string>{"my pc"}));

    probes.pinged.clear();
    probes.answering.clear();
    // The device is on now, so the failure of all three hosts is a change and shows up as off.
    device.m_nLiveStat = LIVESTAT_ON;
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_OFF);
    EXPECT_EQ(probes.pinged, (std::vector<std::string>{"my pc", "10.0.0.5", "10.0.0.6"}));
}

TEST_F(WorkerTest, PingWithoutTokensFailsAndNoEchoSocketIsReported)
{
    // Blanks and an empty pair of quotes give no token. With nothing to ping the check counts as
    // failed rather than skipped, which with "On" means off.
    Criteria(kCmdPing, "  \"\" ", "On");
    device.m_nLiveStat = LIVESTAT_ON;
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_OFF);
    EXPECT_TRUE(probes.pinged.empty());

    Criteria(kCmdPing, "$tlI", "On");
    // The reason the probes give is passed on word for word, so the user can tell a missing socket
    // from a device that does not answer.
    probes.unavailable = "no ICMP echo socket allowed";
    const LiveStatOutcome outcome = Run(0);
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0].text, probes.unavailable);
}

// A result equal to the present state leaves the live state and the modification time unset, so
// repeated checks of a steady device do not mark its record as changed.
TEST_F(WorkerTest, StateAlreadyRightChangesNothing)
{
    Criteria(kCmdPing, "$tlI", "On");
    probes.answering = {"10.0.0.5"};
    device.m_nLiveStat = LIVESTAT_ON;
    const LiveStatOutcome outcome = Run(0);
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.liveState);
    EXPECT_FALSE(outcome.modified);
}

// The search base follows m_tModified only if the two were equal before the change. Both start at
// kEarlier and move to kNow together. In the second part the base is a day behind, so it stays
// there and the pending difference, which makes the next text search start afresh, is not lost.
TEST_F(WorkerTest, LiveStateChangeMovesTheSearchBaseOnlyWhenItWasCurrent)
{
    Criteria(kCmdPing, "$tlI", "On");
    device.m_nLiveStat = LIVESTAT_ON;
    // No host is set to answer, so the ping fails and the device goes from on to off.
    EXPECT_TRUE(RunAndApply(0));
    EXPECT_EQ(device.m_nLiveStat, LIVESTAT_OFF);
    EXPECT_EQ(device.m_tModified, CTime(kNow));
    EXPECT_EQ(device.m_tTextSearchBase, CTime(kNow));

    device.m_tTextSearchBase = CTime(kEarlier);
    clock.Advance(60);
    probes.answering = {"10.0.0.5"};
    EXPECT_TRUE(RunAndApply(0));
    EXPECT_EQ(device.m_tModified, CTime(kNow + 60));
    EXPECT_EQ(device.m_tTextSearchBase, CTime(kEarlier));
}

// --- Registry and SNMPGet ---------------------------------------------------

TEST_F(WorkerTest, RegistryValueMustPassTheReturnsMatchTest)
{
    probes.registry["HKEY_LOCAL_MACHINE\\Software\\pc1\\Owner"] = "ABC Corp";
    // The expression is matched anywhere in the value and without regard to case: "b" and "CORP$"
    // both fit "ABC Corp", while "^b" does not, as the value starts with A. An empty expression
    // accepts every value, but one that becomes empty through expansion is refused.
    const struct {
        const char* expression;
        const char* field;
    } cases[] = {
        {"", "ABC Corp"},
        {"b", "ABC Corp"},
        {"^abc", "ABC Corp"},
        {"^b", ""},
        {"CORP$", "ABC Corp"},
        {"*abc", ""},
        {"^^+x", ""},
        {"$TLJ", ""},   // expands to nothing: refused, as is a lone caret
        {"^$TLJ", ""},
        {"(abc", ""},
        {"$TLN", ""},   // "pc1" is not in the value
    };
    for (const auto& c : cases) {
        Criteria(kCmdRegistry, "HKEY_LOCAL_MACHINE\\Software\\$TLN\\Owner");
        criteria.m_strMAC = c.expression;
        device.m_strComment = "before";
        const LiveStatOutcome outcome = Run(6);
        // A value that was read but did not match writes an empty text, which is different from
        // writing none: the comment "before" is replaced.
        ASSERT_TRUE(outcome.fieldText) << c.expression;
        EXPECT_EQ(*outcome.fieldText, CString(c.field)) << c.expression;
    }
    // Tokens in the path are expanded before the read, and the job's host name goes along with it.
    EXPECT_EQ(probes.registryReads.front(), "HKEY_LOCAL_MACHINE\\Software\\pc1\\Owner @myhost");
}

// The value and the path may hold private data, so the notice tells the user about the expression
// alone. Find returns -1 when the text does not occur.
TEST_F(WorkerTest, BadExpressionIsReportedByItsPatternOnly)
{
    probes.registry["HKEY_USERS\\S\\Secret"] = "hunter2";
    Criteria(kCmdRegistry, "HKEY_USERS\\S\\Secret");
    criteria.m_strMAC = "(hunt";
    const LiveStatOutcome outcome = Run(6);
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0].key, CString("regex:(hunt"));
    EXPECT_EQ(outcome.notices[0].text.Find("hunter2"), -1);
    EXPECT_EQ(outcome.notices[0].text.Find("Secret"), -1);
}

// With no registry entry in the fakes the read itself fails. That says nothing about the device,
// so the state stays on and the field stays as it is, unlike a value that was read and did not
// match.
TEST_F(WorkerTest, RegistryThatCannotBeReadChangesNothing)
{
    Criteria(kCmdRegistry, "\\\\far\\HKEY_LOCAL_MACHINE\\K\\V", "On");
    device.m_nLiveStat = LIVESTAT_ON;
    device.m_strComment = "kept";
    EXPECT_FALSE(Run(0).changed);
    const LiveStatOutcome field = Run(6);
    EXPECT_FALSE(field.changed);
    EXPECT_FALSE(field.fieldText);
}

// Run does not store its result, so both checks start from unknown and each one is a change: "run"
// is found in "running" and gives on, "stopped" is not found and gives off.
TEST_F(WorkerTest, RegistryOnRowZeroSetsTheState)
{
    probes.registry["HKEY_LOCAL_MACHINE\\K\\V"] = "running";
    Criteria(kCmdRegistry, "HKEY_LOCAL_MACHINE\\K\\V", "On");
    criteria.m_strMAC = "run";
    device.m_nLiveStat = LIVESTAT_UNKNOWN;
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_ON);
    criteria.m_strMAC = "stopped";
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_OFF);
}

// The backslashes and dots come from the device's name, not from the criteria, and would lead the
// read to another key. The check ends before the registry is asked, and the notice's key is made
// of record id 7 and row 6.
TEST_F(WorkerTest, FieldValueMayNotSteerARegistryPath)
{
    device.m_strName = "pc1\\..\\Other";
    Criteria(kCmdRegistry, "HKEY_LOCAL_MACHINE\\Software\\$TLN\\Owner");
    const LiveStatOutcome outcome = Run(6);
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.fieldText);
    EXPECT_TRUE(probes.registryReads.empty());
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0].key, CString("refused:7:6"));
}

// The first three words are agent, community and object id; leading blanks and a fourth word are
// ignored. A quote is an ordinary character here, unlike in a Ping argument, so pub"lic stays one
// word.
TEST_F(WorkerTest, SnmpGetSplitsWordsAtRunsOfBlanks)
{
    probes.snmp["10.0.0.5|pub\"lic|1.3.6.1.2.1.1.5.0"] = "Router-7";
    device.m_strMAC = "old";
    Criteria(kCmdSnmpGet, "  $tlI   pub\"lic 1.3.6.1.2.1.1.5.0 extra");
    const LiveStatOutcome outcome = Run(4);
    ASSERT_TRUE(outcome.fieldText);
    EXPECT_EQ(*outcome.fieldText, CString("Router-7"));

    // "Router-7" does not contain "switch", so the value read is dropped and the field is emptied.
    criteria.m_strMAC = "switch";
    EXPECT_EQ(*Run(4).fieldText, CString(""));
}

// Silence counts as a failed check, unlike a registry that cannot be read: row 0 goes off and a
// field is emptied. m_strMAC is the field behind row 4.
TEST_F(WorkerTest, SnmpGetWithoutAnswerFails)
{
    Criteria(kCmdSnmpGet, "10.0.0.9 public 1.3.6.1", "On");
    device.m_nLiveStat = LIVESTAT_ON;
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_OFF);

    device.m_strMAC = "before";
    EXPECT_EQ(*Run(4).fieldText, CString(""));

    probes.snmpGets.clear();
    // With only two words there is no object id. The check fails without sending a request, and
    // the state goes off just the same.
    Criteria(kCmdSnmpGet, "10.0.0.9 public", "On");
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_OFF);
    EXPECT_TRUE(probes.snmpGets.empty());
}

// --- Who's Logon --------------------------------------------------------------

TEST_F(WorkerTest, WhosLogonTable)
{
    // One user is written as the bare name and more than one with the count behind it, as in
    // "alice(2)". With nobody logged on, the last known name is kept in brackets, and a text
    // already in brackets is not wrapped again. A query that fails changes nothing, since it does
    // not show that the user has left.
    const struct {
        const char* name;
        std::optional<LoggedOnUsers> users;
        const char* before;
        std::optional<const char*> after;  // nullopt: nothing changes
    } cases[] = {
        {"pc1", LoggedOnUsers{"alice", 1}, "", "alice"},
        {"pc1", LoggedOnUsers{"alice", 2}, "", "alice(2)"},
        {"pc1", LoggedOnUsers{"", 0}, "bob", "[bob]"},
        {"pc1", LoggedOnUsers{"", 0}, "", "[]"},
        {"pc1", LoggedOnUsers{"", 0}, "[bob]", std::nullopt},
        {"pc1", std::nullopt, "bob", std::nullopt},
        {"", LoggedOnUsers{"carol", 1}, "", "carol"},  // asked by address
    };
    for (const auto& c : cases) {
        probes.logons.clear();
        probes.logonQueries.clear();
        device.m_strName = c.name;
        // The expected computer is the name or, if that is empty, the address, with two
        // backslashes in front. The argument "ignored" must not show up in the query.
        const std::string computer = std::string("\\\\") + (*c.name ? c.name : "10.0.0.5");
        if (c.users)
            probes.logons[computer] = *c.users;
        device.m_strUsername = c.before;
        Criteria(kCmdWhosLogon, "ignored", "On/Off");
        const LiveStatOutcome outcome = Run(3);
        EXPECT_EQ(probes.logonQueries, (std::vector<std::string>{computer}));
        if (c.after) {
            ASSERT_TRUE(outcome.fieldText) << c.before;
            EXPECT_EQ(*outcome.fieldText, CString(*c.after));
        } else {
            EXPECT_FALSE(outcome.fieldText) << c.before;
            EXPECT_FALSE(outcome.changed);
        }
    }
}

// The name becomes part of a network path, so names with separators, double dots or blanks are
// refused before any query. Each one leaves a single notice and an unchanged record.
TEST_F(WorkerTest, WhosLogonAsksOnlyForHostNamesOrAddresses)
{
    for (const char* name : {"../evil", "a\\b", "x..y", "with blank"}) {
        device.m_strName = name;
        Criteria(kCmdWhosLogon);
        const LiveStatOutcome outcome = Run(3);
        EXPECT_FALSE(outcome.changed) << name;
        EXPECT_EQ(outcome.notices.size(), 1u) << name;
    }
    EXPECT_TRUE(probes.logonQueries.empty());
}

// --- NS Lookup ------------------------------------------------------------------

TEST_F(WorkerTest, NsLookupTheLastTokenDecides)
{
    probes.names["pc1"] = Ipv4Address{{10, 0, 0, 7}};
    probes.names["zero"] = Ipv4Address{{0, 0, 0, 0}};
    const struct {
        const char* argument;
        const char* field;
    } cases[] = {
        {"$tlN", "10.0.0.7"},
        {"unknown", ""},
        {"$tlN $tlI", ""},  // a dotted last token fails
        {"$tlI $tlN", "10.0.0.7"},
        {"zero", ""},
        {"1.2", ""},
    };
    for (const auto& c : cases) {
        device.m_strIP = "10.0.0.5";
        Criteria(kCmdNsLookup, c.argument);
        const LiveStatOutcome outcome = Run(2);
        ASSERT_TRUE(outcome.fieldText) << c.argument;
        EXPECT_EQ(*outcome.fieldText, CString(c.field)) << c.argument;
    }
    // No token at all: the field keeps its text, as a success.
    Criteria(kCmdNsLookup, "$tlJ");
    const LiveStatOutcome none = Run(2);
    EXPECT_FALSE(none.fieldText);
}

TEST_F(WorkerTest, ReverseLookupTakesDottedAddressesOnly)
{
    probes.reverseNames["10.0.0.5"] = "pc1.example";
    const struct {
        const char* argument;
        const char* field;
    } cases[] = {
        {"$tlI", "pc1.example"},
        {"010.000.0.05", "pc1.example"},
        {"$tlN", ""},
        {"10.0.0.6", ""},
    };
    for (const auto& c : cases) {
        device.m_strName = "pc1";
        Criteria(kCmdNsLookupReverse, c.argument);
        const LiveStatOutcome outcome = Run(1);
        ASSERT_TRUE(outcome.fieldText) << c.argument;
        EXPECT_EQ(*outcome.fieldText, CString(c.field)) << c.argument;
    }
    // The name token must fail by its form alone. A forward lookup of it would have left "pc1" in
    // the list.
    EXPECT_EQ(std::count(probes.lookups.begin(), probes.lookups.end(), "pc1"), 0);
}

// --- Set Value, Match to Jack#, Do Nothing ------------------------------------------

TEST_F(WorkerTest, SetValueWritesTheExpandedArgument)
{
    Criteria(kCmdSetValue, "seen at $tlI");
    EXPECT_TRUE(RunAndApply(6));
    EXPECT_EQ(device.m_strComment, CString("seen at 10.0.0.5"));
    EXPECT_EQ(device.m_tModified, CTime(kNow));
    EXPECT_FALSE(RunAndApply(6));
}

TEST_F(WorkerTest, MatchToJackTakesTheFirstDevicePluggedIn)
{
    device.m_nType = HWTYPE_JACK;
    device.m_strJack = "J-4";
    Criteria(kCmdMatchToJack, "", "On");
    // Candidates are searched in order and the first with the same jack number decides, whatever
    // follows it. Jacks and markers are passed over, also in their discovered form with
    // HWTYPE_MISC_OFFSET added, because they are not devices plugged into the jack. The numbers
    // are compared with regard to case, so "j-4" is no match, and without a match the state is
    // unknown.
    const struct {
        std::vector<JackCandidate> candidates;
        int state;
    } cases[] = {
        {{{HWTYPE_PRINTER, "J-4", LIVESTAT_OFF}}, LIVESTAT_OFF},
        {{{HWTYPE_PRINTER, "J-4", LIVESTAT_ON}, {HWTYPE_PHONE, "J-4", LIVESTAT_OFF}}, LIVESTAT_ON},
        {{{HWTYPE_JACK, "J-4", LIVESTAT_ON},
          {HWTYPE_MARKER, "J-4", LIVESTAT_ON},
          {HWTYPE_MISC_OFFSET + HWTYPE_JACK, "J-4", LIVESTAT_ON},
          {HWTYPE_MISC_OFFSET + HWTYPE_MARKER, "J-4", LIVESTAT_ON},
          {HWTYPE_MISC_OFFSET + HWTYPE_PHONE, "J-4", LIVESTAT_OFF}},
         LIVESTAT_OFF},
        {{{HWTYPE_PRINTER, "j-4", LIVESTAT_ON}}, LIVESTAT_UNKNOWN},
        {{}, LIVESTAT_UNKNOWN},
    };
    for (const auto& c : cases) {
        // The value 5 differs from all the expected states, so each case is a change and the
        // outcome holds a live state that can be read.
        device.m_nLiveStat = 5;
        candidates = c.candidates;
        EXPECT_EQ(*Run(0).liveState, c.state);
    }
    // A device in state 0 gives the jack 0.
    device.m_nLiveStat = LIVESTAT_ON;
    candidates = {{HWTYPE_PRINTER, "J-4", LIVESTAT_UNKNOWN}};
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_UNKNOWN);
    // A jack without a number gets 0.
    device.m_strJack.Empty();
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_UNKNOWN);
}

TEST_F(WorkerTest, NothingRunsWithoutWork)
{
    Criteria(kCmdDoNothing, "x");
    EXPECT_FALSE(Run(1).changed);
    // Command names are compared as a whole; text that merely begins with one is no command.
    Criteria("Ping me", "x");
    EXPECT_FALSE(Run(0).changed);
    Criteria("", "x");
    EXPECT_FALSE(Run(1).changed);
    Criteria(kCmdSetValue, "x");
    // Without a criteria record there is nothing to run, although the fixture still holds a valid
    // Set Value.
    const LiveStatOutcome missing = Run(1, false);
    EXPECT_FALSE(missing.changed);
    EXPECT_FALSE(missing.fieldText);
    // Commands without meaning on their row do nothing there.
    Criteria(kCmdPing, "10.0.0.5");
    EXPECT_FALSE(Run(1).changed);
    Criteria(kCmdNsLookup, "pc1");
    EXPECT_FALSE(Run(0).changed);
    EXPECT_TRUE(probes.pinged.empty());
    EXPECT_TRUE(probes.lookups.empty());
}

// A text that ends in ">>" is protected. The marker must be the very end: a single blank behind it
// lifts the protection, and the row is written again.
TEST_F(WorkerTest, ProtectedFieldIsNeverWritten)
{
    Criteria(kCmdSetValue, "new");
    device.m_strName = "keep me>>";
    EXPECT_FALSE(Run(1).changed);
    device.m_strName = "not protected>> ";
    EXPECT_TRUE(Run(1).changed);
    // Row 0 has no field and runs whatever the fields hold.
    device.m_strName = "x>>";
    // No host answers, so the state goes from on to off although the name is protected.
    Criteria(kCmdPing, "$tlI", "On");
    EXPECT_TRUE(Run(0).changed);
}

// An exception is not taken as a ping without an answer, which would have switched the device off.
// The ids are still filled in, so the outcome finds its way back and the slot can be matched.
TEST_F(WorkerTest, ProbeThatThrowsEndsTheCheckWithoutChange)
{
    probes.throwOnPing = true;
    Criteria(kCmdPing, "$tlI", "On");
    device.m_nLiveStat = LIVESTAT_ON;
    const LiveStatOutcome outcome = Run(0);
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.liveState);
    EXPECT_EQ(outcome.recordId, 7);
    EXPECT_EQ(outcome.slotIndex, 3);
    ASSERT_EQ(outcome.notices.size(), 1u);
}

// --- flags and reminders --------------------------------------------------------------

TEST_F(WorkerTest, FlagRowsFollowTheFlagValue)
{
    // A success sets the flag to the criteria's flag value and a failure sets it to the opposite.
    // With the value false in row 9, a success therefore clears the flag and a failure sets it.
    const struct {
        int row;
        bool flagValue;
        bool success;
        bool before;
        bool after;
    } cases[] = {
        {7, true, true, false, true},   {7, true, true, true, true},
        {8, true, false, true, false},  {8, true, false, false, false},
        {9, false, true, true, false},  {9, false, false, false, true},
        {10, false, false, true, true}, {11, true, true, false, true},
        {11, true, false, true, false},
    };
    for (const auto& c : cases) {
        // A fresh device for each case, so no flag or text carries over from the row before.
        device = CHardware();
        device.m_nType = HWTYPE_PRINTER;
        device.m_nRecID = 7;
        device.m_nLiveStat = LIVESTAT_ON;
        *LiveStatRowFlag(device, c.row) = c.before;
        *LiveStatRowField(device, c.row) = "same";
        // Set Value always succeeds; a lookup of an unknown name always fails.
        if (c.success)
            Criteria(kCmdSetValue, "same");
        else
            Criteria(kCmdNsLookup, "unknown-host");
        // The flag value lives in m_bReminder of the criteria record, a field that Criteria leaves
        // alone.
        criteria.m_bReminder = c.flagValue;
        const bool changed = RunAndApply(c.row);
        EXPECT_EQ(*LiveStatRowFlag(device, c.row), c.after) << "row " << c.row;
        // Set Value writes "same" over "same", so after a success only the flag can make a change.
        // A failed lookup empties the field, which is a change by itself: the second case of row 8
        // keeps its flag and still counts as changed.
        EXPECT_EQ(changed, c.before != c.after || !c.success) << "row " << c.row;
    }
}

// Row 11 belongs to the to-do text and its reminder. When the flag goes from off to on, the date
// is taken from the clock, so the reminder is due at once.
TEST_F(WorkerTest, ToDoFlagTurnedOnMakesTheReminderDueNow)
{
    Criteria(kCmdSetValue, "call back");
    criteria.m_bReminder = true;
    EXPECT_TRUE(RunAndApply(11));
    EXPECT_TRUE(device.m_bReminder);
    EXPECT_EQ(device.m_strToDo, CString("call back"));
    EXPECT_EQ(device.m_dtReminder, COleDateTime(CTime(kNow)));

    // Turning it off leaves the date alone.
    Criteria(kCmdNsLookup, "unknown-host");
    clock.Advance(3600);
    EXPECT_TRUE(RunAndApply(11));
    EXPECT_FALSE(device.m_bReminder);
    EXPECT_EQ(device.m_dtReminder, COleDateTime(CTime(kNow)));
}

// --- searches -------------------------------------------------------------------------

TEST_F(WorkerTest, TextSearchPreparesPathAndExpression)
{
    device.m_strName = "A.b";
    probes.files["/logs/A.b.log"] = CTime(kEarlier + 5);
    probes.searchResult = {TextSearchEnd::Found, "User=Jdoe", {}};
    Criteria(kCmdSearchTextFile, "/logs/$TLN.log");
    // The name "A.b" goes into the path as it is, but into the expression with its dot escaped, so
    // that it matches only a dot. The expression is then put into lower case, except for letters
    // behind a backslash: \S and \D would mean the reverse as \s and \d.
    criteria.m_strMAC = "^$TLN\\.Log \\S+ \\D";
    // In a search row, the criteria's user name field holds the delimiter and its live state field
    // the number of the part wanted; both are handed to the search as they are.
    criteria.m_strUsername = "=";
    criteria.m_nLiveStat = 2;
    const LiveStatOutcome outcome = Run(3);
    ASSERT_EQ(probes.searches.size(), 1u);
    const TextSearchRequest& request = probes.searches[0];
    EXPECT_EQ(request.path, CString("/logs/A.b.log"));
    EXPECT_EQ(request.pattern, CString("^a\\.b\\.log \\S+ \\D"));
    EXPECT_EQ(request.delimiter, CString("="));
    EXPECT_EQ(request.fieldNo, 2);
    EXPECT_EQ(request.row, 3);
    EXPECT_FALSE(request.byName);
    EXPECT_EQ(*outcome.fieldText, CString("User=Jdoe"));
    // The file's time travels back in the outcome, so that a later run can tell whether the file
    // has changed.
    EXPECT_EQ(*outcome.rowFile, CTime(kEarlier + 5));
}

TEST_F(WorkerTest, SearchThatCannotRunKeepsTheField)
{
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    // The reasons vary: a file that does not exist, an empty path, an expression that begins with
    // a repetition sign, one with nothing behind its caret, one that expands to nothing, and a
    // spec without a matching file. None of them reaches the search itself.
    const struct {
        const char* command;
        const char* argument;
        const char* expression;
    } cases[] = {
        {kCmdSearchTextFile, "/logs/missing.log", "x"},
        {kCmdSearchTextFile, "", "x"},
        {kCmdSearchTextFile, "/logs/x.log", "*x"},
        {kCmdSearchTextFile, "/logs/x.log", "^^+x"},
        {kCmdSearchTextFile, "/logs/x.log", "^"},
        {kCmdSearchTextFile, "/logs/x.log", "$TLJ"},
        {kCmdSearchTextFile, "/logs/x.log", "{2}"},
        {kCmdSearchForFile, "/logs/none*.log", "x"},
    };
    for (const auto& c : cases) {
        device.m_strSlashText = "kept";
        // The flag starts at the criteria's flag value, so the failure has something to turn off.
        // That makes the record change although its text is kept.
        device.m_bDrawSlash = true;
        Criteria(c.command, c.argument);
        criteria.m_strMAC = c.expression;
        criteria.m_bReminder = true;
        const bool changed = RunAndApply(7);
        EXPECT_EQ(device.m_strSlashText, CString("kept")) << c.argument << " " << c.expression;
        EXPECT_FALSE(device.m_bDrawSlash) << c.expression;
        EXPECT_TRUE(changed);
    }
    EXPECT_TRUE(probes.searches.empty());

    // A failure leaves a flag alone that does not hold the flag value.
    device.m_strSlashText = "kept";
    device.m_bDrawSlash = false;
    Criteria(kCmdSearchTextFile, "/logs/missing.log");
    criteria.m_strMAC = "x";
    criteria.m_bReminder = true;
    const LiveStatOutcome outcome = Run(7);
    EXPECT_FALSE(outcome.changed);
    EXPECT_FALSE(outcome.flag);
    EXPECT_FALSE(outcome.modified);
}

// Here the search did run and found nothing, which is an answer: the field is emptied and row 0
// goes off. A search that could not run keeps the text instead.
TEST_F(WorkerTest, SearchNotFoundEmptiesTheFieldAndRowZeroGoesOff)
{
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    probes.searchResult = {TextSearchEnd::NotFound, {}, {}};
    Criteria(kCmdSearchTextFile, "/logs/x.log", "On");
    criteria.m_strMAC = "error";
    device.m_strComment = "old";
    EXPECT_EQ(*Run(6).fieldText, CString(""));
    // The file is searched again although row 6 has just read it, because Run does not store the
    // file's time in the device.
    EXPECT_EQ(*Run(0).liveState, LIVESTAT_OFF);

    // An empty expression matches every line.
    criteria.m_strMAC.Empty();
    probes.searches.clear();
    Run(6);
    ASSERT_EQ(probes.searches.size(), 1u);
    EXPECT_EQ(probes.searches[0].pattern, CString(""));
}

// A file is skipped when its time equals the one stored for the row, provided that the device has
// not changed since. Filling a field moves m_tModified to kNow but leaves the search base at
// kEarlier, and this difference forces one more search.
TEST_F(WorkerTest, UnchangedTextFileIsSearchedAgainOnlyAfterTheDeviceChanged)
{
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    probes.searchResult = {TextSearchEnd::Found, "found line", {}};
    Criteria(kCmdSearchTextFile, "/logs/x.log");
    criteria.m_strMAC = "line";

    // The first search fills the field, which moves m_tModified ...
    EXPECT_TRUE(RunAndApply(6));
    EXPECT_EQ(device.m_strComment, CString("found line"));
    EXPECT_EQ(device.m_tRowFile[6], CTime(kEarlier + 5));
    // ... so the second run clears the file times and searches again ...
    clock.Advance(10);
    EXPECT_FALSE(RunAndApply(6));
    // The base takes over the device's modification time and not the time of the run: the clock
    // stands at kNow + 10 by now. The two are equal again, so the third run may trust the stored
    // file time.
    EXPECT_EQ(device.m_tTextSearchBase, CTime(kNow));
    EXPECT_EQ(device.m_tRowFile[6], CTime(kEarlier + 5));
    EXPECT_EQ(probes.searches.size(), 2u);
    // ... and only the third skips the unchanged file.
    const LiveStatOutcome third = Run(6);
    EXPECT_FALSE(third.changed);
    EXPECT_FALSE(third.rowFile);
    EXPECT_EQ(probes.searches.size(), 2u);

    // Touching the file makes the next run search again.
    probes.files["/logs/x.log"] = CTime(kEarlier + 6);
    // One second's difference in the file's time is enough.
    Run(6);
    EXPECT_EQ(probes.searches.size(), 3u);
}

TEST_F(WorkerTest, DeviceChangeClearsEveryRowsFileTime)
{
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    Criteria(kCmdSearchTextFile, "/logs/x.log");
    criteria.m_strMAC = "line";
    // All rows hold the file's present time, so without the device change the search would be
    // skipped.
    device.m_tRowFile.fill(CTime(kEarlier + 5));
    device.m_tModified = CTime(kEarlier + 100);

    // The text found is empty, like the comment, so the run changes no field. What remains is
    // bookkeeping, and the modification time stays at kEarlier + 100.
    probes.searchResult = {TextSearchEnd::Found, "", {}};
    RunAndApply(6);
    EXPECT_EQ(device.m_tTextSearchBase, CTime(kEarlier + 100));
    // The times are cleared for all rows first, and then row 6 gets the time of the file it has
    // just searched. The other rows will search again on their next run.
    for (int row = 0; row < CRITERIA_ROWS; ++row)
        EXPECT_EQ(device.m_tRowFile[std::size_t(row)], row == 6 ? CTime(kEarlier + 5) : CTime()) << row;
    EXPECT_EQ(probes.searches.size(), 1u);
}

// A stopped search has not seen the whole file. Row 0 must not go off because of it, and the
// file's time is not stored, so the next run searches the file again instead of skipping it. A
// field row is emptied nevertheless.
TEST_F(WorkerTest, SearchStoppedBySwitchingOffIsNotTakenAsAnAnswer)
{
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    probes.searchResult = {TextSearchEnd::Stopped, {}, {}};
    Criteria(kCmdSearchTextFile, "/logs/x.log", "On");
    criteria.m_strMAC = "line";

    device.m_nLiveStat = LIVESTAT_ON;
    const LiveStatOutcome state = Run(0);
    EXPECT_FALSE(state.liveState);
    EXPECT_FALSE(state.rowFile);

    device.m_strComment = "old";
    RunAndApply(6);
    EXPECT_EQ(device.m_strComment, CString(""));
    EXPECT_EQ(device.m_tRowFile[6], CTime());
}

TEST_F(WorkerTest, SearchForFileNeedsAMatchingName)
{
    // The spec is entered with the token expanded and the asterisk left in place, as the worker
    // has to ask for it.
    probes.specs = {"/logs/pc1-*.txt"};
    probes.searchResult = {TextSearchEnd::Found, "pc1-42.txt", {}};
    Criteria(kCmdSearchForFile, "/logs/$TLN-*.txt");
    criteria.m_strMAC = "pc1";
    const LiveStatOutcome outcome = Run(5);
    ASSERT_EQ(probes.searches.size(), 1u);
    EXPECT_TRUE(probes.searches[0].byName);
    EXPECT_EQ(*outcome.fieldText, CString("pc1-42.txt"));
    // A search by name goes over file names and has no single file whose time could be kept for
    // the row.
    EXPECT_FALSE(outcome.rowFile);
}

TEST_F(WorkerTest, FieldValueMayNotSteerASearchPath)
{
    // A value from the record may not add separators or parent folders to a path, nor wildcards to
    // a file spec. An asterisk written in the criteria argument itself is allowed, as the search
    // for /logs/$TLN-*.txt shows.
    const struct {
        const char* command;
        const char* name;
    } cases[] = {
        {kCmdSearchTextFile, "../../etc/shadow"},
        {kCmdSearchTextFile, "a/b"},
        {kCmdSearchTextFile, ".."},
        {kCmdSearchForFile, "*"},
        {kCmdSearchForFile, "pc?"},
    };
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    for (const auto& c : cases) {
        device.m_strName = c.name;
        // The differing time would normally clear the stored file times. That they are not cleared
        // shows that the refusal comes before the bookkeeping.
        device.m_tModified = CTime(kEarlier + 100);
        Criteria(c.command, "/logs/$TLN.log");
        criteria.m_strMAC = "x";
        const LiveStatOutcome outcome = Run(6);
        EXPECT_FALSE(outcome.changed) << c.name;
        EXPECT_FALSE(outcome.fieldText) << c.name;
        EXPECT_FALSE(outcome.rowFilesCleared) << c.name;
        ASSERT_EQ(outcome.notices.size(), 1u) << c.name;
        // The value that was refused must not appear in the notice.
        EXPECT_EQ(outcome.notices[0].text.Find(c.name), -1);
    }
    EXPECT_TRUE(probes.searches.empty());
}

// An expression that passes the first check but does not compile is treated as one that matches no
// line: the field is emptied, whereas an expression refused by the first check keeps it.
TEST_F(WorkerTest, SearchPatternThatDoesNotCompileMatchesNothing)
{
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    Criteria(kCmdSearchTextFile, "/logs/x.log");
    criteria.m_strMAC = "(unbalanced";
    device.m_strComment = "old";
    const LiveStatOutcome outcome = Run(6);
    EXPECT_TRUE(probes.searches.empty());
    EXPECT_EQ(*outcome.fieldText, CString(""));
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0].key, CString("regex:(unbalanced"));

    // Here the expression compiles and the search reports a problem of its own. Its text ends the
    // notice, and the key is again formed from the pattern.
    probes.searchResult = {TextSearchEnd::NotFound, {}, "match limit exceeded"};
    criteria.m_strMAC = "(a+)+$";
    probes.files["/logs/x.log"] = CTime(kEarlier + 6);
    const LiveStatOutcome limited = Run(6);
    ASSERT_EQ(limited.notices.size(), 1u);
    EXPECT_EQ(limited.notices[0].key, CString("regex:(a+)+$"));
    EXPECT_EQ(limited.notices[0].text, CString("Live Stat: the expression of Computer criteria row 6 ran into a "
                                               "matching limit; such a line counts as not matching: "
                                               "match limit exceeded"));
}

// The match in the part that was read still counts, and the notice comes in addition. Its key
// names the device kind and the row but no record id, so it is the same for all computers that
// share the criteria.
TEST_F(WorkerTest, ALineCutShortIsToldOncePerCriteriaRow)
{
    probes.files["/logs/x.log"] = CTime(kEarlier + 5);
    Criteria(kCmdSearchTextFile, "/logs/x.log");
    criteria.m_strMAC = "up";
    probes.searchResult = {TextSearchEnd::Found, "up", {}};
    probes.searchResult.lineCut = true;
    const LiveStatOutcome outcome = Run(6);
    EXPECT_EQ(*outcome.fieldText, CString("up"));
    ASSERT_EQ(outcome.notices.size(), 1u);
    EXPECT_EQ(outcome.notices[0].key, CString("line-cut:Computer:6"));
    EXPECT_EQ(outcome.notices[0].text, CString("Live Stat: a line of the file that Computer criteria row 6 searches "
                                               "is longer than 1 MiB; only its first 1 MiB was matched"));
    EXPECT_EQ(outcome.notices[0].text.Find("/logs"), -1) << "no argument in the log";
}

// --- jobs and applying ----------------------------------------------------------------

RecordArray SampleRecords()
{
    // The default criteria come first and the four devices after them, so a small index such as 0
    // belongs to a criteria record. The jack and the printer share J-1, the phone has a jack
    // number of its own, and the computer is of the discovered kind.
    RecordArray records;
    BuildDefaultCriteria(records, false);
    auto add = [&](int type, int id, const char* jack, int state) {
        auto record = std::make_unique<CHardware>();
        record->m_nType = type;
        record->m_nRecID = id;
        record->m_strJack = jack;
        record->m_nLiveStat = state;
        records.push_back(std::move(record));
    };
    add(HWTYPE_JACK, 1, "J-1", LIVESTAT_UNKNOWN);
    add(HWTYPE_PRINTER, 2, "J-1", LIVESTAT_OFF);
    add(HWTYPE_COMPUTER + HWTYPE_MISC_OFFSET, 3, "", LIVESTAT_ON);
    add(HWTYPE_PHONE, 4, "J-2", LIVESTAT_ON);
    return records;
}

TEST(LiveStatJob, IsMadeFromACopyFoundById)
{
    RecordArray records = SampleRecords();
    CriteriaIndex criteria;
    const int printer = FindObjectIndex(records, 2, -1);
    ASSERT_GE(printer, 0);

    // The index hint 0 is wrong on purpose: the job has to be found through id 1. The default
    // criteria give row 0 of a jack the match command.
    std::optional<LiveStatJob> job = MakeLiveStatJob(records, criteria, 1, 0, 0, "myhost");
    ASSERT_TRUE(job);
    EXPECT_EQ(job->device.m_nType, HWTYPE_JACK);
    ASSERT_TRUE(job->criteria);
    EXPECT_EQ(job->criteria->m_strName, CString(kCmdMatchToJack));
    // Only records with the jack's own number are collected, so the phone on J-2 is left out. The
    // worker later passes over the jack itself.
    ASSERT_EQ(job->jackCandidates.size(), 2u);  // the jack itself and the printer
    EXPECT_EQ(job->jackCandidates[1].liveState, LIVESTAT_OFF);

    // A stale index hint is corrected by the id.
    std::swap(records[std::size_t(printer)], records[std::size_t(printer) + 1]);
    job = MakeLiveStatJob(records, criteria, 2, printer, 0, "myhost");
    ASSERT_TRUE(job);
    // The printer has moved up by one place, and the job must carry the corrected index rather
    // than the hint it was given.
    EXPECT_EQ(job->recordIndex, printer + 1);

    EXPECT_FALSE(MakeLiveStatJob(records, criteria, 99, 0, 0, "myhost"));
}

// The offset of a discovered device is taken off before its criteria are looked up, so both forms
// of a computer share one set.
TEST(LiveStatJob, DiscoveredDeviceUsesItsKindsCriteria)
{
    RecordArray records = SampleRecords();
    CriteriaIndex criteria;
    const std::optional<LiveStatJob> job = MakeLiveStatJob(records, criteria, 3, -1, 2, "myhost");
    ASSERT_TRUE(job);
    ASSERT_TRUE(job->criteria);
    EXPECT_EQ(job->criteria->m_nType, CriteriaType(HWTYPE_COMPUTER, 2));
    EXPECT_EQ(job->criteria->m_strName, CString(kCmdNsLookup));
}

TEST(LiveStatJob, MissingCriteriaRecordDoesNothing)
{
    RecordArray records = SampleRecords();
    CriteriaIndex criteria;
    // Only the phone's row 0 is removed. The job is still made, because the device exists, but it
    // holds no criteria, and running it reaches no probe.
    std::erase_if(records, [](const auto& r) { return r->m_nType == CriteriaType(HWTYPE_PHONE, 0); });
    const std::optional<LiveStatJob> job = MakeLiveStatJob(records, criteria, 4, -1, 0, "myhost");
    ASSERT_TRUE(job);
    EXPECT_FALSE(job->criteria);
    FakeProbes probes;
    std::atomic<bool> owner{true}, now{false};
    FakeClock clock;
    const LiveStatOutcome outcome = RunLiveStatRow(*job, probes, {owner, now}, clock);
    EXPECT_FALSE(outcome.changed);
    EXPECT_TRUE(probes.pinged.empty());
}

// Goes from the record list through job and worker back to the list. The printer on J-1 is off, so
// the jack changes from unknown to off.
TEST(LiveStatJob, JackMatchEndToEnd)
{
    RecordArray records = SampleRecords();
    CriteriaIndex criteria;
    const std::optional<LiveStatJob> job = MakeLiveStatJob(records, criteria, 1, -1, 0, "myhost");
    ASSERT_TRUE(job);
    FakeProbes probes;
    std::atomic<bool> owner{true}, now{false};
    FakeClock clock;
    EXPECT_TRUE(ApplyLiveStatOutcome(records, RunLiveStatRow(*job, probes, {owner, now}, clock)));
    EXPECT_EQ(records[std::size_t(FindObjectIndex(records, 1, -1))]->m_nLiveStat, LIVESTAT_OFF);
    // The printer is only read.
    EXPECT_EQ(records[std::size_t(FindObjectIndex(records, 2, -1))]->m_nLiveStat, LIVESTAT_OFF);
}

// The list may change while a check runs, so the id decides where an outcome is written and the
// index is only a hint.
TEST(LiveStatApply, WritesByRecordIdAndDropsOutcomesOfVanishedRecords)
{
    RecordArray records = SampleRecords();
    LiveStatOutcome outcome;
    outcome.recordId = 4;
    outcome.recordIndex = 0;  // stale: a criteria record stands there
    outcome.row = 6;
    outcome.changed = true;
    outcome.fieldText = CString("new comment");
    outcome.modified = CTime(kNow);
    // RecordArray holds unique pointers, so the records themselves are copied; otherwise there
    // would be nothing independent to compare with.
    const RecordArray before = [&] {
        RecordArray copy;
        for (const auto& r : records)
            copy.push_back(std::make_unique<CHardware>(*r));
        return copy;
    }();

    EXPECT_TRUE(ApplyLiveStatOutcome(records, outcome));
    const CHardware& phone = *records[std::size_t(FindObjectIndex(records, 4, -1))];
    EXPECT_EQ(phone.m_strComment, CString("new comment"));
    EXPECT_EQ(phone.m_tModified, CTime(kNow));
    EXPECT_EQ(records[0]->m_strComment, before[0]->m_strComment);

    // The phone goes away as if it had been deleted during the check. The type test spares records
    // without a positive type, even if one of them has id 4.
    std::erase_if(records, [](const auto& r) { return r->m_nRecID == 4 && r->m_nType > 0; });
    outcome.fieldText = CString("lost");
    // With no record left for the id the outcome is dropped, and no other record may receive its
    // text.
    EXPECT_FALSE(ApplyLiveStatOutcome(records, outcome));
    for (const auto& record : records)
        EXPECT_NE(record->m_strComment, CString("lost"));
}

// The search base and the file times are stored although `changed` is not set, and the result
// stays false, so that bookkeeping alone does not count as a change of the record.
TEST(LiveStatApply, BookkeepingIsWrittenWithoutMarkingAChange)
{
    RecordArray records = SampleRecords();
    const int index = FindObjectIndex(records, 2, -1);
    records[std::size_t(index)]->m_tRowFile.fill(CTime(5));
    LiveStatOutcome outcome;
    outcome.recordId = 2;
    outcome.row = 4;
    outcome.rowFilesCleared = true;
    outcome.textSearchBase = CTime(kEarlier);
    outcome.rowFile = CTime(kEarlier + 1);
    EXPECT_FALSE(ApplyLiveStatOutcome(records, outcome));
    const CHardware& printer = *records[std::size_t(index)];
    EXPECT_EQ(printer.m_tTextSearchBase, CTime(kEarlier));
    // The order matters when applying: all times are cleared first and row 4 is stored afterwards.
    // The other way round the new time would be lost, while row 3 shows that the clearing took
    // place.
    EXPECT_EQ(printer.m_tRowFile[4], CTime(kEarlier + 1));
    EXPECT_EQ(printer.m_tRowFile[3], CTime());
}

TEST(LiveStatExpression, PreCheckAndLowerCasing)
{
    // Rejected are expressions that, after any leading carets, begin with a repetition sign, a bar
    // or a dollar sign. The same signs further on are fine, as in "^a*" or "a|b". An empty
    // expression and a lone caret pass this check; the caret is turned down elsewhere in the
    // worker.
    const struct {
        const char* expression;
        bool rejected;
    } checks[] = {
        {"*x", true}, {"^^+x", true}, {"$", true},  {"?a", true}, {"|a", true},
        {"{1}", true}, {"^", false},  {"", false},  {"^a*", false}, {"a|b", false},
    };
    for (const auto& c : checks)
        EXPECT_EQ(IsRejectedExpression(c.expression), c.rejected) << c.expression;

    EXPECT_EQ(LowerCaseExpression("^A\\.B\\.LOG"), CString("^a\\.b\\.log"));
    // A letter behind a backslash keeps its case, since it names a character class; the
    // free-standing X is lowered.
    EXPECT_EQ(LowerCaseExpression("\\S\\D\\W X"), CString("\\S\\D\\W x"));
    // Two backslashes form a pair that stands for one, so the D after them is an ordinary letter
    // and is lowered. Looking only at the character before it would take it for \D.
    EXPECT_EQ(LowerCaseExpression("C:\\\\Data"), CString("c:\\\\data"));
    // A backslash at the very end has no letter to protect and is kept as it is.
    EXPECT_EQ(LowerCaseExpression("END\\"), CString("end\\"));
}

} // namespace
