// The manager, sessions and remote agents: start-up once, explicit clean-up,
// the failure texts a Live Stat check swallows, and nothing left open after
// any of them.
#include <gtest/gtest.h>

#include <regex>

#include "platform/snmp/snmp_layer_seams.h"
#include "snmp/host_lookup.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_remote_agent_set.h"
#include "snmp/snmp_request.h"
#include "snmp/snmp_session.h"
#include "support/snmp_test_helpers.h"
#include "support/snmpd_agent.h"

namespace {

using testing_support::Integer;
using testing_support::ScriptedAgent;
using testing_support::Thrown;

// Knows a single name; the empty text it returns for others means that the host was not found.
CString FakeLookup(const CString& host)
{
    return host == "router.test" ? CString("127.0.0.1") : CString();
}

// The same object that Services asks for, as numbers, since the scripted agent matches its answers
// by these.
const std::vector<std::uint32_t> kSysServices{1, 3, 6, 1, 2, 1, 1, 7, 0};

// One GET of sysServices.0 through the agent; its integer, or -1.
int Services(SNMPRemoteAgent& agent)
{
    SNMPObject object("1.3.6.1.2.1.1.7.0");
    SNMPRequest request(0xA0, &object, 1, &agent);
    request.Execute();
    request.Wait(2000);
    // The state is checked before the first result is read. No responder here answers -1, so a
    // failed or unanswered request cannot pass for a value.
    if (request.GetState() != SNMPRequestState::SUCCEEDED || request.GetResults().empty())
        return -1;
    return TextToInt(request.GetResults()[0]->ToString());
}

class SnmpAgentSession : public ::testing::Test {
protected:
    void SetUp() override { g_SNMPManager.Startup(); }
    // Sessions are counted before Cleanup, which would close leftovers and so hide a leak. Agents
    // local to the test body are already destroyed by then. The lookup and faults are reset first,
    // because they would otherwise carry over into the next test.
    void TearDown() override
    {
        snmp_client::SetHostLookup(nullptr);
        snmp_layer::SetFaults({});
        EXPECT_EQ(snmp_layer::LiveHandles().sessions, 0u);
        g_SNMPManager.Cleanup();
    }
};

} // namespace

// These tests start and stop the manager themselves, so they do without the fixture. The layer's
// call count shows whether a step reached it: a Cleanup before any Startup and a second Startup
// must leave the count as it was.
TEST(SnmpManagerLifecycle, StartsOnceAndCleansUpOnlyWhatItStarted)
{
    const std::uint64_t before = snmp_layer::CallCount();
    g_SNMPManager.Cleanup();
    EXPECT_EQ(snmp_layer::CallCount(), before);

    g_SNMPManager.Startup();
    EXPECT_TRUE(g_SNMPManager.IsStarted());
    const std::uint64_t started = snmp_layer::CallCount();
    g_SNMPManager.Startup();
    EXPECT_EQ(snmp_layer::CallCount(), started);
    // The whole text must match; only the parts that depend on the installed layer are left open.
    EXPECT_TRUE(std::regex_match(g_SNMPManager.ToString().str(),
                                 std::regex("WinSNMP API v2\\.0 level 2 - .+ \\(32473\\) .* - API \\S+ \\S+ "
                                            "- \\(r=OFF; t=UV1\\)")))
        << g_SNMPManager.ToString().str();
    g_SNMPManager.Cleanup();
    EXPECT_FALSE(g_SNMPManager.IsStarted());
    EXPECT_EQ(snmp_layer::LiveHandles(), snmp_layer::LiveHandleCounts{});
}

TEST(SnmpManagerLifecycle, WhenTheLayerCannotStartEveryGetFailsAtItsSession)
{
    snmp_layer::SetFaults({SNMPAPI_TL_RESOURCE_ERROR, 0, 0});
    auto startup = Thrown([] { g_SNMPManager.Startup(); });
    // Cleared before the checks, so that a failing assertion does not leave the fault in place for
    // later tests.
    snmp_layer::SetFaults({});
    ASSERT_NE(startup, nullptr);
    EXPECT_EQ(startup->GetMessage(), "Could not start WinSNMP API");
    EXPECT_EQ(startup->GetCode(), int(SNMPAPI_TL_RESOURCE_ERROR));
    EXPECT_FALSE(g_SNMPManager.IsStarted());

    // A null session makes the agent create its own, and that is the step that fails while the
    // manager is not started. The agent wraps the session's error in its own, so the full text has
    // two lines: 99 from the agent, then the indented cause, 18.
    auto agent = Thrown([] { SNMPRemoteAgent("127.0.0.1", "public", 0, nullptr); });
    ASSERT_NE(agent, nullptr);
    const std::string full = agent->GetFullText().str();
    const std::regex twoLines("error SNMP99: Could not create WinSNMP session\\. \\[.*snmp_remote_agent\\.cpp\\(\\d+\\) v1\\.0 .*\\]\n"
                              "    error SNMP18: Could not create WinSNMP session\\. \\[.*snmp_session\\.cpp\\(\\d+\\) v1\\.0 .*\\]");
    EXPECT_TRUE(std::regex_match(full, twoLines)) << full;
    ASSERT_NE(agent->GetCause(), nullptr);
}

