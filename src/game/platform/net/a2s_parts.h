#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "game/platform/core/base_user_info.h"

namespace skerwind {

/// Editing of the player and rule replies, which nothing fills yet.
namespace A2SUtils {

inline int PacketMaxSize = 1400;
inline int SendPacketSize = 1408;

/// Adds `amount` to every member from `start` on.
void AddOffset(std::span<int> members, int start, int amount);
/// Writes the text and a 0 at `offset`, and moves `offset` past the 0. Throws `std::out_of_range`
/// when it does not fit.
void AddString(std::string_view value, std::span<uint8_t> target, int& offset);
/// Puts the text and a 0 in place of the bytes from `startOriginal` to `endOriginal`, keeping the
/// packet's length; returns the change of length of its content.
int InjectString(std::string_view value, std::span<uint8_t> target, int startOriginal,
                 int endOriginal);
int InjectBytes(ByteSpan bytes, std::span<uint8_t> target, int startOriginal, int endOriginal);

}  // namespace A2SUtils

/// The player reply: a header and no players.
class A2SPlayers {
 public:
  A2SPlayers();

  std::span<const uint8_t> sendPacket() const { return sendPlayerInfo; }
  int SendPacketSize() const { return playerInfoOffsets.back(); }

  std::vector<BaseUserInfo> connectedUsers;

 private:
  std::vector<uint8_t> sendPlayerInfo;
  std::array<int, 2> playerInfoOffsets{2, 2};
};

/// The rule reply: empty.
class A2SRules {
 public:
  std::span<const uint8_t> sendPacket() const { return sendServerInfo; }
  int SendPacketSize() const { return serverInfoOffsets[9]; }

 private:
  std::vector<uint8_t> sendServerInfo = std::vector<uint8_t>(1400);
  std::array<int, 10> serverInfoOffsets{};
};

}  // namespace skerwind
