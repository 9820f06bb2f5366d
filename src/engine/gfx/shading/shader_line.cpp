/*
 * Splits one declaration line of a shader file into words and reads them from left to right into a
 * property or a render state setting. The readers share the cursor `next`: `Word` takes a word or
 * throws, `Accept` takes one only if it matches, and the larger readers are built on these two. A
 * setting becomes a function that writes its parsed values into a PassSettings later, so a
 * misspelt word is reported while the file is read, not when the settings are applied.
 */
#include "engine/gfx/shading/shader_line.h"

#include <fmt/ranges.h>

#include <charconv>
#include <sstream>

#include "engine/core/log.h"
#include "engine/math/color.h"

namespace engine {

ShaderLine::ShaderLine(std::string_view text) {
  // Without a "//", `find` gives npos and `substr` keeps the whole line. A blank line or one that
  // is only a comment leaves no words, so `Empty` is true from the start.
  std::istringstream stream{std::string(text.substr(0, text.find("//")))};
  for (std::string word; stream >> word;) words.push_back(word);
}

const std::string& ShaderLine::Word() {
  if (Empty()) Fail("the line ends too early");
  return words[next++];
}

float ShaderLine::Number() {
  const std::string& word = Word();
  const char* end = word.data() + word.size();
  float number = 0;
  // `from_chars` accepts a minus but no plus, so a leading '+' is stepped over. Comparing the end
  // pointer refuses trailing text: "2x" stops at the 'x' and throws.
  if (std::from_chars(word.data() + word.starts_with('+'), end, number).ptr != end) {
    Fail("'{}' is not a number", word);
  }
  return number;
}

bool ShaderLine::Accept(std::string_view word) {
  if (Empty() || words[next] != word) return false;
  ++next;
  return true;
}

template <class T>
T ShaderLine::Choice(std::initializer_list<std::string_view> names) {
  const std::string& word = Word();
  // The position in the list becomes the value, so a list must keep the order of its enum or
  // table: "equal" stands at 2, which is Comparison::Equal.
  const auto found = std::ranges::find(names, word);
  if (found == names.end()) Fail("'{}' is none of: {}", word, fmt::join(names, ", "));
  return static_cast<T>(found - names.begin());
}

void ShaderLine::ExpectEnd() {
  if (!Empty()) Fail("unexpected '{}'", Word());
}

Comparison ShaderLine::ReadComparison() {
  return Choice<Comparison>(
      {"never", "less", "equal", "lessEqual", "greater", "notEqual", "greaterEqual", "always"});
}

BlendFactor ShaderLine::ReadBlendFactor() {
  return Choice<BlendFactor>({"zero", "one", "srcColor", "oneMinusSrcColor", "srcAlpha",
                              "oneMinusSrcAlpha", "dstAlpha", "oneMinusDstAlpha", "dstColor",
                              "oneMinusDstColor"});
}

ShaderProperty ShaderLine::ReadProperty() {
  Accept("property");
  const auto type =
      Accept("color") ? PropertyType::Vector : Choice<PropertyType>({"float", "vector", "texture"});
  // A texture without a fallback reads as opaque white, (1, 1, 1, 1); the other types start at
  // zero.
  ShaderProperty property{Word(), type, Vec4(type == PropertyType::Texture ? 1 : 0)};
  if (Accept("=")) property.fallback = ReadFallback(type);
  ExpectEnd();
  return property;
}

Vec4 ShaderLine::ReadFallback(PropertyType type) {
  if (type == PropertyType::Float) return {Number(), 0, 0, 0};
  if (type == PropertyType::Texture) {
    constexpr Color kPlainColors[] = {kWhite, kBlack, kGray, kClear};
    return kPlainColors[Choice<int>({"white", "black", "gray", "clear"})].ToVec4();
  }
  // Trying the word as a colour uses it up. If it is none, the cursor steps back so that the same
  // word is read as the first of four numbers.
  if (const auto color = ParseColor(Word())) return color->ToVec4();
  --next;
  Vec4 vector;
  for (int i = 0; i < 4; ++i) vector[i] = Number();
  return vector;
}

ShaderSource::Setting ShaderLine::ReadSetting() {
  ShaderSource::Setting setting{.apply = ReadState()};
  if (Accept("if")) {
    // The body runs before the test, so an "if" with no keyword after it throws.
    do {
      setting.condition.Set(Word());
    } while (!Empty());
  }
  ExpectEnd();
  return setting;
}

ShaderLine::Apply ShaderLine::ReadState() {
  // Captures by copy, because the function outlives this reader and its words.
  const auto set = [](auto member, auto value) {
    return [=](PassSettings& pass) { pass.state.*member = value; };
  };
  const std::string& name = Word();
  if (name == "queue") return ReadQueue();
  if (name == "blend") return ReadBlend();
  if (name == "stencil") return ReadStencil();
  if (name == "colorMask") return ReadColorMask();
  if (name == "cull") return set(&RenderState::cull, Choice<CullMode>({"off", "back", "front"}));
  if (name == "depthTest") return set(&RenderState::depthTest, ReadComparison());
  if (name == "depthWrite") return set(&RenderState::depthWrite, Choice<bool>({"off", "on"}));
  if (name == "depthOffset") {
    const float slope = Number(), units = Number();
    return [=](PassSettings& pass) {
      pass.state.depthSlopeOffset = slope;
      pass.state.depthUnitOffset = units;
    };
  }
  Fail("unknown setting '{}'", name);
}

ShaderLine::Apply ShaderLine::ReadQueue() {
  constexpr int kQueues[] = {kBackgroundQueue, kOpaqueQueue, kCutoutQueue, kTransparentQueue,
                             kOverlayQueue};
  int queue = kQueues[Choice<int>({"background", "opaque", "cutout", "transparent", "overlay"})];
  // "queue transparent +10 if _GLOW" gives 3000 + 10 = 3010. Looking for "if" first keeps the
  // condition from being read as an offset.
  if (!Empty() && words[next] != "if") queue += static_cast<int>(Number());
  return [=](PassSettings& pass) { pass.queue = queue; };
}

ShaderLine::Apply ShaderLine::ReadBlend() {
  using enum BlendFactor;
  BlendState blend;
  if (Accept("alpha")) {
    blend = {SrcAlpha, OneMinusSrcAlpha, One, OneMinusSrcAlpha};
  } else if (Accept("premultiplied")) {
    blend = {One, OneMinusSrcAlpha, One, OneMinusSrcAlpha};
  } else if (Accept("add")) {
    // The alpha factors Zero and One leave the target's alpha as it was.
    blend = {SrcAlpha, One, Zero, One};
  } else if (Accept("multiply")) {
    blend = {DstColor, Zero, Zero, One};
  } else if (Accept("min")) {
    blend = {One, One, One, One, BlendOperation::Min};
  } else if (Accept("max")) {
    blend = {One, One, One, One, BlendOperation::Max};
  } else if (!Accept("off")) {
    blend.source = blend.sourceAlpha = ReadBlendFactor();
    blend.destination = blend.destinationAlpha = ReadBlendFactor();
    // Without this second pair the colour factors serve for alpha too. As the first word, "alpha"
    // is the preset above instead.
    if (Accept("alpha")) {
      blend.sourceAlpha = ReadBlendFactor();
      blend.destinationAlpha = ReadBlendFactor();
    }
  }
  return [=](PassSettings& pass) { pass.state.blend = blend; };
}

ShaderLine::Apply ShaderLine::ReadStencil() {
  StencilState stencil{.test = ReadComparison()};
  std::optional<PropertyId> reference;
  // A leading '_' marks a property name, whose value is not known here; it is kept beside the
  // state.
  if (!Empty() && words[next].starts_with('_')) {
    reference = Word();
  } else {
    stencil.reference = static_cast<int>(Number());
  }
  stencil.onPass =
      Choice<StencilOperation>({"keep", "zero", "replace", "increment", "decrement", "invert"});
  if (Accept("mask")) stencil.readMask = stencil.writeMask = static_cast<int>(Number());
  // Writes both, so that a later line with a plain number also clears the property that an earlier
  // line named.
  return [=](PassSettings& pass) {
    pass.state.stencil = stencil;
    pass.stencilReference = reference;
  };
}

ShaderLine::Apply ShaderLine::ReadColorMask() {
  uint8_t mask = 0;
  if (!Accept("none")) {
    for (char letter : Word()) {
      const size_t channel = std::string_view("rgba").find(letter);
      if (channel == std::string_view::npos) Fail("'{}' is not a colour channel", letter);
      // "rgb" gives 1 + 2 + 4 = 7, which leaves alpha unwritten.
      mask |= 1 << channel;
    }
  }
  return [=](PassSettings& pass) { pass.state.colorMask = mask; };
}

}  // namespace engine
