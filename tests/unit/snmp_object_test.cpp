// Live Stat matches its expressions against the value text of the first
// result, so every syntax must give its text to the character; OIDs come from
// criteria typed by users and must be refused unless they are plain dotted
// decimals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/snmp/snmp_api.h"
#include "platform/snmp/snmp_layer_seams.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_object.h"
#include "support/snmp_test_helpers.h"

namespace {

using testing_support::Thrown;

// The value starts zeroed and only the signed member is set, so the syntax passed must be one that
// is read as signed.
smiVALUE Signed(smiUINT32 syntax, smiINT32 number)
{
    smiVALUE value{};
    value.syntax = syntax;
    value.value.sNumber = number;
    return value;
}

// For the null-like syntaxes the number carries no meaning, and the tests pass 0.
smiVALUE Unsigned(smiUINT32 syntax, smiUINT32 number)
{
    smiVALUE value{};
    value.syntax = syntax;
    value.value.uNumber = number;
    return value;
}

// The value only points into bytes, so the vector must outlive its use; taking it by non-const
// reference keeps temporaries out. An empty vector gives a null pointer with length 0, which
// covers that input too.
smiVALUE Octets(smiUINT32 syntax, std::vector<smiBYTE>& bytes)
{
    smiVALUE value{};
    value.syntax = syntax;
    value.value.string.len = smiUINT32(bytes.size());
    value.value.string.ptr = bytes.empty() ? nullptr : bytes.data();
    return value;
}

// The halves combine as high * 2^32 + low, so {1, 0} is 4294967296.
smiVALUE Counter64(smiUINT32 high, smiUINT32 low)
{
    smiVALUE value{};
    value.syntax = SNMP_SYNTAX_CNTR64;
    value.value.hNumber = {high, low};
    return value;
}

// Copies the characters without the terminating NUL, as octet strings carry their length
// separately.
std::vector<smiBYTE> Text(const char* text)
{
    return std::vector<smiBYTE>(text, text + std::strlen(text));
}

} // namespace

