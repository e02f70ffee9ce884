/*
 * Wraps the sockets and the event descriptor that the layer polls, turning kernel calls into
 * results in host byte order. Opening a UDP socket asks the kernel to attach each datagram's
 * destination address, which the receive path later reads from the control data. Receiving reports
 * separately whether data was returned and whether another read is worthwhile, so a caller can
 * read on past a bad datagram. Descriptors have a single owner that closes them, which also cleans
 * up after a half-finished open.
 */
#include "platform/snmp/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace snmp_layer {
namespace {

// Address and port go out in network byte order: port 161 (0x00A1) is stored as the bytes 00 A1.
sockaddr_in ToSockaddr(Endpoint endpoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(endpoint.address);
    address.sin_port = htons(endpoint.port);
    return address;
}

} // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Gives up ownership: the -1 left behind stops the destructor from closing what the caller now
// holds.
int FileDescriptor::Release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

// The caller's socket is assigned only after every step has succeeded, so a failure leaves it
// unchanged and the local descriptor closes itself.
bool UdpSocket::Open(Endpoint bindTo, UdpSocket& socket, int* error)
{
    FileDescriptor fd(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    // Copies errno while the descriptor is still open, since the close on leaving the function
    // could overwrite it.
    auto fail = [error] {
        if (error)
            *error = errno;
        return false;
    };
    if (!fd.IsOpen())
        return fail();
    const int on = 1;
    if (::setsockopt(fd.Get(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0)
        return fail();
    const sockaddr_in address = ToSockaddr(bindTo);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return fail();
    // Binding to port 0 lets the kernel choose, so the real port has to be read back.
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0)
        return fail();
    socket.m_fd = std::move(fd);
    socket.m_local = Endpoint{ntohl(bound.sin_addr.s_addr), ntohs(bound.sin_port)};
    return true;
}

bool UdpSocket::SendTo(Endpoint to, std::span<const std::uint8_t> datagram) const
{
    const sockaddr_in address = ToSockaddr(to);
    for (;;) {
        const ssize_t sent = ::sendto(m_fd.Get(), datagram.data(), datagram.size(), MSG_NOSIGNAL,
                                      reinterpret_cast<const sockaddr*>(&address), sizeof address);
        if (sent >= 0)
            return std::size_t(sent) == datagram.size();
        // Only an interrupted call is repeated; a full send buffer (EAGAIN) counts as a failure,
        // as the socket does not block.
        if (errno != EINTR)
            return false;
    }
}

std::size_t UdpSocket::Receive(std::span<std::uint8_t> buffer, Endpoint& from, Endpoint& arrivedOn,
                               bool& more) const
{
    return ReceiveDatagram(m_fd.Get(), m_local, buffer, from, arrivedOn, more);
}

std::size_t ReceiveDatagram(int fd, Endpoint local, std::span<std::uint8_t> buffer, Endpoint& from,
                            Endpoint& arrivedOn, bool& more)
{
    sockaddr_in source{};
    iovec io{buffer.data(), buffer.size()};
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(in_pktinfo))];
    msghdr header{};
    header.msg_name = &source;
    header.msg_namelen = sizeof source;
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    more = false;
    const ssize_t got = ::recvmsg(fd, &header, MSG_DONTWAIT);
    if (got < 0) {
        // An ICMP error queued on the socket, or an interrupted call: the next
        // datagram may still be there.
        more = errno != EAGAIN && errno != EWOULDBLOCK;
        return 0;
    }
    // From here on a datagram has been consumed. A result of 0 with more set means it was dropped
    // or empty, so readers must stop on more being false, not on 0.
    more = true;
    // A truncated datagram has lost its tail for good and could not be decoded.
    if ((header.msg_flags & MSG_TRUNC) || header.msg_namelen < sizeof source
        || source.sin_family != AF_INET)
        return 0;
    from = Endpoint{ntohl(source.sin_addr.s_addr), ntohs(source.sin_port)};
    // The control data carries an address but no port, so the port comes from the bound endpoint,
    // as does the address if no packet info came.
    arrivedOn = local;
    for (cmsghdr* part = CMSG_FIRSTHDR(&header); part; part = CMSG_NXTHDR(&header, part)) {
        if (part->cmsg_level == IPPROTO_IP && part->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            // Copied out because the control data need not be aligned for this struct.
            std::memcpy(&info, CMSG_DATA(part), sizeof info);
            arrivedOn.address = ntohl(info.ipi_addr.s_addr);
        }
    }
    return std::size_t(got);
}

bool WakeEvent::Open()
{
    m_fd = FileDescriptor(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    return m_fd.IsOpen();
}

void WakeEvent::Signal() const
{
    const std::uint64_t one = 1;
    // A full counter already wakes the reader; nothing else can fail here.
    [[maybe_unused]] const ssize_t written = ::write(m_fd.Get(), &one, sizeof one);
}

// One read resets the counter to zero, so several signals collapse into one wake-up. Until then
// the descriptor keeps polling as readable; with nothing signalled the read returns at once.
void WakeEvent::Drain() const
{
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = ::read(m_fd.Get(), &count, sizeof count);
}

} // namespace snmp_layer
