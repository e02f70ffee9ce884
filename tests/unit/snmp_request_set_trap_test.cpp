// Request sets waited on together, and trap registrations: the parts of the
// client's interface that the program itself does not use.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/snmp/snmp_layer_seams.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_manager.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_request_set.h"
#include "snmp/snmp_session.h"
#include "snmp/snmp_trap.h"
#include "support/snmp_test_helpers.h"
#include "support/snmpd_agent.h"

namespace {

using testing_support::Integer;
using testing_support::Ipv4;
using testing_support::ScriptedAgent;
using testing_support::Thrown;

// The only OID the responder's table holds. The tests write it out as the text
// 1.3.6.1.4.1.32473.1.1.0, so both forms have to change together.
const std::vector<std::uint32_t> kAnswered{1, 3, 6, 1, 4, 1, 32473, 1, 1, 0};

class SnmpSetsAndTraps : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_SNMPManager.Startup();
        ASSERT_TRUE(m_responder.Start("127.0.0.1", ScriptedAgent::AnswerFrom({{kAnswered, Integer(7)}})));
    }
    void TearDown() override
    {
        // The test body's locals are already destroyed here, and the count is taken before
        // Cleanup, so a session counts as closed only if its owner closed it.
        EXPECT_EQ(snmp_layer::LiveHandles().sessions, 0u);
        g_SNMPManager.Cleanup();
        // Two of the tests move the trap listener to a free loopback port; this puts back the
        // usual address for whatever runs next in the process.
        snmp_layer::SetTrapListenAddress("0.0.0.0", 162);
    }

    ScriptedAgent m_responder;
};

// Collects the bindings of every trap that reaches the session.
class TrapSession : public SNMPSession {
public:
    // Close has to run here, while the lock and the vector that OnTrap uses still exist. By the
    // time the base destructor runs they are gone, and so is this override.
    ~TrapSession() override { Close(); }
    void OnTrap(SNMPObject& object) override
    {
        {
            std::lock_guard lock(m_lock);
            m_objects.push_back(object.GetOidString() + " = " + object.ToString());
        }
        m_changed.notify_all();
    }
    // Returns a copy taken under the lock, so the caller can read it while further traps arrive.
    // After five seconds it returns whatever has come, which may be fewer than count, so callers
    // check the size.
    std::vector<CString> WaitFor(std::size_t count)
    {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_objects.size() >= count; });
        return m_objects;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<CString> m_objects;
};

} // namespace

TEST_F(SnmpSetsAndTraps, WaitAllTakesAtMost64)
{
    SNMPRemoteAgent agent("127.0.0.1", "public", m_responder.Port(), nullptr);
    SNMPObject object("1.3.6.1.4.1.32473.1.1.0");
    SNMPRequest request(0xA0, &object, 1, &agent);
    SNMPRequestSet set;
    // Adding the same request repeatedly yields separate members: 65 here, one more than a wait
    // accepts.
    for (int i = 0; i < 65; ++i)
        set.Add(request);
    auto tooMany = Thrown([&] { set.WaitAll(10); });
    ASSERT_NE(tooMany, nullptr);
    EXPECT_EQ(tooMany->GetMessage(), "Cannot wait for that many requests");
    EXPECT_EQ(tooMany->GetCode(), 99);
    // The refused wait must leave the members as they were. None was executed, so NONE has to stay
    // and must not turn into TIMEDOUT.
    for (const auto& member : set.GetRequests())
        EXPECT_EQ(member->GetState(), SNMPRequestState::NONE);

    SNMPRequestSet full;
    for (int i = 0; i < 64; ++i)
        full.Add(request);
    // The return value is the number of requests started, so 64 means that none of them failed to
    // start.
    EXPECT_EQ(full.ExecuteAll(), 64);
    full.WaitAll(5000);
    EXPECT_TRUE(full.IsComplete());
    for (const auto& member : full.GetRequests()) {
        EXPECT_EQ(member->GetState(), SNMPRequestState::SUCCEEDED);
        // A request gives up its id once it is complete; zero stands for no exchange under way.
        EXPECT_EQ(member->GetRequestId(), 0);
    }
}

