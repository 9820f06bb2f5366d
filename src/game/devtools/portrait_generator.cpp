/*
 * Builds the row of characters with nested routines spread over many frames. OnStart gathers the
 * base characters' parts by name and starts Generate, which steps each character's routine itself,
 * logging a message and waiting a frame at each step. GenerateRoutine copies a base character, and
 * Swap replaces its parts in place from the top level down. Replaced parts linger until the end of
 * the frame, so lookups in the copy have to filter them out.
 */
#include "game/devtools/portrait_generator.h"

#include "engine/core/clone.h"
#include "engine/core/lifetime.h"
#include "engine/core/scene_object.h"
#include "engine/math/random.h"

namespace skerwind {
namespace {

/// Destroyed itself, or below an object that is: it goes at the end of the frame.
bool Doomed(Ref<Transform> part) {
  for (Ref<Transform> at = part; at; at = at->Parent())
    if (at->sceneObject->IsDoomed()) return true;
  return false;
}

/// Every active transform from `character` down, itself included, named `name`; those being
/// destroyed this frame are gone already.
std::vector<Ref<Transform>> PartsNamed(Ref<Transform> character, std::string_view name) {
  std::vector<Ref<Transform>> parts;
  for (const Ref<Transform>& part : character->GetComponentsInChildren<Transform>())
    if (part->sceneObject->Name() == name && !Doomed(part)) parts.push_back(part);
  return parts;
}

/// The children of `part` that are not on their way out.
std::vector<Ref<Transform>> LiveChildren(Ref<Transform> part) {
  std::vector<Ref<Transform>> children = part->Children();
  std::erase_if(children,
                [](const Ref<Transform>& child) { return child->sceneObject->IsDoomed(); });
  return children;
}

}  // namespace

DECLARE(PortraitGenerator) { FIELDS(baseCharacterContainer); }

PortraitGenerator::PartCollection PortraitGenerator::PartCollection::Of(Ref<Transform> character) {
  PartCollection collection;
  for (const Ref<Transform>& part : character->GetComponentsInChildren<Transform>())
    collection.dict[part->sceneObject->Name()].push_back(part);
  return collection;
}

size_t PortraitGenerator::PartCollection::Count(std::string_view name) const {
  const auto found = dict.find(name);
  return found == dict.end() ? 0 : found->second.size();
}

void PortraitGenerator::OnStart() {
  // Swap reads the collections, so they must be filled before the routine starts.
  CollectParts();
  task = StartRoutine(Generate());
}

void PortraitGenerator::CollectParts() {
  if (!baseCharacterContainer) Fail("the portrait generator has no base characters");
  partCollections.clear();
  for (const Ref<Transform>& character : baseCharacterContainer->Children())
    partCollections.push_back(PartCollection::Of(character));
}

Routine<> PortraitGenerator::Generate() {
  generated = SceneObject::Create("GeneratedCharacters", transform)->transform;
  Vec3 position = kZero;
  for (int made = 0; made < kCharacterCount; ++made) {
    Routine<GenInfo> character = GenerateRoutine(generated, position);
    // GenerateRoutine yields nothing of its own; the messages logged here come from Swap.
    while (character.Step()) {
      Log::Info("{}", character.Current().Text());
      co_yield NextFrame{};
    }
    // Character i stands at x = 3i, so the last of the hundred is at 297.
    position.x += kSpacing;
  }
}

Routine<GenInfo> PortraitGenerator::GenerateRoutine(Ref<Transform> parent, Vec3 localPosition) {
  const std::vector<Ref<Transform>> bases = baseCharacterContainer->Children();
  if (bases.empty()) co_return;
  const Ref<Transform> source = bases[Random::Range(0, static_cast<int>(bases.size()))];
  const Ref<Transform> character = Instantiate(source, parent);
  character->sceneObject->SetName(source->sceneObject->Name());
  character->SetLocalPosition(localPosition);
  co_await Swap(character, character);
}

Routine<GenInfo> PortraitGenerator::Swap(Ref<Transform> character, Ref<Transform> part) {
  for (const Ref<Transform>& child : LiveChildren(part)) {
    const std::string name = child->sceneObject->Name();
    co_yield GenInfo("Finding " + name);
    // The search covers the whole character, not just `part`, so same-named parts under different
    // parents, such as a hand on each arm, are replaced together.
    const std::vector<Ref<Transform>> siblings = PartsNamed(character, name);
    const int count = static_cast<int>(partCollections.size());
    // Each collection is tried at most once from a random start, wrapping round: with 4
    // collections and start 3 the order is 3, 0, 1, 2. The first with the same number of parts is
    // taken, so that part k can replace sibling k; if none fits, the old parts stay.
    const int start = Random::Range(0, count);
    for (int tried = 0; tried < count; ++tried) {
      const PartCollection& collection = partCollections[(start + tried) % count];
      if (collection.Count(name) != siblings.size()) continue;
      co_yield GenInfo("Swapping " + name);
      const std::vector<Ref<Transform>>& parts = collection.dict.find(name)->second;
      for (size_t k = 0; k < siblings.size(); ++k) {
        const Ref<Transform>& old = siblings[k];
        const Ref<Transform> copy = Instantiate(parts[k], old->Parent());
        // Later lookups go by name, so the copy must carry the old part's name.
        copy->sceneObject->SetName(name);
        copy->SetLocalPosition(old->LocalPosition());
        copy->SetLocalScale(old->LocalScale());
        copy->SetLocalRotation(old->LocalRotation());
        // Keeps the order among siblings, on which the pairing by index rests.
        copy->SetSiblingIndex(old->SiblingIndex());
        Log::Info("Destroying old {}", old->sceneObject->Name());
        Destroy(old->sceneObject);
      }
      break;
    }
  }
  // The children are read anew because the loop above may have put copies in their place. Going
  // down into those copies lets a part from one base character receive smaller parts from another.
  for (const Ref<Transform>& child : LiveChildren(part)) co_await Swap(character, child);
}

}  // namespace skerwind
