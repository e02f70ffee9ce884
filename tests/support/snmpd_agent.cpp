/*
 * Runs two kinds of SNMP agent for tests: a real snmpd child process and an in-process one that
 * answers through a callback. SnmpdAgent::Start writes a folder of configuration, spawns the
 * daemon on a picked port and probes it with a GET until it responds, ends or runs out of time;
 * Stop ends and reaps the child. ScriptedAgent runs one thread that polls its main socket and a
 * stop event, hands decoded requests to the responder and counts arrivals for WaitForReceived. The
 * responder runs on that thread, so state it shares with the test needs synchronisation.
 */
#include "support/snmpd_agent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

// POSIX leaves this declaration to the program; Spawn walks the array to pass the environment on.
extern char** environ;

namespace testing_support {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The search resumes behind the inserted text, so a replacement that itself contains from is not
// expanded again. from must not be empty, or the loop would never end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool WriteFile(const std::string& path, const std::string& content, bool executable)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    // Closing first flushes the buffer, so a full disk shows in the stream state here instead of
    // being lost in the destructor.
    if (!out)
        return false;
    return !executable || ::chmod(path.c_str(), 0755) == 0;
}

// Waits for the child to end, at most timeout; true when it was reaped.
bool Reap(pid_t pid, std::chrono::milliseconds timeout, int* status)
{
    const auto deadline = SteadyClock::now() + timeout;
    for (;;) {
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        // A negative result, as for a child already reaped, also ends the wait; status then keeps
        // the value the caller gave it.
        if (done == pid || done < 0)
            return true;
        // Tested after waitpid, so even a zero timeout looks at the child once.
        if (SteadyClock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
}

// posix_spawn with the given environment additions, stdio on /dev/null
// unless a log file is named.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> envText = environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        // The inherited values of these two are dropped so that they cannot compete with the
        // additions placed ahead of them. RunProgram adds only MIBS=, so its child gets no
        // SNMP_PERSISTENT_DIR at all.
        if (variable.rfind("MIBS=", 0) != 0 && variable.rfind("SNMP_PERSISTENT_DIR=", 0) != 0)
            envText.push_back(variable);
    }
    // Pointers are taken only once envText is complete: a later push_back could move the strings
    // and leave them dangling.
    std::vector<char*> env;
    for (const std::string& variable : envText)
        env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv must not be empty and its first element must be
    // the program's path.
    const int result = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

} // namespace

bool IsSnmpdInstalled()
{
    return ::access(kSnmpdPath, X_OK) == 0;
}

std::uint32_t Ipv4(const char* address)
{
    in_addr parsed{};
    ::inet_pton(AF_INET, address, &parsed);
    return ntohl(parsed.s_addr);
}

std::uint16_t FreeUdpPort(const char* address)
{
    // The kernel hands out ports of its ephemeral range to every socket bound
    // to port 0, so a port picked there can be taken by a test running beside
    // this one before the caller binds it. Ports below the range are only ever
    // taken on purpose; a random start keeps parallel tests apart.
    int ephemeralLow = 32768;
    // When the file cannot be opened the extraction leaves the variable alone, and the usual Linux
    // default of 32768 stands.
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> ephemeralLow;
    constexpr int kLowest = 10000;
    // With fewer than about a thousand ports below the range the search is skipped and the kernel
    // picks the port further down.
    if (ephemeralLow > kLowest + 1000) {
        const int span = ephemeralLow - kLowest;
        std::minstd_rand pick(std::random_device{}());
        const int start = int(pick() % unsigned(span));
        for (int i = 0; i < span; ++i) {
            // Walks the span once, wrapping at its end. With a low end of 32768 the span is 22768,
            // so a start of 22767 tries port 32767 first and 10000 next.
            const auto port = std::uint16_t(kLowest + (start + i) % span);
            snmp_layer::UdpSocket probe;
            if (snmp_layer::UdpSocket::Open(snmp_layer::Endpoint{Ipv4(address), port}, probe, nullptr))
                return port;
        }
    }
    snmp_layer::UdpSocket probe;
    if (!snmp_layer::UdpSocket::Open(snmp_layer::Endpoint{Ipv4(address), 0}, probe, nullptr))
        return 0;
    return probe.Local().port;
}

