// The layer's calls return fixed codes that end up in exception texts, and
// every handle it returns must be given back: tests read its live counts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>

#include "platform/snmp/snmp_api.h"
#include "platform/snmp/snmp_layer_seams.h"
#include "support/snmpd_agent.h"

namespace {

// A session needs a callback, but these tests judge return codes and handle counts, so
// notifications are accepted and dropped.
SNMPAPI_STATUS IgnoreNotification(HSNMP_SESSION, void*, smiUINT32, std::uintptr_t, std::intptr_t, void*)
{
    return SNMPAPI_SUCCESS;
}

// The smiOID borrows the vector's storage: the vector must outlive it and must not grow while it
// is in use. The non-const reference also rejects temporaries, whose storage would be gone at
// once.
smiOID OidOf(std::vector<smiUINT32>& arcs)
{
    return smiOID{smiUINT32(arcs.size()), arcs.data()};
}

// Gives each test a started layer with one open session, and afterwards checks that nothing the
// test created is still alive.
class SnmpLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
        m_session = SnmpCreateSession(nullptr, 0, IgnoreNotification, nullptr);
        ASSERT_NE(m_session, 0u);
    }
    void TearDown() override
    {
        // The session has to close first, as it counts as a live handle itself. Closing it also
        // frees what was made on it, so this check is mainly about handles that outlast their
        // session.
        SnmpClose(m_session);
        EXPECT_EQ(snmp_layer::LiveHandles(), snmp_layer::LiveHandleCounts{});
        EXPECT_EQ(SnmpCleanup(), SNMPAPI_SUCCESS);
        // Faults and the default agent port are put back to their normal values, so a test that
        // changes them does not affect the next one.
        snmp_layer::SetFaults({});
        snmp_layer::SetDefaultAgentPort(161);
    }

    HSNMP_ENTITY Entity(const char* text) { return SnmpStrToEntity(m_session, text); }
    // Returns a handle the test must free, or 0 on failure. An empty string gives length 0 with a
    // non-null pointer, which is a valid community, unlike a null descriptor.
    HSNMP_CONTEXT Context(const char* community)
    {
        // The length leaves out the terminating zero, which is not part of the community. The
        // casts are needed because smiOCTETS holds a non-const pointer.
        const smiOCTETS octets{smiUINT32(std::strlen(community)),
                               reinterpret_cast<smiBYTE*>(const_cast<char*>(community))};
        return SnmpStrToContext(m_session, &octets);
    }

    HSNMP_SESSION m_session = 0;
};

} // namespace

TEST(SnmpLayerStartup, CallsBeforeStartupFailNotInitialized)
{
    // Uses no fixture, since SetUp would already have started the layer.
    EXPECT_EQ(SnmpCreateSession(nullptr, 0, IgnoreNotification, nullptr), 0u);
    // Session 0 asks for the calling thread's last error, the one place to look when there is no
    // session yet.
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_NOT_INITIALIZED);
    EXPECT_EQ(SnmpStrToEntity(1, "127.0.0.1"), 0u);
    EXPECT_EQ(SnmpCleanup(), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_NOT_INITIALIZED);
}

