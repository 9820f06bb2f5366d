/*
 * Offers shader files by name and compiles their passes on demand. `VariantFor` narrows the
 * keywords to those the shader tests, then finds or adds the variant with its settings; `Program`
 * compiles that variant once or shares the program of one with the same code. These const methods
 * grow the shader's list of variants and take no lock. `CompileVariants` stands apart: it compiles
 * only to gather faults and leaves the list alone.
 */
#include "engine/gfx/shader.h"

#include <fmt/ranges.h>

#include <algorithm>

#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/type_of.h"
#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/gpu/gpu_program.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFolder = "shaders";

// Climbs to the nearest folder of that name, or to the top of the path if there is none.
fs::path ShaderFolderAbove(fs::path file) {
  while (file.filename() != kFolder && file.has_relative_path()) file = file.parent_path();
  return file;
}

void CompileAll(std::vector<std::string>& errors) {
  if (!Gpu::IsAttached()) return;
  for (const Ref<Shader>& shader : Assets::All<Shader>()) {
    std::ranges::move(shader->CompileVariants(), std::back_inserter(errors));
  }
}

const RegisterContentFolder kShaderFolder(kFolder, Shader::OfferAll, CompileAll);

}  // namespace

DECLARE(Shader) {}

void Shader::OfferAll() {
  for (const fs::path& file : Content::Files(kFolder, ".shader")) {
    const fs::path folder = ShaderFolderAbove(file);
    // The name is the path below the folder without its ending: shaders/fx/glow.shader is offered
    // as fx/glow.
    Content::Offer(ClassOf<Shader>(), file.lexically_relative(folder).replace_extension(),
                   [=](Asset& asset) {
                     static_cast<Shader&>(asset).source = ShaderSource::Load(file, folder);
                   });
  }
}

Ref<Shader> Shader::FromText(std::string_view text, const std::string& name) {
  // Parsed before the asset is made, so a fault throws without leaving an empty shader behind.
  ShaderSource source = ShaderSource::Parse(text, name, Content::DefaultFolder() / kFolder);
  const Ref<Shader> shader = CreateAsset<Shader>(name);
  shader->source = std::move(source);
  return shader;
}

const ShaderProperty* Shader::FindProperty(PropertyId id) const {
  const auto found = std::ranges::find(source.properties, id, &ShaderProperty::id);
  return found == source.properties.end() ? nullptr : &*found;
}

Shader::Variant& Shader::VariantFor(int pass, const KeywordSet& keywords) const {
  const KeywordSet tested = keywords & source.keywords;
  for (Variant& variant : variants) {
    if (variant.pass == pass && variant.keywords == tested) return variant;
  }
  // A list keeps its elements in place as it grows, so references handed out earlier, such as
  // those from `Settings`, stay valid.
  return variants.emplace_back(Variant{pass, tested, source.Settings(pass, tested)});
}

const PassSettings& Shader::Settings(int pass, const KeywordSet& keywords) const {
  return VariantFor(pass, keywords).settings;
}

GpuProgram* Shader::Program(int pass, const KeywordSet& keywords) const {
  Variant& variant = VariantFor(pass, keywords);
  // Marked before the compile is tried, so a failure leaves a null program that later calls return
  // without trying or logging again.
  if (std::exchange(variant.compiled, true)) return variant.program.get();
  // Variants that differ only in keywords that the pass's code never names run one program: the
  // driver keeps about a megabyte for each, and compiles each anew.
  const KeywordSet& coded = source.passes.at(pass).coded;
  // If the shader tests A and B but this pass's code names only A, the variants {A, B} and {A}
  // both come down to {A} and share a program.
  const KeywordSet code = variant.keywords & coded;
  const auto same = std::ranges::find_if(variants, [&](const Variant& other) {
    return &other != &variant && other.compiled && other.pass == pass &&
           (other.keywords & coded) == code;
  });
  if (same != variants.end()) {
    // This may be null, where the same code has already failed; it is not compiled a second time.
    variant.program = same->program;
  } else {
    Guarded("compiling a shader", [&] { variant.program = Compile(pass, code); });
  }
  return variant.program.get();
}

std::shared_ptr<GpuProgram> Shader::Compile(int pass, const KeywordSet& keywords) const {
  try {
    return std::make_shared<GpuProgram>(source, pass, keywords);
  } catch (const std::exception& error) {
    Fail("{}: pass {} with keywords [{}] does not compile: {}", source.files.front(), pass,
         fmt::join(keywords.Names(), " "), error.what());
  }
}

std::vector<std::string> Shader::CompileVariants() const {
  const std::vector<std::string> names = source.keywords.Names();
  std::vector<KeywordSet> choices(1);
  for (const std::string& name : names) choices.emplace_back().Set(name);
  // With one keyword, all of them is the same as that one alone. A and B give four choices: {},
  // {A}, {B} and {A, B}.
  if (names.size() > 1) choices.push_back(source.keywords);

  std::vector<std::string> faults;
  for (int pass = 0; pass < PassCount(); ++pass) {
    // The first fault ends its pass, so a pass reports one at most, and the next pass is still
    // tried.
    try {
      for (const KeywordSet& keywords : choices) Compile(pass, keywords);
    } catch (const std::exception& error) {
      faults.push_back(error.what());
    }
  }
  return faults;
}

template const Type& TypeOf<Ref<Shader>>();

}  // namespace engine
