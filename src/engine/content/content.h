#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

class Node;

/// Where content comes from. The first use mounts the project's own unless something else was.
namespace Content {

/// Forgets what was mounted and indexes these folders instead. Each is laid out like content/.
/// A missing folder throws; a faulty file is logged as an error and the rest still loads.
void Mount(std::vector<std::filesystem::path> folders);

/// The project's content/ and the build's baked/, found from where this program lies.
std::filesystem::path DefaultFolder();
std::filesystem::path BakedFolder();
void MountDefault();
/// Mounts the default content on a thread of its own, unless something is mounted already, while
/// the caller gets on with work of its own (opening the graphics driver, which takes its time).
/// Whatever uses content first waits for the mount, and throws what it threw.
void BeginMountingDefault();
/// Waits for a mount begun early to end, keeping what it threw for whatever uses content next.
/// A program that may end before it uses the content calls this first: the mount reads objects
/// that the program's end tears down.
void SettleDefaultMount() noexcept;
void EnsureMounted();

/// The files with that extension (".yaml"; empty for any) anywhere below `folder` ("text") of
/// each mounted folder, in order of path.
std::vector<std::filesystem::path> Files(std::string_view folder, std::string_view extension);

/// Where `path` ("shaders/land.glsl") lies in the first mounted folder that has it; or empty.
std::filesystem::path Locate(const std::filesystem::path& path);

/// Makes an asset that is no YAML document known by name. When it is first asked for, a blank one
/// of `assetClass` is made and handed to `fill`, and then its `OnCreate` runs.
void Offer(const Class& assetClass, std::string name, std::function<void(Asset&)> fill);

/// Indexes the documents of a YAML text as if it lay in `folder` ("templates", "data", "scenes")
/// until the next mount. Throws on a fault.
void AddText(std::string_view folder, const std::string& yaml);

struct CheckResult {
  int files = 0;
  std::vector<std::string> errors;  ///< Each fault once.
};

/// Loads everything that is mounted, without activating any of it, and logs each new fault.
CheckResult Check();

}  // namespace Content

/// Claims a top folder of content for an engine layer, as a constant at namespace scope.
struct RegisterContentFolder {
  /// Runs at each mount, to `Content::Offer` what the folder holds. What it throws is reported.
  using Index = void (*)();
  /// Runs in `Content::Check` after every offered asset was loaded, and appends further faults.
  using Check = void (*)(std::vector<std::string>& errors);

  RegisterContentFolder(std::string_view folder, Index index, Check check = nullptr);
};

/// Lets objects in content write `key: {...}` for a component, as `rect` for a rect transform.
/// Something that code asks content for by name and that the game cannot do without. The checker
/// fails for each one that the mounted content lacks. Declare it beside the code that names it.
struct RequireContent {
  /// A `TextStem` is a category of texts that code lists (`Localization::TermsIn`) and draws from:
  /// it must hold at least one text.
  enum class Kind { Scene, Template, Asset, Text, TextStem, Sound };

  RequireContent(Kind kind, std::string_view name);

  /// What every part of the game has declared so far.
  static const std::vector<std::pair<Kind, std::string>>& All();
};

/// Tags a field whose text (or list of texts) names a thing of content that the game asks for by
/// that name, such as a sound event: `declare.MarkFields(NamesContent{Kind::Sound}, {"hitSound"})`.
/// Each name that content gives such a field is kept with its file and line, and the checker fails
/// for each one that the mounted content lacks. A field that holds a stem, which code completes,
/// names the `endings` that code gives it instead ("/Hit", "/Kill").
struct NamesContent {
  RequireContent::Kind kind;
  std::vector<std::string> endings;
};

/// A name that content gave a field tagged with `NamesContent`.
struct NamedByContent {
  RequireContent::Kind kind;
  std::string name;
  std::string where;  ///< "file:line".

  /// Those that the content read since the last mount, each once.
  static std::vector<NamedByContent> All();
  /// Called by the reader of fields.
  static void Note(const NamesContent& names, const Node& value);
};

struct RegisterObjectKey {
  RegisterObjectKey(std::string_view key, std::string_view componentClass);
};

}  // namespace engine
