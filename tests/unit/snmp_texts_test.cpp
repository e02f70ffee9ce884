// Names of statuses and PDU types, and the one-line PDU description of the
// trace log, on lists built through the layer.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/snmp/snmp_api.h"
#include "platform/snmp/snmp_layer_seams.h"
#include "snmp/snmp_texts.h"

// The status value is itself the index into the name table, so the order of the strings below is
// what is being tested. Statuses run from 0 to 18, and 18 must give "Inconsistent name".
TEST(SnmpTexts, ErrorStatusNames)
{
    const char* const names[] = {
        "No error", "Too big", "No such name", "Bad value", "Read only", "Generic error", "No access",
        "Wrong type", "Wrong length", "Wrong coding", "Wrong value", "No creation", "Inconsistent value",
        "Resource unavailable", "Commit failed", "Undo failed", "Authorization error", "Not writable",
        "Inconsistent name",
    };
    for (smiUINT32 status = 0; status < 19; ++status)
        EXPECT_EQ(SNMPErrorStatusName(status), names[status]);
    // 19 is the first value past the table. 4294967295 is what -1 becomes as an unsigned 32-bit
    // number, so a range check done in signed arithmetic would let it through and read before the
    // table.
    for (smiUINT32 status : {19u, 99u, 4294967295u})
        EXPECT_EQ(SNMPErrorStatusName(status), "?");
}

TEST(SnmpTexts, PduTypeNames)
{
    // Indexed by type minus 0xA0: 0xA2 - 0xA0 = 2 gives "RESPONSE". 0xA4 and 0xA7 are both traps
    // and must keep distinct names.
    const char* const names[] = {"GET", "GETNEXT", "RESPONSE", "SET", "V1TRAP", "GETBULK", "INFORM", "TRAP"};
    for (int type = 0xA0; type <= 0xA7; ++type)
        EXPECT_EQ(SNMPPduTypeName(type), names[type - 0xA0]);
    // The nearest values on either side of the range, where an off-by-one in the bounds would
    // show.
    EXPECT_EQ(SNMPPduTypeName(0x9F), "?");
    EXPECT_EQ(SNMPPduTypeName(0xA8), "?");
}

namespace {

// Session creation is given a callback; the tests below only build and print lists, so it has
// nothing to handle.
SNMPAPI_STATUS Ignore(HSNMP_SESSION, void*, smiUINT32, std::uintptr_t, std::intptr_t, void*)
{
    return SNMPAPI_SUCCESS;
}

// Gives each test an open session, two entities and an empty binding list, m_vbl, which Add fills.
class SnmpPduText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SnmpStartup(nullptr, nullptr, nullptr, nullptr, nullptr), SNMPAPI_SUCCESS);
        m_session = SnmpCreateSession(nullptr, 0, Ignore, nullptr);
        m_agent = SnmpStrToEntity(m_session, "192.168.1.20");
        m_self = SnmpStrToEntity(m_session, "10.0.0.5");
        m_vbl = SnmpCreateVbl(m_session, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The faults are cleared before the session is closed, so that a test which set them does
        // not pass them on to the close or to the next test.
        snmp_layer::SetFaults({});
        SnmpClose(m_session);
        SnmpCleanup();
    }

    // Appends one binding to m_vbl, since index 0 stands for a new binding and not for a position.
    // A null value gives a binding with a name only. SnmpStrToOid allocates the identifier's
    // memory, so the descriptor is freed here after use. A failing ASSERT leaves only this helper;
    // the calling test goes on.
    void Add(const char* oid, const smiVALUE* value)
    {
        smiOID name{};
        ASSERT_NE(SnmpStrToOid(oid, &name), SNMPAPI_FAILURE);
        EXPECT_NE(SnmpSetVb(m_vbl, 0, &name, value), SNMPAPI_FAILURE);
        SnmpFreeDescriptor(SNMP_SYNTAX_OID, &name);
    }

    HSNMP_SESSION m_session = 0;
    HSNMP_ENTITY m_agent = 0;
    HSNMP_ENTITY m_self = 0;
    HSNMP_VBL m_vbl = 0;
};

} // namespace

TEST_F(SnmpPduText, RequestsShowNamesAndResponsesShowValues)
{
    // An entity of 0 prints as nothing, and an empty list still leaves the comma and space after
    // the status.
    EXPECT_EQ(SNMPPduToString(m_agent, 0, SNMP_PDU_GET, 17, 0, m_vbl, true),
              "> 192.168.1.20 GET(17, No error, )");
    Add("1.3.6.1.2.1.1.5.0", nullptr);
    EXPECT_EQ(SNMPPduToString(m_agent, 0, SNMP_PDU_GET, 17, 0, m_vbl, true),
              "> 192.168.1.20 GET(17, No error, 1.3.6.1.2.1.1.5.0)");

    std::vector<smiBYTE> router{'r', 'o', 'u', 't', 'e', 'r'};
    smiVALUE octets{};
    octets.syntax = SNMP_SYNTAX_OCTETS;
    // The descriptor points into the vector and carries its length of 6, as the bytes have no
    // terminating zero.
    octets.value.string = {smiUINT32(router.size()), router.data()};
    smiVALUE integer{};
    integer.syntax = SNMP_SYNTAX_INT;
    integer.value.sNumber = -3;
    HSNMP_VBL response = SnmpCreateVbl(m_session, nullptr, nullptr);
    // Add writes to m_vbl, so the new list is swapped in. From here on `response` holds the
    // empty-then-filled request list from SetUp.
    std::swap(response, m_vbl);
    Add("1.3.6.1.2.1.1.5.0", &octets);
    Add("1.3.6.1.2.1.1.7.0", &integer);
    EXPECT_EQ(SNMPPduToString(m_self, m_agent, SNMP_PDU_RESPONSE, -2, 2, m_vbl, false),
              "10.0.0.5 < 192.168.1.20 RESPONSE(-2, No such name, \"router\", -3)");
    EXPECT_EQ(SNMPPduToString(m_agent, m_self, SNMP_PDU_SET, 5, 99, m_vbl, true),
              "10.0.0.5 > 192.168.1.20 SET(5, ?, \"router\", -3)");
    // Unknown type, no entities and no list at once: every part falls back by itself and the line
    // keeps its form.
    EXPECT_EQ(SNMPPduToString(0, 0, 0x9F, 1, 0, 0, false), "< ?(1, No error, )");

    // A binding that cannot be read ends the list there.
    snmp_layer::SetFaults({0, 0, 2});
    // The first binding is still printed. The separator is written before the second one is read,
    // so it remains in front of the closing bracket.
    EXPECT_EQ(SNMPPduToString(m_self, m_agent, SNMP_PDU_RESPONSE, 1, 0, m_vbl, false),
              "10.0.0.5 < 192.168.1.20 RESPONSE(1, No error, \"router\", )");
    // After the swap this frees the list made in SetUp, not the one just printed.
    SnmpFreeVbl(response);
}
