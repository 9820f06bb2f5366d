#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/content/node.h"
#include "engine/core/reflect.h"

namespace engine {

class ObjectScope;

/// Reads values from content by their declarations, as docs/content.md describes. Whatever does not
/// fit throws a `ContentError`.
class ValueReader {
 public:
  /// Without a scope, references can name assets and templates but no scene objects.
  explicit ValueReader(const ObjectScope* scope = nullptr) : scope(scope) {}

  template <class T>
  void Read(const Node& node, T& value) {
    ReadValue(node, TypeOf<T>(), &value);
  }
  template <class T>
  T Read(const Node& node) {
    T value{};
    Read(node, value);
    return value;
  }

  void ReadValue(const Node& node, const Type& type, void* value);

  /// Reads a whole instance, through its class's own reader if it has one.
  void ReadInstance(const Node& node, const Class& instanceClass, void* instance);

  /// Reads the declared fields and shorthands that `node` names, passing over the keys in `skip`.
  template <class T>
  void ReadFields(const Node& node, T& instance,
                  std::initializer_list<std::string_view> skip = {}) {
    ReadFields(node, ClassOf<T>(), &instance, skip);
  }
  void ReadFields(const Node& node, const Class& instanceClass, void* instance,
                  std::initializer_list<std::string_view> skip);

 private:
  void ReadRecord(const Node& node, const RecordType& type, void* value);
  void ReadList(const Node& node, const ListType& type, void* list);
  void ReadMap(const Node& node, const MapType& type, void* map);
  void ReadShared(const Node& node, const SharedType& type, void* pointer);
  void ReadRef(const Node& node, const RefType& type, void* ref);
  void ReadEvent(const Node& node, const EventType& type, void* event);
  Binding ReadBinding(const Node& node, const EventType& type);
  std::vector<Object*> Candidates(const Node& node, std::string_view reference);

  const ObjectScope* scope;
};

}  // namespace engine
