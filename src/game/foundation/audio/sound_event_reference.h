#pragma once

#include "game/foundation/access/lookup_reference.h"

namespace skerwind {

/// A sound event named by text, such as "UI/Popup". Its id is worked out once, at its first use.
class SoundEventReference : public LookupReference {
 public:
  using LookupReference::LookupReference;

  /// The empty name, which posts nothing.
  static const SoundEventReference none;

  /// Works the id out now. False for the empty name.
  bool ForceInit() const { return Id() != 0; }

 protected:
  int GetId() const override;
};

}  // namespace skerwind

// Most declarations hold one; sound_event_reference.cpp builds its description.
extern template const engine::Type& engine::TypeOf<skerwind::SoundEventReference>();