TEST(SnmpLayerStartup, ReportsVersionModesAndCountsStartups)
{
    // The two modes start at 9, which is no valid mode, so the checks below prove that SnmpStartup
    // wrote them.
    smiUINT32 major = 0, minor = 0, level = 0, translate = 9, retransmit = 9;
    ASSERT_EQ(SnmpStartup(&major, &minor, &level, &translate, &retransmit), SNMPAPI_SUCCESS);
    EXPECT_EQ(major, 2u);
    EXPECT_EQ(minor, 0u);
    EXPECT_EQ(level, SNMPAPI_V2_SUPPORT);
    EXPECT_EQ(translate, SNMPAPI_UNTRANSLATED_V1);
    EXPECT_EQ(retransmit, SNMPAPI_OFF);
    // A second startup is counted, so two cleanups are needed before the layer stops. Null
    // pointers mean the caller does not want the outputs.
    ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);

    EXPECT_EQ(SnmpSetTranslateMode(SNMPAPI_TRANSLATED), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_MODE_INVALID);
    // 2 is neither on nor off; a refused mode must give MODE_INVALID.
    EXPECT_EQ(SnmpSetRetransmitMode(2), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_MODE_INVALID);
    EXPECT_EQ(SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V1), SNMPAPI_SUCCESS);
    EXPECT_EQ(SnmpSetRetransmitMode(SNMPAPI_OFF), SNMPAPI_SUCCESS);
    smiVENDORINFO vendor{};
    EXPECT_EQ(SnmpGetVendorInfo(&vendor), SNMPAPI_SUCCESS);
    EXPECT_STRNE(vendor.vendorName, "");

    EXPECT_EQ(SnmpCleanup(), SNMPAPI_SUCCESS);
    // One startup is still outstanding after the first cleanup, so a session can be opened. It is
    // left open on purpose: the last cleanup must remove it, as the zero handle counts at the end
    // confirm.
    EXPECT_NE(SnmpCreateSession(nullptr, 0, IgnoreNotification, nullptr), 0u);
    EXPECT_EQ(SnmpCleanup(), SNMPAPI_SUCCESS);
    EXPECT_EQ(SnmpCreateSession(nullptr, 0, IgnoreNotification, nullptr), 0u);
    EXPECT_EQ(snmp_layer::LiveHandles(), snmp_layer::LiveHandleCounts{});
}

TEST(SnmpLayerStartup, InjectedFailures)
{
    // The first field makes SnmpStartup fail with the given code and the second does the same for
    // SnmpCreateSession; 0 means no fault. Each call replaces the earlier set.
    snmp_layer::SetFaults({SNMPAPI_TL_RESOURCE_ERROR, 0, 0});
    EXPECT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_TL_RESOURCE_ERROR);
    snmp_layer::SetFaults({0, SNMPAPI_ALLOC_ERROR, 0});
    ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
    EXPECT_EQ(SnmpCreateSession(nullptr, 0, IgnoreNotification, nullptr), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ALLOC_ERROR);
    snmp_layer::SetFaults({});
    // Succeeds because the failed session creation left the startup itself in force.
    EXPECT_EQ(SnmpCleanup(), SNMPAPI_SUCCESS);
}

TEST_F(SnmpLayer, EntitiesAreLiteralAddressesOnly)
{
    // Shorthand such as "127.1", a leading zero that some parsers read as octal, and names that
    // need a lookup are refused, so a text cannot stand for an address other than the one it
    // shows.
    for (const char* refused : {"10.1", "127.1", "010.0.0.1", "1.2.3.4.5", "localhost", "", " 1.2.3.4",
                                "1.2.3.256", "::1"}) {
        EXPECT_EQ(Entity(refused), 0u) << refused;
        EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_UNKNOWN) << refused;
        // The failure is recorded twice: for the calling thread under 0, and for the session.
        EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_ENTITY_UNKNOWN) << refused;
    }
    const HSNMP_ENTITY entity = Entity("192.168.1.20");
    ASSERT_NE(entity, 0u);
    char text[255];
    // The returned size includes the terminating zero: 12 characters and 1.
    EXPECT_EQ(SnmpEntityToStr(entity, sizeof text, text), 13u);
    EXPECT_STREQ(text, "192.168.1.20");
    // Holds the 12 characters but not the terminator, so the call must fail and not return an
    // unterminated text.
    char small[12];
    EXPECT_EQ(SnmpEntityToStr(entity, sizeof small, small), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OUTPUT_TRUNCATED);
    EXPECT_EQ(SnmpSetPort(entity, 1161), SNMPAPI_SUCCESS);
    // 0 and 65536 lie just outside the valid port range of 1 to 65535.
    EXPECT_EQ(SnmpSetPort(entity, 0), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpSetPort(entity, 65536), SNMPAPI_FAILURE);
    smiUINT32 timeout = 0;
    EXPECT_EQ(SnmpSetTimeout(entity, 250), SNMPAPI_SUCCESS);
    EXPECT_EQ(SnmpGetTimeout(entity, &timeout), SNMPAPI_SUCCESS);
    EXPECT_EQ(timeout, 250u);
    EXPECT_EQ(SnmpFreeEntity(entity), SNMPAPI_SUCCESS);
    // A freed handle must be recognised as dead and not be released twice.
    EXPECT_EQ(SnmpFreeEntity(entity), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_INVALID);
}

