#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "game/platform/net/data_stream.h"

namespace skerwind {

/// Takes values back from a data stream. A number that would lie past the stream's end reads as
/// zero and leaves the position where it was.
class DataReader : public DataStream {
 public:
  using DataStream::DataStream;

  uint8_t ReadByte() { return ReadNumber<uint8_t>(); }
  bool ReadBool() { return ReadByte() != 0; }
  int16_t ReadInt16() { return ReadNumber<int16_t>(); }
  uint16_t ReadUInt16() { return ReadNumber<uint16_t>(); }
  char16_t ReadChar() { return ReadNumber<char16_t>(); }
  int32_t ReadInt32() { return ReadNumber<int32_t>(); }
  uint32_t ReadUInt32() { return ReadNumber<uint32_t>(); }
  int64_t ReadInt64() { return ReadNumber<int64_t>(); }
  uint64_t ReadUInt64() { return ReadNumber<uint64_t>(); }
  float ReadSingle() { return ReadNumber<float>(); }
  double ReadDouble() { return ReadNumber<double>(); }

  /// A string that runs past the end is logged, and returned as far as it goes.
  std::string ReadString();
  /// Null for an array that is empty or runs past the end.
  Buffer ReadData();

 private:
  template <class Number>
  Number ReadNumber() {
    std::array<uint8_t, sizeof(Number)> bytes{};
    if (BytesLeft() >= bytes.size()) {
      std::copy_n(data->begin() + bufferPoint, bytes.size(), bytes.begin());
      bufferPoint += bytes.size();
      FlipIfForeign(bytes);
    }
    return std::bit_cast<Number>(bytes);
  }
};

}  // namespace skerwind
