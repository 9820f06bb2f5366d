#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/foundation/variation/seeded_component.h"

namespace skerwind {

/// A part of a figure, or an example that can take a part's place. Its name says which is which:
///
///     Hair .Back #Long $L Length:2-5 Style:Braid placeholder
///
/// The first word is the slot, and a ".word" narrows what fits it. "#word" is the variant, and is
/// inherited from above when missing. "$word" lets parts of one slot differ. "Key:min-max" is a
/// range, and "Key:Value" replaces slot and variant once the part's bank is built. A placeholder is
/// always replaced if anything fits. Each of these is read once, when it is first needed.
class Swappable : public SeededComponent, public IGenOption {
 public:
  REFLECT(Swappable, SeededComponent);

  struct TransformSettings {
    Ref<Transform> parent;
    int siblingIndex = 0;
    Vec3 pos;
    Vec3 scale;
    Quat rot;
  };

  const std::string& TagKey() const;
  const std::optional<std::string>& TagValue() const;
  const std::string& SwapKey() const;
  const std::string& ExtraKey() const;
  bool IsPlaceholder() const;
  void SetTagKey(std::string key) { tagKey = std::move(key); }
  void SetTagValue(std::optional<std::string> value) { tagValue.emplace(std::move(value)); }
  void SetSwapKey(std::string key) { swapKey = std::move(key); }
  void SetExtraKey(std::string key) { extraKey = std::move(key); }

  /// What its `GenOption`s and its name demand. Throws for a range that is not of whole numbers.
  const PropertyBank& GetPropertyBank() const;
  std::span<const Range> Ranges() const override { return GetPropertyBank().Ranges(); }
  std::span<const Tag> Tags() const override { return GetPropertyBank().Tags(); }
  float Probability() const override { return GetPropertyBank().Probability(); }

  bool CanBeReplacedBy(const Swappable& other) const;
  /// Puts `other` in this part's place, destroys this part and returns `other`.
  Ref<Swappable> ReplaceWith(Ref<Swappable> other);
  static void Swap(Swappable& a, Swappable& b);

  /// The place of `other`, with the scale that this part needs there.
  TransformSettings GetReplaceSettings(const Swappable& other) const;
  void ApplyReplaceSettings(const TransformSettings& settings);

  bool normX = false, normY = false;          ///< A newcomer is scaled to this part's inner size.
  bool fittedX = false, fittedY = false;      ///< It must fit into this part's outer size.
  bool sameSideX = false, sameSideY = false;  ///< It must come from the same side of zero.

 private:
  const std::vector<std::string>& Words() const;
  std::optional<std::string> InheritedTagValue() const;
  void ReadKeyedWord(const std::string& word, PropertyBank& bank) const;
  bool HasRoomFor(const Swappable& other) const;

  mutable std::vector<std::string> splitName;
  mutable std::optional<std::string> tagKey;
  mutable std::optional<std::optional<std::string>> tagValue;
  mutable std::optional<std::string> swapKey;
  mutable std::optional<std::string> extraKey;
  mutable std::optional<bool> isPlaceholder;
  mutable std::optional<PropertyBank> propertyBank;
};

}  // namespace skerwind
