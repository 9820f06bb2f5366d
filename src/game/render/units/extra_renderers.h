#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "game/units/agent_component.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace skerwind {

/// A second pass over the mesh above it: by default the ink line, a reversed copy of the mesh with
/// smoothed normals in its tangents, drawn with a copy of the mesh's material that has `keyword`
/// switched on. Copies of meshes and materials are shared by every extra renderer of the run.
class ExtraRenderers : public Component {
 public:
  REFLECT(ExtraRenderers, Component);

  void OnStart() override;
  void Initialize();
  /// Initialises every extra renderer under `root`, inactive ones too.
  static void InitializeAll(Ref<Transform> root);
  /// The reversed, smoothed copy of `source`; an outline's outline is itself.
  static Ref<Mesh> GetOutlineMesh(Ref<Mesh> source);
  /// A copy of `source` with every word of `keyword` switched on; asking again with a copy gives
  /// the copy.
  static Ref<Material> GetMaterial(Ref<Material> source, const std::string& keyword);

  std::string keyword;
  bool flippedMesh = true;
  bool manualInitialize = false;
  bool initialized = false;

  Ref<MeshRenderer> meshRenderer;
  Ref<MeshFilter> meshFilter;

 private:
  static std::map<const Mesh*, Ref<Mesh>>& OutlineMeshDict();
  static std::map<std::pair<const Material*, std::string>, Ref<Material>>& MaterialDict();
};

/// Gives a unit one of several meshes, picked at random when it is set up.
class RandomMesh : public AgentComponent {
 public:
  REFLECT(RandomMesh, AgentComponent);

  std::vector<Ref<Mesh>> meshes;

 protected:
  void Setup() override;
};

}  // namespace skerwind
