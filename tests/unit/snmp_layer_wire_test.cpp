// What reaches a session from the network: only the answer from the agent's
// own address and port, with an outstanding id, its community and version;
// traps only from a registered address. Everything else is dropped.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "platform/snmp/snmp_api.h"
#include "platform/snmp/snmp_layer_seams.h"
#include "support/snmp_test_helpers.h"
#include "support/snmpd_agent.h"

namespace {

using testing_support::Ipv4;
using testing_support::ScriptedAgent;
using Bytes = std::vector<std::uint8_t>;

// This is an upper bound, not a delay: Wait returns as soon as something is queued, so a large
// value costs time only when an expected notification never comes.
constexpr int kWaitMs = 5000;

// The two callback arguments as they arrived. With wParam 0 a message is ready and lParam is its
// request id; on a timeout wParam is SNMPAPI_TL_TIMEOUT and lParam still names the request.
struct Notification {
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

// A session whose callback queues every notification and, for wParam 0,
// receives the message at once, as the client does.
class RecordingSession {
public:
    using Hook = std::function<void(HSNMP_SESSION)>;

    // Passing this as the client data lets the static Callback find its object. The session is
    // created in the constructor body, after all members are initialised, so a callback that comes
    // at once finds a usable lock and queue.
    RecordingSession() { m_handle = SnmpCreateSession(nullptr, 0, &Callback, this); }
    // Closing runs before any member is destroyed. SnmpClose waits for a callback running on
    // another thread, so that callback can still use the lock, the queue and the hook.
    ~RecordingSession() { Close(); }

    void Close()
    {
        if (m_handle)
            SnmpClose(m_handle);
        // Clearing the handle makes a second Close do nothing, so the destructor can follow an
        // explicit Close.
        m_handle = 0;
    }
    HSNMP_SESSION Handle() const { return m_handle; }
    // Callback reads the hook without taking m_lock, so set it before sending the request whose
    // answer triggers the callback.
    void SetHook(Hook hook) { m_hook = std::move(hook); }

    // What one callback saw. The defaults matter: on a timeout, or when the hook has closed the
    // session, no message is read, so requestId stays 0 and values stays empty. In values only the
    // syntax and the plain numbers may be read, because the memory behind OIDs and octet strings
    // is freed before the entry is queued.
    struct Received {
        Notification notification{};
        HSNMP_ENTITY source = 0;
        HSNMP_ENTITY destination = 0;
        HSNMP_CONTEXT context = 0;
        smiINT type = 0;
        smiINT32 requestId = 0;
        std::vector<smiVALUE> values;
        std::string destinationText;
    };

    // Takes the oldest notification. The predicate is checked under the lock before sleeping, so
    // one queued before the call is found at once. On a timeout it returns false and leaves
    // received as it was.
    bool Wait(Received& received, int timeoutMs = kWaitMs)
    {
        std::unique_lock lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_queue.empty(); }))
            return false;
        received = m_queue.front();
        m_queue.pop_front();
        return true;
    }
    // Counts only what has arrived so far. A zero shows that a datagram was dropped only once a
    // later one has already been delivered, which is why the tests send the right answer last and
    // check this after Wait.
    std::size_t Pending()
    {
        std::lock_guard lock(m_lock);
        return m_queue.size();
    }

