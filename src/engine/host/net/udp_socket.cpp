/*
 * Wraps an IPv4 datagram socket and a thread that serves one receive at a time. BeginReceive
 * stores a handler in `pending` and wakes the thread, which polls the socket, clears `pending` and
 * calls the handler with the datagram. Close sets `closing` and wakes the thread from either of
 * its two waits, the condition variable or the poll. The mutex guards `pending` and `closing`, and
 * handlers run without it.
 */
#include "engine/host/net/udp_socket.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

std::string KindName(int code) {
  switch (code) {
    case EADDRINUSE:
      return "AddressAlreadyInUse";
    case EADDRNOTAVAIL:
      return "AddressNotAvailable";
    case EACCES:
      return "AccessDenied";
    case EMSGSIZE:
      return "MessageSize";
    case ENETUNREACH:
      return "NetworkUnreachable";
    case ECONNREFUSED:
      return "ConnectionRefused";
    default:
      return "SocketError";
  }
}

[[noreturn]] void ThrowSystem(std::string_view what) {
  // Read first, because formatting the message may change errno.
  const int code = errno;
  throw SocketError(fmt::format("{}: {}", what, std::strerror(code)), code);
}

sockaddr_in AddressOf(EndPoint end) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(end.address);
  address.sin_port = htons(end.port);
  return address;
}

}  // namespace

EndPoint EndPoint::Parse(std::string_view text, uint16_t port) {
  in_addr parsed{};
  // The text is copied because inet_pton needs a terminating null. It returns 1 only for a full
  // dotted address, so "127.1" and host names are refused.
  if (inet_pton(AF_INET, std::string(text).c_str(), &parsed) != 1) {
    throw std::invalid_argument(fmt::format("'{}' is not an IPv4 address", text));
  }
  return {ntohl(parsed.s_addr), port};
}

std::string EndPoint::ToString() const {
  return fmt::format("{}.{}.{}.{}:{}", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF,
                     address & 0xFF, port);
}

SocketError::SocketError(const std::string& message, int nativeCode)
    : std::runtime_error(message), nativeCode(nativeCode), kindName(KindName(nativeCode)) {}

UdpSocket::UdpSocket(int port, std::string_view bindAddress) {
  if (port < 0 || port > 65535) {
    throw std::invalid_argument(fmt::format("Port {} is outside 0 to 65535", port));
  }
  const EndPoint wanted = EndPoint::Parse(bindAddress, static_cast<uint16_t>(port));
  descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (descriptor < 0) ThrowSystem("Cannot make a UDP socket");
  const sockaddr_in address = AddressOf(wanted);
  if (bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Closing may overwrite errno, so the bind error is kept and put back for ThrowSystem. The
    // descriptor is closed by hand because a throwing constructor does not run the destructor.
    const int code = errno;
    ::close(std::exchange(descriptor, -1));
    errno = code;
    ThrowSystem(fmt::format("Cannot bind {}", wanted.ToString()));
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  // With port 0 the system picks the port at bind, and only this call tells which one.
  getsockname(descriptor, reinterpret_cast<sockaddr*>(&bound), &length);
  local = {ntohl(bound.sin_addr.s_addr), ntohs(bound.sin_port)};
  wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake < 0) {
    ::close(std::exchange(descriptor, -1));
    ThrowSystem("Cannot make the socket's wake-up counter");
  }
  // Started last, since the thread uses both descriptors at once.
  receiver = std::thread(&UdpSocket::Receive, this);
}

bool UdpSocket::IsOpen() const {
  std::scoped_lock lock(mutex);
  return !closing;
}

void UdpSocket::BeginReceive(Received received) {
  std::scoped_lock lock(mutex);
  // `pending` stays set until a datagram has arrived, so it also marks a receive as outstanding.
  if (closing || pending) return;
  pending = std::move(received);
  asked.notify_one();
}

size_t UdpSocket::SendTo(ByteSpan bytes, EndPoint to) {
  const sockaddr_in address = AddressOf(to);
  const ssize_t sent = sendto(descriptor, bytes.data(), bytes.size(), 0,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  if (sent < 0) ThrowSystem(fmt::format("Cannot send to {}", to.ToString()));
  return static_cast<size_t>(sent);
}

void UdpSocket::Close() {
  {
    std::scoped_lock lock(mutex);
    if (descriptor < 0) return;
    if (!std::exchange(closing, true)) {
      const uint64_t one = 1;
      // The counter is never read back, so it stays readable: a poll that begins after this write
      // still returns at once.
      [[maybe_unused]] const ssize_t written = ::write(wake, &one, sizeof one);
      asked.notify_one();
    }
  }
  // From its own handler the receiver cannot be waited for; the next call from elsewhere, or the
  // destructor, finishes the closing.
  if (receiver.get_id() == std::this_thread::get_id()) return;
  if (receiver.joinable()) receiver.join();
  ::close(std::exchange(descriptor, -1));
  ::close(std::exchange(wake, -1));
}

void UdpSocket::Receive() {
  std::vector<uint8_t> buffer(kLargestDatagram + 1);
  for (;;) {
    Received handler;
    {
      std::unique_lock lock(mutex);
      asked.wait(lock, [this] { return closing || pending; });
      if (closing) break;
      // Copied, not moved, so that `pending` still blocks a second BeginReceive during the poll.
      handler = pending;
    }
    pollfd waits[2] = {{descriptor, POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Checked before the datagram, so closing wins when both are ready.
    if (waits[1].revents != 0) break;
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // Linux can report a socket readable and then have nothing to deliver; without MSG_DONTWAIT
    // the thread could block here, out of reach of the wake-up.
    const ssize_t got = recvfrom(descriptor, buffer.data(), kLargestDatagram, MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &length);
    // The request is still pending, so the loop waits again with the same handler.
    if (got < 0) continue;
    {
      std::scoped_lock lock(mutex);
      // Cleared before the call so that the handler can start the next receive itself.
      pending = nullptr;
    }
    // The span points into the reused buffer, so a handler must copy what it wants to keep. An
    // empty datagram is delivered with size 0.
    handler(ByteSpan(buffer.data(), static_cast<size_t>(got)),
            {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)});
  }
}

}  // namespace engine