TEST_F(SnmpLayer, ContextsAreOneHandlePerCommunity)
{
    const HSNMP_CONTEXT publicContext = Context("public");
    const HSNMP_CONTEXT again = Context("public");
    const HSNMP_CONTEXT other = Context("private");
    const HSNMP_CONTEXT empty = Context("");
    EXPECT_NE(publicContext, 0u);
    // The same community yields the same handle again and adds a holder, so each successful call
    // needs its own free.
    EXPECT_EQ(again, publicContext);
    EXPECT_NE(other, publicContext);
    EXPECT_NE(empty, 0u);
    EXPECT_EQ(SnmpStrToContext(m_session, nullptr), 0u);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_CONTEXT_UNKNOWN);
    // Three and not four, because the two "public" calls share a handle.
    EXPECT_EQ(snmp_layer::LiveHandles().contexts, 3u);
    // Counted: the first free leaves the handle for the second holder.
    EXPECT_EQ(SnmpFreeContext(publicContext), SNMPAPI_SUCCESS);
    EXPECT_EQ(snmp_layer::LiveHandles().contexts, 3u);
    EXPECT_EQ(SnmpFreeContext(again), SNMPAPI_SUCCESS);
    EXPECT_EQ(SnmpFreeContext(other), SNMPAPI_SUCCESS);
    EXPECT_EQ(SnmpFreeContext(empty), SNMPAPI_SUCCESS);
    // The empty community had a single holder, so a second free finds nothing.
    EXPECT_EQ(SnmpFreeContext(empty), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_CONTEXT_INVALID);
}

TEST_F(SnmpLayer, BindingsTakeOnlyEncodableNamesAndValues)
{
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
    ASSERT_NE(vbl, 0u);
    std::vector<smiUINT32> good{1, 3, 6, 1, 2, 1, 1, 5, 0};
    std::vector<smiUINT32> oneArc{1};
    std::vector<smiUINT32> badFirst{3, 1};
    std::vector<smiUINT32> badSecond{1, 40};
    // 128 arcs is the most an OID may have; 1.1 is a valid start, so this name must be accepted.
    std::vector<smiUINT32> longest(128, 1);
    const smiOID name = OidOf(good);
    struct {
        std::vector<smiUINT32>* arcs;
        smiUINT32 code;
    } names[] = {{&oneArc, SNMPAPI_OID_INVALID}, {&badFirst, SNMPAPI_OID_INVALID},
                 {&badSecond, SNMPAPI_OID_INVALID}, {&longest, 0}};
    for (auto& c : names) {
        const smiOID oid = OidOf(*c.arcs);
        // Index 0 appends. The three refused names must leave the list unchanged; the accepted one
        // becomes binding 1.
        const SNMPAPI_STATUS result = SnmpSetVb(vbl, 0, &oid, nullptr);
        if (c.code == 0) {
            EXPECT_NE(result, SNMPAPI_FAILURE);
        } else {
            EXPECT_EQ(result, SNMPAPI_FAILURE);
            EXPECT_EQ(SnmpGetLastError(m_session), c.code);
        }
    }
    EXPECT_EQ(SnmpSetVb(vbl, 0, nullptr, nullptr), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_OID_INVALID);

    smiBYTE three[] = {10, 0, 1};
    smiVALUE shortAddress{};
    shortAddress.syntax = SNMP_SYNTAX_IPADDR;
    shortAddress.value.string = {3, three};
    EXPECT_EQ(SnmpSetVb(vbl, 0, &name, &shortAddress), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_SYNTAX_INVALID);
    smiVALUE unknown{};
    unknown.syntax = 0x09;
    EXPECT_EQ(SnmpSetVb(vbl, 0, &name, &unknown), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_SYNTAX_INVALID);

    smiVALUE integer{};
    integer.syntax = SNMP_SYNTAX_INT;
    integer.value.sNumber = 72;
    // Returns the index of the new binding, 2, since the longest name already holds 1. A non-zero
    // index replaces in place and returns that index, as the next call shows.
    EXPECT_EQ(SnmpSetVb(vbl, 0, &name, &integer), 2u);
    EXPECT_EQ(SnmpSetVb(vbl, 1, &name, &integer), 1u);
    // Replacing needs an existing binding, and the list has two; 3 does not append.
    EXPECT_EQ(SnmpSetVb(vbl, 3, &name, &integer), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_INDEX_INVALID);
    EXPECT_EQ(SnmpCountVbl(vbl), 2u);

    // Taken as a baseline so that the checks below measure what SnmpGetVb adds, whatever was live
    // before.
    const auto descriptors = snmp_layer::LiveHandles().descriptors;
    smiOID readName{};
    smiVALUE readValue{};
    ASSERT_EQ(SnmpGetVb(vbl, 2, &readName, &readValue), SNMPAPI_SUCCESS);
    EXPECT_EQ(readValue.syntax, SNMP_SYNTAX_INT);
    EXPECT_EQ(readValue.value.sNumber, 72);
    // Reading an integer binding hands out one descriptor, for the name, as the number is stored
    // in the value itself. The caller must give it back with SnmpFreeDescriptor.
    EXPECT_EQ(snmp_layer::LiveHandles().descriptors, descriptors + 1);
    EXPECT_EQ(SnmpFreeDescriptor(SNMP_SYNTAX_OID, &readName), SNMPAPI_SUCCESS);
    EXPECT_EQ(snmp_layer::LiveHandles().descriptors, descriptors);
    EXPECT_EQ(SnmpGetVb(vbl, 3, &readName, &readValue), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_INDEX_INVALID);
    EXPECT_EQ(SnmpFreeVbl(vbl), SNMPAPI_SUCCESS);
}