TEST_F(SnmpAgentSession, NamesAreLookedUpAndUnknownOnesLeaveNothingOpen)
{
    ScriptedAgent responder;
    ASSERT_TRUE(responder.Start("127.0.0.1", ScriptedAgent::AnswerFrom({{kSysServices, Integer(72)}})));
    snmp_client::SetHostLookup(&FakeLookup);
    // The request goes to the address looked up, while the agent's text keeps the name it was
    // given.
    SNMPRemoteAgent byName("router.test", "public", responder.Port(), nullptr);
    EXPECT_EQ(Services(byName), 72);
    EXPECT_EQ(byName.ToString(), "Remote Agent router.test:" + std::to_string(responder.Port()));

    for (const char* host : {"unknown.test", ""}) {
        auto thrown = Thrown([&] { SNMPRemoteAgent(host, "public", 0, nullptr); });
        ASSERT_NE(thrown, nullptr) << host;
        EXPECT_EQ(thrown->GetMessage(), "Could not get host by name");
        EXPECT_EQ(thrown->GetCode(), 99);
    }
    // Null brings back the built-in lookup, which must know localhost and refuse an empty name
    // just as the fake one does.
    snmp_client::SetHostLookup(nullptr);
    SNMPRemoteAgent localhost("localhost", "public", responder.Port(), nullptr);
    EXPECT_EQ(Services(localhost), 72);
    auto empty = Thrown([] { SNMPRemoteAgent("", "public", 0, nullptr); });
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetMessage(), "Could not get host by name");
    // The two agents still alive hold one session each; the three failed constructions have left
    // none.
    EXPECT_EQ(snmp_layer::LiveHandles().sessions, 2u);
}

namespace {

std::vector<CString> g_lookedUp;

// Answers every host with a working address, so numeric text that was wrongly looked up would give
// an agent instead of the expected failure.
CString RecordingLookup(const CString& host)
{
    g_lookedUp.push_back(host);
    return CString("127.0.0.1");
}

CString EntityText(const SNMPRemoteAgent& agent)
{
    // A dotted IPv4 address takes at most 16 bytes with its closing zero.
    char text[32] = "";
    SnmpEntityToStr(agent.GetEntity(), sizeof text, text);
    return CString(text);
}

} // namespace

TEST_F(SnmpAgentSession, NumericTextIsReadAsFourDecimalNumbersAndNeverLookedUp)
{
    // As the pings read it: "0177.0.0.1" is 177.0.0.1, not the resolver's
    // octal 127.0.0.1; shorthand and hexadecimal forms name no host.
    ScriptedAgent responder;
    ASSERT_TRUE(responder.Start("127.0.0.1", ScriptedAgent::AnswerFrom({{kSysServices, Integer(72)}})));
    g_lookedUp.clear();
    snmp_client::SetHostLookup(&RecordingLookup);
    SNMPRemoteAgent padded("0127.000.000.001", "public", responder.Port(), nullptr);
    EXPECT_EQ(Services(padded), 72);
    const struct {
        const char* host;
        const char* entity;
    } dotted[] = {{"0177.0.0.1", "177.0.0.1"}, {"010.0.0.1", "10.0.0.1"}};
    for (const auto& c : dotted) {
        SNMPRemoteAgent agent(c.host, "public", 0, nullptr);
        EXPECT_EQ(EntityText(agent), c.entity) << c.host;
    }
    // Too few numbers, a hexadecimal one, a single number for the whole address, and a number
    // above 255: each is refused without asking the lookup.
    for (const char* host : {"10.1", "127.1", "0x7f.1", "2130706433", "1.2.3.256"}) {
        auto thrown = Thrown([&] { SNMPRemoteAgent(host, "public", 0, nullptr); });
        ASSERT_NE(thrown, nullptr) << host;
        EXPECT_EQ(thrown->GetMessage(), "Could not get host by name") << host;
    }
    // The text after the check is evaluated only when it fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(g_lookedUp.empty()) << g_lookedUp.front().str();
    // A real name does reach the recorder, which proves that the empty list above was not due to a
    // lookup that was never called.
    SNMPRemoteAgent named("router.test", "public", 0, nullptr);
    EXPECT_EQ(g_lookedUp, std::vector<CString>{"router.test"});
}

