#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "engine/core/transform.h"
#include "engine/input/key_code.h"
#include "game/gameflow/island/island.h"
#include "game/navigation/spots/nav_spot.h"
#include "game/navigation/spots/nav_spot_controller.h"
#include "game/navigation/spots/nav_spotter.h"
#include "game/profile/profile.h"
#include "game/profile/records/user_settings.h"
#include "game/squads/core/faction.h"
#include "game/squads/core/squad.h"
#include "game/squads/player/english_squad.h"
#include "game/squads/player/squad_selector.h"
#include "game/squads/raiders/pirate.h"
#include "game/units/agent.h"
#include "game/world/ships/longship.h"
#include "lab/battle_player.h"

namespace lab {
namespace {

using namespace engine;
using namespace skerwind;

/// Sends each squad to meet the raiders nearest to it: where their ship will beach while it sails
/// in, where they stand once ashore. It sees the level as a player sees the screen, and acts with
/// the mouse alone: a left click on a squad selects it, a right click on a spot sends it there.
class BotPlayer : public BattlePlayer {
 public:
  BotPlayer() = default;

  void Begin(BattleView&) override {
    if (Profile::userSettings) {
      Profile::userSettings->SetCursorBehaviour(UserSettings::CursorBehaviour::TwoButton);
    }
    orders.clear();
    pending = {};
    lastRaiders = -1;
    stalled = false;
  }

  void Step(BattleView& view) override {
    if (!view.running || view.paused || !view.island || !view.island->navSpotter) return;
    const Ref<SquadSelector> selector = SquadSelector::Instance();
    if (!selector) return;
    if (pending.squad) {
      FinishOrder(view, *selector);
      return;
    }
    // A selection left standing holds the level at a tenth of its pace, as a selected squad
    // does: an order that the game did not take (a click that met another squad, or a move it
    // refused) is let go, or a stand-off that the raiders give up after two minutes would take
    // twenty.
    if (selector->SelectedSquad()) {
      view.hands.Key(KeyCode::F);
      return;
    }
    const std::vector<Vec3> threats = Threats(view);
    if (threats.empty()) return;
    // A fight that has stood still for a while wants a closer look: from then on squads also
    // step onto spots beside their own.
    const int raiders =
        view.island->vikings ? static_cast<int>(view.island->vikings->agents.size()) : 0;
    if (raiders != lastRaiders) {
      lastRaiders = raiders;
      lastChange = view.gameSeconds;
    }
    stalled = view.gameSeconds - lastChange > kStallSeconds;
    std::vector<Ref<EnglishSquad>> squads = selector->Squads();
    std::vector<bool> taken(threats.size(), false);
    // Squads and raiders pair off nearest first, so that two squads do not chase one landing
    // while another lands unopposed.
    for (int round = 0; round < static_cast<int>(squads.size()); ++round) {
      float best = std::numeric_limits<float>::max();
      int bestSquad = -1, bestThreat = -1;
      for (size_t s = 0; s < squads.size(); ++s) {
        if (!squads[s] || !squads[s]->Selectable()) continue;
        for (size_t t = 0; t < threats.size(); ++t) {
          if (taken[t] && threats.size() >= squads.size()) continue;
          const float d = Distance(Where(*squads[s]), threats[t]);
          if (d < best) {
            best = d;
            bestSquad = static_cast<int>(s);
            bestThreat = static_cast<int>(t);
          }
        }
      }
      if (bestSquad < 0) break;
      taken[bestThreat] = true;
      const Ref<EnglishSquad> squad = squads[bestSquad];
      squads[bestSquad] = {};
      if (StartOrder(view, *selector, squad, threats[bestThreat])) return;
    }
  }

 private:
  struct Order {
    Ref<EnglishSquad> squad;
    Ref<NavSpot> spot;
  };

  static Vec3 Where(const EnglishSquad& squad) {
    const Ref<Agent> hero = squad.HeroAgent();
    return hero ? hero->transform->Position() : squad.bounds.center;
  }