private:
    // The hook runs first, then the message is fetched and copied, and the result is queued last.
    // A hook that closes the session therefore makes SnmpRecvMsg fail, and an entry holding
    // nothing but the notification is queued. A hook that blocks keeps the whole callback running.
    static SNMPAPI_STATUS Callback(HSNMP_SESSION session, void*, smiUINT32, std::uintptr_t wParam,
                                   std::intptr_t lParam, void* data)
    {
        auto* self = static_cast<RecordingSession*>(data);
        if (self->m_hook)
            self->m_hook(session);
        Received received;
        received.notification = {wParam, lParam};
        HSNMP_PDU pdu = 0;
        // Testing wParam first keeps a timeout notification from trying to receive a message that
        // does not exist.
        if (wParam == 0
            && SnmpRecvMsg(session, &received.source, &received.destination, &received.context, &pdu)
                   == SNMPAPI_SUCCESS) {
            HSNMP_VBL vbl = 0;
            SnmpGetPduData(pdu, &received.type, &received.requestId, nullptr, nullptr, &vbl);
            // Bindings are numbered from 1, so the loop includes the count itself. An empty list
            // gives no rounds and leaves values empty.
            for (smiUINT32 i = 1; i <= SnmpCountVbl(vbl); ++i) {
                smiOID name{};
                smiVALUE value{};
                if (SnmpGetVb(vbl, i, &name, &value) != SNMPAPI_SUCCESS)
                    break;
                // SnmpGetVb hands out the name and any OID or octet string as descriptors the
                // caller must free. Leaving one out would show up as a live handle in the
                // fixture's TearDown.
                SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
                if (value.syntax == SNMP_SYNTAX_OID)
                    SnmpFreeDescriptor(SNMP_SYNTAX_OID, &value.value.oid);
                else if (value.syntax == SNMP_SYNTAX_OCTETS)
                    SnmpFreeDescriptor(SNMP_SYNTAX_OCTETS, &value.value.string);
                received.values.push_back(value);
            }
            SnmpFreeVbl(vbl);
            // The handles that came with the message live until its PDU is freed.
            char text[64] = "";
            SnmpEntityToStr(received.destination, sizeof text, text);
            received.destinationText = text;
            SnmpFreePdu(pdu);
        }
        // Signalled under the lock: a callback that closed its own session is
        // not waited for, and the test may destroy the session once it has
        // seen the message.
        std::lock_guard lock(self->m_lock);
        self->m_queue.push_back(received);
        self->m_changed.notify_all();
        return SNMPAPI_SUCCESS;
    }

    // Callback uses its own session argument instead of this field, so it does not matter whether
    // the constructor has stored the handle yet when the first callback runs.
    HSNMP_SESSION m_handle = 0;
    Hook m_hook;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Received> m_queue;
};

// A message without bindings gives a zeroed value instead of undefined behaviour from front(). The
// tests expect nonzero numbers such as 72, so the comparison then fails cleanly.
smiVALUE IntegerOf(const RecordingSession::Received& received)
{
    return received.values.empty() ? smiVALUE{} : received.values.front();
}

// Default name for both SendGet and IntegerBinding. The two must stay the same, because the layer
// drops an answer whose names differ from those requested.
const std::vector<std::uint32_t> kAnswered{1, 3, 6, 1, 4, 1, 32473, 1, 1, 0};

// Builds one INTEGER binding; 0x02 is the BER tag for that type. Tests that need another type
// change the syntax afterwards and keep the name, so only the value is out of place.
snmp_ber::VarBind IntegerBinding(std::int32_t number, std::vector<std::uint32_t> name = kAnswered)
{
    snmp_ber::VarBind binding;
    binding.name = std::move(name);
    binding.value.syntax = 0x02;
    binding.value.integer = number;
    return binding;
}

