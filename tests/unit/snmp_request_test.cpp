// Requests on the road Live Stat takes (agent on port 0 with its own
// session, one GET, a wait, everything destroyed), against an agent in the
// test that answers from a table or misbehaves on purpose.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <regex>

#include "platform/snmp/snmp_layer_seams.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_request.h"
#include "snmp/snmp_session.h"
#include "snmp/snmp_trace_log.h"
#include "support/snmp_test_helpers.h"
#include "support/snmpd_agent.h"

namespace {

using testing_support::ScriptedAgent;
using testing_support::Thrown;
using Arcs = std::vector<std::uint32_t>;

// Fills the signed and the unsigned field from one number and leaves the rest empty, so a result
// can be compared as a whole with a received value. The signed field keeps only the low 32 bits:
// 4294967296 leaves 0 there, while number holds it in full.
snmp_ber::Value Make(std::uint8_t syntax, std::uint64_t number = 0, std::vector<std::uint8_t> octets = {},
                     Arcs oid = {})
{
    snmp_ber::Value value;
    value.syntax = syntax;
    value.integer = std::int32_t(number);
    value.number = number;
    value.octets = std::move(octets);
    value.oid = std::move(oid);
    return value;
}

const Arcs kSysServices{1, 3, 6, 1, 2, 1, 1, 7, 0};
const Arcs kSysName{1, 3, 6, 1, 2, 1, 1, 5, 0};

// The argument is the last arc but one, so Test(7) is 1.3.6.1.4.1.32473.1.7.0. The tests build the
// same OIDs as text.
Arcs Test(std::uint32_t n) { return {1, 3, 6, 1, 4, 1, 32473, 1, n, 0}; }

// Arcs 1 to 10 give one value for each syntax under test. Arc 99 must stay out of the table, since
// two tests ask for it as the missing object.
ScriptedAgent::ValueTable Table()
{
    return {
        {kSysServices, Make(0x02, 72)},
        {kSysName, Make(0x04, 0, {'r', 'o', 'u', 't', 'e', 'r'})},
        {Test(1), Make(0x46, 4294967296u)},
        {Test(2), Make(0x80)},
        {Test(3), Make(0x81)},
        {Test(4), Make(0x82)},
        {Test(5), Make(0x05)},
        {Test(6), Make(0x45, 0, {1, 2, 3})},
        {Test(7), Make(0x47, 7)},
        {Test(8), Make(0x03, 0, {0xA0})},
        {Test(9), Make(0x04, 0, {'a', '\r', '\n'})},
        {Test(10), Make(0x06, 0, {}, {1, 3, 6, 1, 4, 1, 32473, 9})},
    };
}

// Counts datagrams and never answers.
class SilentAgent {
public:
    // The null handler is what keeps the agent silent; datagrams are still received and counted.
    SilentAgent() { m_agent.Start("127.0.0.1", nullptr); }
    std::uint16_t Port() const { return m_agent.Port(); }
    ScriptedAgent& Agent() { return m_agent; }

private:
    ScriptedAgent m_agent;
};

// A GET of sysName.0 to an agent that never answers.
struct UnansweredGet {
    // The order of the members matters. The agent needs the port of silent, and the request takes
    // pointers to the object and the agent, so it is declared last and destroyed first.
    SilentAgent silent;
    SNMPRemoteAgent agent{"127.0.0.1", "public", silent.Port(), nullptr};
    SNMPObject object{"1.3.6.1.2.1.1.5.0"};
    SNMPRequest request{0xA0, &object, 1, &agent};
};

class SnmpRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before Startup, as the level that TearDown expects to find again. Descriptors are
        // compared with this and not with zero, since some may be live before the test begins.
        m_descriptors = snmp_layer::LiveHandles().descriptors;
        g_SNMPManager.Startup();
        ASSERT_TRUE(m_agent.Start("127.0.0.1", ScriptedAgent::AnswerFrom(Table())));
        // The road builds its agent on port 0: the layer's default port.
        snmp_layer::SetDefaultAgentPort(m_agent.Port());
    }
    void TearDown() override
    {
        // Faults are cleared first, so one set by a test does not carry over into the next.
        snmp_layer::SetFaults({});
        // Runs before Cleanup and after the test body's locals are gone, so a handle that a
        // request, agent or session failed to release is still counted here.
        EXPECT_EQ(snmp_layer::LiveHandles(),
                  (snmp_layer::LiveHandleCounts{0, 0, 0, 0, 0, m_descriptors}));
        g_SNMPManager.Cleanup();
        snmp_layer::SetDefaultAgentPort(161);
    }

    // Holds copies, because the request and its results no longer exist when Get returns.
    struct Outcome {
        SNMPRequestState state;
        int errorStatus;
        CString value;
        std::size_t results;
        CString text;
    };

    // The Live Stat road, step by step.
    static Outcome Get(const char* oid, const char* community = "public", unsigned waitMs = 1000)
    {
        // Port 0 leads to the default port, which SetUp points at the fixture's agent. A test can
        // redirect this road by setting another default before it calls Get.
        SNMPRemoteAgent agent("127.0.0.1", community, 0, nullptr);
        SNMPObject object;
        object.SetOid(oid);
        // The request is built without an agent and gets one only at Execute, the other way round
        // from most tests below.
        SNMPRequest request(0xA0, &object, 1, nullptr);
        request.Execute(&agent);
        request.Wait(waitMs);
        Outcome outcome{request.GetState(), request.GetErrorStatus(), CString(),
                        request.GetResults().size(), request.ToString()};
        // The value stays empty for a request that failed or brought no results, so a test that
        // expects text cannot pass on a timeout.
        if (request.GetState() == SNMPRequestState::SUCCEEDED && !request.GetResults().empty())
            outcome.value = request.GetResults()[0]->ToString();
        return outcome;
    }

    ScriptedAgent m_agent;
    std::uint64_t m_descriptors = 0;
};

} // namespace

