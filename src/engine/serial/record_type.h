#pragma once

#include <bit>
#include <cstdint>

namespace engine::nrbf {

static_assert(std::endian::native == std::endian::little, "numbers are copied as they lie");

/// The first byte of each record.
enum class RecordType : uint8_t {
  Header = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  String = 6,
  BinaryArray = 7,
  TypedPrimitive = 8,
  Reference = 9,
  Null = 10,
  End = 11,
  Library = 12,
  ShortNullRun = 13,
  LongNullRun = 14,
  PrimitiveArray = 15,
  ObjectArray = 16,
  StringArray = 17,
};

constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

/// The shape of a `BinaryArray` with one dimension that starts at index 0.
constexpr uint8_t kSingleArrayShape = 0;

/// A string's length is written seven bits to a byte; the top bit says that another follows.
constexpr int kLengthBitsPerByte = 7;
constexpr uint8_t kLengthContinues = 0x80;

}  // namespace engine::nrbf
