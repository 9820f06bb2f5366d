/*
 * Reads back strings and byte arrays stored behind an int32 count.
 */
#include "game/platform/net/data_reader.h"

#include "engine/core/utf16.h"
#include "game/platform/core/platform_log.h"

namespace skerwind {

std::string DataReader::ReadString() {
  const int32_t count = ReadInt32();
  std::u16string units;
  while (std::ssize(units) < count) {
    // ReadChar at the end gives zero without moving on, so without this stop a count of 1000 over
    // 4 bytes would yield 2 units and 998 zeros.
    if (BytesLeft() < sizeof(char16_t)) {
      platform::Debug::LogError(
          "[PDR] String data starved | Expected: {0} | Got: {1} | Data: {2} | At: {3}", count,
          units.size(), data->size(), bufferPoint);
      break;
    }
    units += ReadChar();
  }
  return FromUtf16(units);
}

DataStream::Buffer DataReader::ReadData() {
  const int32_t length = ReadInt32();
  if (length < 1 || static_cast<size_t>(length) > BytesLeft()) return nullptr;
  const auto first = data->begin() + bufferPoint;
  bufferPoint += length;
  return std::make_shared<Bytes>(first, first + length);
}

}  // namespace skerwind