TEST_F(SnmpRequestTest, GetAnsweredWithinTheWait)
{
    const Outcome outcome = Get("1.3.6.1.2.1.1.7.0");
    EXPECT_EQ(outcome.state, SNMPRequestState::SUCCEEDED);
    EXPECT_EQ(outcome.errorStatus, 0);
    EXPECT_EQ(outcome.value, "72");
    // The text gives the state with the error status in brackets, then the OIDs asked for, then
    // the values received.
    EXPECT_EQ(outcome.text, "GET Request: SUCCEEDED(0) [1.3.6.1.2.1.1.7.0] = [72]");
}

TEST_F(SnmpRequestTest, ValueTextsOfSyntaxesAnAgentCanSendOnlyOverV2)
{
    // Has to come after the Startup in SetUp and before the first Get. The next test asks for the
    // first four values without this mode and gets none of them.
    ASSERT_EQ(SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V2), SNMPAPI_SUCCESS);
    const struct {
        std::uint32_t arc;
        const char* text;
    } cases[] = {
        {1, "4294967296"},    {2, "no such object"}, {3, "no such instance"}, {4, "end of mib"},
        {5, "null"},          {6, "1.2.3"},          {7, "7"},                {8, "A0"},
        {9, "\"a\r\n\""},     {10, "1.3.6.1.4.1.32473.9"},
    };
    // The first value is 2 to the power 32, one more than 32 bits can hold, so a cut to 32 bits
    // would print 0. The ninth shows that a carriage return and a line feed stay inside the quotes
    // as they are.
    for (const auto& c : cases) {
        CString oid;
        oid.Format("1.3.6.1.4.1.32473.1.%u.0", c.arc);
        const Outcome outcome = Get(oid.c_str());
        EXPECT_EQ(outcome.state, SNMPRequestState::SUCCEEDED) << c.text;
        EXPECT_EQ(outcome.value, c.text);
    }
}

TEST_F(SnmpRequestTest, AnSNMPv1AnswerWithAValueOnlyV2HasGivesNoValue)
{
    // Counter64, noSuchObject, noSuchInstance, endOfMibView.
    for (std::uint32_t arc = 1; arc <= 4; ++arc) {
        CString oid;
        oid.Format("1.3.6.1.4.1.32473.1.%u.0", arc);
        // The answer does arrive but is not accepted, so the request ends by running out its wait.
        // A short wait keeps the four rounds quick.
        const Outcome outcome = Get(oid.c_str(), "public", 200);
        EXPECT_EQ(outcome.state, SNMPRequestState::TIMEDOUT) << arc;
        EXPECT_EQ(outcome.results, 0u);
    }
}

