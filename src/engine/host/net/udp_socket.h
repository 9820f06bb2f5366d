#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/bytes.h"

namespace engine {

/// An IPv4 address and port, both in host order.
struct EndPoint {
  uint32_t address = 0;
  uint16_t port = 0;

  static EndPoint Parse(std::string_view address, uint16_t port);  ///< Throws for a bad address.
  std::string ToString() const;
  bool operator==(const EndPoint&) const = default;
};

/// A socket call that the system refused.
struct SocketError : std::runtime_error {
  SocketError(const std::string& message, int nativeCode);
  int nativeCode;        ///< The system's error number.
  std::string kindName;  ///< Such as "AddressAlreadyInUse".
};

/// A UDP socket on IPv4 with one receive outstanding at a time. The receive completes on the
/// socket's own thread, which calls the handler; the handler may start the next receive. A port
/// already bound elsewhere is refused: addresses are never reused.
class UdpSocket {
 public:
  static constexpr std::string_view kAllAddresses = "0.0.0.0";
  static constexpr size_t kLargestDatagram = 65'507;

  using Received = std::function<void(ByteSpan datagram, EndPoint sender)>;

  /// Throws `SocketError` when the socket cannot be bound, and `std::invalid_argument` for a port
  /// outside 0 to 65535 or an address that does not parse. Port 0 takes any free port.
  UdpSocket(int port, std::string_view bindAddress = kAllAddresses);
  UdpSocket(const UdpSocket&) = delete;
  UdpSocket& operator=(const UdpSocket&) = delete;
  /// Must not run on the receiving thread.
  ~UdpSocket() { Close(); }

  /// The next datagram, up to `kLargestDatagram` bytes, goes to `received`. Ignored while one
  /// receive is outstanding or after `Close`.
  void BeginReceive(Received received);
  /// The number of bytes sent; throws `SocketError` on failure.
  size_t SendTo(ByteSpan bytes, EndPoint to);
  /// Wakes the receiver, which ends without a datagram, waits for it, then closes the socket.
  /// Harmless twice. From the receiving thread it only stops the receiving; a later call from
  /// another thread, or the destructor, waits and closes.
  void Close();

  EndPoint LocalEnd() const { return local; }
  bool IsOpen() const;

 private:
  void Receive();

  int descriptor = -1;
  int wake = -1;  ///< An event counter that breaks the receiver's wait.
  EndPoint local;
  mutable std::mutex mutex;
  std::condition_variable asked;
  Received pending;
  bool closing = false;
  std::thread receiver;
};

}  // namespace engine