TEST_F(SnmpSetsAndTraps, EmptySet)
{
    SNMPRequestSet set;
    // Waiting on nothing is an error and not an immediate success, although IsComplete holds for
    // an empty set because no member is outstanding.
    auto failed = Thrown([&] { set.WaitAll(10); });
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetMessage(), "Wait failed");
    EXPECT_EQ(failed->GetCode(), 99);
    EXPECT_TRUE(set.IsComplete());
    EXPECT_EQ(set.ToString(), "Request Set: []");
}

TEST_F(SnmpSetsAndTraps, OneAnsweredOneNot)
{
    ScriptedAgent silent;
    // With a null handler the agent takes datagrams in but sends nothing back.
    ASSERT_TRUE(silent.Start("127.0.0.1", nullptr));
    SNMPRemoteAgent answering("127.0.0.1", "public", m_responder.Port(), nullptr);
    SNMPRemoteAgent quiet("127.0.0.1", "public", silent.Port(), nullptr);
    SNMPObject object("1.3.6.1.4.1.32473.1.1.0");
    SNMPRequestSet set;
    {
        // Both originals die at the end of this block. The set is used long after that, so its
        // members have to be copies of its own.
        SNMPRequest first(0xA0, &object, 1, &answering);
        SNMPRequest second(0xA0, &object, 1, &quiet);
        set.Add(first);
        set.Add(second);
    }
    EXPECT_EQ(set.ToString(), "Request Set: [GET Request: NONE(0) [1.3.6.1.4.1.32473.1.1.0] = [], "
                              "GET Request: NONE(0) [1.3.6.1.4.1.32473.1.1.0] = []]");
    set.ExecuteAll();
    // This cannot race with the fast answer: the second member stays under way until the wait ends
    // it, however soon the first one succeeds.
    EXPECT_FALSE(set.IsComplete());
    // The silent agent makes this run for the full 200 ms. The timeout then falls only on the
    // member still under way, and the answered one keeps its state and its result.
    set.WaitAll(200);
    const auto& requests = set.GetRequests();
    EXPECT_EQ(requests[0]->GetState(), SNMPRequestState::SUCCEEDED);
    EXPECT_EQ(requests[0]->GetResults().size(), 1u);
    EXPECT_EQ(requests[1]->GetState(), SNMPRequestState::TIMEDOUT);
    EXPECT_EQ(requests[1]->GetErrorStatus(), 0);
    EXPECT_EQ(requests[0]->GetRequestId(), 0);
    EXPECT_EQ(requests[1]->GetRequestId(), 0);
    EXPECT_TRUE(set.IsComplete());
    // The count covers the members and not the exchanges stopped: it is 2 although both had ended
    // before the call.
    EXPECT_EQ(set.CancelAll(), 2);
}

TEST_F(SnmpSetsAndTraps, CompletedRequestsMayGoWithoutAWait)
{
    // The receive thread completes a request and then signals it; the owner
    // that sees the new state first may destroy it at once, here and through
    // the set, many times over so that the two meet.
    SNMPRemoteAgent agent("127.0.0.1", "public", m_responder.Port(), nullptr);
    SNMPObject object("1.3.6.1.4.1.32473.1.1.0");
    // Polls the state instead of calling Wait, because a wait would line the two threads up and
    // hide the overlap this test is after. The condition is tested once more after the deadline,
    // so a completion at the last moment still counts.
    auto completes = [](auto done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        return done();
    };
    for (int round = 0; round < 300; ++round) {
        auto request = std::make_unique<SNMPRequest>(0xA0, &object, 1, &agent);
        request->Execute();
        ASSERT_TRUE(completes([&] { return request->GetState() != SNMPRequestState::ONGOING; })) << round;
        EXPECT_EQ(request->GetState(), SNMPRequestState::SUCCEEDED);
        request.reset();

        SNMPRequestSet set;
        // The temporary is gone at the end of the statement; the exchange runs on the copy held by
        // the set.
        set.Add(SNMPRequest(0xA0, &object, 1, &agent));
        set.Add(SNMPRequest(0xA0, &object, 1, &agent));
        set.ExecuteAll();
        ASSERT_TRUE(completes([&] { return set.IsComplete(); })) << round;
        set.Clear();
    }
}

