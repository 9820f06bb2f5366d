#pragma once

#include <string>

#include "game/prelude.h"

namespace skerwind {

/// A record that is the whole of a save file.
class ISaveGameObject {
 public:
  virtual ~ISaveGameObject() = default;

  /// Throws for a record that has no use for it.
  virtual void PostCreate(const std::string& fileName) = 0;
  virtual std::string FileName() const = 0;
};

}  // namespace skerwind
