#pragma once

#include "engine/gfx/shading/property_id.h"
#include "game/prelude.h"

namespace skerwind {

/// The name of a shader property, which stands wherever a `PropertyId` is wanted. Content writes it
/// as plain text.
class ShaderId {
 public:
  REFLECT(ShaderId);

  static const ShaderId mainTexId;
  static const ShaderId colorId;

  ShaderId() = default;
  ShaderId(const char* name) : name(name) {}
  ShaderId(std::string name) : name(std::move(name)) {}

  const std::string& Name() const { return name; }
  void SetName(std::string value) { *this = ShaderId(std::move(value)); }

  /// Looked up when first needed.
  PropertyId Id() const;
  operator PropertyId() const { return Id(); }

 private:
  std::string name;
  mutable std::optional<PropertyId> id;
};

}  // namespace skerwind