TEST(SnmpObject, ValueTextOfEverySyntax)
{
    std::vector<smiBYTE> router = Text("Linux router");
    std::vector<smiBYTE> empty;
    // These samples mark the border between quoted text and hex. One tab or one 0x7F turns the
    // whole string into hex, while CR and LF are kept as text.
    std::vector<smiBYTE> withTab{0x48, 0x09, 0x49};
    std::vector<smiBYTE> withCrLf{0x41, 0x0D, 0x0A};
    std::vector<smiBYTE> binary{0x00, 0x1A, 0xFF};
    std::vector<smiBYTE> high{0x41, 0x7F};
    std::vector<smiBYTE> address{192, 168, 1, 20};
    std::vector<smiBYTE> nsap{1, 2, 3};
    std::vector<smiBYTE> opaque{0x9F, 0x78, 0x04, 0x3F, 0x80, 0x00, 0x00};
    smiUINT32 arcs[] = {1, 3, 6, 1, 4, 1, 32473, 9};
    smiVALUE oid{};
    oid.syntax = SNMP_SYNTAX_OID;
    oid.value.oid = {8, arcs};

    // TimeTicks count hundredths of a second and are shown as
    // days,hours:minutes:seconds.milliseconds, with only the milliseconds padded. 123456789 is
    // 1234567.89 s: 14 days leave 24967.89 s, 6 hours leave 3367.89 s, and 56 minutes leave 7.89
    // s, giving 14,6:56:7.890.
    const struct {
        smiVALUE value;
        const char* text;
        const char* type;
    } cases[] = {
        {Signed(SNMP_SYNTAX_INT, -1), "-1", "Integer"},
        {Signed(SNMP_SYNTAX_INT, -5), "-5", "Integer"},
        {Signed(SNMP_SYNTAX_INT, INT32_MIN), "-2147483648", "Integer"},
        {Octets(SNMP_SYNTAX_OCTETS, router), "\"Linux router\"", "Octets"},
        {Octets(SNMP_SYNTAX_OCTETS, empty), "\"\"", "Octets"},
        {Octets(SNMP_SYNTAX_OCTETS, withTab), "48-09-49", "Octets"},
        {Octets(SNMP_SYNTAX_OCTETS, withCrLf), "\"A\r\n\"", "Octets"},
        {Octets(SNMP_SYNTAX_OCTETS, binary), "00-1A-FF", "Octets"},
        {Octets(SNMP_SYNTAX_OCTETS, high), "41-7F", "Octets"},
        {Octets(SNMP_SYNTAX_BITS, binary), "00-1A-FF", "Bits"},
        // Opaque stays its raw bytes, never decoded as the float it may wrap.
        {Octets(SNMP_SYNTAX_OPAQUE, opaque), "9F-78-04-3F-80-00-00", "Opaque"},
        {Octets(SNMP_SYNTAX_IPADDR, address), "192.168.1.20", "IPAddr"},
        {Octets(SNMP_SYNTAX_IPADDR, empty), "", "IPAddr"},
        {Octets(SNMP_SYNTAX_NSAPADDR, nsap), "1.2.3", "IPAddr"},
        {oid, "1.3.6.1.4.1.32473.9", "ObjectIdentifier"},
        {Unsigned(SNMP_SYNTAX_CNTR32, 4294967295u), "4294967295", "Counter32"},
        {Unsigned(SNMP_SYNTAX_GAUGE32, 4294967295u), "4294967295", "Gauge32"},
        {Unsigned(SNMP_SYNTAX_UINT32, 7), "7", "UnsignedInteger32"},
        {Counter64(1, 0), "4294967296", "Counter64"},
        {Counter64(0xFFFFFFFFu, 0xFFFFFFFFu), "18446744073709551615", "Counter64"},
        {Unsigned(SNMP_SYNTAX_TIMETICKS, 0), "0,0:0:0.000", "TimeTicks"},
        {Unsigned(SNMP_SYNTAX_TIMETICKS, 5), "0,0:0:0.050", "TimeTicks"},
        {Unsigned(SNMP_SYNTAX_TIMETICKS, 25), "0,0:0:0.250", "TimeTicks"},
        {Unsigned(SNMP_SYNTAX_TIMETICKS, 123456789), "14,6:56:7.890", "TimeTicks"},
        {Unsigned(SNMP_SYNTAX_TIMETICKS, 4294967295u), "497,2:27:52.950", "TimeTicks"},
        {Unsigned(SNMP_SYNTAX_NULL, 0), "null", "Null"},
        {Unsigned(SNMP_SYNTAX_NOSUCHOBJECT, 0), "no such object", "Null"},
        {Unsigned(SNMP_SYNTAX_NOSUCHINSTANCE, 0), "no such instance", "Null"},
        {Unsigned(SNMP_SYNTAX_ENDOFMIBVIEW, 0), "end of mib", "Null"},
        {Unsigned(0x07, 0), "not printable (7)", "Null"},
    };
    for (const auto& c : cases) {
        // A new object for each case keeps the text or type of the previous one from hiding a
        // failure.
        SNMPObject object;
        object.FromSmiValue(c.value);
        EXPECT_EQ(object.ToString(), c.text) << c.text;
        EXPECT_EQ(object.TypeName(), c.type) << c.text;
    }
}

TEST(SnmpObject, NewObjectWithoutOid)
{
    // Empty text means no OID and is not refused, unlike the malformed texts in the next test. The
    // value starts as Null.
    SNMPObject object("");
    EXPECT_EQ(object.GetOid(), nullptr);
    EXPECT_EQ(object.GetOidString(), "");
    EXPECT_EQ(object.ValueToString(), "null");
    EXPECT_EQ(object.TypeName(), "Null");
    EXPECT_EQ(object.TypeIndex(), 11);
}