TEST_F(SnmpRequestTest, MissingObjectEndsInNoSuchName)
{
    SNMPRemoteAgent agent("127.0.0.1", "public", 0, nullptr);
    // The first object is in the table and the second is not. Over v1 one missing object fails the
    // whole request, so no value comes back for sysName.0 as a success.
    SNMPObject objects[2] = {SNMPObject("1.3.6.1.2.1.1.5.0"), SNMPObject("1.3.6.1.4.1.32473.1.99.0")};
    SNMPRequest request(0xA0, objects, 2, &agent);
    request.Execute();
    request.Wait(1000);
    EXPECT_EQ(request.GetState(), SNMPRequestState::ERROR);
    EXPECT_EQ(request.GetErrorStatus(), 2);
    EXPECT_EQ(request.ErrorStatusText(), "No such name");
    // The values of an error response are kept, as they came.
    ASSERT_EQ(request.GetResults().size(), 2u);
    EXPECT_EQ(request.GetResults()[1]->ToString(), "null");
    EXPECT_EQ(request.GetResults()[1]->GetOidString(), "1.3.6.1.4.1.32473.1.99.0");
}

TEST_F(SnmpRequestTest, AnAnswerNamingAnotherObjectGivesNoValue)
{
    ScriptedAgent confused;
    // Replies to the very request it received, but names sysName.0 where sysServices.0 was asked
    // for. The names have to match as well, or "router" would be taken for the value of another
    // object.
    ASSERT_TRUE(confused.Start("127.0.0.1", [](ScriptedAgent& self, const snmp_ber::Message& request,
                                               snmp_layer::Endpoint from) {
        snmp_ber::VarBind other;
        other.name = kSysName;
        other.value = Make(0x04, 0, {'r', 'o', 'u', 't', 'e', 'r'});
        self.Send(ScriptedAgent::ResponseTo(request, {other}), from);
    }));
    snmp_layer::SetDefaultAgentPort(confused.Port());
    const Outcome outcome = Get("1.3.6.1.2.1.1.7.0", "public", 200);
    EXPECT_EQ(outcome.state, SNMPRequestState::TIMEDOUT);
    EXPECT_EQ(outcome.results, 0u);
    EXPECT_EQ(outcome.value, "");
}

TEST_F(SnmpRequestTest, UnansweredGetTimesOutAfterOneDatagram)
{
    UnansweredGet get;
    SNMPRequest& request = get.request;
    request.Execute();
    // Nothing can complete this request before the wait, so the state and the id can be checked
    // here without a race.
    EXPECT_EQ(request.GetState(), SNMPRequestState::ONGOING);
    EXPECT_NE(request.GetRequestId(), 0);
    request.Wait(200);
    EXPECT_EQ(request.GetState(), SNMPRequestState::TIMEDOUT);
    EXPECT_EQ(request.GetErrorStatus(), 0);
    EXPECT_EQ(request.GetRequestId(), 0);
    EXPECT_TRUE(request.GetResults().empty());
    // The agent receives on its own, so the datagram may be counted later than the timeout.
    // Waiting for it first keeps the exact count below from being read too early.
    ASSERT_TRUE(get.silent.Agent().WaitForReceived(1));
    EXPECT_EQ(get.silent.Agent().Received(), 1);
}

TEST_F(SnmpRequestTest, ResponsesWithoutBindingsOrWithAnErrorStatus)
{
    ScriptedAgent odd;
    // Starts at a number no request here produces, so the 0 expected below proves that the handler
    // ran. It is atomic because the handler writes it while the test owns the other side.
    std::atomic<std::size_t> askedFor{99};
    ASSERT_TRUE(odd.Start("127.0.0.1", [&](ScriptedAgent& self, const snmp_ber::Message& request,
                                          snmp_layer::Endpoint from) {
        askedFor = request.pdu.bindings.size();
        // The request without bindings gets an empty success. The other gets its own bindings back
        // with error status 5, which must reach the caller unchanged together with the null value.
        if (request.pdu.bindings.empty())
            self.Send(ScriptedAgent::ResponseTo(request, {}), from);
        else
            self.Send(ScriptedAgent::ResponseTo(request, request.pdu.bindings, 5, 1), from);
    }));
    SNMPRemoteAgent agent("127.0.0.1", "public", odd.Port(), nullptr);
    // No objects are given, so the null pointer goes with a count of zero. Such a request is still
    // sent and can succeed, with empty lists in its text.
    SNMPRequest empty(0xA0, nullptr, 0, &agent);
    empty.Execute();
    empty.Wait(1000);
    EXPECT_EQ(askedFor, 0u);
    EXPECT_EQ(empty.GetState(), SNMPRequestState::SUCCEEDED);
    EXPECT_TRUE(empty.GetResults().empty());
    EXPECT_EQ(empty.ToString(), "GET Request: SUCCEEDED(0) [] = []");

    SNMPObject object("1.3.6.1.2.1.1.5.0");
    SNMPRequest failing(0xA1, &object, 1, &agent);
    failing.Execute();
    failing.Wait(1000);
    EXPECT_EQ(failing.GetState(), SNMPRequestState::ERROR);
    EXPECT_EQ(failing.GetErrorStatus(), 5);
    EXPECT_EQ(failing.GetResults().size(), 1u);
    EXPECT_EQ(failing.ToString(), "GETNEXT Request: ERROR(5) [1.3.6.1.2.1.1.5.0] = [null]");
}

