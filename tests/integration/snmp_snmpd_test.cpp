// The SNMP client against a real agent: Debian's snmpd, started by each test
// on a free loopback port with fixed values of every syntax it can serve over
// SNMPv1, and snmptrap as the trap sender.
#include <gtest/gtest.h>

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/snmp/snmp_layer_seams.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_request.h"
#include "snmp/snmp_session.h"
#include "snmp/snmp_trap.h"
#include "support/snmpd_agent.h"

namespace {

using testing_support::SnmpdAgent;

// snmpd's override takes only a few types; pass scripts serve the rest.
const char* const kConfig =
    "rocommunity public 127.0.0.1\n"
    "sysdescr Linux router\n"
    "override .1.3.6.1.4.1.32473.1.1.0 integer -5\n"
    "override .1.3.6.1.4.1.32473.1.2.0 uinteger 4294967295\n"
    "override .1.3.6.1.4.1.32473.1.3.0 octet_str \"Linux router\"\n"
    "override .1.3.6.1.4.1.32473.1.4.0 object_id .1.3.6.1.4.1.32473.9\n"
    "override .1.3.6.1.4.1.32473.1.5.0 counter 4294967295\n"
    "pass .1.3.6.1.4.1.32473.2 /bin/sh @DIR@/values.sh\n";

// For a GET, snmpd calls the script with -g and the OID, and expects three lines back: OID, type
// and value. Any other call, and any OID not listed, prints nothing, which snmpd takes as no such
// object.
const char* const kValuesScript =
    "[ \"$1\" = \"-g\" ] || exit 0\n"
    "case \"$2\" in\n"
    ".1.3.6.1.4.1.32473.2.1.0) echo \"$2\"; echo timeticks; echo 123456789;;\n"
    ".1.3.6.1.4.1.32473.2.2.0) echo \"$2\"; echo ipaddress; echo 192.168.1.20;;\n"
    ".1.3.6.1.4.1.32473.2.3.0) echo \"$2\"; echo opaque; echo 9;;\n"
    ".1.3.6.1.4.1.32473.2.4.0) echo \"$2\"; echo octet; echo \"00 1A FF\";;\n"
    ".1.3.6.1.4.1.32473.2.5.0) echo \"$2\"; echo string; echo \"\";;\n"
    ".1.3.6.1.4.1.32473.2.6.0) echo \"$2\"; echo gauge; echo 0;;\n"
    "esac\n";

// The defaults are what a throw leaves behind. The -1 differs from the 0 and 2 the tests expect,
// so an exception is not mistaken for a timeout or an agent's error.
struct Outcome {
    SNMPRequestState state = SNMPRequestState::NONE;
    int errorStatus = -1;
    CString value;
};

// The Live Stat road: an agent on port 0 with a session of its own, one GET,
// a wait of 1000 ms, everything destroyed; a throw is an empty result.
Outcome LiveStatGet(const char* host, const char* community, const char* oid)
{
    Outcome outcome;
    try {
        // Port 0 stands for the default agent port, which SetUp points at the test's snmpd. Agent,
        // object and request are declared in this order so that the request, which is given
        // pointers to the other two, is destroyed first.
        SNMPRemoteAgent agent(host, community, 0, nullptr);
        SNMPObject object;
        object.SetOid(oid);
        SNMPRequest request(0xA0, &object, 1, nullptr);
        request.Execute(&agent);
        request.Wait(1000);
        outcome.state = request.GetState();
        outcome.errorStatus = request.GetErrorStatus();
        // The first result is read only after a success that brought at least one; on a timeout or
        // an error the value stays empty.
        if (request.GetState() == SNMPRequestState::SUCCEEDED && !request.GetResults().empty())
            outcome.value = request.GetResults()[0]->ToString();
    } catch (SNMPException* exception) {
        // The exception arrives as a pointer, so the catcher has to delete it.
        std::unique_ptr<SNMPException> discarded(exception);
    }
    return outcome;
}

class SnmpAgainstSnmpd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testing_support::IsSnmpdInstalled())
            GTEST_SKIP() << testing_support::kSnmpdPath << " is not installed (package snmpd)";
        std::string error;
        ASSERT_TRUE(m_agent.Start(kConfig, {{"values.sh", kValuesScript, false}}, &error)) << error;
        g_SNMPManager.Startup();
        snmp_layer::SetDefaultAgentPort(m_agent.Port());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp skipped or when snmpd did not start. Startup was not
        // reached then, and there is nothing to undo.
        if (!g_SNMPManager.IsStarted())
            return;
        // Checked before Cleanup, while a session that a test left open can still be counted.
        EXPECT_EQ(snmp_layer::LiveHandles().sessions, 0u);
        g_SNMPManager.Cleanup();
        // These settings outlive the fixture, so the standard ports 161 and 162 are put back for
        // whatever test runs next.
        snmp_layer::SetDefaultAgentPort(161);
        snmp_layer::SetTrapListenAddress("0.0.0.0", 162);
    }

    SnmpdAgent m_agent;
};

