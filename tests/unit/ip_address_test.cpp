// Live Discover walks address ranges with these helpers and the probes decide
// with them what is a dotted address, so every reading of the text matters:
// decimal only, exactly four parts, and a walk that ends past 255.255.255.255.
#include <gtest/gtest.h>

#include <array>

#include "livestat/ip_address.h"

namespace {

// One row of the parse table. In a row whose valid is false the parts stay empty and are not
// compared, so such a row states only that the text is refused.
struct ParseCase {
    const char* text;
    bool valid;
    std::array<int, 4> parts;
};

// Builds a range record, which keeps its first address in the name and its last in the IP text.
// Neither text is checked here, so a test can also build a broken range.
std::unique_ptr<CHardware> Range(const char* first, const char* last)
{
    auto record = std::make_unique<CHardware>();
    record->m_nType = HWTYPE_LD_RANGE;
    record->m_strName = first;
    record->m_strIP = last;
    return record;
}

} // namespace

TEST(IpAddress, ParseTable)
{
    // A leading zero does not make a part octal: "010" is 10, not 8. The long run of zeros shows
    // that the value of a part counts and not its number of digits, while 99999999999 is too large
    // for a 32-bit int and has to be refused rather than wrap into range.
    const ParseCase cases[] = {
        {"10.0.0.1", true, {10, 0, 0, 1}},
        {"010.0.0.1", true, {10, 0, 0, 1}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"192.168.001.009", true, {192, 168, 1, 9}},
        {"000000000000000000000000001.2.3.4", true, {1, 2, 3, 4}},
        {"", false, {}},
        {"1.2.3", false, {}},
        {"1.2.3.4.5", false, {}},
        {"1..2.3", false, {}},
        {"1.2.3.", false, {}},
        {".1.2.3", false, {}},
        {"1.2.3.256", false, {}},
        {"256.1.1.1", false, {}},
        {"1.2.300.4", false, {}},
        {"99999999999.1.1.1", false, {}},
        {"1.2.3.99999999999", false, {}},
        {" 1.2.3.4", false, {}},
        {"1.2.3.4 ", false, {}},
        {"1.2.3.4a", false, {}},
        {"1.2.-3.4", false, {}},
        {"0x7f.0.0.1", false, {}},
        {"localhost", false, {}},
    };
    for (const auto& c : cases) {
        // The parts start at -1, which no valid row expects, so a part that the parser leaves
        // unwritten fails the comparison.
        int a = -1, b = -1, cc = -1, d = -1;
        EXPECT_EQ(ParseIPAddress(c.text, &a, &b, &cc, &d), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ((std::array<int, 4>{a, b, cc, d}), c.parts) << c.text;
        }
    }
}

TEST(IpAddress, ParsedAddressConvertsBothWays)
{
    const auto address = ParseIpv4("010.001.002.003");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->ToString(), "10.1.2.3");
    // The first part is the highest byte: 10, 1, 2, 3 become 0A, 01, 02, 03.
    EXPECT_EQ(address->ToHostOrder(), 0x0A010203u);
    EXPECT_EQ(Ipv4Address::FromHostOrder(0x7F000001).ToString(), "127.0.0.1");
    EXPECT_FALSE(ParseIpv4("1.2.3"));
}

TEST(IpAddress, LessOrEqualTable)
{
    struct Case {
        const char* a;
        const char* b;
        bool expected;
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.1", true},
        {"10.0.0.1", "10.0.0.2", true},
        {"10.0.0.2", "10.0.0.1", false},
        {"9.255.255.255", "10.0.0.0", true},
        {"10.0.1.0", "10.0.0.255", false},
        {"010.0.0.1", "10.0.0.1", true},
        {"", "10.0.0.1", false},
        {"10.0.0.1", "", false},
        {"256.0.0.0", "255.255.255.255", false},
        {"10.0.0.1", "host", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsIPLessOrEqual(c.a, c.b), c.expected) << c.a << " <= " << c.b;
}

TEST(IpAddress, IncrementCarriesAndLeavesTextThatDoesNotParse)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.2"},
        {"10.0.0.255", "10.0.1.0"},
        {"10.0.255.255", "10.1.0.0"},
        {"10.255.255.255", "11.0.0.0"},
        {"255.255.255.255", "256.0.0.0"},
        {"010.0.0.009", "10.0.0.10"},
        {"not an address", "not an address"},
        {"1.2.3", "1.2.3"},
        {"", ""},
    };
    for (const auto& c : cases) {
        CString ip = c.before;
        IncrementIPAddress(ip);
        EXPECT_EQ(ip, c.after) << c.before;
    }
}

TEST(IpAddress, WalkPastTheLastAddressEndsTheRange)
{
    CString ip = "255.255.255.254";
    IncrementIPAddress(ip);
    EXPECT_TRUE(IsIPLessOrEqual(ip, "255.255.255.255"));
    IncrementIPAddress(ip);
    EXPECT_EQ(ip, "256.0.0.0");
    EXPECT_FALSE(IsIPLessOrEqual(ip, "255.255.255.255"));
}

TEST(IpAddress, ValidateRanges)
{
    RecordArray records;
    EXPECT_TRUE(ValidateIPRanges(records)) << "no range is valid";

    records.push_back(Range("10.0.0.1", "10.0.0.3"));
    // Equal ends are a valid range of one address.
    records.push_back(Range("10.0.0.5", "10.0.0.5"));
    auto device = std::make_unique<CHardware>();
    device->m_nType = HWTYPE_COMPUTER;
    device->m_strName = "not an address";
    records.push_back(std::move(device));
    EXPECT_TRUE(ValidateIPRanges(records)) << "only range records count";

    // One pair for each way to fail: an empty end on either side, ends in the wrong order, a word,
    // and an address of three parts.
    const std::pair<const char*, const char*> broken[] = {
        {"", "10.0.0.1"},
        {"10.0.0.1", ""},
        {"10.0.0.9", "10.0.0.1"},
        {"10.0.0.1", "ten"},
        {"1.2.3", "10.0.0.1"},
    };
    for (const auto& [first, last] : broken) {
        RecordArray withBroken;
        // A good range stands first, so a check that stopped after the first range would wrongly
        // accept these arrays.
        withBroken.push_back(Range("10.0.0.1", "10.0.0.3"));
        withBroken.push_back(Range(first, last));
        EXPECT_FALSE(ValidateIPRanges(withBroken)) << first << " - " << last;
    }
}
