#pragma once

#include <array>
#include <bit>
#include <string_view>

#include "game/platform/net/data_stream.h"

namespace skerwind {

/// Appends values to a data stream, in the stream's byte order.
class DataWriter : public DataStream {
 public:
  using DataStream::DataStream;

  void WriteByte(uint8_t value) { AddData(value); }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteInt16(int16_t value) { WriteNumber(value); }
  void WriteUInt16(uint16_t value) { WriteNumber(value); }
  void WriteChar(char16_t value) { WriteNumber(value); }
  void WriteInt32(int32_t value) { WriteNumber(value); }
  void WriteUInt32(uint32_t value) { WriteNumber(value); }
  void WriteInt64(int64_t value) { WriteNumber(value); }
  void WriteUInt64(uint64_t value) { WriteNumber(value); }
  void WriteSingle(float value) { WriteNumber(value); }
  void WriteDouble(double value) { WriteNumber(value); }

  /// The number of UTF-16 code units, then the units.
  void WriteString(std::string_view text);
  /// The length, then the bytes.
  void WriteData(ByteSpan bytes);
  /// Another stream with its header, as `WriteData` would write its bytes.
  void WriteData(DataStream& stream);

 private:
  template <class Number>
  void WriteNumber(Number value) {
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof value>>(value);
    FlipIfForeign(bytes);
    AddData(bytes);
  }
};

}  // namespace skerwind
