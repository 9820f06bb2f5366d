/*
 * Remembers which messenger the game wants, as a class or a template name, and creates it when a
 * manager asks. Each failure on the way is logged and returns an empty Ref, which
 * CreateGameBasedUI answers with a GUISystemMessages.
 */
#include "game/platform/messages/platform_random.h"

#include "engine/content/assets.h"
#include "engine/core/clone.h"
#include "engine/core/world.h"
#include "game/platform/core/platform_log.h"
#include "game/platform/messages/gui_system_messages.h"

namespace skerwind::platform::Random {
namespace {

std::string gameBaseUIObject;
const Class* gameBaseUIScript = nullptr;

// After a reset neither choice is left, and the fallback is used until one is set again.
const RegisterSystem kForgetMessenger(Phase::Reset, [] {
  gameBaseUIObject.clear();
  gameBaseUIScript = nullptr;
});

Ref<PlatformSystemMessenger> AddFromClass(SceneObject& target, const Class& messengerClass) {
  // The static_cast below is not checked at run time, so this test has to come first.
  if (messengerClass.IsA(ClassOf<PlatformSystemMessenger>())) {
    return static_cast<PlatformSystemMessenger*>(target.AddComponentOfClass(messengerClass));
  }
  Debug::LogError(
      "[PlatformUtil] Dialog Setup Failed: Converting to PlatformSystemMessenger | Made: {0}",
      messengerClass.name);
  return {};
}

Ref<PlatformSystemMessenger> AddFromTemplate(SceneObject& target, const std::string& name) {
  // Reached only when no class was set, so an empty name means that nothing was chosen at all.
  if (name.empty()) {
    Debug::LogError(
        "[PlatformUtil] Dialog Setup Failed: No component or object found | Script: {0} | "
        "Object: {1}",
        "", name);
    return {};
  }
  const Ref<SceneObject> original = Assets::FindTemplate(name);
  if (!original) {
    Debug::LogError("[PlatformUtil] Dialog Setup Failed: Couldn't find object | Load: {0}", name);
    return {};
  }
  // The copy becomes a child of target, whereas AddFromClass puts the messenger on target itself.
  const auto messenger =
      Instantiate(original, target.transform)->GetComponent<PlatformSystemMessenger>();
  if (!messenger) {
    Debug::LogError(
        "[PlatformUtil] Dialog Setup Failed: Couldn't find PlatformSystemMessenger | On: {0}",
        name);
  }
  return messenger;
}

}  // namespace

void SetGameBasedUI(std::string templateName) { gameBaseUIObject = std::move(templateName); }

// Keeps only the address, so messengerClass must outlive the choice. A class wins over a template
// name, whichever was set last.
void SetGameBasedUI(const Class& messengerClass) { gameBaseUIScript = &messengerClass; }

Ref<PlatformSystemMessenger> CreateGameBasedUI(SceneObject& target) {
  // A class that fails does not lead to the template; it goes straight to the fallback.
  const Ref<PlatformSystemMessenger> chosen = gameBaseUIScript
                                                  ? AddFromClass(target, *gameBaseUIScript)
                                                  : AddFromTemplate(target, gameBaseUIObject);
  if (chosen) return chosen;
  Debug::LogError("[PlatformUtil] Dialog Setup Failed: Using GUI fallback | Made: {0}",
                  ClassOf<GUISystemMessages>().name);
  return target.AddComponent<GUISystemMessages>();
}

}  // namespace skerwind::platform::Random
