#pragma once

#include "engine/core/bytes.h"
#include "game/prelude.h"

namespace skerwind {

namespace Data {

/// Reverses the bytes of each of `totalElements` elements that start at `offset`. Does nothing
/// when they do not all fit in `data`.
void EndianFlip(std::span<uint8_t> data, uint32_t elementSize, uint32_t offset,
                uint32_t totalElements);

}  // namespace Data

/// A growable buffer of untagged values behind a six-byte header: byte order, a flag for the
/// owner's use, and the number of meaningful bytes. A reader must know what the writer wrote.
class DataStream {
 public:
  using Buffer = std::shared_ptr<Bytes>;

  static constexpr int HEADER_TYPE_START = 1;
  static constexpr int HEADER_DATA_AMOUNT = 2;
  static constexpr int HEADER_DATA_START = 6;

  /// No buffer yet: every read starves, and the first write makes one.
  DataStream() = default;
  explicit DataStream(int bufferSize) { ReadyStream(bufferSize); }
  DataStream(Buffer bytes, bool copy) { ApplyDataSteam(std::move(bytes), copy); }
  /// Goes on where `baseStream` stands.
  DataStream(DataStream& baseStream, bool copy);

  /// Makes a buffer with room for `bufferSize` bytes of values, unless there is one.
  void ReadyStream(int bufferSize);

  /// Takes over a whole stream, header included; false when it is too short to be one. Without
  /// `copy`, writes go into `newData` until the stream has to grow.
  bool ApplyDataSteam(Buffer newData, bool copy);

  /// Writes the first `amount` bytes at the position, or all when `amount` is 0 or too large.
  void AddData(ByteSpan bytes, int amount = 0);
  void AddData(uint8_t byte) { AddData(ByteSpan(&byte, 1)); }

  /// Drops the values and keeps the buffer, the byte order and the flag.
  void ClearStream();

  /// The live buffer, with its header brought up to date. It may be longer than `DataSize`.
  const Buffer& DataBuffer();

  /// The position counted from the first value; -1 without a buffer.
  int BufferPoint() const;
  void SetBufferPoint(int point);
  /// The position counted from the start of the header.
  int RawBufferPoint() const { return static_cast<int>(bufferPoint); }
  /// Meaningful bytes, header included.
  int DataSize() const { return static_cast<int>(dataSize); }

  uint8_t Flag() const { return DataAt(HEADER_TYPE_START); }
  void SetFlag(uint8_t flag);

  /// The byte at a raw offset, or 0 outside the buffer.
  uint8_t DataAt(int index) const;

  /// Whether numbers behind this byte-order marker are reversed on this machine.
  static bool IsForeignOrder(uint8_t marker);

 protected:
  /// Turns one number from the host's byte order to the stream's, or back.
  void FlipIfForeign(std::span<uint8_t> number) const;

  size_t BytesLeft() const { return dataSize > bufferPoint ? dataSize - bufferPoint : 0; }

  Buffer data;
  size_t bufferPoint = 0;

 private:
  void GrowTo(size_t size);

  bool dataNeedsFlipped = false;
  uint32_t dataSize = 0;
  bool dataSizeChange = false;  ///< The header's amount is out of date.
};

}  // namespace skerwind