// Starts the layer and opens one session for each test, then checks that nothing is left alive. A
// test must give back the entities and contexts it creates unless it closes the session itself.
class SnmpLayerWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
        m_session = std::make_unique<RecordingSession>();
        ASSERT_NE(m_session->Handle(), 0u);
    }
    void TearDown() override
    {
        // The session goes first so that its own handle is not counted. The counts are read before
        // SnmpCleanup, so they reflect what the test and its session gave back, not what shutting
        // down the layer might release.
        m_session.reset();
        EXPECT_EQ(snmp_layer::LiveHandles(), snmp_layer::LiveHandleCounts{});
        SnmpCleanup();
        // These settings belong to the layer, not to a session, so a test that moved the trap port
        // or turned retransmission on would otherwise affect the next one. 162 and 161 are the
        // standard SNMP trap and agent ports.
        snmp_layer::SetTrapListenAddress("0.0.0.0", 162);
        snmp_layer::SetDefaultAgentPort(161);
        SnmpSetRetransmitMode(SNMPAPI_OFF);
    }

    // The handles a request is addressed with. Both are created in the fixture's session and stay
    // valid after the request is sent, so answers can be compared with them until Release.
    struct Target {
        HSNMP_ENTITY entity;
        HSNMP_CONTEXT context;
    };
    Target TargetOf(const ScriptedAgent& agent, const char* community = "public")
    {
        Target target;
        target.entity = SnmpStrToEntity(m_session->Handle(), "127.0.0.1");
        // The address text carries no port. The scripted agent listens on a port of its own, so
        // the entity must be pointed there before anything is sent.
        SnmpSetPort(target.entity, agent.Port());
        // The length leaves out the terminating NUL, which would otherwise become part of the
        // community and make it differ from the agent's.
        const smiOCTETS octets{smiUINT32(std::strlen(community)),
                               reinterpret_cast<smiBYTE*>(const_cast<char*>(community))};
        target.context = SnmpStrToContext(m_session->Handle(), &octets);
        return target;
    }
    // SendGet frees its own PDU and binding list, so these two handles are all a test still owes
    // after a request.
    void Release(const Target& target)
    {
        SnmpFreeEntity(target.entity);
        SnmpFreeContext(target.context);
    }

    // Sends a GET of the names (by default the one IntegerBinding answers); its request id.
    smiINT32 SendGet(const Target& target, std::vector<std::vector<std::uint32_t>> names = {kAnswered})
    {
        const HSNMP_VBL vbl = SnmpCreateVbl(m_session->Handle(), nullptr, nullptr);
        for (auto& arcs : names) {
            // The smiOID only borrows the storage of arcs, which is why names is taken by value
            // and stays alive through SnmpSetVb.
            const smiOID name{smiUINT32(arcs.size()), arcs.data()};
            smiVALUE null{};
            null.syntax = SNMP_SYNTAX_NULL;
            // Index 0 appends, so the bindings keep the order of names. On success the call
            // returns the position of the binding rather than a fixed status, hence the comparison
            // with SNMPAPI_FAILURE.
            EXPECT_NE(SnmpSetVb(vbl, 0, &name, &null), SNMPAPI_FAILURE);
        }
        // The 0 for the request id leaves the choice to the layer, so the id is read back from the
        // PDU before sending.
        const HSNMP_PDU pdu = SnmpCreatePdu(m_session->Handle(), SNMP_PDU_GET, 0, 0, 0, vbl);
        smiINT32 id = 0;
        SnmpGetPduData(pdu, nullptr, &id, nullptr, nullptr, nullptr);
        EXPECT_EQ(SnmpSendMsg(m_session->Handle(), 0, target.entity, target.context, pdu), SNMPAPI_SUCCESS);
        // The PDU and the list can go as soon as the message is sent; the layer still recognises
        // the answer by its own record of the request.
        SnmpFreePdu(pdu);
        SnmpFreeVbl(vbl);
        return id;
    }

    std::unique_ptr<RecordingSession> m_session;
};

} // namespace

TEST_F(SnmpLayerWire, AcceptsTheAnswerAndReportsTheRequestsHandles)
{
    ScriptedAgent agent;
    ASSERT_TRUE(agent.Start("127.0.0.1", [](ScriptedAgent& self, const snmp_ber::Message& request,
                                            snmp_layer::Endpoint from) {
        self.Send(ScriptedAgent::ResponseTo(request, {IntegerBinding(72)}), from);
    }));
    const Target target = TargetOf(agent);
    const smiINT32 id = SendGet(target);
    RecordingSession::Received received;
    ASSERT_TRUE(m_session->Wait(received));
    EXPECT_EQ(received.notification.wParam, 0u);
    EXPECT_EQ(received.notification.lParam, id);
    EXPECT_EQ(received.requestId, id);
    EXPECT_EQ(received.type, SNMP_PDU_RESPONSE);
    // Source and context are compared as handles: the layer must report the very ones given to
    // SnmpSendMsg, not new ones for the same address and community.
    EXPECT_EQ(received.source, target.entity);
    EXPECT_EQ(received.context, target.context);
    // The request was sent with 0 as its source entity, so there is no handle to compare with and
    // the text of the address is checked instead.
    EXPECT_EQ(received.destinationText, "127.0.0.1");
    EXPECT_EQ(IntegerOf(received).value.sNumber, 72);
    Release(target);
}

