/*
 * Puts the fallback id at the front of each message body and keeps the message kind in the
 * stream's flag. A derived record calls the base Serialize and Deserialize before handling its own
 * fields, while ReadFallbackID takes the id straight from raw bytes.
 */
#include "game/platform/net/platform_message_base.h"

#include <limits>
#include <stdexcept>

#include "game/platform/net/data_reader.h"

namespace skerwind {

void PlatformMessageBase::SetMessageType(MessageTypes type) {
  const auto number = static_cast<uint32_t>(type);
  if (number > std::numeric_limits<uint8_t>::max()) {
    throw std::overflow_error("a message type must fit in one byte");
  }
  SetFlag(number);
}

void PlatformMessageBase::SetToAfterFallbackID(DataReader* reader) {
  if (reader) reader->SetBufferPoint(sizeof fallbackID);
}

uint64_t PlatformMessageBase::ReadFallbackID(ByteSpan message) {
  std::array<uint8_t, sizeof fallbackID> id;
  if (message.size() < DataStream::HEADER_DATA_START + id.size()) return 0;
  std::copy_n(message.begin() + DataStream::HEADER_DATA_START, id.size(), id.begin());
  // The first byte tells the sender's byte order; if it differs from this machine's, the eight
  // bytes are reversed before they become a number.
  if (DataStream::IsForeignOrder(message.front())) std::ranges::reverse(id);
  return std::bit_cast<uint64_t>(id);
}

void PlatformMessageBase::Serialize(DataWriter& writer) { writer.WriteUInt64(fallbackID); }

void PlatformMessageBase::Deserialize(DataReader& reader) { SetFallbackID(reader.ReadUInt64()); }

}  // namespace skerwind
