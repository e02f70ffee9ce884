// Everything a Live Stat check asks of the network, the registry store, the
// file system and the SNMP client, behind one interface so that the worker is
// tested against a fake. Implementations are called from several worker
// threads at once.
#pragma once

#include <optional>

#include "livestat/ip_address.h"
#include "livestat/live_stat_job.h"
#include "platform/cstring.h"
#include "platform/ctime.h"

struct LoggedOnUsers {
    CString firstUser;
    int count = 0;  // 0: nobody is logged on
};

struct TextSearchRequest {
    CString path;       // a text file, or a file specification with wildcards
    CString delimiter;  // "\t" stands for a TAB
    int fieldNo = 0;    // 0: the whole line or name
    int row = 0;
    CString pattern;    // prepared: expanded and lower-cased
    bool byName = false;
};

enum class TextSearchEnd {
    Found,
    NotFound,  // also: the file could not be opened or read
    Stopped,   // both run flags went off before a match
};

struct TextSearchResult {
    TextSearchEnd end = TextSearchEnd::NotFound;
    CString text;  // the field cut from the line or name found
    // Why the pattern matched nothing without being tried to the end (a
    // matching limit): for one log line.
    CString patternProblem;
    // A line longer than the search keeps was matched by its first part only.
    bool lineCut = false;
};

class LiveProbes {
public:
    virtual ~LiveProbes() = default;

    // One ICMP echo (time to live 10, 5000 ms, 32 data bytes) to a dotted
    // address or a host name; true when it was answered.
    virtual bool Ping(const CString& hostOrAddress) = 0;
    // Why no ping can succeed in this process (no echo socket allowed), for
    // one log line; empty while pings are possible.
    virtual CString PingUnavailableReason() = 0;

    // The first IPv4 address of a host name.
    virtual std::optional<Ipv4Address> LookupName(const CString& name) = 0;
    // The host name of an address.
    virtual std::optional<CString> LookupAddress(Ipv4Address address) = 0;

    // [\\computer\]HIVE\key\...\value; without a computer the value is read on
    // "\\" + localHostName. nullopt: no connection, hive, key or value.
    virtual std::optional<CString> ReadRegistryValue(const CString& path,
                                                     const CString& localHostName) = 0;
    // computer is "\\" + a host name or dotted address; nullopt when its
    // users hive cannot be reached.
    virtual std::optional<LoggedOnUsers> GetLogonUsers(const CString& computer) = 0;

    // The modification time of a regular file; nullopt when there is none.
    virtual std::optional<CTime> FileModificationTime(const CString& path) = 0;
    // Whether some regular file matches the file specification.
    virtual bool AnyFileMatches(const CString& fileSpec) = 0;
    // The first line (or file name) whose lower-cased text matches the pattern.
    virtual TextSearchResult Search(const TextSearchRequest& request, const LiveStatRunFlags& flags) = 0;

    // One SNMP get of an object identifier in dotted form from an agent,
    // waiting at most 1000 ms; the value as text, nullopt on any failure.
    virtual std::optional<CString> SnmpGet(const CString& agent, const CString& community,
                                           const CString& objectId) = 0;
};

// Probes that reach nothing: every ping goes unanswered and every look-up
// finds nothing. Probes that answer only some questions derive from it.
class UnreachableLiveProbes : public LiveProbes {
public:
    bool Ping(const CString&) override { return false; }
    CString PingUnavailableReason() override { return {}; }
    std::optional<Ipv4Address> LookupName(const CString&) override { return std::nullopt; }
    std::optional<CString> LookupAddress(Ipv4Address) override { return std::nullopt; }
    std::optional<CString> ReadRegistryValue(const CString&, const CString&) override { return std::nullopt; }
    std::optional<LoggedOnUsers> GetLogonUsers(const CString&) override { return std::nullopt; }
    std::optional<CTime> FileModificationTime(const CString&) override { return std::nullopt; }
    bool AnyFileMatches(const CString&) override { return false; }
    TextSearchResult Search(const TextSearchRequest&, const LiveStatRunFlags&) override { return {}; }
    std::optional<CString> SnmpGet(const CString&, const CString&, const CString&) override
    {
        return std::nullopt;
    }
};
