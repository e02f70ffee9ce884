// Host texts come from device fields that other programs fill (reverse names,
// SNMP values, the shared file). The C library reads numeric texts its own way
// ("010.0.0.1" as octal, "1.2" as 1.0.0.2), so what counts as an address is
// decided here, and no such text may reach a lookup. A fake resolver records
// every lookup it is asked for.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "livestat/resolver.h"

namespace {

// Answers come from the two maps, and a missing entry is a failed lookup. The overrides are const,
// so the recording vectors have to be mutable.
class FakeResolver final : public Resolver {
public:
    std::optional<Ipv4Address> LookupName(const CString& name) const override
    {
        // Recorded before the search, so lookups that find nothing are counted too.
        names.push_back(name);
        const auto it = forward.find(name.str());
        return it == forward.end() ? std::nullopt : std::optional(it->second);
    }
    std::optional<CString> LookupAddress(Ipv4Address address) const override
    {
        addresses.push_back(address);
        const auto it = reverse.find(address.ToHostOrder());
        return it == reverse.end() ? std::nullopt : std::optional(CString(it->second));
    }

    std::map<std::string, Ipv4Address> forward;
    std::map<std::uint32_t, std::string> reverse;
    mutable std::vector<CString> names;
    mutable std::vector<Ipv4Address> addresses;
};

// An address that no test expects as a result, so an output left untouched can be told from one
// that was written or zeroed.
const Ipv4Address kUnset{{9, 9, 9, 9}};

} // namespace

TEST(Resolver, HostTextKinds)
{
    struct Case {
        const char* text;
        HostTextKind kind;
    };
    // Four decimal parts up to 255 make an address, leading zeros included. Other texts made only
    // of numbers, hexadecimal ones too, are Invalid rather than names, because the C library would
    // turn them into addresses: 2130706433 is the same value as 0x7f000001. A leading digit alone
    // does not rule out a name, as "1host" shows.
    const Case cases[] = {
        {"10.0.0.1", HostTextKind::Dotted},
        {"010.0.0.1", HostTextKind::Dotted},
        {"pc-17", HostTextKind::Name},
        {"pc-17.example.org", HostTextKind::Name},
        {"pc-17.", HostTextKind::Name},
        {"1host", HostTextKind::Name},
        {"", HostTextKind::Invalid},
        {"1.2", HostTextKind::Invalid},
        {"127.1", HostTextKind::Invalid},
        {"1.2.3.256", HostTextKind::Invalid},
        {"1.2.3.4.5", HostTextKind::Invalid},
        {"2130706433", HostTextKind::Invalid},
        {"0x7f.0.0.1", HostTextKind::Invalid},
        {"0x7f000001", HostTextKind::Invalid},
        {"...", HostTextKind::Invalid},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyHostText(c.text), c.kind) << c.text;
    // The explicit length 7 keeps the embedded zero byte. Built from the plain literal, the text
    // would end at "pc" and pass as a name.
    EXPECT_EQ(ClassifyHostText(CString(std::string("pc\0evil", 7))), HostTextKind::Invalid);

    Ipv4Address dotted;
    ASSERT_EQ(ClassifyHostText("010.000.001.002", &dotted), HostTextKind::Dotted);
    EXPECT_EQ(dotted, (Ipv4Address{{10, 0, 1, 2}}));
}

TEST(Resolver, ForwardLookupOfANameWritesOnlyTheAddress)
{
    FakeResolver resolver;
    resolver.forward["pc-17"] = Ipv4Address{{192, 168, 1, 17}};
    Ipv4Address address = kUnset;
    CString name = "kept";
    EXPECT_TRUE(ResolveHost("pc-17", &address, &name, resolver));
    EXPECT_EQ(address, (Ipv4Address{{192, 168, 1, 17}}));
    EXPECT_EQ(name, "kept");

    // Reset because the successful call above wrote to it; otherwise the failed call could not be
    // shown to leave it alone.
    address = kUnset;
    EXPECT_FALSE(ResolveHost("unknown-host", &address, &name, resolver));
    EXPECT_EQ(address, kUnset);
    EXPECT_TRUE(resolver.addresses.empty()) << "a name is never looked up in reverse";
}

TEST(Resolver, ReverseLookupOfADottedAddressWritesOnlyTheName)
{
    FakeResolver resolver;
    resolver.reverse[0x0A000001] = "router.example.org";
    Ipv4Address address = kUnset;
    CString name = "kept";
    // Read as octal, the first part would be 8, and the lookup would miss the only entry, which is
    // for 10.0.0.1.
    EXPECT_TRUE(ResolveHost("010.0.0.1", &address, &name, resolver));
    EXPECT_EQ(name, "router.example.org");
    EXPECT_EQ(address, kUnset);
    ASSERT_EQ(resolver.addresses.size(), 1u);
    EXPECT_EQ(resolver.addresses[0], (Ipv4Address{{10, 0, 0, 1}})) << "leading zeros are decimal";

    name = "kept";
    EXPECT_FALSE(ResolveHost("10.0.0.2", &address, &name, resolver)) << "no reverse entry";
    EXPECT_EQ(name, "kept");
    // Covers both calls: a failed reverse lookup does not fall back to a forward one.
    EXPECT_TRUE(resolver.names.empty()) << "a dotted address is never looked up forward";
}

TEST(Resolver, NumericTextsThatAreNoAddressReachNoLookup)
{
    FakeResolver resolver;
    // Both outputs are set afresh for each text, so a write caused by one cannot hide behind
    // another.
    for (const char* text : {"1.2", "127.1", "1.2.3.256", "2130706433", "0x7f.1", ""}) {
        Ipv4Address address = kUnset;
        CString name = "kept";
        EXPECT_FALSE(ResolveHost(text, &address, &name, resolver)) << text;
        EXPECT_EQ(address, kUnset);
        EXPECT_EQ(name, "kept");
    }
    // Checked after the loop, so one stray lookup from any of the six texts fails the test. The
    // false results alone would not show it, since the empty fake also fails real lookups.
    EXPECT_TRUE(resolver.names.empty());
    EXPECT_TRUE(resolver.addresses.empty());
}
