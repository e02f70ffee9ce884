// RAII wrappers of the descriptors the SNMP layer polls: IPv4 UDP sockets and
// the event descriptor that wakes the receive thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace snmp_layer {

// An IPv4 address and UDP port, both in host byte order.
struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    int Release();

private:
    int m_fd = -1;
};

// A non-blocking, unconnected UDP socket that reports the local address each
// datagram arrived on.
class UdpSocket {
public:
    // errno of the failure in *error when it fails.
    static bool Open(Endpoint bindTo, UdpSocket& socket, int* error);

    bool IsOpen() const { return m_fd.IsOpen(); }
    int Fd() const { return m_fd.Get(); }
    Endpoint Local() const { return m_local; }

    // False, with errno kept, when the datagram was not handed to the kernel.
    bool SendTo(Endpoint to, std::span<const std::uint8_t> datagram) const;
    // Bytes read, 0 when nothing waits (or on an error that loses only this
    // datagram); the sender and the local address it arrived on.
    std::size_t Receive(std::span<std::uint8_t> buffer, Endpoint& from, Endpoint& arrivedOn,
                        bool& more) const;

private:
    FileDescriptor m_fd;
    Endpoint m_local;
};

// Reads one datagram from a UDP socket opened by UdpSocket, as Receive does.
std::size_t ReceiveDatagram(int fd, Endpoint local, std::span<std::uint8_t> buffer, Endpoint& from,
                            Endpoint& arrivedOn, bool& more);

class WakeEvent {
public:
    bool Open();
    int Fd() const { return m_fd.Get(); }
    void Signal() const;
    void Drain() const;

private:
    FileDescriptor m_fd;
};

} // namespace snmp_layer
