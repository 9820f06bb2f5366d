#include "game/platform/net/a2s_parts.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace skerwind {
namespace A2SUtils {
namespace {

std::mutex tempLock;
std::vector<uint8_t>& TempPacket() {
  static std::vector<uint8_t> temp(static_cast<size_t>(SendPacketSize));
  return temp;
}

}  // namespace

void AddOffset(std::span<int> members, int start, int amount) {
  for (size_t i = static_cast<size_t>(std::max(start, 0)); i < members.size(); ++i) {
    members[i] += amount;
  }
}

void AddString(std::string_view value, std::span<uint8_t> target, int& offset) {
  if (offset < 0 || static_cast<size_t>(offset) + value.size() + 1 > target.size()) {
    throw std::out_of_range("the text does not fit the packet");
  }
  std::ranges::copy(value, target.begin() + offset);
  target[offset + value.size()] = 0;
  offset += static_cast<int>(value.size()) + 1;
}

int InjectBytes(ByteSpan bytes, std::span<uint8_t> target, int startOriginal, int endOriginal) {
  const int length = static_cast<int>(target.size());
  if (startOriginal < 0 || endOriginal < startOriginal || endOriginal > length) {
    throw std::out_of_range("the segment lies outside the packet");
  }
  std::scoped_lock lock(tempLock);
  std::vector<uint8_t>& temp = TempPacket();
  if (temp.size() < target.size()) temp.resize(target.size());
  std::ranges::copy(target, temp.begin());
  std::ranges::fill(target.subspan(startOriginal), 0);
  const int written = std::min<int>(static_cast<int>(bytes.size()), length - startOriginal);
  std::copy_n(bytes.begin(), written, target.begin() + startOriginal);
  const int after = startOriginal + static_cast<int>(bytes.size());
  for (int from = endOriginal, to = after; from < length && to < length; ++from, ++to) {
    if (to >= 0) target[to] = temp[from];
  }
  return after - endOriginal;
}

int InjectString(std::string_view value, std::span<uint8_t> target, int startOriginal,
                 int endOriginal) {
  std::vector<uint8_t> bytes(value.begin(), value.end());
  bytes.push_back(0);
  return InjectBytes(bytes, target, startOriginal, endOriginal);
}

}  // namespace A2SUtils

A2SPlayers::A2SPlayers() : sendPlayerInfo(static_cast<size_t>(A2SUtils::PacketMaxSize)) {
  sendPlayerInfo[0] = 0x44;
}

}  // namespace skerwind