TEST_F(SnmpRequestTest, BindingThatCannotBeReadKeepsTheValuesBeforeIt)
{
    SNMPRemoteAgent agent("127.0.0.1", "public", 0, nullptr);
    SNMPObject objects[3] = {SNMPObject("1.3.6.1.2.1.1.7.0"), SNMPObject("1.3.6.1.2.1.1.5.0"),
                             SNMPObject("1.3.6.1.4.1.32473.1.7.0")};
    SNMPRequest request(0xA0, objects, 3, &agent);
    // All three objects are in the table, so the agent's answer is a good one and the failure is
    // local. With 3 in the last field the third binding cannot be read: two results remain, and
    // the request ends in ERROR with status 5.
    snmp_layer::SetFaults({0, 0, 3});
    request.Execute();
    request.Wait(1000);
    EXPECT_EQ(request.GetState(), SNMPRequestState::ERROR);
    EXPECT_EQ(request.GetErrorStatus(), 5);
    ASSERT_EQ(request.GetResults().size(), 2u);
    EXPECT_EQ(request.GetResults()[1]->ToString(), "\"router\"");
}

TEST_F(SnmpRequestTest, LocalFailuresOfExecute)
{
    SNMPRemoteAgent agent("127.0.0.1", "public", 0, nullptr);
    // The second object has no OID, so the binding list cannot be completed and Execute throws
    // before there is an id. The request is still left in ERROR and not in NONE.
    SNMPObject objects[2] = {SNMPObject("1.3.6.1.2.1.1.7.0"), SNMPObject()};
    SNMPRequest withoutOid(0xA0, objects, 2, &agent);
    auto thrown = Thrown([&] { withoutOid.Execute(); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->GetMessage(), "Could not add object to the variable bindings list");
    EXPECT_EQ(withoutOid.GetState(), SNMPRequestState::ERROR);
    EXPECT_EQ(withoutOid.GetErrorStatus(), 5);
    EXPECT_EQ(withoutOid.GetRequestId(), 0);

    // The encoding packs the first two arcs into one number, so an OID with a single arc has no
    // encoded form. It is accepted as an object, and the error appears only at Execute.
    SNMPObject oneArc("1");
    SNMPRequest unencodable(0xA0, &oneArc, 1, &agent);
    thrown = Thrown([&] { unencodable.Execute(); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->GetCode(), int(SNMPAPI_OID_INVALID));

    // A SET carries the object's own value; an IpAddress must be four bytes.
    smiBYTE three[] = {10, 0, 1};
    smiVALUE address{};
    address.syntax = SNMP_SYNTAX_IPADDR;
    address.value.string = {3, three};
    SNMPObject shortAddress("1.3.6.1.4.1.32473.1.1.0");
    // The short address is taken over without complaint here; its length is checked when the SET
    // is executed.
    shortAddress.FromSmiValue(address);
    SNMPRequest set(0xA3, &shortAddress, 1, &agent);
    thrown = Thrown([&] { set.Execute(); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->GetCode(), int(SNMPAPI_SYNTAX_INVALID));
}

TEST_F(SnmpRequestTest, SetSendsTheObjectsValues)
{
    ScriptedAgent echo;
    // Written by the handler before it sends the response and read only after the wait has seen
    // that response, so the test does not look at a half-written message.
    snmp_ber::Message seen;
    ASSERT_TRUE(echo.Start("127.0.0.1", [&](ScriptedAgent& self, const snmp_ber::Message& request,
                                           snmp_layer::Endpoint from) {
        seen = request;
        self.Send(ScriptedAgent::ResponseTo(request, request.pdu.bindings), from);
    }));
    SNMPRemoteAgent agent("127.0.0.1", "private", echo.Port(), nullptr);
    smiBYTE bytes[] = {192, 168, 1, 20};
    smiVALUE address{};
    address.syntax = SNMP_SYNTAX_IPADDR;
    address.value.string = {4, bytes};
    SNMPObject object("1.3.6.1.4.1.32473.1.1.0");
    object.FromSmiValue(address);
    SNMPRequest set(0xA3, &object, 1, &agent);
    set.Execute();
    set.Wait(1000);
    EXPECT_EQ(set.GetState(), SNMPRequestState::SUCCEEDED);
    EXPECT_EQ(seen.pdu.type, 0xA3);
    EXPECT_EQ(seen.community, (std::vector<std::uint8_t>{'p', 'r', 'i', 'v', 'a', 't', 'e'}));
    // Compares the syntax and every field at once, so a stray number or OID left in the value
    // would also fail.
    EXPECT_EQ(seen.pdu.bindings[0].value, Make(0x40, 0, {192, 168, 1, 20}));
    EXPECT_EQ(set.GetResults()[0]->ToString(), "192.168.1.20");
}

TEST_F(SnmpRequestTest, ExecuteAgainCancelsAndStartsOver)
{
    UnansweredGet get;
    SNMPRequest& request = get.request;
    // Cancelling a request that was never executed changes nothing; CANCELLED is for an exchange
    // that was under way.
    request.Cancel();
    EXPECT_EQ(request.GetState(), SNMPRequestState::NONE);
    request.Execute();
    const smiINT32 first = request.GetRequestId();
    // Executing again while the first exchange is under way drops that one and starts another
    // under a new id, so a late answer to the first cannot be taken for this one.
    request.Execute();
    EXPECT_NE(request.GetRequestId(), first);
    EXPECT_EQ(request.GetState(), SNMPRequestState::ONGOING);
    request.Cancel();
    EXPECT_EQ(request.GetState(), SNMPRequestState::CANCELLED);
    EXPECT_EQ(request.GetRequestId(), 0);
    // A second cancel finds nothing to stop and leaves the state alone.
    request.Cancel();
    EXPECT_EQ(request.GetState(), SNMPRequestState::CANCELLED);
    // Both executions sent their datagram; cancelling does not take back what has already gone
    // out.
    EXPECT_TRUE(get.silent.Agent().WaitForReceived(2));

    // The same request then reaches an agent that answers.
    SNMPRemoteAgent answering("127.0.0.1", "public", 0, nullptr);
    request.Execute(&answering);
    request.Wait(1000);
    EXPECT_EQ(request.GetState(), SNMPRequestState::SUCCEEDED);
    EXPECT_EQ(request.GetResults().size(), 1u);
}

TEST_F(SnmpRequestTest, ACompletionLeftFromTheLastExchangeDoesNotEndTheNext)
{
    SNMPRemoteAgent agent("127.0.0.1", "public", 0, nullptr);
    SNMPObject object("1.3.6.1.2.1.1.5.0");
    SNMPRequest request(0xA0, &object, 1, &agent);
    for (int round = 0; round < 20; ++round) {
        request.Execute();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polling sees the completion without using up its signal. If the next Execute did not
        // discard that signal, the following Wait would return at once with the request still
        // under way. Several rounds give the timing a chance to vary.
        while (request.GetState() == SNMPRequestState::ONGOING && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(request.GetState(), SNMPRequestState::SUCCEEDED);
        request.Execute();
        request.Wait(5000);
        ASSERT_EQ(request.GetState(), SNMPRequestState::SUCCEEDED) << round;
    }
}

TEST_F(SnmpRequestTest, RequestsWithoutAWorkingAgent)
{
    SNMPObject object("1.3.6.1.2.1.1.5.0");
    SNMPRequest orphan(0xA0, &object, 1, nullptr);
    auto thrown = Thrown([&] { orphan.Execute(); });
    ASSERT_NE(thrown, nullptr);
    // The first 31 characters are the fixed part: the code 99, the message and the space after it.
    // What follows is left unchecked.
    EXPECT_EQ(thrown->GetText().Left(31), "error SNMP99: Not initialized. ");
    EXPECT_EQ(orphan.GetState(), SNMPRequestState::ERROR);
    EXPECT_EQ(orphan.GetErrorStatus(), 5);
    // Completed like any other, so the wait returns at once and keeps ERROR.
    orphan.Wait(60000);
    EXPECT_EQ(orphan.GetState(), SNMPRequestState::ERROR);

    SNMPSession session;
    SNMPRemoteAgent detached("127.0.0.1", "public", 0, &session);
    // The agent outlives the closed session and must let go of it, so a later request fails with
    // an exception and does not reach for the old session.
    session.Close();
    EXPECT_EQ(detached.GetSession(), nullptr);
    EXPECT_FALSE(detached.IsRegistered());
    SNMPRequest viaClosed(0xA0, &object, 1, &detached);
    thrown = Thrown([&] { viaClosed.Execute(); });
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->GetMessage(), "Not initialized");
    EXPECT_EQ(viaClosed.GetState(), SNMPRequestState::ERROR);
    EXPECT_EQ(viaClosed.GetErrorStatus(), 5);
    // No request has this id. The agent has to ignore it, even with its session gone.
    detached.Forget(12345);
}

TEST_F(SnmpRequestTest, AnAgentDestroyedFirstCancelsItsRequests)
{
    SilentAgent silent;
    SNMPObject object("1.3.6.1.2.1.1.5.0");
    // Held by pointer so that it can be destroyed before the requests that refer to it, the
    // reverse of the usual order.
    auto agent = std::make_unique<SNMPRemoteAgent>("127.0.0.1", "public", silent.Port(), nullptr);
    SNMPRequest ongoing(0xA0, &object, 1, agent.get());
    SNMPRequest idle(0xA0, &object, 1, agent.get());
    ongoing.Execute();
    agent.reset();
    // Both requests lose their pointer, the one never executed as well. Otherwise each would be
    // left pointing at a destroyed agent.
    EXPECT_EQ(ongoing.GetAgent(), nullptr);
    EXPECT_EQ(idle.GetAgent(), nullptr);
    EXPECT_EQ(ongoing.GetState(), SNMPRequestState::CANCELLED);
    // Cancellation counts as completion, so this returns at once; without the signal it would hold
    // the test for a minute and could end as a timeout.
    ongoing.Wait(60000);
    EXPECT_EQ(ongoing.GetState(), SNMPRequestState::CANCELLED);
    // Must work without an agent, since the request no longer has one to turn to.
    ongoing.Cancel();
}

TEST_F(SnmpRequestTest, TraceLinesDescribeTheSentAndReceivedPdus)
{
    int fds[2];
    // The write end is still open while the test reads, so a blocking read would hang once the
    // pipe is empty. Without blocking, that read returns -1 and ends the loop.
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    g_SNMPTraceLog.Enable(fds[1]);
    const Outcome outcome = Get("1.3.6.1.2.1.1.5.0");
    // Only the trace of this call matters. The object is missing, so its response line has to show
    // the error and a null.
    Get("1.3.6.1.4.1.32473.1.99.0");
    g_SNMPTraceLog.Disable();
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(got));
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(outcome.value, "\"router\"");
    const std::string stamp = "\\d\\d:\\d\\d:\\d\\d,\\d{3}: ";
    // The groups \1 and \2 tie each response to the request id in the GET before it. The whole
    // text must match, so an extra, missing or reordered line fails too.
    const std::regex expected(stamp + "tx > 127\\.0\\.0\\.1 GET\\((\\d+), No error, 1\\.3\\.6\\.1\\.2\\.1\\.1\\.5\\.0\\)\n"
                              + stamp + "rx 127\\.0\\.0\\.1 < 127\\.0\\.0\\.1 RESPONSE\\(\\1, No error, \"router\"\\)\n"
                              + stamp + "tx > 127\\.0\\.0\\.1 GET\\((\\d+), No error, 1\\.3\\.6\\.1\\.4\\.1\\.32473\\.1\\.99\\.0\\)\n"
                              + stamp + "rx 127\\.0\\.0\\.1 < 127\\.0\\.0\\.1 RESPONSE\\(\\2, No such name, null\\)\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
    // No line carries the community.
    EXPECT_EQ(text.find("public"), std::string::npos);
}