// Wrong answers carry 666 and right ones 72, so accepting a wrong one shows up as the wrong number
// in the first Wait. Each case has its own agents and therefore its own sockets.
TEST_F(SnmpLayerWire, DropsEveryAnswerButTheRightOne)
{
    // Each bad answer goes out just before the right one, which then proves
    // that the bad one was read and dropped.
    enum class Bad { otherPort, otherAddress, otherId, otherCommunity, otherVersion, trapOnRequestSocket,
                     malformed, duplicateAfterAnswer };
    for (Bad bad : {Bad::otherPort, Bad::otherAddress, Bad::otherId, Bad::otherCommunity, Bad::otherVersion,
                    Bad::trapOnRequestSocket, Bad::malformed, Bad::duplicateAfterAnswer}) {
        SCOPED_TRACE(int(bad));
        ScriptedAgent stranger;
        // A second loopback address lets one machine send from an address that is not the one
        // asked. The stranger is declared before the agent, whose handler uses it, so it is
        // destroyed after the agent.
        ASSERT_TRUE(stranger.Start("127.0.0.2", nullptr));
        ScriptedAgent agent;
        ASSERT_TRUE(agent.Start("127.0.0.1", [&](ScriptedAgent& self, const snmp_ber::Message& request,
                                                 snmp_layer::Endpoint from) {
            snmp_ber::Message wrong = ScriptedAgent::ResponseTo(request, {IntegerBinding(666)});
            const snmp_ber::Message right = ScriptedAgent::ResponseTo(request, {IntegerBinding(72)});
            // Each case changes one property of an otherwise correct answer, so a failure points
            // to the check that let it through.
            switch (bad) {
            case Bad::otherPort: self.Send(wrong, from, true); break;
            case Bad::otherAddress: stranger.Send(wrong, from); break;
            // Flipping one bit always gives a different id: 5 becomes 261, and 261 becomes 5.
            case Bad::otherId: wrong.pdu.requestId ^= 0x100; self.Send(wrong, from); break;
            case Bad::otherCommunity: wrong.community = {'p', 'r', 'i', 'v'}; self.Send(wrong, from); break;
            case Bad::otherVersion: wrong.version = snmp_ber::kVersion2c; self.Send(wrong, from); break;
            case Bad::trapOnRequestSocket: wrong.pdu.type = 0xA7; self.Send(wrong, from); break;
            case Bad::malformed: self.SendBytes(Bytes{0x30, 0x03, 0x02, 0x01}, from); break;
            // Nothing is sent early here. The wrong answer follows the right one below, with an id
            // that is valid but already answered.
            case Bad::duplicateAfterAnswer: break;
            }
            self.Send(right, from);
            if (bad == Bad::duplicateAfterAnswer)
                self.Send(wrong, from);
        }));
        const Target target = TargetOf(agent);
        const smiINT32 id = SendGet(target);
        RecordingSession::Received received;
        ASSERT_TRUE(m_session->Wait(received));
        EXPECT_EQ(received.requestId, id);
        EXPECT_EQ(IntegerOf(received).value.sNumber, 72);
        if (bad == Bad::duplicateAfterAnswer) {
            // A second request on the same socket drains whatever came before.
            const smiINT32 next = SendGet(target);
            // If the late duplicate had been accepted, it would be first in the queue and carry
            // the old id instead of next.
            ASSERT_TRUE(m_session->Wait(received));
            EXPECT_EQ(received.requestId, next);
        }
        EXPECT_EQ(m_session->Pending(), 0u);
        Release(target);
    }
}

