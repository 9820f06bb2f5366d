/*
 * Converts a lobby id to and from network values and 64-bit numbers. Serialize and Deserialize use
 * the same order: 32 bits, twice 16 bits, then single bytes. A 64-bit id fills the bytes from
 * index 8, highest first, and leaves the first eight zero.
 */
#include "game/platform/net/lobby.h"

#include <bit>
#include <cstring>

#include "game/platform/net/data_stream.h"

namespace skerwind::Lobby {
namespace {

constexpr size_t kIdStart = 8;

uint32_t First(const LobbyId& id) {
  // id[3] is widened first, as a byte of 128 or more shifted by 24 does not fit an int. Bytes 1,
  // 2, 3, 4 give 0x04030201.
  return id[0] | id[1] << 8 | id[2] << 16 | uint32_t{id[3]} << 24;
}
uint16_t Second(const LobbyId& id, int at) {
  return static_cast<uint16_t>(id[at] | id[at + 1] << 8);
}

}  // namespace

void Serialize(NetworkWriter& writer, const LobbyId& lobbyID) {
  writer.WriteUInt32(First(lobbyID));
  writer.WriteUInt16(Second(lobbyID, 4));
  writer.WriteUInt16(Second(lobbyID, 6));
  for (size_t i = kIdStart; i < lobbyID.size(); ++i) writer.WriteByte(lobbyID[i]);
}

LobbyId Deserialize(NetworkReader& reader) {
  LobbyId id{};
  const uint32_t first = reader.ReadUInt32();
  const uint16_t second = reader.ReadUInt16();
  const uint16_t third = reader.ReadUInt16();
  for (int i = 0; i < 4; ++i) id[i] = static_cast<uint8_t>(first >> (8 * i));
  id[4] = static_cast<uint8_t>(second);
  id[5] = static_cast<uint8_t>(second >> 8);
  id[6] = static_cast<uint8_t>(third);
  id[7] = static_cast<uint8_t>(third >> 8);
  for (size_t i = kIdStart; i < id.size(); ++i) id[i] = reader.ReadByte();
  return id;
}

LobbyId UlongToGuid(uint64_t lobbyID) {
  LobbyId id{};
  std::memcpy(id.data() + kIdStart, &lobbyID, sizeof lobbyID);
  // memcpy puts the lowest byte first on such a host, while GuidToUlong expects it last: 0x0102
  // has to end in bytes 01, 02.
  if constexpr (std::endian::native == std::endian::little) {
    Data::EndianFlip(id, sizeof lobbyID, kIdStart, 1);
  }
  return id;
}

uint64_t GuidToUlong(const LobbyId& lobbyID) {
  uint64_t id = 0;
  for (size_t i = kIdStart; i < lobbyID.size(); ++i) id = id << 8 | lobbyID[i];
  return id;
}

}  // namespace skerwind::Lobby