TEST(SnmpObject, OidTextsAcceptedAndRefused)
{
    // One leading dot is accepted and dropped from the shown text; two are refused. An arc must
    // fit in 32 bits, so 4294967295 passes and 4294967296 does not. Signs, blanks, names and hex
    // are refused.
    const struct {
        const char* text;
        const char* shown;  // null: refused
    } cases[] = {
        {"1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.5.0"},
        {".1.3.6.1.2.1.1.5.0", "1.3.6.1.2.1.1.5.0"},
        {"1", "1"},
        {"0.0", "0.0"},
        {"1.3.4294967295", "1.3.4294967295"},
        {"1.3.4294967296", nullptr},
        {"1.3.99999999999999999999", nullptr},
        {"..1.3", nullptr},
        {"1..3", nullptr},
        {"1.3.", nullptr},
        {".", nullptr},
        {"1.-3", nullptr},
        {"1.+3", nullptr},
        {" 1.3", nullptr},
        {"1.3 ", nullptr},
        {"1. 3", nullptr},
        {"iso.3.6", nullptr},
        {"sysName.0", nullptr},
        {"1.3.6a", nullptr},
        {"0x1.3", nullptr},
    };
    for (const auto& c : cases) {
        SNMPObject object;
        // Thrown gives back the exception, or null if there was none, so both outcomes can be
        // checked in one loop.
        auto thrown = Thrown([&] { object.SetOid(c.text); });
        if (c.shown) {
            EXPECT_EQ(thrown, nullptr) << c.text;
            EXPECT_EQ(object.GetOidString(), c.shown);
        } else {
            ASSERT_NE(thrown, nullptr) << c.text;
            EXPECT_EQ(thrown->GetMessage(), "Could not convert OID from string representation");
            EXPECT_EQ(thrown->GetCode(), int(SNMPAPI_OID_INVALID));
            EXPECT_EQ(object.GetOid(), nullptr) << c.text;
        }
    }
}

TEST(SnmpObject, OidArcCountLimit)
{
    CString longest = "1";
    // Starts at 1 because the first arc is already there: 1 + 127 makes 128 arcs.
    for (int i = 1; i < 128; ++i)
        longest += ".4294967295";
    SNMPObject object(longest);
    // 128 arcs of ten digits, their dots and the NUL fill the text buffer exactly.
    EXPECT_EQ(object.GetOidString(), longest);
    EXPECT_EQ(object.GetOid()->len, 128u);
    // One arc more is refused, and the check below shows that a failed SetOid also clears the OID
    // held before instead of keeping it.
    EXPECT_NE(Thrown([&] { object.SetOid(longest + ".1"); }), nullptr);
    EXPECT_EQ(object.GetOid(), nullptr);
}

TEST(SnmpObject, OidToTextThatDoesNotFit)
{
    smiUINT32 arcs[] = {1, 3, 6, 1};
    const smiOID oid{4, arcs};
    char small[7];
    EXPECT_EQ(SnmpOidToStr(&oid, sizeof small, small), SNMPAPI_FAILURE);
    EXPECT_EQ(SnmpGetLastError(0), SNMPAPI_OUTPUT_TRUNCATED);
    char exact[8];
    EXPECT_EQ(SnmpOidToStr(&oid, sizeof exact, exact), 8u);
    EXPECT_STREQ(exact, "1.3.6.1");
}

TEST(SnmpObject, CompareOrdersByOid)
{
    SNMPObject a("1.3.6.1.2");
    // Arcs compare as numbers, so 2 comes before 10, although as text "10" would sort first. An
    // OID that is a prefix of another comes before it.
    SNMPObject b("1.3.6.1.10");
    SNMPObject prefix("1.3.6.1");
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_GT(b.Compare(a), 0);
    EXPECT_EQ(a.Compare(a), 0);
    EXPECT_GT(a.Compare(prefix), 0);
    EXPECT_EQ(a.CompareOid("1.3.6.1.2"), 0);
    EXPECT_LT(a.CompareOid("1.3.6.2"), 0);

    SNMPObject none;
    // One missing OID is enough to make Compare throw, even though the other object has one.
    auto bothNeeded = Thrown([&] { a.Compare(none); });
    ASSERT_NE(bothNeeded, nullptr);
    // Only the first 36 characters are compared, exactly the length of the expected text, so
    // whatever follows is not checked.
    EXPECT_EQ(bothNeeded->GetText().Left(36), "error SNMP99: SNMP object OID(s) not");
    auto noOid = Thrown([&] { none.CompareOid("1.3"); });
    ASSERT_NE(noOid, nullptr);
    EXPECT_EQ(noOid->GetMessage(), "SNMP object OID not initialized");
    auto badText = Thrown([&] { a.CompareOid("1.x"); });
    ASSERT_NE(badText, nullptr);
    EXPECT_EQ(badText->GetMessage(), "Could not convert OID from string representation");
}

