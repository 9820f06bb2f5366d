/*
 * Switches a label's best fit, and a set of alternative objects, by the player's language. The
 * label is re-evaluated whenever the Localize beside it reports a change, the objects on each
 * settings update; both also take their state once at set-up and unsubscribe on destruction.
 */
#include "game/menus/localize/localize_best_fitter.h"

#include <utility>

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/text/localization.h"
#include "game/profile/profile.h"

namespace skerwind {

DECLARE(LocalizeBestFitter) { FIELDS(bestFitLanguages); }

DECLARE(LocalizeSceneObject::LanguageMap) { FIELDS(target, languages); }

DECLARE(LocalizeSceneObject) { FIELDS(defaultTarget, overrides); }

void LocalizeBestFitter::OnGameAwake() {
  // OnStart calls this too; a second pass would subscribe to onLocalized twice.
  if (std::exchange(awake, true)) return;
  text = GetComponent<Text>();
  localize = GetComponent<Localize>();
  if (localize) localize->onLocalized.Add(this, &Self::OnLanguageChanged);
  OnLanguageChanged();
}

void LocalizeBestFitter::OnLanguageChanged() {
  if (!text) return;
  const UserSettings::Language current =
      UserSettings::GetLanguageEnumFromLocCode(Localization::Language());
  text->SetBestFit(std::ranges::find(bestFitLanguages, current) != bestFitLanguages.end());
}

void LocalizeBestFitter::OnDestroy() {
  if (localize) localize->onLocalized.RemoveAllOf(this);
}

void LocalizeSceneObject::OnStart() {
  UserSettings::onUpdated.Add(this, &Self::UpdateVisibility);
  if (Profile::userSettings) UpdateVisibility(*Profile::userSettings);
}

void LocalizeSceneObject::UpdateVisibility(UserSettings& settings) {
  bool any = false;
  for (const LanguageMap& entry : overrides) {
    const bool shown =
        std::ranges::find(entry.languages, settings.GetLanguage()) != entry.languages.end();
    if (entry.target) entry.target->SetActive(shown);
    // Several entries may list the same language, and all of them show. A match counts even when
    // its target is null, so the default hides then too.
    any = any || shown;
  }
  if (defaultTarget) defaultTarget->SetActive(!any);
}

void LocalizeSceneObject::OnDestroy() { UserSettings::onUpdated.RemoveAllOf(this); }

}  // namespace skerwind
