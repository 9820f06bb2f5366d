#pragma once

#include <optional>

#include "game/platform/net/data_writer.h"

namespace skerwind {

class DataReader;

/// A record that travels as a data stream. It keeps its stream, and writes it anew only after a
/// change.
class PlatformDataWrapper {
 public:
  virtual ~PlatformDataWrapper() = default;

  /// The stream's flag byte, which survives every refresh.
  uint8_t Flag() const { return dataStream ? dataStream->Flag() : 0; }
  void SetFlag(uint8_t flag);

  bool Dirty() const { return dirty; }
  void SetDirty(bool value) { dirty = value; }

  void RefreshMessage();
  DataWriter& Message();
  /// The live buffer, which may be longer than `RawMessageSize`.
  DataStream::Buffer RawMessage() { return Message().DataBuffer(); }
  int RawMessageSize() { return Message().DataSize(); }
  Bytes CopyMessage();

  void ApplyData(DataReader& reader) { Deserialize(reader); }

 protected:
  virtual void Serialize(DataWriter& writer) {}
  virtual void Deserialize(DataReader& reader) {}

  /// Stores a serialised field, and marks the record dirty if that changes it.
  template <class T>
  void Change(T& field, T value) {
    dirty = dirty || field != value;
    field = std::move(value);
  }

 private:
  std::optional<DataWriter> dataStream;
  bool dirty = true;
};

}  // namespace skerwind