  /// The raiders that are alive, on their ships or ashore: each living squad, and any raider
  /// still standing whose squad no longer counts as living, so that the last straggler is hunted
  /// down too.
  static std::vector<Vec3> Threats(const BattleView& view) {
    std::vector<Vec3> found;
    if (!view.island->vikings) return found;
    for (const Ref<Squad>& squad : view.island->vikings->livingSquads) {
      if (squad && squad->Alive()) found.push_back(squad->bounds.center + TowardTheBow(*squad));
    }
    for (const Ref<Agent>& agent : view.island->vikings->agents) {
      if (!agent || agent->IsDead()) continue;
      const Ref<Squad> squad = agent->squad;
      if (squad && squad->Alive() &&
          std::ranges::find(view.island->vikings->livingSquads, squad) !=
              view.island->vikings->livingSquads.end())
        continue;
      found.push_back(agent->transform->Position());
    }
    return found;
  }

  /// A crew still aboard its ships comes ashore over their bows, which a ship carries ahead of its
  /// middle, up to the beach: the crew is met there, half a hull ahead of where it stands.
  static Vec3 TowardTheBow(const Squad& squad) {
    Vec3 ahead(0);
    int aboard = 0;
    for (const Ref<Agent>& agent : squad.agents) {
      if (!agent || agent->IsDead()) continue;
      const Ref<Pirate> pirate = agent->GetComponent<Pirate>();
      const Ref<Longship> ship = pirate ? pirate->longship : Ref<Longship>();
      if (!ship) return Vec3(0);
      ahead += ship->transform->Forward() * (0.5f * ship->length());
      ++aboard;
    }
    return aboard > 0 ? ahead / static_cast<float>(aboard) : Vec3(0);
  }

  /// Selects the squad when it should go somewhere new; the move follows at the next step, once
  /// the game has answered the click.
  bool StartOrder(BattleView& view, SquadSelector& selector, Ref<EnglishSquad> squad, Vec3 threat) {
    NavSpot* spot = view.island->navSpotter->GetNavSpot(threat, true);
    // Another of the squads stands there already: this one takes the nearest free spot beside it,
    // rather than trading places back and forth.
    if (spot && spot->occupant && spot->occupant != squad->navSpotOccupant) {
      spot = view.island->navSpotter->GetNavSpot(threat, false);
    }
    if (!spot) return false;
    const Ref<NavSpot> held = squad->GetHeroNavSpot();
    Order& last = orders[squad.Get()];
    if (held.Get() == spot || last.spot.Get() == spot) return false;
    if (held && !stalled && Distance(held->navPos.Pos(), spot->navPos.Pos()) < 0.8f) return false;
    Vec2 at;
    if (!view.ToScreen(Where(*squad), at) || !OnScreen(view, at)) return false;
    if (selector.SelectedSquad() != squad) view.hands.Click(at, PointerButton::Left);
    pending = {squad, Ref<NavSpot>(spot)};
    return true;
  }

  void FinishOrder(BattleView& view, SquadSelector& selector) {
    const Order order = std::exchange(pending, {});
    if (!order.squad || !order.spot || selector.SelectedSquad() != order.squad) {
      if (selector.SelectedSquad()) view.hands.Key(KeyCode::F);
      return;
    }
    Vec2 at;
    if (!view.ToScreen(order.spot->navPos.Pos(), at) || !OnScreen(view, at)) {
      view.hands.Key(KeyCode::F);  // nothing to aim at: let the selection go
      return;
    }
    view.hands.Click(at, PointerButton::Right);
    orders[order.squad.Get()] = order;
  }

  static bool OnScreen(const BattleView& view, Vec2 at) {
    return at.x > 8 && at.y > 8 && at.x < view.screenSize.x - 8 && at.y < view.screenSize.y - 8;
  }

  /// Game seconds without a raider falling or landing after which the fight counts as stalled.
  static constexpr float kStallSeconds = 30;

  std::map<const EnglishSquad*, Order> orders;
  Order pending;
  int lastRaiders = -1;
  float lastChange = 0;
  bool stalled = false;
};

}  // namespace

// It plays the same way whatever the seed: the battle's own seed varies the level.
std::unique_ptr<BattlePlayer> MakeBotPlayer(uint32_t) { return std::make_unique<BotPlayer>(); }

}  // namespace lab
