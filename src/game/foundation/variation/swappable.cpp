/*
 * Reads a part's slot, variant and demands out of its name and moves one part into another's
 * place. What is read stays in mutable caches, so a later change of name or parent does not show
 * in values already read. A match needs equal swap keys, enough room and, where asked, the same
 * side. A replacement then takes over the old part's parent, sibling index and pose.
 */
#include "game/foundation/variation/swappable.h"

#include <cctype>

#include "game/foundation/scene/name_words.h"
#include "game/foundation/variation/part_name.h"
#include "game/render/psd_group.h"

namespace skerwind {
namespace {

bool IsPlaceholderWord(std::string_view word) {
  const auto lower = [](unsigned char c) { return std::tolower(c); };
  return std::ranges::equal(word, std::string_view("placeholder"), {}, lower);
}

}  // namespace

DECLARE(Swappable) { FIELDS(normX, normY, fittedX, fittedY, sameSideX, sameSideY); }

const std::vector<std::string>& Swappable::Words() const {
  if (splitName.empty()) splitName = WordsOfPart(*this);
  return splitName;
}

const std::string& Swappable::TagKey() const {
  if (!tagKey) tagKey = Words().empty() ? "" : Words().front();
  return *tagKey;
}

const std::optional<std::string>& Swappable::TagValue() const {
  // The outer optional says whether the variant was looked up, the inner one whether there is any.
  // A part without a variant is therefore not searched for again.
  if (!tagValue) {
    const std::optional<std::string> own = MarkedWord(Words(), '#');
    tagValue.emplace(own ? own : InheritedTagValue());
  }
  return *tagValue;
}

std::optional<std::string> Swappable::InheritedTagValue() const {
  for (Ref<Transform> above = transform->Parent(); above; above = above->Parent()) {
    // The nearest `Swappable` above settles it, even if its answer is no variant. Other objects on
    // the way count only when their names carry a "#word".
    if (const Ref<Swappable> part = above->GetComponent<Swappable>()) return part->TagValue();
    if (auto word = MarkedWord(SplitAtSpaces(above->Name()), '#')) return word;
  }
  return std::nullopt;
}

const std::string& Swappable::SwapKey() const {
  if (!swapKey) {
    const std::optional<std::string> kind = MarkedWord(Words(), '.');
    // Slot "Hair" with kind "Back" gives "Hair.Back", which does not match a plain "Hair". The key
    // is built from the slot of this moment, and a later change of `tagKey` does not alter it.
    swapKey = kind ? TagKey() + "." + *kind : TagKey();
  }
  return *swapKey;
}

const std::string& Swappable::ExtraKey() const {
  if (!extraKey) extraKey = MarkedWord(Words(), '$').value_or("");
  return *extraKey;
}

bool Swappable::IsPlaceholder() const {
  if (!isPlaceholder) isPlaceholder = std::ranges::any_of(Words(), IsPlaceholderWord);
  return *isPlaceholder;
}

const PropertyBank& Swappable::GetPropertyBank() const {
  if (!propertyBank) {
    // Built aside and stored only when complete: if a range in the name throws, the cache stays
    // empty and the next call tries again.
    PropertyBank bank;
    for (const Ref<GenOption>& option : GetComponents<GenOption>()) bank.Apply(*option);
    for (const std::string& word : Words()) ReadKeyedWord(word, bank);
    propertyBank = std::move(bank);
  }
  return *propertyBank;
}

void Swappable::ReadKeyedWord(const std::string& word, PropertyBank& bank) const {
  const size_t colon = word.find(':');
  if (colon == std::string::npos) return;
  const std::string key = word.substr(0, colon);
  const std::string rest = word.substr(colon + 1);
  // "Length:2-5" adds the range 2 to 5 for "Length", while "Style:Braid" has no dash and sets slot
  // and variant. Any dash after the colon makes the word a range, so a variant given this way
  // cannot contain one.
  const size_t dash = rest.find('-');
  if (dash == std::string::npos) {
    tagKey = key;
    tagValue.emplace(rest);
    return;
  }
  bank.AddRange(key, WholeNumberIn(Name(), rest.substr(0, dash)),
                WholeNumberIn(Name(), rest.substr(dash + 1)));
}

bool Swappable::CanBeReplacedBy(const Swappable& other) const {
  if (other.SwapKey() != SwapKey() || other.IsPlaceholder() || !HasRoomFor(other)) return false;
  // Local positions, so each side is judged relative to the part's own parent.
  const Vec3 here = transform->LocalPosition();
  const Vec3 there = other.transform->LocalPosition();
  return (!sameSideX || Sign(here.x) == Sign(there.x)) &&
         (!sameSideY || Sign(here.y) == Sign(there.y));
}

bool Swappable::HasRoomFor(const Swappable& other) const {
  const Ref<PsdGroup> place = GetComponent<PsdGroup>();
  const Ref<PsdGroup> newcomer = other.GetComponent<PsdGroup>();
  // Room can be measured only when both parts have a `PsdGroup`; otherwise anything fits.
  if (!place || !newcomer) return true;
  return (!fittedX || newcomer->innerRect.width <= place->outerRect.width) &&
         (!fittedY || newcomer->innerRect.height <= place->outerRect.height);
}

Ref<Swappable> Swappable::ReplaceWith(Ref<Swappable> other) {
  other->ApplyReplaceSettings(other->GetReplaceSettings(*this));
  // Detached first, so that the parent no longer counts this part among its children, whenever the
  // destruction takes effect.
  transform->SetParent(nullptr);
  Destroy(sceneObject);
  return other;
}

void Swappable::Swap(Swappable& a, Swappable& b) {
  // Both places are read before either part moves. Otherwise `b` would read the place that `a` had
  // just taken, which is its own.
  const TransformSettings forA = a.GetReplaceSettings(b);
  const TransformSettings forB = b.GetReplaceSettings(a);
  a.ApplyReplaceSettings(forA);
  b.ApplyReplaceSettings(forB);
}

Swappable::TransformSettings Swappable::GetReplaceSettings(const Swappable& other) const {
  const Transform& place = *other.transform;
  TransformSettings settings{place.Parent(), place.SiblingIndex(), place.LocalPosition(),
                             place.LocalScale(), place.LocalRotation()};
  const Ref<PsdGroup> mine = GetComponent<PsdGroup>();
  const Ref<PsdGroup> theirs = other.GetComponent<PsdGroup>();
  if (mine && theirs) {
    // The flags are those of the part being replaced. If its inner width is 100 and the newcomer's
    // is 50, the x scale doubles, so both look equally wide.
    if (other.normX) settings.scale.x *= theirs->innerRect.width / mine->innerRect.width;
    if (other.normY) settings.scale.y *= theirs->innerRect.height / mine->innerRect.height;
  }
  return settings;
}

void Swappable::ApplyReplaceSettings(const TransformSettings& settings) {
  // The parent comes first, because the sibling index and the local pose only have meaning under
  // it.
  transform->SetParent(settings.parent, Keep::LocalPose);
  transform->SetSiblingIndex(settings.siblingIndex);
  transform->SetLocalPosition(settings.pos);
  transform->SetLocalRotation(settings.rot);
  transform->SetLocalScale(settings.scale);
}

}  // namespace skerwind