TEST_F(SnmpLayerWire, DropsAnswersThatDoNotFitTheGet)
{
    // An answer to a GET carries the names asked for, in their order, and in
    // SNMPv1 only values that SNMPv1 has. Any other is malformed: it is read
    // and dropped, and the right answer after it still counts.
    const std::vector<std::uint32_t> first = kAnswered;
    const std::vector<std::uint32_t> second{1, 3, 6, 1, 4, 1, 32473, 1, 2, 0};
    const std::vector<std::uint32_t> stranger{1, 3, 6, 1, 4, 1, 32473, 1, 3, 0};
    // The name is the one asked for and the first binding is correct, so the value type is the
    // only reason to drop the answer.
    auto withV2OnlyValue = [&](std::uint8_t syntax) {
        snmp_ber::VarBind binding = IntegerBinding(0, second);
        binding.value.syntax = syntax;
        binding.value.number = 5;
        return std::vector<snmp_ber::VarBind>{IntegerBinding(72, first), binding};
    };
    // Accepting any of these would fail a check below: a missing, extra or empty list by its size,
    // and the others because a value is not the expected 72 or 73.
    const struct {
        const char* what;
        std::vector<snmp_ber::VarBind> bindings;
    } wrongAnswers[] = {
        {"another object", {IntegerBinding(72, first), IntegerBinding(666, stranger)}},
        {"objects swapped", {IntegerBinding(666, second), IntegerBinding(72, first)}},
        {"an object missing", {IntegerBinding(72, first)}},
        {"an object more", {IntegerBinding(72, first), IntegerBinding(73, second), IntegerBinding(666, stranger)}},
        {"no objects", {}},
        {"Counter64 in SNMPv1", withV2OnlyValue(SNMP_SYNTAX_CNTR64)},
        {"noSuchObject in SNMPv1", withV2OnlyValue(SNMP_SYNTAX_NOSUCHOBJECT)},
        {"noSuchInstance in SNMPv1", withV2OnlyValue(SNMP_SYNTAX_NOSUCHINSTANCE)},
        {"endOfMibView in SNMPv1", withV2OnlyValue(SNMP_SYNTAX_ENDOFMIBVIEW)},
    };
    for (const auto& wrongAnswer : wrongAnswers) {
        SCOPED_TRACE(wrongAnswer.what);
        ScriptedAgent agent;
        ASSERT_TRUE(agent.Start("127.0.0.1", [&](ScriptedAgent& self, const snmp_ber::Message& request,
                                                 snmp_layer::Endpoint from) {
            self.Send(ScriptedAgent::ResponseTo(request, wrongAnswer.bindings), from);
            self.Send(ScriptedAgent::ResponseTo(request, {IntegerBinding(72, first), IntegerBinding(73, second)}),
                      from);
        }));
        const Target target = TargetOf(agent);
        const smiINT32 id = SendGet(target, {first, second});
        RecordingSession::Received received;
        ASSERT_TRUE(m_session->Wait(received));
        EXPECT_EQ(received.requestId, id);
        // An ASSERT, because the lines below index both values.
        ASSERT_EQ(received.values.size(), 2u);
        EXPECT_EQ(received.values[0].value.sNumber, 72);
        EXPECT_EQ(received.values[1].value.sNumber, 73);
        EXPECT_EQ(m_session->Pending(), 0u);
        Release(target);
    }
}

TEST_F(SnmpLayerWire, AcceptsTheAnswersOnlySNMPv2cAgentsSend)
{
    // tooBig without bindings, and the values SNMPv1 does not have.
    ASSERT_EQ(SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V2), SNMPAPI_SUCCESS);
    auto withValue = [](std::uint8_t syntax) {
        snmp_ber::VarBind binding = IntegerBinding(0);
        binding.value.syntax = syntax;
        binding.value.number = 5;
        return std::vector<snmp_ber::VarBind>{binding};
    };
    const struct {
        const char* what;
        std::vector<snmp_ber::VarBind> bindings;
        // Status 1 is tooBig. It is what makes the empty list acceptable; in the test above an
        // empty list without an error is dropped.
        std::int32_t errorStatus;
    } answers[] = {
        {"tooBig without bindings", {}, 1},
        {"Counter64", withValue(SNMP_SYNTAX_CNTR64), 0},
        {"noSuchObject", withValue(SNMP_SYNTAX_NOSUCHOBJECT), 0},
        {"noSuchInstance", withValue(SNMP_SYNTAX_NOSUCHINSTANCE), 0},
        {"endOfMibView", withValue(SNMP_SYNTAX_ENDOFMIBVIEW), 0},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.what);
        ScriptedAgent agent;
        ASSERT_TRUE(agent.Start("127.0.0.1", [&](ScriptedAgent& self, const snmp_ber::Message& request,
                                                 snmp_layer::Endpoint from) {
            self.Send(ScriptedAgent::ResponseTo(request, answer.bindings, answer.errorStatus), from);
        }));
        const Target target = TargetOf(agent);
        const smiINT32 id = SendGet(target);
        RecordingSession::Received received;
        ASSERT_TRUE(m_session->Wait(received));
        EXPECT_EQ(received.requestId, id);
        EXPECT_EQ(received.values.size(), answer.bindings.size());
        Release(target);
    }
}