// Collects each trap variable as a line "oid = value". The lock and the condition are needed
// because OnTrap delivers while the test's own thread is blocked in WaitFor.
class TrapSession : public SNMPSession {
public:
    // Closes here and not in the base class, whose destructor runs after the lock and the lines
    // are gone.
    ~TrapSession() override { Close(); }
    void OnTrap(SNMPObject& object) override
    {
        {
            std::lock_guard lock(m_lock);
            m_lines.push_back(object.GetOidString() + " = " + object.ToString());
        }
        // Notified after the lock is released, so the woken thread does not run straight into it.
        m_changed.notify_all();
    }
    std::vector<CString> WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        // Lines that came before the call count too, as the predicate is tested first. After ten
        // seconds whatever has arrived is returned, so a failing comparison shows which lines are
        // absent.
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_lines.size() >= count; });
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<CString> m_lines;
};

} // namespace

TEST_F(SnmpAgainstSnmpd, GetOfEverySyntax)
{
    // The texts are the values of kConfig and kValuesScript as ToString writes them. Time ticks
    // are hundredths of a second: 123456789 is 1234567.89 s, or 14 days, 6 hours, 56 minutes and
    // 7.89 s. The octets 00 1A FF are not printable and come out in hex, while text is put in
    // quotes. The last OID has a leading dot, which must be accepted as well.
    const struct {
        const char* oid;
        const char* text;
    } cases[] = {
        {"1.3.6.1.2.1.1.1.0", "\"Linux router\""},
        {"1.3.6.1.4.1.32473.1.1.0", "-5"},
        {"1.3.6.1.4.1.32473.1.2.0", "4294967295"},
        {"1.3.6.1.4.1.32473.1.3.0", "\"Linux router\""},
        {"1.3.6.1.4.1.32473.1.4.0", "1.3.6.1.4.1.32473.9"},
        {"1.3.6.1.4.1.32473.1.5.0", "4294967295"},
        {"1.3.6.1.4.1.32473.2.1.0", "14,6:56:7.890"},
        {"1.3.6.1.4.1.32473.2.2.0", "192.168.1.20"},
        {"1.3.6.1.4.1.32473.2.3.0", "09"},
        {"1.3.6.1.4.1.32473.2.4.0", "00-1A-FF"},
        {"1.3.6.1.4.1.32473.2.5.0", "\"\""},
        {".1.3.6.1.4.1.32473.2.6.0", "0"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = LiveStatGet("127.0.0.1", "public", c.oid);
        EXPECT_EQ(outcome.state, SNMPRequestState::SUCCEEDED) << c.oid;
        EXPECT_EQ(outcome.value, c.text) << c.oid;
    }
}

TEST_F(SnmpAgainstSnmpd, MissingObjectFailsWithNoSuchName)
{
    const Outcome outcome = LiveStatGet("127.0.0.1", "public", "1.3.6.1.4.1.32473.1.99.0");
    // The agent did answer, so this is an error and not a timeout; status 2 is noSuchName in
    // SNMPv1.
    EXPECT_EQ(outcome.state, SNMPRequestState::ERROR);
    EXPECT_EQ(outcome.errorStatus, 2);
    EXPECT_EQ(outcome.value, "");
}

TEST_F(SnmpAgainstSnmpd, WrongCommunityTimesOutAfterOneDatagram)
{
    const int before = m_agent.CountInLog("Connection from UDP");
    const Outcome refused = LiveStatGet("127.0.0.1", "private", "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(refused.state, SNMPRequestState::TIMEDOUT);
    EXPECT_EQ(refused.errorStatus, 0);
    EXPECT_EQ(refused.value, "");
    // The agent reads in order: once the next GET is answered, the refused
    // one has been logged too, once.
    EXPECT_EQ(LiveStatGet("127.0.0.1", "public", "1.3.6.1.2.1.1.1.0").state, SNMPRequestState::SUCCEEDED);
    // One datagram for the refused GET and one for the answered GET. A repeated attempt of the
    // refused one would make it before + 3.
    EXPECT_EQ(m_agent.CountInLog("Connection from UDP"), before + 2);
}

TEST_F(SnmpAgainstSnmpd, AgentThatIsGoneTimesOut)
{
    // The default port still names the stopped agent, so the GET goes to a port where it no longer
    // listens. The outcome must be the same as for an agent that stays silent.
    m_agent.Stop();
    const Outcome outcome = LiveStatGet("127.0.0.1", "public", "1.3.6.1.2.1.1.1.0");
    EXPECT_EQ(outcome.state, SNMPRequestState::TIMEDOUT);
    EXPECT_EQ(outcome.errorStatus, 0);
}

TEST_F(SnmpAgainstSnmpd, ManyWorkersAtOnceEachWithItsOwnSession)
{
    const struct {
        const char* oid;
        const char* text;
    } cases[] = {
        {"1.3.6.1.4.1.32473.1.1.0", "-5"},
        {"1.3.6.1.4.1.32473.1.3.0", "\"Linux router\""},
        {"1.3.6.1.4.1.32473.1.5.0", "4294967295"},
        {"1.3.6.1.4.1.32473.1.4.0", "1.3.6.1.4.1.32473.9"},
    };
    std::atomic<int> right{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 12; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 20; ++i) {
                // Neighbouring workers ask for different objects at the same step: worker 1 goes
                // through cases 1, 2, 3, 0 and so on. An answer that reached the wrong session
                // would thus show up as a wrong value.
                const auto& c = cases[(w + i) % 4];
                const Outcome outcome = LiveStatGet("127.0.0.1", "public", c.oid);
                (outcome.state == SNMPRequestState::SUCCEEDED && outcome.value == c.text ? right : wrong)++;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    // Each GET adds to exactly one of the two counters, so 240 right ones also prove that none was
    // lost.
    EXPECT_EQ(right, 12 * 20);
    EXPECT_EQ(wrong, 0);
}

TEST_F(SnmpAgainstSnmpd, TrapsFromSnmptrapOnlyFromTheRegisteredAddress)
{
    if (::access("/usr/bin/snmptrap", X_OK) != 0)
        GTEST_SKIP() << "/usr/bin/snmptrap is not installed (package snmp)";
    // A free port is used because 162 takes privileges to bind and may be in use by a trap
    // receiver of the machine.
    const std::uint16_t trapPort = testing_support::FreeUdpPort();
    ASSERT_TRUE(snmp_layer::SetTrapListenAddress("127.0.0.1", trapPort));
    // Declared before the agent and the trap, which are given pointers to it and to each other, so
    // that it is destroyed last.
    TrapSession session;
    SNMPRemoteAgent agent("127.0.0.1", "public", 0, &session);
    SNMPTrap trap("", &agent);
    trap.Register();
    ASSERT_TRUE(trap.IsRegistered());
    const std::string target = "127.0.0.1:" + std::to_string(trapPort);

    // From an address that is not registered, and with another community: dropped.
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/snmptrap", "--clientaddr=127.0.0.2", "-v2c", "-c", "public",
                                           target, "1", ".1.3.6.1.4.1.32473.0.1", ".1.3.6.1.4.1.32473.3.1",
                                           "i", "1"}),
              0);
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/snmptrap", "-v2c", "-c", "other", target, "2",
                                           ".1.3.6.1.4.1.32473.0.2", ".1.3.6.1.4.1.32473.3.1", "i", "2"}),
              0);
    // An SNMPv1 trap is expected in its v2 form: enterprise 1.3.6.1.4.1.32473 with specific code
    // 17 becomes the trap OID 1.3.6.1.4.1.32473.0.17, the uptime 1234 becomes 12.340 s, and the
    // enterprise follows as a variable of its own. That makes four lines.
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/snmptrap", "-v1", "-c", "public", target,
                                           ".1.3.6.1.4.1.32473", "127.0.0.1", "6", "17", "1234",
                                           ".1.3.6.1.4.1.32473.3.1", "s", "hello"}),
              0);
    ASSERT_EQ(testing_support::RunProgram({"/usr/bin/snmptrap", "-v2c", "-c", "public", target, "4321",
                                           ".1.3.6.1.4.1.32473.0.5", ".1.3.6.1.4.1.32473.3.1", "i", "7"}),
              0);
    // Four lines from the v1 trap and three from the v2c one. The two traps to be dropped were
    // sent first, so a line from either would stand ahead of these and break the comparison.
    const std::vector<CString> lines = session.WaitFor(7);
    const std::vector<CString> expected = {
        "1.3.6.1.2.1.1.3.0 = 0,0:0:12.340",
        "1.3.6.1.6.3.1.1.4.1.0 = 1.3.6.1.4.1.32473.0.17",
        "1.3.6.1.4.1.32473.3.1 = \"hello\"",
        "1.3.6.1.6.3.1.1.4.3.0 = 1.3.6.1.4.1.32473",
        "1.3.6.1.2.1.1.3.0 = 0,0:0:43.210",
        "1.3.6.1.6.3.1.1.4.1.0 = 1.3.6.1.4.1.32473.0.5",
        "1.3.6.1.4.1.32473.3.1 = 7",
    };
    EXPECT_EQ(lines, expected);
}
