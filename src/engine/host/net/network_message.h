#pragma once

#include <cstdint>

#include "engine/core/bytes.h"

namespace engine {

/// Builds a network message: numbers least significant byte first, whatever the host.
class NetworkWriter {
 public:
  void WriteByte(uint8_t value) { bytes.push_back(value); }
  void WriteUInt16(uint16_t value) { WriteLittle(value, 2); }
  void WriteUInt32(uint32_t value) { WriteLittle(value, 4); }
  void WriteBytes(ByteSpan more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

  const Bytes& Data() const { return bytes; }

 private:
  void WriteLittle(uint64_t value, int width);

  Bytes bytes;
};

/// Reads what a `NetworkWriter` wrote. A number that would run past the end reads as zero, and the
/// reader then stands at the end.
class NetworkReader {
 public:
  explicit NetworkReader(ByteSpan bytes) : bytes(bytes) {}

  uint8_t ReadByte() { return static_cast<uint8_t>(ReadLittle(1)); }
  uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLittle(2)); }
  uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLittle(4)); }

  size_t Position() const { return position; }

 private:
  uint64_t ReadLittle(int width);

  ByteSpan bytes;
  size_t position = 0;
};

}  // namespace engine
