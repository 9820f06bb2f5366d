#pragma once

#include <optional>
#include <string>

#include "engine/core/reflect.h"
#include "game/prelude.h"

namespace skerwind {

/// A name that is turned into an id when that is first needed. Content writes just the name, and a
/// subclass needs no declaration of its own.
class LookupReference {
 public:
  REFLECT(LookupReference);

  LookupReference() = default;
  LookupReference(std::string name) : name(std::move(name)) {}
  LookupReference(const char* name) : name(name) {}
  virtual ~LookupReference() = default;

  const std::string& Name() const { return name; }
  int Id() const {
    if (!id) id = GetId();
    return *id;
  }
  operator int() const { return Id(); }

  /// "name (id)".
  virtual std::string ToString() const;

 protected:
  virtual int GetId() const = 0;

 private:
  std::string name;
  mutable std::optional<int> id;
};

}  // namespace skerwind
