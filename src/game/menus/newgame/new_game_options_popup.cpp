/*
 * Gathers the settings and heroes for a new campaign and starts it. Initialize builds the rows and
 * pairs the two hero cards; Open loads the player's saved preferences into the fields that the
 * rows read and write. The Begin button and the typed seed both lead to NewGame, which deletes the
 * overwritten save if there is one and then runs StartCampaign. That stores the preferences,
 * creates the campaign and moves the cards' heroes into it. Opening depends on Initialize having
 * set the shared instance.
 */
#include "game/menus/newgame/new_game_options_popup.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/canvas/rect_transform.h"
#include "engine/content/content.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/math/random.h"
#include "game/foundation/audio/sound_id.h"
#include "game/foundation/audio/sound_wrapper.h"
#include "game/gameflow/level/level_pauser.h"
#include "game/gameflow/meta_menu_helpers.h"
#include "game/gameflow/states/stack.h"
#include "game/gameflow/states/state.h"
#include "game/heroes/hero_definition.h"
#include "game/heroes/upgrades/hero_upgrade_type.h"
#include "game/input/menus/ui_navigable.h"
#include "game/menus/newgame/new_game_hero_selector.h"
#include "game/platform/events/platform_events.h"
#include "game/profile/profile.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/render/canvas/ui_visibility.h"
#include "game/uikit/layout/child_layouts.h"
#include "game/uikit/menus/modal_overlay.h"
#include "game/uikit/visibility/ui_behavior_delegates.h"

namespace {
// Texts and sounds named below.
const engine::RequireContent kNamedHere[] = {
    {engine::RequireContent::Kind::Text, "SETTINGS/DIFFICULTY/NAME"},
    {engine::RequireContent::Kind::Text, "SETTINGS/ALLOW_REPLAY_LEVEL"},
    {engine::RequireContent::Kind::Text, "SETTINGS/TUTORIAL"},
    {engine::RequireContent::Kind::Text, "UI/SAVE_LOAD/BEGIN"},
    {engine::RequireContent::Kind::Sound, "Mus/NewCampaign"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/NewGameEasy"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/NewGameHard"},
    {engine::RequireContent::Kind::Sound, "UI/Menu/NewGameVeryHard"}};
}  // namespace