TEST_F(SnmpLayer, PdusGetUnpredictableUniqueIds)
{
    const HSNMP_VBL vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
    std::set<smiINT32> ids;
    std::vector<HSNMP_PDU> pdus;
    for (int i = 0; i < 1000; ++i) {
        // Request id 0 asks the layer to choose one; a non-zero id, such as 17 below, is kept.
        const HSNMP_PDU pdu = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, vbl);
        ASSERT_NE(pdu, 0u);
        smiINT32 id = 0;
        ASSERT_EQ(SnmpGetPduData(pdu, nullptr, &id, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
        EXPECT_GT(id, 0);
        ids.insert(id);
        pdus.push_back(pdu);
    }
    // The ids are expected to be random, so a few repeats are tolerated: at least 991 of the 1000
    // must differ.
    EXPECT_GT(ids.size(), 990u);
    for (HSNMP_PDU pdu : pdus)
        SnmpFreePdu(pdu);

    const HSNMP_PDU chosen = SnmpCreatePdu(m_session, SNMP_PDU_GETNEXT, 17, 0, 0, vbl);
    smiINT type = 0;
    smiINT32 id = 0;
    HSNMP_VBL copy = 0;
    ASSERT_EQ(SnmpGetPduData(chosen, &type, &id, nullptr, nullptr, &copy), SNMPAPI_SUCCESS);
    EXPECT_EQ(type, SNMP_PDU_GETNEXT);
    EXPECT_EQ(id, 17);
    // The list read back is a new handle that the caller must free. The count of 2 that follows is
    // vbl and this copy; the PDU's own bindings are not counted as a handle.
    EXPECT_NE(copy, vbl);
    EXPECT_EQ(snmp_layer::LiveHandles().vbls, 2u);
    SnmpFreeVbl(copy);
    SnmpFreePdu(chosen);
    EXPECT_EQ(SnmpCreatePdu(m_session, 0xA8, 0, 0, 0, vbl), 0u);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_PDU_INVALID);
    SnmpFreeVbl(vbl);
}