TEST(SnmpObject, CopiesShareNothing)
{
    // The counter covers the whole process, so the test compares with a starting value instead of
    // zero.
    const auto before = snmp_layer::LiveHandles().descriptors;
    std::vector<smiBYTE> bytes{0x00, 0x01, 0xFE};
    // Held by pointer so that it can be destroyed before survivor is read, which would expose any
    // shared storage.
    auto source = std::make_unique<SNMPObject>("1.3.6.1.4.1.32473.1");
    source->FromSmiValue(Octets(SNMP_SYNTAX_OCTETS, bytes));
    {
        SNMPObject copy(*source);
        // Has an OID of its own before the assignment, so the assignment must also release the old
        // one.
        SNMPObject assigned("1.9");
        assigned = copy;
        EXPECT_EQ(assigned.GetOidString(), "1.3.6.1.4.1.32473.1");
        EXPECT_EQ(assigned.ToString(), "00-01-FE");
    }
    EXPECT_EQ(source->GetOidString(), "1.3.6.1.4.1.32473.1");
    EXPECT_EQ(source->ToString(), "00-01-FE");
    SNMPObject survivor(*source);
    source.reset();
    EXPECT_EQ(survivor.GetOidString(), "1.3.6.1.4.1.32473.1");
    EXPECT_EQ(survivor.ToString(), "00-01-FE");
    // Only survivor is left and accounts for one descriptor. Anything more would mean that the
    // source, the copies or the replaced 1.9 had not been given back.
    EXPECT_EQ(snmp_layer::LiveHandles().descriptors, before + 1);
}

TEST(SnmpObject, ToSmiValueForASet)
{
    std::vector<smiBYTE> address{10, 0, 0, 1};
    SNMPObject ip;
    ip.FromSmiValue(Octets(SNMP_SYNTAX_IPADDR, address));
    // The same holder is used for every conversion below, so each ToSmiValue must replace what the
    // last one left. Pointers read from it are used before the next call.
    snmp_client::SmiValueHolder value;
    ip.ToSmiValue(value);
    ASSERT_EQ(value.Value().syntax, SNMP_SYNTAX_IPADDR);
    ASSERT_EQ(value.Value().value.string.len, 4u);
    EXPECT_EQ(std::vector<smiBYTE>(value.Value().value.string.ptr, value.Value().value.string.ptr + 4),
              address);

    // As many bytes as dotted parts, each its low 8 bits; the layer then
    // refuses anything but four.
    ip.SetText("1.2.300");
    ip.ToSmiValue(value);
    ASSERT_EQ(value.Value().value.string.len, 3u);
    // 300 does not fit in a byte; its low 8 bits are 44.
    EXPECT_EQ(value.Value().value.string.ptr[2], 300 & 0xFF);

    SNMPObject counter;
    counter.FromSmiValue(Counter64(2, 3));
    counter.ToSmiValue(value);
    // The halves must come back separately as 2 and 3, without being swapped or cut to 32 bits.
    EXPECT_EQ(value.Value().value.hNumber.hipart, 2u);
    EXPECT_EQ(value.Value().value.hNumber.lopart, 3u);

    std::vector<smiBYTE> text = Text("abc");
    SNMPObject octets;
    octets.FromSmiValue(Octets(SNMP_SYNTAX_OCTETS, text));
    octets.ToSmiValue(value);
    // Three bytes: the quotes ToString puts around text are not part of the value sent.
    EXPECT_EQ(value.Value().value.string.len, 3u);
    EXPECT_EQ(value.Value().value.string.ptr[0], 'a');

    SNMPObject integer;
    integer.FromSmiValue(Signed(SNMP_SYNTAX_INT, -7));
    integer.ToSmiValue(value);
    EXPECT_EQ(value.Value().value.sNumber, -7);

    SNMPObject badOid;
    // A valid OID value comes first to give the object its type; SetText then replaces only the
    // text.
    smiUINT32 arcs[] = {1, 3};
    smiVALUE oidValue{};
    oidValue.syntax = SNMP_SYNTAX_OID;
    oidValue.value.oid = {2, arcs};
    badOid.FromSmiValue(oidValue);
    badOid.SetText("not an oid");
    badOid.ToSmiValue(value);
    // Text that is no OID gives an empty OID here, whereas SetOid throws for it. Callers of
    // ToSmiValue must check the length.
    EXPECT_EQ(value.Value().value.oid.len, 0u);
}