// The handler only records requests, so the test itself decides when and in which order they are
// answered.
TEST_F(SnmpLayerWire, SendsOnceAndDropsAnswersToCancelledIds)
{
    struct Seen {
        snmp_ber::Message request;
        snmp_layer::Endpoint from;
    };
    // The handler fills this from the agent's side, so it is guarded by lock. Both are declared
    // before the agent and outlive its handler.
    std::vector<Seen> seen;
    std::mutex lock;
    ScriptedAgent agent;
    ASSERT_TRUE(agent.Start("127.0.0.1", [&](ScriptedAgent&, const snmp_ber::Message& request,
                                            snmp_layer::Endpoint from) {
        std::lock_guard guard(lock);
        seen.push_back({request, from});
    }));
    const Target target = TargetOf(agent);
    const smiINT32 cancelled = SendGet(target);
    // Waiting until the request has arrived makes sure it was really sent before it is cancelled,
    // so its answer later meets an id that was once outstanding.
    ASSERT_TRUE(agent.WaitForReceived(1));
    EXPECT_EQ(SnmpCancelMsg(m_session->Handle(), cancelled), SNMPAPI_SUCCESS);
    const smiINT32 live = SendGet(target);
    ASSERT_TRUE(agent.WaitForReceived(2));
    // Held to the end of the test, which is fine only because no further request is due: the
    // handler would block on it. Declared after the agent, it is released before the agent is
    // destroyed.
    std::lock_guard guard(lock);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].request.version, snmp_ber::kVersion1);
    EXPECT_EQ(seen[0].request.community, (Bytes{'p', 'u', 'b', 'l', 'i', 'c'}));
    EXPECT_EQ(seen[0].request.pdu.requestId, cancelled);
    // 0x05 is the BER tag for NULL, the placeholder a GET carries where the answer will have a
    // value.
    EXPECT_EQ(seen[0].request.pdu.bindings[0].value.syntax, 0x05);

    // The cancelled id is answered first, so once the answer with 2 has been delivered, the one
    // with 1 has been read and dropped.
    agent.Send(ScriptedAgent::ResponseTo(seen[0].request, {IntegerBinding(1)}), seen[0].from);
    agent.Send(ScriptedAgent::ResponseTo(seen[1].request, {IntegerBinding(2)}), seen[1].from);
    RecordingSession::Received received;
    ASSERT_TRUE(m_session->Wait(received));
    EXPECT_EQ(received.requestId, live);
    EXPECT_EQ(IntegerOf(received).value.sNumber, 2);
    EXPECT_EQ(m_session->Pending(), 0u);
    // Retransmission is off: nothing more went out.
    EXPECT_EQ(agent.Received(), 2);
    Release(target);
}

TEST_F(SnmpLayerWire, RetransmitModeResendsThenReportsTheTimeout)
{
    ScriptedAgent silent;
    // Without a handler the agent counts requests but never answers them.
    ASSERT_TRUE(silent.Start("127.0.0.1", nullptr));
    ASSERT_EQ(SnmpSetRetransmitMode(SNMPAPI_ON), SNMPAPI_SUCCESS);
    const Target target = TargetOf(silent);
    ASSERT_EQ(SnmpSetTimeout(target.entity, 1), SNMPAPI_SUCCESS);
    // Retries come on top of the first transmission: 1 + 2 gives the three datagrams expected
    // below.
    ASSERT_EQ(SnmpSetRetry(target.entity, 2), SNMPAPI_SUCCESS);
    const smiINT32 id = SendGet(target);
    RecordingSession::Received received;
    ASSERT_TRUE(m_session->Wait(received));
    EXPECT_EQ(received.notification.wParam, SNMPAPI_TL_TIMEOUT);
    EXPECT_EQ(received.notification.lParam, id);
    ASSERT_TRUE(silent.WaitForReceived(3));
    EXPECT_EQ(silent.Received(), 3);
    // Reporting the timeout ends the request, so there is nothing left to cancel under that id.
    EXPECT_EQ(SnmpCancelMsg(m_session->Handle(), id), SNMPAPI_FAILURE);
    Release(target);
}

