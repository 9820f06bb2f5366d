/*
 * Stores strings and byte arrays behind an int32 count, as DataReader's ReadString and ReadData
 * expect them.
 */
#include "game/platform/net/data_writer.h"

#include "engine/core/utf16.h"

namespace skerwind {

void DataWriter::WriteString(std::string_view text) {
  const std::u16string units = ToUtf16(text);
  WriteInt32(units.size());
  for (const char16_t unit : units) WriteChar(unit);
}

void DataWriter::WriteData(ByteSpan bytes) {
  WriteInt32(bytes.size());
  AddData(bytes);
}

void DataWriter::WriteData(DataStream& stream) {
  const Buffer buffer = stream.DataBuffer();
  // The array may be longer than the part in use.
  WriteData(buffer ? ByteSpan(*buffer).first(stream.DataSize()) : ByteSpan());
}

}  // namespace skerwind
