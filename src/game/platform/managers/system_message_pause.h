#pragma once

#include "engine/core/component.h"
#include "game/prelude.h"

namespace skerwind {

/// Raises the platform pause while system messages cover the game. It lives beside a manager.
class SystemMessagePause : public Component {
 public:
  bool GUIActive() const { return guiActive; }
  /// It stays true for as long as a message is showing.
  void SetGUIActive(bool value);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool guiActive = false;
};

class NoneUtils final : public SystemMessagePause {};
class AndroidUtils final : public SystemMessagePause {};

}  // namespace skerwind