TEST_F(SnmpLayerWire, CallbacksMayCloseTheirSessionButNotStopTheLayer)
{
    ScriptedAgent agent;
    ASSERT_TRUE(agent.Start("127.0.0.1", [](ScriptedAgent& self, const snmp_ber::Message& request,
                                            snmp_layer::Endpoint from) {
        self.Send(ScriptedAgent::ResponseTo(request, {IntegerBinding(1)}), from);
    }));
    // Each status starts as the opposite of what is expected, so the checks also fail if the hook
    // never runs.
    SNMPAPI_STATUS cleanup = SNMPAPI_SUCCESS;
    smiUINT32 cleanupError = 0;
    SNMPAPI_STATUS close = SNMPAPI_FAILURE;
    m_session->SetHook([&](HSNMP_SESSION session) {
        cleanup = SnmpCleanup();
        // Read straight after the failed SnmpCleanup, before SnmpClose can change the last error.
        cleanupError = SnmpGetLastError(0);
        close = SnmpClose(session);
    });
    const Target target = TargetOf(agent);
    SendGet(target);
    RecordingSession::Received received;
    // Callback queues its entry after the hook, under the same lock Wait takes, so the hook's
    // results can be read here without a lock of their own.
    ASSERT_TRUE(m_session->Wait(received));
    EXPECT_EQ(cleanup, SNMPAPI_FAILURE);
    EXPECT_EQ(cleanupError, SNMPAPI_OPERATION_INVALID);
    EXPECT_EQ(close, SNMPAPI_SUCCESS);
    // The message went with the session.
    EXPECT_EQ(received.requestId, 0);
    // The target is not released in this test: its handles belonged to the session just closed,
    // and TearDown still expects none to be alive.
    EXPECT_EQ(snmp_layer::LiveHandles().sessions, 0u);
}

// The hook holds the callback open until the test lets it go; SnmpClose must not return before
// then.
TEST_F(SnmpLayerWire, CloseWaitsForARunningCallback)
{
    ScriptedAgent agent;
    ASSERT_TRUE(agent.Start("127.0.0.1", [](ScriptedAgent& self, const snmp_ber::Message& request,
                                            snmp_layer::Endpoint from) {
        self.Send(ScriptedAgent::ResponseTo(request, {IntegerBinding(1)}), from);
    }));
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool release = false;
    // Atomic because the callback writes it while the closing thread may read it without holding
    // the lock.
    std::atomic<bool> finished{false};
    m_session->SetHook([&](HSNMP_SESSION) {
        std::unique_lock guard(lock);
        entered = true;
        changed.notify_all();
        // Waiting gives up the lock, so the test can see entered and later set release.
        changed.wait(guard, [&] { return release; });
        finished = true;
    });
    const Target target = TargetOf(agent);
    SendGet(target);
    {
        std::unique_lock guard(lock);
        // Only after this is the callback known to be inside the hook, so the close below starts
        // with a callback in progress or just ending.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(5), [&] { return entered; }));
    }
    bool finishedWhenClosed = false;
    // Closing needs its own thread: on the test thread it would wait for a hook that only the
    // lines after it release, and never return.
    std::thread closer([&] {
        SnmpClose(m_session->Handle());
        // Captures the flag at the moment SnmpClose returns. A plain bool is enough because join
        // orders this write before the check.
        finishedWhenClosed = finished;
    });
    {
        std::lock_guard guard(lock);
        release = true;
    }
    changed.notify_all();
    closer.join();
    EXPECT_TRUE(finishedWhenClosed);
}

