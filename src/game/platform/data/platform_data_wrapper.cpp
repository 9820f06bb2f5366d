/*
 * Writes a record into its own stream on demand and hands out the result, rewriting only when the
 * record is dirty.
 */
#include "game/platform/data/platform_data_wrapper.h"

namespace skerwind {
namespace {

constexpr int kFirstBufferSize = 10;

}  // namespace

void PlatformDataWrapper::SetFlag(uint8_t flag) {
  // Making the stream here leaves `dirty` alone, so a new record's fields are still written at the
  // first refresh.
  if (!dataStream) dataStream.emplace(kFirstBufferSize);
  dataStream->SetFlag(flag);
}

void PlatformDataWrapper::RefreshMessage() {
  if (!dirty && dataStream) return;
  if (!dataStream) dataStream.emplace(0);
  // Clearing comes first so that the new fields replace the old ones.
  dataStream->ClearStream();
  Serialize(*dataStream);
  dirty = false;
}

DataWriter& PlatformDataWrapper::Message() {
  RefreshMessage();
  return *dataStream;
}

Bytes PlatformDataWrapper::CopyMessage() {
  const DataStream::Buffer buffer = RawMessage();
  return {buffer->begin(), buffer->begin() + RawMessageSize()};
}

}  // namespace skerwind