TEST_F(SnmpLayer, SendRefusesWhatTheVersionCannotCarry)
{
    // No agent is started, since the test looks at whether a send is accepted and not at an
    // answer.
    const std::uint16_t port = testing_support::FreeUdpPort();
    const HSNMP_ENTITY agent = Entity("127.0.0.1");
    SnmpSetPort(agent, port);
    const HSNMP_CONTEXT context = Context("public");
    std::vector<smiUINT32> arcs{1, 3, 6, 1, 4, 1, 32473, 1};
    const smiOID name = OidOf(arcs);
    smiVALUE big{};
    big.syntax = SNMP_SYNTAX_CNTR64;
    big.value.hNumber = {1, 2};
    const HSNMP_VBL counterList = SnmpCreateVbl(m_session, &name, &big);
    // 65500 octets fit a datagram alone, but not together with the name and the headers.
    std::vector<smiBYTE> huge(65500, 'x');
    smiVALUE octets{};
    octets.syntax = SNMP_SYNTAX_OCTETS;
    octets.value.string = {smiUINT32(huge.size()), huge.data()};
    const HSNMP_VBL hugeList = SnmpCreateVbl(m_session, &name, &octets);
    const HSNMP_VBL plain = SnmpCreateVbl(m_session, &name, nullptr);

    // Run in the SNMPv1 mode the layer starts in. GETBULK, INFORM and Counter64 do not exist in
    // that version, and a session does not send responses as requests. The last entry has a legal
    // type and syntax and fails on size.
    const struct {
        smiINT type;
        HSNMP_VBL vbl;
        smiUINT32 code;
    } cases[] = {
        {SNMP_PDU_GETBULK, plain, SNMPAPI_OPERATION_INVALID},
        {SNMP_PDU_INFORM, plain, SNMPAPI_OPERATION_INVALID},
        {SNMP_PDU_RESPONSE, plain, SNMPAPI_OPERATION_INVALID},
        {SNMP_PDU_SET, counterList, SNMPAPI_SYNTAX_INVALID},
        {SNMP_PDU_SET, hugeList, SNMPAPI_TL_PDU_TOO_BIG},
    };
    for (const auto& c : cases) {
        const HSNMP_PDU pdu = SnmpCreatePdu(m_session, c.type, 0, 0, 0, c.vbl);
        EXPECT_EQ(SnmpSendMsg(m_session, 0, agent, context, pdu), SNMPAPI_FAILURE);
        EXPECT_EQ(SnmpGetLastError(m_session), c.code) << c.type;
        SnmpFreePdu(pdu);
    }
    const HSNMP_PDU get = SnmpCreatePdu(m_session, SNMP_PDU_GET, 0, 0, 0, plain);
    // An entity or context of 0 must be refused with its own code, using a GET that is otherwise
    // fit to send.
    EXPECT_EQ(SnmpSendMsg(m_session, 0, 0, context, get), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_ENTITY_INVALID);
    EXPECT_EQ(SnmpSendMsg(m_session, 0, agent, 0, get), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_CONTEXT_INVALID);

    // In SNMPv2c mode the same bulk request goes out.
    ASSERT_EQ(SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V2), SNMPAPI_SUCCESS);
    // Created after the switch, so both the entity and the send belong to SNMPv2c mode.
    const HSNMP_ENTITY v2agent = Entity("127.0.0.1");
    SnmpSetPort(v2agent, port);
    const HSNMP_PDU bulk = SnmpCreatePdu(m_session, SNMP_PDU_GETBULK, 0, 0, 10, plain);
    EXPECT_EQ(SnmpSendMsg(m_session, 0, v2agent, context, bulk), SNMPAPI_SUCCESS);
    // Restored here because TearDown does not set the translate mode.
    EXPECT_EQ(SnmpSetTranslateMode(SNMPAPI_UNTRANSLATED_V1), SNMPAPI_SUCCESS);
    smiINT32 id = 0;
    SnmpGetPduData(bulk, nullptr, &id, nullptr, nullptr, nullptr);
    // Nobody has answered, so the request is still pending and can be cancelled once. The second
    // attempt finds nothing to cancel and reports NOOP.
    EXPECT_EQ(SnmpCancelMsg(m_session, id), SNMPAPI_SUCCESS);
    EXPECT_EQ(SnmpCancelMsg(m_session, id), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_NOOP);
    for (HSNMP_PDU pdu : {get, bulk})
        SnmpFreePdu(pdu);
    for (HSNMP_VBL vbl : {counterList, hugeList, plain})
        SnmpFreeVbl(vbl);
    SnmpFreeEntity(agent);
    SnmpFreeEntity(v2agent);
    SnmpFreeContext(context);
}