namespace {

snmp_ber::Message TrapV2(const char* community, std::vector<std::uint32_t> trapOid, std::int32_t id)
{
    snmp_ber::Message trap;
    trap.version = snmp_ber::kVersion2c;
    trap.community.assign(community, community + std::strlen(community));
    trap.pdu.type = 0xA7;
    trap.pdu.requestId = id;
    snmp_ber::VarBind upTime;
    upTime.name = {1, 3, 6, 1, 2, 1, 1, 3, 0};
    // 0x43 is the TimeTicks tag, and 0x06 below is OBJECT IDENTIFIER.
    upTime.value.syntax = 0x43;
    upTime.value.number = 100;
    snmp_ber::VarBind oid;
    oid.name = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
    oid.value.syntax = 0x06;
    oid.value.oid = std::move(trapOid);
    trap.pdu.bindings = {upTime, oid, IntegerBinding(id)};
    return trap;
}

} // namespace

TEST_F(SnmpLayerWire, TrapsOnlyFromRegisteredSendersCommunitiesAndOids)
{
    // A free port avoids clashing with a trap receiver already on the machine and needs no rights
    // to bind port 162. It is set before SnmpRegister, so the listener uses it.
    const std::uint16_t trapPort = testing_support::FreeUdpPort();
    ASSERT_TRUE(snmp_layer::SetTrapListenAddress("127.0.0.1", trapPort));
    const snmp_layer::Endpoint listener{Ipv4("127.0.0.1"), trapPort};
    ScriptedAgent registered;
    ASSERT_TRUE(registered.Start("127.0.0.1", nullptr));
    ScriptedAgent stranger;
    ASSERT_TRUE(stranger.Start("127.0.0.2", nullptr));
    const Target target = TargetOf(registered);
    smiUINT32 prefix[] = {1, 3, 6, 1, 4, 1, 32473, 0};
    // The registered OID is a prefix: it covers wanted, which adds a final 5, but not the standard
    // trap sent with id 13.
    const smiOID notification{8, prefix};
    ASSERT_EQ(SnmpRegister(m_session->Handle(), 0, target.entity, target.context, &notification, SNMPAPI_ON),
              SNMPAPI_SUCCESS);
    const std::vector<std::uint32_t> wanted{1, 3, 6, 1, 4, 1, 32473, 0, 5};

    // The first three each break one condition: 11 comes from an unregistered address, 12 has
    // another community and 13 another trap OID. The remaining three must be delivered.
    stranger.Send(TrapV2("public", wanted, 11), listener);
    registered.Send(TrapV2("private", wanted, 12), listener);
    registered.Send(TrapV2("public", {1, 3, 6, 1, 6, 3, 1, 1, 5, 1}, 13), listener);
    registered.Send(TrapV2("public", wanted, 14), listener);
    snmp_ber::Message inform = TrapV2("public", wanted, 15);
    inform.pdu.type = 0xA6;
    registered.Send(inform, listener);
    registered.Send(testing_support::V1Trap(5), listener);

    RecordingSession::Received received;
    // In the order sent. The last entry is the SNMPv1 trap, whose format has no request id, so 0
    // is reported.
    const struct {
        std::int32_t requestId;
        smiINT type;
    } delivered[] = {{14, SNMP_PDU_TRAP}, {15, SNMP_PDU_INFORM}, {0, SNMP_PDU_TRAP}};
    for (const auto& expected : delivered) {
        ASSERT_TRUE(m_session->Wait(received)) << expected.requestId;
        EXPECT_EQ(received.notification.lParam, expected.requestId);
        EXPECT_EQ(received.type, expected.type);
        EXPECT_EQ(received.context, target.context);
    }
    // received still holds the last delivery, the SNMPv1 trap, which the layer presents with the
    // bindings an SNMPv2c trap would have.
    ASSERT_EQ(received.values.size(), 3u);  // sysUpTime, snmpTrapOID, snmpTrapEnterprise
    EXPECT_EQ(m_session->Pending(), 0u);

    // Without registrations the listener closes and gives its port back at once.
    ASSERT_EQ(SnmpRegister(m_session->Handle(), 0, target.entity, target.context, &notification, SNMPAPI_OFF),
              SNMPAPI_SUCCESS);
    snmp_layer::UdpSocket reuse;
    // Binding the same address and port succeeds only if the listener has already let go of them.
    EXPECT_TRUE(snmp_layer::UdpSocket::Open(listener, reuse, nullptr));
    Release(target);
}
