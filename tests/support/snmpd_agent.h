// SNMP agents for tests: Net-SNMP's snmpd started in the foreground on a free
// loopback port with a throw-away configuration, and a scripted agent in the
// test process that answers (or misbehaves) exactly as a test tells it.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/snmp/ber_message.h"
#include "platform/snmp/udp_socket.h"

namespace testing_support {

inline constexpr const char* kSnmpdPath = "/usr/sbin/snmpd";

bool IsSnmpdInstalled();
// A UDP port on the address that was free a moment ago, outside the range the
// kernel gives to sockets bound to port 0.
std::uint16_t FreeUdpPort(const char* address = "127.0.0.1");
std::uint32_t Ipv4(const char* address);

// Runs a program with an argv (no shell), MIBS= in its environment, and waits
// at most timeoutMs for it to end; its exit status, or -1.
int RunProgram(const std::vector<std::string>& argv, int timeoutMs = 10000);

class SnmpdAgent {
public:
    struct File {
        std::string name;
        std::string content;
        bool executable = false;
    };

    SnmpdAgent() = default;
    SnmpdAgent(const SnmpdAgent&) = delete;
    SnmpdAgent& operator=(const SnmpdAgent&) = delete;
    ~SnmpdAgent() { Stop(); }

    // Writes the files and snmpd.conf (agentaddress on 127.0.0.1 and the free
    // port, then configLines; "@DIR@" in lines and files stands for the
    // agent's folder), starts snmpd and waits up to 5 s for it to answer a
    // GET with community "public". False, with the reason, when it does not.
    bool Start(const std::string& configLines, const std::vector<File>& files,
               std::string* error);
    // SIGTERM to its pid, a bounded wait, then SIGKILL of that pid only.
    void Stop();

    std::uint16_t Port() const { return m_port; }
    const std::string& Directory() const { return m_dir; }
    // The agent's log; snmpd writes a "Connection from UDP" line for each
    // datagram it reads.
    std::string Log() const;
    int CountInLog(const std::string& text) const;

private:
    bool Answers() const;

    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
    std::string m_dir;
};

// An agent on a loopback address of its own, on a thread of its own. Each
// datagram received is decoded and handed to the responder, which may answer
// through Send (or not at all).
class ScriptedAgent {
public:
    using Responder = std::function<void(ScriptedAgent& agent, const snmp_ber::Message& request,
                                         snmp_layer::Endpoint from)>;

    using ValueTable = std::map<std::vector<std::uint32_t>, snmp_ber::Value>;

    ScriptedAgent() = default;
    ScriptedAgent(const ScriptedAgent&) = delete;
    ScriptedAgent& operator=(const ScriptedAgent&) = delete;
    ~ScriptedAgent() { Stop(); }

    bool Start(const char* address, Responder responder);
    void Stop();

    std::uint16_t Port() const { return m_main.Local().port; }
    snmp_layer::Endpoint Endpoint() const { return m_main.Local(); }

    // From the agent's own port, or from a second socket on another port.
    void Send(const snmp_ber::Message& message, snmp_layer::Endpoint to, bool fromOtherPort = false);
    void SendBytes(const std::vector<std::uint8_t>& datagram, snmp_layer::Endpoint to,
                   bool fromOtherPort = false);

    int Received() const { return m_received; }
    // Waits at most timeoutMs until count datagrams have been received.
    bool WaitForReceived(int count, int timeoutMs = 5000);

    // Answers each GET from the table as an SNMPv1 agent does: the first
    // missing name fails the whole PDU with noSuchName, every binding echoed.
    static Responder AnswerFrom(ValueTable table);

    // A response to the request: same version, community and id, these bindings.
    static snmp_ber::Message ResponseTo(const snmp_ber::Message& request,
                                        std::vector<snmp_ber::VarBind> bindings,
                                        std::int32_t errorStatus = 0, std::int32_t errorIndex = 0);

private:
    void Run();

    snmp_layer::UdpSocket m_main;
    snmp_layer::UdpSocket m_other;
    snmp_layer::WakeEvent m_stop;
    Responder m_responder;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_received{0};
    std::mutex m_lock;
    std::condition_variable m_receivedChanged;
};

} // namespace testing_support
