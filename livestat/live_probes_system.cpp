/*
 * Answers the questions of a Live Stat check from the network, the registry store, the file system
 * and an SNMP agent. The methods pass their question to a helper and turn its outcome into the
 * interface's terms, where a failure is a plain false, nullopt or NotFound without its cause; only
 * a search also hands back a pattern problem. The registry store and the resolver are chosen at
 * construction and serve all later calls, while search and SNMP objects live for one call.
 */
#include "livestat/live_probes_system.h"

#include <memory>

#include "livestat/file_search.h"
#include "livestat/icmp_echo.h"
#include "livestat/registry_probe.h"
#include "livestat/text_search.h"
#include "snmp/snmp_exception.h"
#include "snmp/snmp_object.h"
#include "snmp/snmp_remote_agent.h"
#include "snmp/snmp_request.h"

namespace {

constexpr std::uint8_t kPingTtl = 10;
constexpr std::uint32_t kPingTimeoutMs = 5000;
constexpr std::uint8_t kPingDataBytes = 32;
constexpr int kSnmpGetPdu = 0xA0;
constexpr unsigned kSnmpWaitMs = 1000;

// The request type of the Live Stat get; it adds nothing to its base.
class CLiveStatSnmpRequest : public SNMPRequest {
public:
    using SNMPRequest::SNMPRequest;
};

} // namespace

SystemLiveProbes::SystemLiveProbes(platform::RegistryStore registry, const Resolver& resolver)
    : m_registry(std::move(registry)), m_resolver(resolver)
{
}

SystemLiveProbes::SystemLiveProbes()
    : SystemLiveProbes(platform::RegistryStore(platform::RegistryStore::DefaultFolder()),
                       GetSystemResolver())
{
}

bool SystemLiveProbes::Ping(const CString& hostOrAddress)
{
    // Both are filled for the call's sake and then dropped; the caller learns only whether the
    // echo was answered.
    IcmpEchoReply reply;
    Ipv4Address resolved;
    return IcmpPing(hostOrAddress, &reply, &resolved, kPingTtl, kPingTimeoutMs, kPingDataBytes,
                    m_resolver);
}

CString SystemLiveProbes::PingUnavailableReason()
{
    return CIcmpLibrary::Get().UnavailableMessage();
}

std::optional<Ipv4Address> SystemLiveProbes::LookupName(const CString& name)
{
    // Only real names reach the resolver; numeric forms the C library reads
    // its own way ("1.2", "010.0.0.1") are no names.
    if (ClassifyHostText(name) != HostTextKind::Name)
        return std::nullopt;
    Ipv4Address address;
    if (!ResolveHost(name, &address, nullptr, m_resolver))
        return std::nullopt;
    return address;
}

std::optional<CString> SystemLiveProbes::LookupAddress(Ipv4Address address)
{
    CString name;
    // The same helper as in LookupName, asked the other way round: the address goes in as dotted
    // text, and the null pointer marks the output not wanted.
    if (!ResolveHost(address.ToString(), nullptr, &name, m_resolver))
        return std::nullopt;
    return name;
}

std::optional<CString> SystemLiveProbes::ReadRegistryValue(const CString& path,
                                                           const CString& localHostName)
{
    // The leading :: is needed: without it the name finds this two-argument member, and the call
    // does not compile.
    return ::ReadRegistryValue(path, localHostName, m_registry);
}

std::optional<LoggedOnUsers> SystemLiveProbes::GetLogonUsers(const CString& computer)
{
    const std::optional<LogonUsers> users = ::GetLogonUsers(computer, m_registry);
    if (!users)
        return std::nullopt;
    // A count of 0 is still a value here, so "nobody logged on" stays distinct from a computer
    // that could not be reached.
    return LoggedOnUsers{users->firstUser, users->count};
}

std::optional<CTime> SystemLiveProbes::FileModificationTime(const CString& path)
{
    return RegularFileModifiedTime(path);
}

bool SystemLiveProbes::AnyFileMatches(const CString& fileSpec)
{
    return FileSpecMatchesAny(fileSpec);
}

TextSearchResult SystemLiveProbes::Search(const TextSearchRequest& request, const LiveStatRunFlags& flags)
{
    TextSearchResult result;
    const SearchOutcome outcome =
        CFileSearch().Search(request.path, request.delimiter, request.fieldNo, request.row,
                             request.pattern, result.text, WhileEitherRuns(flags.owner, flags.now),
                             request.byName);
    // Copied whatever the end was, because a failed pattern is reported below as a mere NotFound
    // and its message would otherwise be lost.
    result.lineCut = outcome.lineCut;
    if (outcome.patternFailure)
        result.patternProblem = outcome.patternFailure->message;
    switch (outcome.end) {
    case SearchEnd::Found:
        result.end = TextSearchEnd::Found;
        break;
    case SearchEnd::Stopped:
        result.end = TextSearchEnd::Stopped;
        break;
    case SearchEnd::PatternFailed:
    case SearchEnd::NotFound:
    case SearchEnd::NotReadable:
    case SearchEnd::ReadError:
        result.end = TextSearchEnd::NotFound;
        break;
    }
    // The search writes straight into result.text, so it is cleared here to keep leftovers from
    // reaching a caller without a match.
    if (result.end != TextSearchEnd::Found)
        result.text.Empty();
    return result;
}

std::optional<CString> SystemLiveProbes::SnmpGet(const CString& agentHost, const CString& community,
                                                 const CString& objectId)
{
    try {
        // Declared so that the request goes first, then the object, then the agent.
        SNMPRemoteAgent agent(agentHost, community, 0, nullptr);
        SNMPObject object;
        object.SetOid(objectId);
        CLiveStatSnmpRequest request(kSnmpGetPdu, &object, 1, &agent);
        request.Execute(&agent);
        request.Wait(kSnmpWaitMs);
        // Read only after the wait: any state but SUCCEEDED counts as no value, and the check for
        // empty results keeps front() valid.
        if (request.GetState() != SNMPRequestState::SUCCEEDED || request.GetResults().empty())
            return std::nullopt;
        return request.GetResults().front()->ValueToString();
    } catch (SNMPExceptionBase* thrown) {
        // The exception arrives as a pointer, so the handler owns it and must delete it; the
        // request, object and agent are already destroyed by then.
        const std::unique_ptr<SNMPExceptionBase> owned(thrown);
        return std::nullopt;
    }
}
