#pragma once

#include <memory>
#include <string_view>

#include "engine/core/reflect.h"
#include "engine/serial/record_graph.h"

/// Turns declared records into object streams and back; docs/serial.md has the rules. Any thread
/// may do either, as far as the records' own constructors and hooks allow.
namespace engine {

/// The library that every class of ours belongs to in a stream.
inline constexpr std::string_view kStoredLibrary =
    "Skerwind, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

Bytes SerializeValue(const Type& type, void* root);
void DeserializeValue(const Type& type, void* root, ByteSpan bytes);

/// Writes a record, or a list of them, with all that it holds. Each record's `BeforeSave` hooks run
/// once, before its fields are looked at; the `AfterSave` hooks run when the stream is complete.
/// Throws `std::logic_error` for what could not be read back, such as a class without a stored
/// name.
template <class T>
Bytes Serialize(T& root) {
  return SerializeValue(TypeOf<T>(), &root);
}

/// Reads a stream whose root is a `T`. A declared field that the stream lacks is zero or empty,
/// whatever its initialiser says. `AfterRestore` hooks run once everything is linked, inner records
/// first, and what they throw is passed on. Any other stream throws `nrbf::FormatError`.
template <class T>
std::shared_ptr<T> Deserialize(ByteSpan bytes) {
  auto root = std::make_shared<T>();
  DeserializeValue(TypeOf<T>(), root.get(), bytes);
  return root;
}

}  // namespace engine