namespace skerwind {

DECLARE(NewGameOptionsPopup) {
  FIELDS(settingsContainer, buttonContainer, rootTransform, maxWidthReference, maxWidthControl);
  OPERATIONS(HandleClickOff, HandleTabLeft, HandleTabRight, HandleEnterSeedButton);
}

namespace {

/// The white space that may stand around a typed number.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Narrows the view without copying, so the result lives only as long as the caller's text. Text
// that is all blanks ends up empty, which both parsers refuse.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads the digits after the prefix, in either case, as 32 bits: "1F" gives 31 and "FFFFFFFF"
// gives -1. Empty text or a foreign character gives no value.
std::optional<int> ParseHex(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value * 16 + static_cast<uint64_t>(digit);
    // Checking after each digit keeps the 64-bit value from overflowing, however long the text is.
    // "100000000" is refused at its ninth digit, while leading zeros do no harm.
    if (value > UINT32_MAX) return std::nullopt;
  }
  // The top half of the range is the negative numbers of the same bits.
  return static_cast<int>(static_cast<uint32_t>(value));
}

// Accepts one optional sign directly before the digits, so "+5" gives 5 but "- 5" is refused, as
// is a sign on its own.
std::optional<int> ParseDecimal(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The bound is one above INT32_MAX because the sign is applied later: "-2147483648" must get
    // through the loop. The range check after it then refuses the same digits without the minus.
    if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

// The prefix must be lower case and stand at the very start. With a blank before it the text goes
// to the decimal parser, which stops at the x; blanks after the prefix are trimmed.
std::optional<int> NewGameOptionsPopup::ParseSeed(std::string_view text) {
  if (text.starts_with("0x")) return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

int NewGameOptionsPopup::DrawSeed() { return Random::Range(INT32_MIN, INT32_MAX); }

// Does nothing until Initialize has set the instance. The argument is the save that the new
// campaign will replace, or null when there is none.
void NewGameOptionsPopup::OpenMenu(Shared<CampaignSaveMeta> overwriting) {
  if (instance) instance->Open(std::move(overwriting));
}

void NewGameOptionsPopup::Initialize() {
  GeneratedMenu::Initialize();
  instance = this;
  visibility = rootTransform ? rootTransform->GetComponent<IUIVisibility>() : nullptr;
  if (visibility) visibility->SetVisible(false, true);

  // The row's value is cast straight to and from Difficulty, so the labels must stand in the order
  // of the enum. None has to keep its place at the front, or the other names would shift by one.
  std::vector<std::string> labels;
  for (const Difficulty d : {Difficulty::None, Difficulty::Easy, Difficulty::Normal,
                             Difficulty::Hard, Difficulty::VeryHard})
    labels.push_back(DifficultyLocTerm(d));
  difficultySetting = AddMultiSelectWidget("SETTINGS/DIFFICULTY/NAME", labels, true,
                                           {this, [this] { return static_cast<int>(difficulty); }},
                                           {this,
                                            [this](int value) {
                                              difficulty = static_cast<Difficulty>(value);
                                              return true;
                                            }},
                                           settingsContainer);
  if (difficultySetting) {
    // Starting at 1 keeps None out of the player's reach. The top is provisional: Open lowers it
    // to the hardest level the profile allows.
    difficultySetting->SetMinMax(1, static_cast<int>(Difficulty::VeryHard));
    difficultySetting->SetSuccessAudio(SoundID::settingChange);
  }
  // The two flags: each row writes its own field.
  for (const auto& [term, field] : {std::pair{"SETTINGS/ALLOW_REPLAY_LEVEL", &allowReplayLevel},
                                    {"SETTINGS/TUTORIAL", &tutorial}}) {
    // The callbacks copy this pointer to a member, which stays valid for as long as the popup
    // lives, whereas the loop's own variables are gone after the pass.
    bool* value = field;
    const Ref<BoolWidget> row = AddBoolWidget(term, {this, [value] { return *value; }},
                                              {this,
                                               [value](bool next) {
                                                 *value = next;
                                                 return true;
                                               }},
                                              settingsContainer);
    if (row) row->SetSuccessAudio(SoundID::settingChange);
  }
  if (const Ref<ButtonWidget> begin =
          AddButton("UI/SAVE_LOAD/BEGIN", {this, &Self::HandleOKButton}, buttonContainer)) {
    begin->SetSuccessAudio(newGame);
    defaultNavigable = begin->GetComponentInChildren<IUINavigable>();
  }
  if (maxWidthReference) {
    if (const Ref<UiBehaviorDelegates> delegates =
            maxWidthReference->GetComponent<UiBehaviorDelegates>())
      delegates->onDimensionsChange.Add(this, &Self::OnRectTransformDimensionsChange);
  }

  heroSelectors =
      rootTransform ? rootTransform->GetComponentsInChildren<NewGameHeroSelector>(Inactive::Include)
                    : std::vector<Ref<NewGameHeroSelector>>{};
  // The cards work as a pair, so with fewer than two neither is initialised and MaybeSetupHeroes
  // returns early. The order in which they are found decides which is card 0, the left one.
  if (heroSelectors.size() >= 2) {
    heroSelectors[0]->Init(this, heroSelectors[1], 0);
    heroSelectors[1]->Init(this, heroSelectors[0], 1);
  }
  PlatformEvents::OnGameSetup.Add(this, &Self::OnGameSetup);
}

void NewGameOptionsPopup::OnGameSetup() {
  MaybeSetupHeroes();
  // Game setup can come round more than once. The heroes are offered a rebuild each time, but the
  // exchange lets only the first call subscribe, so handlers do not pile up.
  if (std::exchange(subscribedToMeta, true)) return;
  if (const Ref<Stack> stack = Stack::Instance(); stack && stack->stateMeta) {
    stack->stateMeta->OnActivate.Add(this, &Self::MaybeSetupHeroes);
    // The panel stays open beneath the new campaign's loading screen, and goes with the menus.
    stack->stateMeta->OnDeactivate.Add(this, [this] {
      if (IsOpen()) CloseMenu();
    });
  }
}

void NewGameOptionsPopup::MaybeSetupHeroes() {
  if (heroSelectors.size() < 2 || !Profile::userSave) return;
  const MetaInventory& inventory = *Profile::userSave->inventory;
  // One draw serves both cards, and the fixed offset gives the second a different seed. A card
  // that still holds its hero ignores the seed it gets.
  const int seed = DrawSeed();
  heroSelectors[0]->MaybeSetupHeroes(seed, inventory.startingTraits, inventory.startingItems);
  // Wraps in 32 bits, as the game's arithmetic does.
  const int second = static_cast<int>(static_cast<uint32_t>(seed) + kSecondCardSeedOffset);
  heroSelectors[1]->MaybeSetupHeroes(second, inventory.startingTraits, inventory.startingItems);
}

void NewGameOptionsPopup::Open(Shared<CampaignSaveMeta> slot) {
  MaybeInitialize();
  // Re-arms the start: NewGame sets this flag and ignores further calls while it is set.
  starting = false;
  overwriting = std::move(slot);
  if (Profile::userSave) {
    const UserSave& save = *Profile::userSave;
    // A stored preference above the allowed maximum is lowered to it: with Hard saved and Normal
    // the maximum, the row opens on Normal.
    difficulty = std::min(save.maxDifficulty, save.campaignPrefs.difficulty);
    // The profile stores the opposite sense, so the flag is negated here and again in
    // StartCampaign.
    tutorial = !save.campaignPrefs.skipTutorial;
    allowReplayLevel = save.campaignPrefs.allowReplays;
  }
  sceneObject->SetActive(true);
  if (visibility) visibility->SetVisible(true, false);
  ForceChildLayoutUpdates(*transform);
  if (difficultySetting && Profile::userSave)
    difficultySetting->SetMinMax(1, static_cast<int>(Profile::userSave->maxDifficulty));
  // Runs before the cards are told of the opening. It clears their needsReset, so they refresh
  // their lists without throwing away the picks just made.
  MaybeSetupHeroes();
  if (Profile::userSave) {
    const MetaInventory& inventory = *Profile::userSave->inventory;
    for (const Ref<NewGameHeroSelector>& card : heroSelectors)
      card->OnParentMenuOpened(inventory.startingTraits, inventory.startingItems);
  }
  // Comes after the fields and the difficulty range are set, since the rows read their values
  // through getters.
  ForceUpdateAll();
  GeneratedMenu::OpenMenu();
}

void NewGameOptionsPopup::CloseMenu() {
  if (visibility) visibility->SetVisible(false, false);
  // Forgets the slot, so that a panel closed without starting leaves that save alone.
  overwriting = nullptr;
  for (const Ref<NewGameHeroSelector>& card : heroSelectors) card->OnParentMenuClosed();
  GeneratedMenu::CloseMenu();
}

// Takes the smaller of the reference's width and the parent's, so the panel cannot outgrow its
// parent: a reference of 1200 in a parent of 900 gives 900. Axis 0 is the horizontal one.
void NewGameOptionsPopup::OnRectTransformDimensionsChange() {
  if (!maxWidthReference || !maxWidthControl) return;
  float width = maxWidthReference->Size().x;
  if (const RectTransform* parent = maxWidthControl->ParentRect())
    width = std::min(width, parent->Size().x);
  maxWidthControl->SetSize(0, width);
}

bool NewGameOptionsPopup::HandleOKButton() {
  NewGame(DrawSeed());
  return true;
}

void NewGameOptionsPopup::HandleEnterSeedButton() {
  const Ref<ModalOverlay> dialog = ModalOverlay::GetInstance();
  if (!dialog) return;
  dialog->InitializeTextInput("New Campaign",
                              "Enter a campaign seed as decimal or hex (starting 0x)", "Seed",
                              {this, &Self::ProcessSeed}, true);
}

// False reports text that is not a seed, and no campaign is started then.
bool NewGameOptionsPopup::ProcessSeed(std::string seedStr) {
  const std::optional<int> seed = ParseSeed(seedStr);
  if (!seed) return false;
  NewGame(*seed);
  return true;
}

void NewGameOptionsPopup::NewGame(int seed) {
  // A second press while the first campaign is being made would make another, in a slot of its
  // own; the panel stays open beneath the loading screen until the menus close it.
  if (std::exchange(starting, true)) return;
  // The exchange empties the member, so the slot is handed over for deletion once. The campaign
  // starts from the deletion's callback rather than beside it, and the seed is captured by value
  // because that callback may outlive this call.
  if (const Shared<CampaignSaveMeta> slot = std::exchange(overwriting, nullptr)) {
    MetaMenuHelpers::DeleteSave(slot, {this, [this, seed] { StartCampaign(seed); }});
    return;
  }
  StartCampaign(seed);
}

void NewGameOptionsPopup::StartCampaign(int seed) {
  if (!Profile::userSave) {
    Log::Error("A campaign cannot start before the profile is read");
    return;
  }
  // Stored before the campaign is made; the next Open reads these choices back.
  Profile::userSave->campaignPrefs = {difficulty, !tutorial, allowReplayLevel};
  // Normal plays nothing beyond the Begin button's own sound. None, or a value outside the enum,
  // throws before a campaign is created.
  switch (difficulty) {
    case Difficulty::Easy:
      SoundWrapper::PostEvent(newGameEasy);
      break;
    case Difficulty::Normal:
      break;
    case Difficulty::Hard:
      SoundWrapper::PostEvent(newGameHard);
      break;
    case Difficulty::VeryHard:
      SoundWrapper::PostEvent(newGameVeryHard);
      break;
    default:
      throw std::logic_error(fmt::format("Unknown difficulty '{}'", EnumName(difficulty)));
  }
  const Shared<CampaignSave> campaign = Profile::CreateNewCampaign(seed);
  // The campaign's heroes come from the cards alone. Clearing first also makes the ids given out
  // below start at 0.
  campaign->heroes.clear();
  campaign->heroes.reserve(2);
  for (const Ref<NewGameHeroSelector>& card : heroSelectors)
    TransferHeroToCampaign(*card, *campaign);
  MetaMenuHelpers::NewGame(campaign);
}

// Moves one card's hero into the campaign together with its trait and item. A card without a hero
// adds nothing, and extraction leaves the card due for a fresh one.
void NewGameOptionsPopup::TransferHeroToCampaign(NewGameHeroSelector& card,
                                                 CampaignSave& campaign) {
  Ref<HeroUpgradeDefinition> trait;
  Ref<HeroUpgradeDefinition> item;
  const Shared<HeroDefinition> hero = card.ExtractHero(trait, item);
  if (!hero) return;
  // A consumable goes to the campaign's shared inventory instead of the hero. The item is then
  // cleared, or the hero would be given it as well.
  if (item && item->TypeEnum() == HeroUpgradeTypeEnum::Consumable) {
    campaign.inventory.push_back(SerializableHeroUpgrade::Of(item, 0));
    item = nullptr;
  }
  hero->SetupHeroState(true, trait, {}, item);
  // Taken before the push, so the id equals the hero's position: 0 for the first, 1 for the
  // second. If the first card gives no hero, the second card's gets 0.
  hero->id = static_cast<int>(campaign.heroes.size());
  campaign.heroes.push_back(hero);
}

void NewGameOptionsPopup::HandleClickOff() { HandleBackButton(); }

// The settings lie between the two cards: left leads to card 0 and right to card 1, the reverse of
// the way back in the card's HandleTab.
void NewGameOptionsPopup::HandleTabLeft() {
  if (!heroSelectors.empty()) heroSelectors[0]->OpenMenu();
}

void NewGameOptionsPopup::HandleTabRight() {
  if (heroSelectors.size() > 1) heroSelectors[1]->OpenMenu();
}

// Moves the focus among the popup's own elements and leaves the cards out, as those are reached
// with the tab buttons. With no focus, or with focus inside a card, it goes to the default element
// whatever the direction.
void NewGameOptionsPopup::Navigate(Vec2 direction) {
  const Ref<IUINavigable> current = GetCurrentNavigable();
  const auto inACard = [](const Ref<IUINavigable>& navigable) {
    return navigable->GetTransform()->GetComponentInParent<NewGameHeroSelector>(Inactive::Include);
  };
  if (!current || inACard(current)) {
    FocusOn(GetDefaultNavigable());
    return;
  }
  // The focused element gets the direction first; if it uses it, the focus stays where it is.
  if (current->ConsumeNavigation(direction)) return;
  RefreshNavigables();
  const Vec3 at = NavigableExtensions::GetPosition(*current);
  // Starting from the lowest float lets even a negative weight win when nothing better exists. The
  // comparison is strict, so of two equal candidates the earlier one stays.
  float bestWeight = std::numeric_limits<float>::lowest();
  Ref<IUINavigable> best;
  for (const Ref<IUINavigable>& candidate : Navigables()) {
    if (!candidate || candidate == current || !candidate->IsNavigable() || inACard(candidate))
      continue;
    const Vec3 to = NavigableExtensions::GetPosition(*candidate);
    const float weight = GetWeight({at.x, at.y}, {to.x, to.y}, Normalized(direction));
    if (weight > bestWeight) {
      bestWeight = weight;
      best = candidate;
    }
  }
  if (best) {
    FocusOn(best);
  } else if (!HandleNavigationFail(current, direction)) {
    // The error sound is the last resort, for when no candidate was found and the failure handler
    // did not deal with it either.
    SoundWrapper::PostEvent(SoundID::uiError);
  }
}

// Prefers the last focused element while it can still take focus, then the Begin button, then the
// base menu's choice.
Ref<IUINavigable> NewGameOptionsPopup::GetDefaultNavigable() {
  if (const Ref<IUINavigable> last = GetLastNavigable(); last && last->IsNavigable()) return last;
  if (defaultNavigable) return defaultNavigable;
  return GeneratedMenu::GetDefaultNavigable();
}

// The base class clears first; whatever still sits in the two containers is then destroyed,
// including children that were not made as widgets.
void NewGameOptionsPopup::ClearWidgets() {
  GeneratedMenu::ClearWidgets();
  for (const Ref<Transform>& container : {settingsContainer, buttonContainer}) {
    if (!container) continue;
    for (const Ref<Transform>& child : container->Children()) Destroy(child->sceneObject);
  }
}

}  // namespace skerwind
