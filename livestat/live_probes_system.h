// The probes of a Live Stat check on this machine: ICMP echo sockets, the
// resolver, the registry store, regular files and the SNMP client.
#pragma once

#include "livestat/live_probes.h"
#include "livestat/resolver.h"
#include "platform/registry_store.h"

class SystemLiveProbes final : public LiveProbes {
public:
    // The registry store's folder and the resolver (which must outlive this
    // object) are given so that tests point them at fixtures.
    SystemLiveProbes(platform::RegistryStore registry, const Resolver& resolver);
    SystemLiveProbes();

    bool Ping(const CString& hostOrAddress) override;
    CString PingUnavailableReason() override;
    std::optional<Ipv4Address> LookupName(const CString& name) override;
    std::optional<CString> LookupAddress(Ipv4Address address) override;
    std::optional<CString> ReadRegistryValue(const CString& path, const CString& localHostName) override;
    std::optional<LoggedOnUsers> GetLogonUsers(const CString& computer) override;
    std::optional<CTime> FileModificationTime(const CString& path) override;
    bool AnyFileMatches(const CString& fileSpec) override;
    TextSearchResult Search(const TextSearchRequest& request, const LiveStatRunFlags& flags) override;
    std::optional<CString> SnmpGet(const CString& agent, const CString& community,
                                   const CString& objectId) override;

private:
    const platform::RegistryStore m_registry;
    const Resolver& m_resolver;
};