TEST_F(SnmpSetsAndTraps, TrapTextsAndRefusedOid)
{
    SNMPTrap every("", nullptr);
    EXPECT_EQ(every.ToString(), "Trap: []");
    SNMPTrap some("1.3.6.1.4.1.32473.0", nullptr);
    EXPECT_EQ(some.Clone()->ToString(), "Trap: [1.3.6.1.4.1.32473.0]");
    // Only numeric text converts. A symbolic name is refused in the constructor, so no half-built
    // trap exists.
    auto refused = Thrown([] { SNMPTrap("enterprises.32473", nullptr); });
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetMessage(), "Could not convert OID from string representation");
    // Without an agent there is nothing to register with.
    const std::uint64_t before = snmp_layer::CallCount();
    every.Register();
    EXPECT_FALSE(every.IsRegistered());
    // An equal count shows that Register returned without a single call into the layer.
    EXPECT_EQ(snmp_layer::CallCount(), before);
}

TEST_F(SnmpSetsAndTraps, RegisteredTrapsReachTheSessionsOnTrap)
{
    const std::uint16_t trapPort = testing_support::FreeUdpPort();
    ASSERT_TRUE(snmp_layer::SetTrapListenAddress("127.0.0.1", trapPort));
    ScriptedAgent sender;
    ASSERT_TRUE(sender.Start("127.0.0.1", nullptr));
    TrapSession session;
    SNMPRemoteAgent agent("127.0.0.1", "public", 0, &session);
    SNMPRemoteAgent other("127.0.0.1", "public", 1161, &session);
    SNMPTrap trap("1.3.6.1.4.1.32473", &agent);
    trap.Register();
    EXPECT_TRUE(trap.IsRegistered());
    const std::uint64_t before = snmp_layer::CallCount();
    // Registering with the agent already in use makes no call into the layer, while a different
    // agent does cause calls and leaves the trap registered.
    trap.Register(&agent);
    EXPECT_EQ(snmp_layer::CallCount(), before);
    trap.Register(&other);
    EXPECT_GT(snmp_layer::CallCount(), before);
    EXPECT_TRUE(trap.IsRegistered());

    snmp_ber::Message v1 = testing_support::V1Trap(17);
    // Time stamps count hundredths of a second, so 25 is a quarter of a second and reads 0.250
    // below.
    v1.pdu.trap.timeStamp = 25;
    snmp_ber::VarBind text;
    text.name = {1, 3, 6, 1, 4, 1, 32473, 3, 1};
    text.value.syntax = 0x04;
    text.value.octets = {'h', 'i'};
    v1.pdu.bindings = {text};
    sender.Send(v1, {Ipv4("127.0.0.1"), trapPort});
    // One binding is sent but four arrive, because the v1 header is turned into v2 bindings. Up
    // time and trap OID come first, then the binding sent, then the enterprise. The trap OID is
    // the enterprise followed by 0 and the specific code: 1.3.6.1.4.1.32473 becomes
    // 1.3.6.1.4.1.32473.0.17.
    const std::vector<CString> objects = session.WaitFor(4);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], "1.3.6.1.2.1.1.3.0 = 0,0:0:0.250");
    EXPECT_EQ(objects[1], "1.3.6.1.6.3.1.1.4.1.0 = 1.3.6.1.4.1.32473.0.17");
    EXPECT_EQ(objects[2], "1.3.6.1.4.1.32473.3.1 = \"hi\"");
    EXPECT_EQ(objects[3], "1.3.6.1.6.3.1.1.4.3.0 = 1.3.6.1.4.1.32473");
}

TEST_F(SnmpSetsAndTraps, RegisteringAgainRightAfterTheSessionClosedFindsThePortFree)
{
    const std::uint16_t trapPort = testing_support::FreeUdpPort();
    ASSERT_TRUE(snmp_layer::SetTrapListenAddress("127.0.0.1", trapPort));
    // At the end of each cycle the trap, the agent and the session are destroyed in that order,
    // and the next Register needs the same port straight away. A listener that let go of it late
    // would show up as a refusal in some cycle.
    for (int cycle = 0; cycle < 100; ++cycle) {
        TrapSession session;
        SNMPRemoteAgent agent("127.0.0.1", "public", 0, &session);
        SNMPTrap trap("", &agent);
        auto refused = Thrown([&] { trap.Register(); });
        // The message is built only when the assertion fails, so refused is dereferenced only when
        // it is not null.
        ASSERT_EQ(refused, nullptr) << "cycle " << cycle << ": " << refused->GetMessage().c_str() << " ("
                                    << refused->GetCode() << ")";
    }
}
