/*
 * Keeps values in one byte array behind a header and moves a position through it. AddData writes,
 * growing the array and dataSize as needed; ApplyDataSteam adopts an existing array and notes
 * whether its numbers need flipping. The header's amount is written late, in DataBuffer, so the
 * array has to be fetched through that call before it is passed on.
 */
#include "game/platform/net/data_stream.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/platform/core/platform_log.h"

namespace skerwind {
namespace {

constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;
constexpr uint8_t kLittleEndianMarker = 0;
constexpr uint8_t kBigEndianMarker = 255;

using AmountBytes = std::array<uint8_t, sizeof(uint32_t)>;

}  // namespace

void Data::EndianFlip(std::span<uint8_t> data, uint32_t elementSize, uint32_t offset,
                      uint32_t totalElements) {
  // 64-bit, since 65536 elements of 65536 bytes would wrap to 0 in 32 bits and pass the size test.
  const uint64_t end = offset + uint64_t{elementSize} * totalElements;
  if (data.size() < end) return;
  for (uint64_t start = offset; start < end; start += elementSize) {
    std::ranges::reverse(data.subspan(start, elementSize));
  }
}

DataStream::DataStream(DataStream& baseStream, bool copy) {
  ApplyDataSteam(baseStream.DataBuffer(), copy);
  SetBufferPoint(baseStream.BufferPoint());
}

void DataStream::ReadyStream(int bufferSize) {
  if (data) return;
  data = std::make_shared<Bytes>(std::max(0, bufferSize) + HEADER_DATA_START);
  data->front() = kHostIsLittleEndian ? kLittleEndianMarker : kBigEndianMarker;
  bufferPoint = HEADER_DATA_START;
}

bool DataStream::ApplyDataSteam(Buffer newData, bool copy) {
  if (!newData || newData->size() < HEADER_DATA_START) return false;
  // Set before the amount is read, because FlipIfForeign goes by it.
  dataNeedsFlipped = IsForeignOrder(newData->front());
  bufferPoint = HEADER_DATA_START;

  AmountBytes amount;
  std::copy_n(newData->begin() + HEADER_DATA_AMOUNT, amount.size(), amount.begin());
  FlipIfForeign(amount);
  dataSize = std::bit_cast<uint32_t>(amount);
  if (dataSize > newData->size()) {
    platform::Debug::LogError(
        "[PD] Appling data with size larger then byte array | Thinks: {0} | Is: {1}", dataSize,
        newData->size());
    dataSize = newData->size();
  }

  // An amount below 6 still keeps the header. A copy drops the bytes past the amount; a shared
  // array keeps them.
  const auto end = newData->begin() + std::max<uint32_t>(dataSize, HEADER_DATA_START);
  data = copy ? std::make_shared<Bytes>(newData->begin(), end) : std::move(newData);
  return true;
}

void DataStream::AddData(ByteSpan bytes, int amount) {
  if (bytes.empty()) return;
  if (amount > 0 && static_cast<size_t>(amount) <= bytes.size()) bytes = bytes.first(amount);
  ReadyStream(bytes.size());
  GrowTo(bufferPoint + bytes.size());
  std::memmove(data->data() + bufferPoint, bytes.data(), bytes.size());
  bufferPoint += bytes.size();
  // Overwriting earlier values leaves the size alone: with 10 bytes in use, 2 written at raw
  // position 6 move it to 8 and dataSize stays 10.
  if (bufferPoint > dataSize) {
    dataSize = bufferPoint;
    dataSizeChange = true;
  }
}

void DataStream::GrowTo(size_t size) {
  if (data->size() >= size) return;
  // Whoever else holds the buffer keeps it as it was.
  if (data.use_count() > 1) data = std::make_shared<Bytes>(*data);
  data->resize(size);
}

void DataStream::ClearStream() {
  ReadyStream(0);
  // Old bytes stay in the array, but with the size back at 6 nothing is left to read.
  bufferPoint = dataSize = HEADER_DATA_START;
  dataSizeChange = true;
}

const DataStream::Buffer& DataStream::DataBuffer() {
  if (std::exchange(dataSizeChange, false)) {
    auto amount = std::bit_cast<AmountBytes>(dataSize);
    FlipIfForeign(amount);
    std::ranges::copy(amount, data->begin() + HEADER_DATA_AMOUNT);
  }
  return data;
}

int DataStream::BufferPoint() const { return std::max(-1, RawBufferPoint() - HEADER_DATA_START); }

void DataStream::SetBufferPoint(int point) {
  bufferPoint = static_cast<size_t>(std::max(0, point)) + HEADER_DATA_START;
}

void DataStream::SetFlag(uint8_t flag) {
  ReadyStream(0);
  (*data)[HEADER_TYPE_START] = flag;
}

uint8_t DataStream::DataAt(int index) const {
  return data && index >= 0 && index < std::ssize(*data) ? (*data)[index] : 0;
}

bool DataStream::IsForeignOrder(uint8_t marker) {
  // Any marker but 0 counts as big-endian: on a little-endian host 0 gives false and 255 gives
  // true.
  return (marker == kLittleEndianMarker) != kHostIsLittleEndian;
}

void DataStream::FlipIfForeign(std::span<uint8_t> number) const {
  if (dataNeedsFlipped) Data::EndianFlip(number, number.size(), 0, 1);
}

}  // namespace skerwind