TEST_F(SnmpLayer, ClosingASessionFreesEverythingMadeOnIt)
{
    const HSNMP_SESSION other = SnmpCreateSession(nullptr, 0, IgnoreNotification, nullptr);
    const HSNMP_ENTITY entity = SnmpStrToEntity(other, "127.0.0.1");
    const smiOCTETS community{6, reinterpret_cast<smiBYTE*>(const_cast<char*>("public"))};
    const HSNMP_CONTEXT context = SnmpStrToContext(other, &community);
    const HSNMP_VBL vbl = SnmpCreateVbl(other, nullptr, nullptr);
    const HSNMP_PDU pdu = SnmpCreatePdu(other, SNMP_PDU_GET, 0, 0, 0, vbl);
    ASSERT_TRUE(entity && context && vbl && pdu);
    // Two sessions, the fixture's and this one, and one of each kind made on it. The descriptor
    // count is read from the layer itself, so it does not take part in the comparison.
    const snmp_layer::LiveHandleCounts open{2, 1, 1, 1, 1, snmp_layer::LiveHandles().descriptors};
    EXPECT_EQ(snmp_layer::LiveHandles(), open);
    EXPECT_EQ(SnmpClose(other), SNMPAPI_SUCCESS);
    EXPECT_EQ(snmp_layer::LiveHandles().sessions, 1u);
    EXPECT_EQ(snmp_layer::LiveHandles().entities, 0u);
    // The PDU was not freed by hand; its handle must already be dead because its session is
    // closed.
    EXPECT_EQ(SnmpFreePdu(pdu), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpClose(other), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_SESSION_INVALID);
}

TEST_F(SnmpLayer, LastErrorIsPerThreadAndPerSession)
{
    EXPECT_EQ(Entity("not an address"), 0u);
    ASSERT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_UNKNOWN);
    const HSNMP_SESSION other = SnmpCreateSession(nullptr, 0, IgnoreNotification, nullptr);
    smiUINT32 seenElsewhere = 0;
    // Joined at once, so the thread has finished and its write to seenElsewhere is visible before
    // the checks run.
    std::thread([&] {
        // A new thread starts with no error, although the main thread has just failed.
        seenElsewhere = SnmpGetLastError(0);
        SnmpStrToContext(other, nullptr);
    }).join();
    EXPECT_EQ(seenElsewhere, SNMPAPI_SUCCESS);
    // The failure inside the thread must not replace the main thread's error, while the other
    // session's error, set there, can be read from here.
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_ENTITY_UNKNOWN);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_ENTITY_UNKNOWN);
    EXPECT_EQ(SnmpGetLastError(other), SNMPAPI_CONTEXT_UNKNOWN);
    SnmpClose(other);
}

TEST_F(SnmpLayer, BusyTrapPortIsReported)
{
    snmp_layer::UdpSocket holder;
    // Port 0 lets the system pick a free one. The socket stays bound until the test ends, so the
    // trap listener, pointed at the same port next, cannot open it.
    ASSERT_TRUE(snmp_layer::UdpSocket::Open({testing_support::Ipv4("127.0.0.1"), 0}, holder, nullptr));
    ASSERT_TRUE(snmp_layer::SetTrapListenAddress("127.0.0.1", holder.Local().port));
    const HSNMP_ENTITY agent = Entity("127.0.0.1");
    const HSNMP_CONTEXT context = Context("public");
    EXPECT_EQ(SnmpRegister(m_session, 0, agent, context, nullptr, SNMPAPI_ON), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_TL_IN_USE);
    // The port is still busy, yet the answer is MODE_INVALID, so a bad argument takes precedence
    // over the port error.
    EXPECT_EQ(SnmpRegister(m_session, 0, agent, context, nullptr, 7), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_MODE_INVALID);
    EXPECT_EQ(SnmpRegister(m_session, 0, 0, context, nullptr, SNMPAPI_ON), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(m_session), SNMPAPI_ENTITY_INVALID);
    SnmpFreeEntity(agent);
    SnmpFreeContext(context);
    // The listen address would outlast this test, and TearDown does not reset it; 162 is the
    // standard trap port.
    snmp_layer::SetTrapListenAddress("0.0.0.0", 162);
}
