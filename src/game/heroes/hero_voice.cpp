/*
 * Registers a hero's sound set with reflection and picks the sound for an ability's level.
 * ThreeLevels builds default lists when a voice is constructed, and AtLevel later turns such a
 * list and a level into one sound name. The header's default names are repeated in a table here as
 * required content, so a changed default needs its entry changed too.
 */
#include "game/heroes/hero_voice.h"

#include <algorithm>
#include "engine/content/content.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Sound, "Sfx/Characters/01Select"},
    {engine::RequireContent::Kind::Sound, "UI/InGame/SquadLost"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/ArcheryFocus/Stop"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Land"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Spear/SpearsDown"},
    {engine::RequireContent::Kind::Sound, "Sfx/English/Spear/SpearsUp"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/ArcheryFocus/Start01"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/ArcheryFocus/Start02"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/ArcheryFocus/Start03"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/Plunge/Plunge01"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/Plunge/Plunge02"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/Plunge/Plunge03"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/GroundPound/Jump01"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/GroundPound/Jump02"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/GroundPound/Jump03"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/GroundPound/Land01"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/GroundPound/Land02"},
    {engine::RequireContent::Kind::Sound, "Sfx/Ability/GroundPound/Land03"}};
}  // namespace

namespace skerwind {

DECLARE(HeroVoice) {
  FIELDS(portraitSelectAudio, deathAudio, spearsDownSound, spearsUpSound, archeryFocusStartAudioId,
         archeryFocusStopAudioId, plungeJumpSounds, plungeLandSound, warhammerJumpSounds,
         warhammerLandSounds);
  // These strings must match the field names given to FIELDS above.
  declare.MarkFields(NamesContent{RequireContent::Kind::Sound},
                     {"portraitSelectAudio", "deathAudio", "spearsDownSound", "spearsUpSound",
                      "archeryFocusStartAudioId", "archeryFocusStopAudioId", "plungeJumpSounds",
                      "plungeLandSound", "warhammerJumpSounds", "warhammerLandSounds"});
}

// Levels count from 0 and are clamped at both ends: with three sounds, level 5 gives index 2 and
// level -1 gives index 0.
std::string HeroVoice::AtLevel(const ByLevel& sounds, int level) {
  // The clamp below needs a last index of at least 0, which an empty list does not have.
  if (sounds.empty()) return {};
  return sounds.at(std::clamp(level, 0, static_cast<int>(sounds.size()) - 1)).Name();
}

// The number follows the prefix directly, so "Jump" yields "Jump01", "Jump02" and "Jump03".
HeroVoice::ByLevel HeroVoice::ThreeLevels(const std::string& prefix) {
  ByLevel sounds;
  for (const char* number : {"01", "02", "03"}) sounds.emplace_back(prefix + number);
  return sounds;
}

}  // namespace skerwind
