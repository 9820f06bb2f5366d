/*
 * Splits numbers into bytes, lowest first, and joins them again.
 */
#include "engine/host/net/network_message.h"

namespace engine {

void NetworkWriter::WriteLittle(uint64_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t NetworkReader::ReadLittle(int width) {
  // `position` never passes the size, so the subtraction cannot wrap. Too few bytes left are
  // skipped.
  if (bytes.size() - position < static_cast<size_t>(width)) {
    position = bytes.size();
    return 0;
  }
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<uint64_t>(bytes[position++]) << (8 * i);
  return value;
}

}  // namespace engine