TEST_F(SnmpAgentSession, RefusedPortAndTexts)
{
    // The port is refused inside the constructor, so no destructor runs for the agent; the count
    // below shows that its session is closed all the same.
    auto port = Thrown([] { SNMPRemoteAgent("127.0.0.1", "public", -1, nullptr); });
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->GetMessage(), "Could not set remote agent port");
    EXPECT_EQ(port->GetCode(), int(SNMPAPI_OPERATION_INVALID));
    EXPECT_EQ(snmp_layer::LiveHandles().sessions, 0u);

    // An empty community is accepted, and port 0 is left out of the text.
    SNMPRemoteAgent plain("192.168.1.20", "", 0, nullptr);
    SNMPRemoteAgent ported("192.168.1.20", "secret", 1161, nullptr);
    EXPECT_EQ(plain.ToString(), "Remote Agent 192.168.1.20");
    EXPECT_EQ(ported.ToString(), "Remote Agent 192.168.1.20:1161");

    SNMPRemoteAgentSet set;
    EXPECT_EQ(set.ToString(), "Remote Agent Set: []");
    set.Add("192.168.1.20", "public", 0, nullptr);
    // A refused agent is not added: the set keeps the one before it and takes the one after, which
    // makes two.
    EXPECT_NE(Thrown([&] { set.Add("192.168.1.21", "public", -1, nullptr); }), nullptr);
    set.Add("10.0.0.1", "public", 1161, nullptr);
    EXPECT_EQ(set.GetCount(), 2u);
    EXPECT_EQ(set.ToString(), "Remote Agent Set: [Remote Agent 192.168.1.20, Remote Agent 10.0.0.1:1161]");
    set.Clear();
    EXPECT_EQ(set.ToString(), "Remote Agent Set: []");
}

TEST_F(SnmpAgentSession, TwoAgentsWithOneCommunityOnOneSessionStayApart)
{
    ScriptedAgent first;
    ScriptedAgent second;
    ASSERT_TRUE(first.Start("127.0.0.1", ScriptedAgent::AnswerFrom({{kSysServices, Integer(1)}})));
    ASSERT_TRUE(second.Start("127.0.0.1", ScriptedAgent::AnswerFrom({{kSysServices, Integer(2)}})));
    SNMPSession session;
    auto a = std::make_unique<SNMPRemoteAgent>("127.0.0.1", "public", first.Port(), &session);
    SNMPRemoteAgent b("127.0.0.1", "public", second.Port(), &session);
    // Address, community and context are the same for both, so only the port within the entity
    // tells the two agents apart.
    EXPECT_EQ(a->GetContext(), b.GetContext());
    EXPECT_EQ(Services(*a), 1);
    EXPECT_EQ(Services(b), 2);
    // Destroying one agent must not take the shared context or the other's registration with it:
    // the session still finds b, and b still gets its answer.
    a.reset();
    EXPECT_EQ(session.FindAgent(b.GetEntity(), b.GetContext()), &b);
    EXPECT_EQ(Services(b), 2);
}

TEST_F(SnmpAgentSession, CleanupClosesWhatIsLeftAndOwnersStillFreeIt)
{
    ScriptedAgent responder;
    ASSERT_TRUE(responder.Start("127.0.0.1", ScriptedAgent::AnswerFrom({{kSysServices, Integer(3)}})));
    auto agent = std::make_unique<SNMPRemoteAgent>("127.0.0.1", "public", responder.Port(), nullptr);
    SNMPObject object("1.3.6.1.2.1.1.7.0");
    // Made while the manager is running, so that Cleanup finds a request, an agent and a session
    // still in use.
    SNMPRequest request(0xA0, &object, 1, agent.get());
    g_SNMPManager.Cleanup();
    EXPECT_EQ(agent->GetSession(), nullptr);
    EXPECT_FALSE(agent->IsRegistered());
    EXPECT_NE(Thrown([&] { request.Execute(); }), nullptr);
    // The agent is destroyed after its session has gone, and the request that outlives it must
    // then point to no agent.
    agent.reset();
    EXPECT_EQ(request.GetAgent(), nullptr);
    // Leaves the manager started, as the fixture's set-up did, and shows that it can start again
    // after a Cleanup.
    g_SNMPManager.Startup();
}

TEST_F(SnmpAgentSession, NotificationsWithAnErrorCallNothing)
{
    SNMPSession session;
    // Counted after the session was created, so that only calls made by the notification itself
    // would show.
    const std::uint64_t before = snmp_layer::CallCount();
    session.OnNotification(SNMPAPI_TL_TIMEOUT, 1234);
    EXPECT_EQ(snmp_layer::CallCount(), before);
    // With no message waiting, a notification receives nothing and completes nothing.
    session.OnNotification(0, 1234);
    EXPECT_EQ(SnmpGetLastError(session.GetHandle()), SNMPAPI_NOOP);
}

TEST_F(SnmpAgentSession, ManyWorkersEachWithTheirOwnSession)
{
    ScriptedAgent responder;
    ASSERT_TRUE(responder.Start("127.0.0.1", ScriptedAgent::AnswerFrom({{kSysServices, Integer(72)}})));
    // Atomic because all 16 threads add to it. The workers only count, and the checks follow on
    // the main thread once they have been joined.
    std::atomic<int> answered{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 16; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                // Created and destroyed in every round with a session of its own, so 400 sessions
                // come and go, often at the same time. A single one left behind would show in the
                // counts at the end.
                SNMPRemoteAgent agent("127.0.0.1", "public", responder.Port(), nullptr);
                if (Services(agent) == 72)
                    ++answered;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(answered, 16 * 25);
    EXPECT_EQ(snmp_layer::LiveHandles().sessions, 0u);
    EXPECT_EQ(snmp_layer::LiveHandles().pdus, 0u);
    EXPECT_EQ(snmp_layer::LiveHandles().vbls, 0u);
}