int RunProgram(const std::vector<std::string>& argv, int timeoutMs)
{
    const pid_t pid = Spawn(argv, {"MIBS="});
    if (pid < 0)
        return -1;
    int status = 0;
    if (!Reap(pid, std::chrono::milliseconds(timeoutMs), &status)) {
        ::kill(pid, SIGKILL);
        // SIGKILL does not remove the process entry; this second wait collects it so that no
        // zombie stays behind.
        Reap(pid, 2s, &status);
        return -1;
    }
    // A program ended by a signal has no exit status and is reported as -1, like one that could
    // not be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool SnmpdAgent::Start(const std::string& configLines, const std::vector<File>& files,
                       std::string* error)
{
    // Each failure exit goes through here, so a child that is still running is stopped before
    // Start returns. error may be null.
    auto fail = [this, error](const std::string& reason) {
        if (error)
            *error = reason;
        Stop();
        return false;
    };
    // mkdtemp replaces the six X characters in place, which is why the path is held in a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvello-snmpd-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return fail("cannot make a temporary folder");
    m_dir = pattern;
    for (const File& file : files) {
        // "@DIR@" can be filled in only now, since the folder's name was unknown until mkdtemp
        // chose it.
        if (!WriteFile(m_dir + "/" + file.name, Replace(file.content, "@DIR@", m_dir), file.executable))
            return fail("cannot write " + file.name);
    }
    std::filesystem::create_directory(m_dir + "/persist");
    // The port was free when it was picked, but tests running beside this
    // one may take it before snmpd binds it: then another port is tried.
    constexpr int kPortAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        m_port = FreeUdpPort();
        if (m_port == 0)
            return fail("no free UDP port on 127.0.0.1");
        // Built anew on each attempt because the port changes; WriteFile truncates the previous
        // configuration.
        const std::string config = "agentaddress udp:127.0.0.1:" + std::to_string(m_port) + "\n"
                                   + Replace(configLines, "@DIR@", m_dir) + "\n";
        if (!WriteFile(m_dir + "/snmpd.conf", config, false))
            return fail("cannot write snmpd.conf");
        // -I -smux keeps it off TCP port 199; -C reads no configuration but ours.
        m_pid = Spawn({kSnmpdPath, "-f", "-C", "-c", m_dir + "/snmpd.conf", "-Lf", m_dir + "/snmpd.log",
                       "-I", "-smux"},
                      {"MIBS=", "SNMP_PERSISTENT_DIR=" + m_dir + "/persist"});
        if (m_pid < 0)
            return fail("cannot start snmpd");
        // The five seconds count per attempt, not for the whole of Start.
        const auto deadline = SteadyClock::now() + 5s;
        bool ended = false;
        while (!ended && SteadyClock::now() < deadline) {
            int status = 0;
            // The exit check comes before the probe, so a daemon that died is noticed at once. Its
            // pid is cleared because it has been reaped, and Stop must not signal a number the
            // system may reuse.
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                ended = true;
            } else if (Answers()) {
                return true;
            }
        }
        if (!ended)
            return fail("snmpd did not answer within 5 s: " + Log());
        const std::string log = Log();
        // Only a failure to bind is worth another port; a bad configuration would fail the same
        // way again, so it is reported with the log at once.
        if (attempt == kPortAttempts || log.find("Error opening specified endpoint") == std::string::npos)
            return fail("snmpd ended at start: " + log);
        // Otherwise the next attempt could find this attempt's bind error in the log and misread
        // its own failure.
        std::filesystem::remove(m_dir + "/snmpd.log");
    }
}

// One probe with a short wait, repeated by Start. The configuration must let community "public" be
// answered, or Start runs into its deadline.
bool SnmpdAgent::Answers() const
{
    snmp_layer::UdpSocket socket;
    if (!snmp_layer::UdpSocket::Open(snmp_layer::Endpoint{Ipv4("127.0.0.1"), 0}, socket, nullptr))
        return false;
    snmp_ber::Message get;
    get.community = {'p', 'u', 'b', 'l', 'i', 'c'};
    get.pdu.requestId = 4242;
    // This name is sysUpTime.0, a standard object of the system group. Only the id of the reply is
    // compared, so a reply carrying an error status also proves the agent is up.
    get.pdu.bindings.push_back(snmp_ber::VarBind{{1, 3, 6, 1, 2, 1, 1, 3, 0}, {}});
    std::vector<std::uint8_t> datagram;
    snmp_ber::EncodeMessage(get, datagram);
    if (!socket.SendTo(snmp_layer::Endpoint{Ipv4("127.0.0.1"), m_port}, datagram))
        return false;
    pollfd ready{socket.Fd(), POLLIN, 0};
    // The 50 ms wait also paces the loop in Start, which has no sleep of its own.
    if (::poll(&ready, 1, 50) <= 0)
        return false;
    std::vector<std::uint8_t> buffer(65536);
    snmp_layer::Endpoint from;
    snmp_layer::Endpoint arrivedOn;
    bool more = false;
    const std::size_t size = socket.Receive(buffer, from, arrivedOn, more);
    snmp_ber::Message response;
    return size > 0 && snmp_ber::DecodeMessage({buffer.data(), size}, response)
           && response.pdu.requestId == 4242;
}

void SnmpdAgent::Stop()
{
    // kill with -1 would signal every process the user may signal, so the guard matters; it also
    // makes a second Stop harmless.
    if (m_pid > 0) {
        int status = 0;
        ::kill(m_pid, SIGTERM);
        if (!Reap(m_pid, 3s, &status)) {
            ::kill(m_pid, SIGKILL);
            Reap(m_pid, 2s, &status);
        }
        m_pid = -1;
    }
}

