// The layer's receive thread: polls every session socket, the trap listener
// and the wake event; accepts responses that match an outstanding request and
// traps that match a registration, queues them and calls the session's
// callback with no lock held. It also resends in retransmit mode.
#include <poll.h>

#include <algorithm>
#include <optional>

#include "platform/snmp/layer_state.h"
#include "platform/snmp/v1_trap_translation.h"

namespace snmp_layer {
namespace {

constexpr std::size_t kMaxQueued = 1024;
// Datagrams read from one socket before the others get their turn.
constexpr int kReadsPerTurn = 64;
constexpr std::chrono::microseconds kBusyPoll{200};

struct PollSource {
    HSNMP_SESSION session = 0;  // 0: the wake event or the trap listener
    bool trap = false;
    Endpoint local;
};

struct Expired {
    HSNMP_SESSION session;
    std::int32_t requestId;
};

bool StartsWith(const std::vector<std::uint32_t>& oid, const std::vector<std::uint32_t>& prefix)
{
    return oid.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

bool IsV2OnlySyntax(std::uint8_t syntax)
{
    return syntax == SNMP_SYNTAX_CNTR64 || syntax == SNMP_SYNTAX_NOSUCHOBJECT
           || syntax == SNMP_SYNTAX_NOSUCHINSTANCE || syntax == SNMP_SYNTAX_ENDOFMIBVIEW;
}

// An answer that does not fit its request is malformed and dropped like any
// other, so that a right answer after it still counts: SNMPv1 has no
// Counter64 and no exception values, and the answer to a GET names the
// objects asked for, in order (an error answer may carry none at all, as
// SNMPv2c's tooBig does).
bool FitsRequest(const snmp_ber::Message& answer, const Outstanding& request)
{
    const std::vector<snmp_ber::VarBind>& bindings = answer.pdu.bindings;
    if (answer.version == snmp_ber::kVersion1
        && std::any_of(bindings.begin(), bindings.end(),
                       [](const snmp_ber::VarBind& binding) { return IsV2OnlySyntax(binding.value.syntax); }))
        return false;
    if (request.pduType != SNMP_PDU_GET || (answer.pdu.errorStatus != 0 && bindings.empty()))
        return true;
    return std::equal(bindings.begin(), bindings.end(), request.names.begin(), request.names.end(),
                      [](const snmp_ber::VarBind& binding, const std::vector<std::uint32_t>& name) {
                          return binding.name == name;
                      });
}

class Receiver {
public:
    explicit Receiver(LayerState& state) : m_state(state), m_buffer(65536) {}

    void Run()
    {
        std::vector<Expired> expired;
        for (;;) {
            int timeout = -1;
            {
                std::lock_guard lock(Globals().lock);
                if (m_state.stopping) {
                    m_state.pollSetBuilt.notify_all();
                    return;
                }
                Rebuild();
                timeout = Resend(expired);
            }
            for (const Expired& request : expired)
                Notify(request.session, SNMPAPI_TL_TIMEOUT, request.requestId);
            expired.clear();
            if (!PollAfterActivity(timeout))
                continue;
            if (m_fds[0].revents & POLLIN)
                m_state.wake.Drain();
            for (std::size_t i = 1; i < m_fds.size(); ++i)
                if (m_fds[i].revents & POLLIN)
                    ReadFrom(i);
        }
    }

private:
    // Right after a datagram the next one often follows within tens of
    // microseconds (the answer to the request its callback let go): look
    // again without sleeping for a moment, which saves a wake-up per answer.
    bool PollAfterActivity(int timeout)
    {
        if (m_busyUntil > Clock::now()) {
            do {
                if (::poll(m_fds.data(), m_fds.size(), 0) > 0)
                    return Active();
            } while (Clock::now() < m_busyUntil);
        }
        if (::poll(m_fds.data(), m_fds.size(), timeout) <= 0)
            return false;
        return Active();
    }

    bool Active()
    {
        m_busyUntil = Clock::now() + kBusyPoll;
        return true;
    }

    // Called with the lock held. Closed sessions and sockets are let go only
    // here, once they are out of the poll set.
    void Rebuild()
    {
        if (m_seen == m_state.pollGeneration)
            return;
        m_seen = m_state.pollGeneration;
        m_fds.clear();
        m_sources.clear();
        m_fds.push_back(pollfd{m_state.wake.Fd(), POLLIN, 0});
        m_sources.push_back(PollSource{});
        for (const auto& [handle, session] : m_state.sessions) {
            m_fds.push_back(pollfd{session->socket.Fd(), POLLIN, 0});
            m_sources.push_back(PollSource{handle, false, session->socket.Local()});
        }
        if (m_state.trapSocket.IsOpen()) {
            m_fds.push_back(pollfd{m_state.trapSocket.Fd(), POLLIN, 0});
            m_sources.push_back(PollSource{0, true, m_state.trapSocket.Local()});
        }
        m_state.closedSessions.clear();
        m_state.closedSockets.clear();
        m_state.pollGenerationBuilt = m_seen;
        m_state.pollSetBuilt.notify_all();
    }

    // Called with the lock held; the time until the next resend is due.
    int Resend(std::vector<Expired>& expired)
    {
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> next;
        for (auto& [handle, session] : m_state.sessions) {
            for (auto at = session->outstanding.begin(); at != session->outstanding.end();) {
                Outstanding& request = at->second;
                if (!request.retransmits) {
                    ++at;
                    continue;
                }
                if (request.deadline <= now) {
                    if (request.retriesLeft == 0) {
                        expired.push_back(Expired{handle, at->first});
                        ReleaseOutstanding(m_state, request);
                        at = session->outstanding.erase(at);
                        continue;
                    }
                    --request.retriesLeft;
                    request.deadline = now + request.interval;
                    session->socket.SendTo(request.agent, request.datagram);
                }
                next = next ? std::min(*next, request.deadline) : request.deadline;
                ++at;
            }
        }
        if (!next)
            return -1;
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - now).count();
        return int(std::clamp<long long>(wait, 0, 60000));
    }

    void ReadFrom(std::size_t index)
    {
        const int fd = m_fds[index].fd;
        const PollSource source = m_sources[index];
        for (int turn = 0; turn < kReadsPerTurn; ++turn) {
            Endpoint from;
            Endpoint arrivedOn;
            bool more = false;
            const std::size_t size = ReceiveDatagram(fd, source.local, m_buffer, from, arrivedOn, more);
            if (size > 0) {
                const std::span<const std::uint8_t> datagram(m_buffer.data(), size);
                if (source.trap)
                    OnTrapDatagram(datagram, from, arrivedOn);
                else
                    OnSessionDatagram(source.session, datagram, from, arrivedOn);
            }
            if (!more)
                return;
        }
    }

    void OnSessionDatagram(HSNMP_SESSION handle, std::span<const std::uint8_t> datagram,
                           Endpoint from, Endpoint arrivedOn)
    {
        snmp_ber::Message message;
        // Traps and informs on a request socket come from no registration: dropped.
        if (!snmp_ber::DecodeMessage(datagram, message) || message.pdu.type != SNMP_PDU_RESPONSE)
            return;
        std::int32_t requestId = message.pdu.requestId;
        {
            std::lock_guard lock(Globals().lock);
            SessionRecord* session = FindSession(m_state, handle);
            if (!session)
                return;
            auto found = session->outstanding.find(requestId);
            if (found == session->outstanding.end())
                return;
            Outstanding& request = found->second;
            if (request.agent != from || request.version != message.version
                || request.community != message.community || !FitsRequest(message, request))
                return;
            QueuedMessage queued;
            queued.pdu = std::move(message.pdu);
            queued.from = from;
            queued.arrivedOn = arrivedOn;
            queued.source = request.entity;
            queued.context = request.context;
            session->outstanding.erase(found);
            if (session->queue.size() >= kMaxQueued) {
                ReleaseQueued(m_state, queued);
                return;
            }
            session->queue.push_back(std::move(queued));
        }
        Notify(handle, 0, requestId);
    }

    void OnTrapDatagram(std::span<const std::uint8_t> datagram, Endpoint from, Endpoint arrivedOn)
    {
        snmp_ber::Message message;
        if (!snmp_ber::DecodeMessage(datagram, message))
            return;
        snmp_ber::Pdu& pdu = message.pdu;
        if (pdu.type == SNMP_PDU_V1TRAP) {
            if (!TranslateV1Trap(pdu))
                return;
        } else if (pdu.type != SNMP_PDU_TRAP && pdu.type != SNMP_PDU_INFORM) {
            return;
        }
        const std::vector<std::uint32_t> trapOid = TrapOidOf(pdu);
        std::vector<HSNMP_SESSION> wanting;
        {
            std::lock_guard lock(Globals().lock);
            for (auto& [handle, session] : m_state.sessions) {
                auto match = std::find_if(
                    session->registrations.begin(), session->registrations.end(),
                    [&](const TrapRegistration& r) {
                        return r.senderAddress == from.address && r.community == message.community
                               && StartsWith(trapOid, r.notification);
                    });
                if (match == session->registrations.end() || session->queue.size() >= kMaxQueued)
                    continue;
                QueuedMessage queued;
                queued.pdu = pdu;
                queued.from = from;
                queued.arrivedOn = arrivedOn;
                queued.context = match->context;
                RetainContext(m_state, match->context);
                session->queue.push_back(std::move(queued));
                wanting.push_back(handle);
            }
        }
        for (HSNMP_SESSION handle : wanting)
            Notify(handle, 0, pdu.requestId);
    }

    // Calls the session's callback unless the session has closed meanwhile;
    // SnmpClose waits for runningCallbacks to fall back to 0.
    void Notify(HSNMP_SESSION handle, std::uintptr_t wParam, std::int32_t requestId)
    {
        std::shared_ptr<SessionRecord> session;
        {
            std::lock_guard lock(Globals().lock);
            auto found = m_state.sessions.find(handle);
            if (found == m_state.sessions.end() || m_state.stopping)
                return;
            session = found->second;
            ++session->runningCallbacks;
        }
        session->callback(handle, nullptr, 0, wParam, requestId, session->clientData);
        std::lock_guard lock(Globals().lock);
        --session->runningCallbacks;
        m_state.callbacksDone.notify_all();
    }

    LayerState& m_state;
    std::vector<std::uint8_t> m_buffer;
    std::vector<pollfd> m_fds;
    std::vector<PollSource> m_sources;
    std::uint64_t m_seen = ~std::uint64_t(0);
    Clock::time_point m_busyUntil;
};

} // namespace

void RunReceiver(LayerState& state)
{
    Receiver receiver(state);
    receiver.Run();
}

} // namespace snmp_layer
