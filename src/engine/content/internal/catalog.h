#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/internal/object_plan.h"
#include "engine/core/asset.h"
#include "engine/core/scene.h"

namespace engine {

/// Everything that the mounted content names, and what has been made of it so far.
class Catalog {
 public:
  struct Entry {
    Node document;                      ///< Null for an offered asset.
    const Class* assetClass = nullptr;  ///< Null for a template or a scene.
    std::function<void(Asset&)> fill;
    std::optional<ObjectPlan> plan;
    Ref<Object> loaded;
    bool isExtending = false;  ///< Its bases are being worked in; meeting it again is a cycle.
    /// Of its document among those of its file; -1 for one that came from no file.
    int placeInFile = -1;
    /// Its document holds only its class, name and base: the rest is read from the file again
    /// when the asset is next made.
    bool fieldsLetGo = false;
  };
  using Entries = std::multimap<std::string, Entry, std::less<>>;

  /// Mounts the default content first if nothing is mounted.
  static Catalog& Get();

  /// `folder` is the top folder, and `defaultName` serves a document without a name of its own.
  void Add(std::string_view folder, std::string defaultName, Node document, int placeInFile = -1);
  void AddAsset(std::string name, Entry entry);

  Entry* FindAsset(const Class& assetClass, std::string_view name);
  Asset& LoadAsset(const std::string& name, Entry& entry);
  std::vector<Asset*> LoadAssetsNamed(std::string_view name);

  /// The plan of the template that `name` names.
  const ObjectPlan& PlanOfTemplate(const Node& name);
  SceneObject& LoadTemplate(const std::string& name, Entry& entry);

  /// Throws for an unknown name.
  const Node& SceneDocument(std::string_view name) const;
  /// Makes the objects of the scene's document in it, inactive.
  void Populate(Scene& scene);

  std::vector<std::filesystem::path> folders;
  std::vector<std::string> indexErrors;
  Entries assets;
  Entries templates;
  Entries scenes;

 private:
  const ObjectPlan& PlanOf(const std::string& name, Entry& entry, const Node& asker);
  /// With `take`, the entry's own fields are moved out of its document, which keeps only its
  /// class, name and base, rather than copied.
  Node FieldsOf(Entry& entry, bool take = false);
  /// A made asset's fields are not needed again until it is made again, unless another asset
  /// extends it. Baked meshes make most of the content, and their vertices are in the meshes.
  bool MayLetGoOfFields(const std::string& name, const Entry& entry);
  /// Reads the file of `entry` again, for it and every other asset of that file let go of.
  void ReadFieldsAgain(Entry& entry);

  /// The names that assets extend; worked out when first needed.
  std::optional<std::set<std::string, std::less<>>> extendedNames;
};

}  // namespace engine