std::string SnmpdAgent::Log() const
{
    // Without a log file nothing is inserted and the result is an empty string.
    std::ifstream in(m_dir + "/snmpd.log", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int SnmpdAgent::CountInLog(const std::string& text) const
{
    const std::string log = Log();
    int count = 0;
    // Advancing by one character counts overlapping matches too: "aa" occurs twice in "aaa".
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

bool ScriptedAgent::Start(const char* address, Responder responder)
{
    const snmp_layer::Endpoint local{Ipv4(address), 0};
    // Both sockets ask for port 0 on the same address, so the kernel gives them different ports;
    // m_other serves replies that come from the wrong port.
    if (!snmp_layer::UdpSocket::Open(local, m_main, nullptr)
        || !snmp_layer::UdpSocket::Open(local, m_other, nullptr) || !m_stop.Open())
        return false;
    // Stored before the thread starts, because Run reads it without a lock.
    m_responder = std::move(responder);
    m_thread = std::thread([this] { Run(); });
    return true;
}

void ScriptedAgent::Stop()
{
    // Covers an agent that never started and one already stopped, so the destructor may follow an
    // explicit Stop.
    if (!m_thread.joinable())
        return;
    // Set before the signal, so the thread finds the flag raised when the event wakes it.
    m_stopping = true;
    m_stop.Signal();
    m_thread.join();
}

void ScriptedAgent::Run()
{
    std::vector<std::uint8_t> buffer(65536);
    while (!m_stopping) {
        pollfd ready[2] = {{m_main.Fd(), POLLIN, 0}, {m_stop.Fd(), POLLIN, 0}};
        // The poll has no timeout; a wake by m_stop alone comes through here back to the test of
        // m_stopping.
        if (::poll(ready, 2, -1) <= 0 || !(ready[0].revents & POLLIN))
            continue;
        bool more = true;
        // One wake-up may stand for several datagrams, so reading goes on until Receive reports no
        // more.
        while (more && !m_stopping) {
            snmp_layer::Endpoint from;
            snmp_layer::Endpoint arrivedOn;
            const std::size_t size = m_main.Receive(buffer, from, arrivedOn, more);
            if (size == 0)
                continue;
            snmp_ber::Message request;
            if (snmp_ber::DecodeMessage({buffer.data(), size}, request) && m_responder)
                m_responder(*this, request, from);
            {
                // Counted after the responder has returned, so a test released by WaitForReceived
                // knows the answer was already sent. Undecodable datagrams count as well. The lock
                // keeps the increment from slipping between a waiter's check and its sleep.
                std::lock_guard lock(m_lock);
                ++m_received;
            }
            m_receivedChanged.notify_all();
        }
    }
}

void ScriptedAgent::Send(const snmp_ber::Message& message, snmp_layer::Endpoint to, bool fromOtherPort)
{
    std::vector<std::uint8_t> datagram;
    snmp_ber::EncodeMessage(message, datagram);
    SendBytes(datagram, to, fromOtherPort);
}

void ScriptedAgent::SendBytes(const std::vector<std::uint8_t>& datagram, snmp_layer::Endpoint to,
                              bool fromOtherPort)
{
    (fromOtherPort ? m_other : m_main).SendTo(to, datagram);
}

bool ScriptedAgent::WaitForReceived(int count, int timeoutMs)
{
    std::unique_lock lock(m_lock);
    // The predicate is tested before sleeping, so a count already reached returns at once; on a
    // timeout the result is false.
    return m_receivedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                      [&] { return m_received >= count; });
}

ScriptedAgent::Responder ScriptedAgent::AnswerFrom(ValueTable table)
{
    // The closure owns its table, so the responder may outlive the caller's copy.
    return [table = std::move(table)](ScriptedAgent& agent, const snmp_ber::Message& request,
                                      snmp_layer::Endpoint from) {
        std::vector<snmp_ber::VarBind> bindings = request.pdu.bindings;
        std::int32_t status = 0;
        std::int32_t index = 0;
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            auto found = table.find(bindings[i].name);
            if (found != table.end()) {
                bindings[i].value = found->second;
            } else if (status == 0) {
                status = 2;
                // Error indexes start at 1. If the second and third of three names are missing,
                // status is 2 and index stays 2, as only the first miss is recorded.
                index = std::int32_t(i + 1);
            }
        }
        // Values filled in before or after the miss are discarded, so a failed reply carries the
        // bindings as they were asked.
        if (status != 0)
            bindings = request.pdu.bindings;
        agent.Send(ResponseTo(request, std::move(bindings), status, index), from);
    };
}

snmp_ber::Message ScriptedAgent::ResponseTo(const snmp_ber::Message& request,
                                            std::vector<snmp_ber::VarBind> bindings,
                                            std::int32_t errorStatus, std::int32_t errorIndex)
{
    snmp_ber::Message response;
    response.version = request.version;
    response.community = request.community;
    // 0xA2 is the tag of a response PDU; the copied request id lets the client match the reply to
    // its request.
    response.pdu.type = 0xA2;
    response.pdu.requestId = request.pdu.requestId;
    response.pdu.errorStatus = errorStatus;
    response.pdu.errorIndex = errorIndex;
    response.pdu.bindings = std::move(bindings);
    return response;
}

} // namespace testing_support
