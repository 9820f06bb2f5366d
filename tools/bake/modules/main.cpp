// Bakes the island kit: works out the cells and terrain of every piece from its columns, and
// writes them with the sets of the kit's file as the scene "Modules", which the game's catalogue
// prepares itself from, and the terrain's meshes as data assets beside it.
//
//     bake-modules content/modules/kit.yaml build/baked/scenes/Modules.yaml \
//         build/baked/data/Kit.yaml

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "geometry.h"
#include "kit.h"

namespace bake {
namespace {

constexpr int kGap = 2;              ///< Cells between two pieces in the scene.
constexpr float kBoxExtent = 0.25f;  ///< A set's box round the first cell of each member.
constexpr std::array<std::array<int, 3>, 6> kDirections{
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}, {0, -1, 0}}};

std::string Flow(const YAML::Node& node) {
  YAML::Emitter out;
  out << YAML::Flow << node;
  return out.c_str();
}

std::string Indices(auto flags) {
  std::vector<int> indices;
  for (int i = 0; i < std::ssize(flags); ++i) {
    if (flags[i]) indices.push_back(i);
  }
  return fmt::format("[{}]", fmt::join(indices, ", "));
}

std::string CellText(const Cell& cell) {
  std::string text = fmt::format(
      "          - pos: [{}, {}, {}]\n            inside: {}\n            internal: {}\n"
      "            walkable: {}\n",
      cell.x, cell.y, cell.z, Indices(cell.inside), Indices(cell.internal), Indices(cell.walkable));
  if (cell.tokens.empty()) return text;
  text += "            edges:\n";
  for (const Token& token : cell.tokens) {
    const auto& d = kDirections[token.side];
    text += fmt::format(
        "              - {{extraString: {}, side: [{}, {}, {}], v0: [{}, {}, {}], v1: [{}, {}, "
        "{}]}}\n",
        token.tag, d[0], d[1], d[2], token.at.x, token.at.y, token.at.z, token.at.x, token.at.y,
        token.at.z);
  }
  return text;
}

/// Moves every line of `text` right by `spaces`.
std::string Indent(const std::string& text, int spaces) {
  std::string indented;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start) + 1;
    indented += std::string(spaces, ' ') + text.substr(start, end - start);
    start = end;
  }
  return indented;
}

/// The terrain's parts, and the material that tells each apart.
constexpr std::array<std::pair<const char*, const char*>, 4> kParts{{
    {"Land", "IslandLand"},
    {"Water", "IslandWater"},
    {"Nav", "IslandNav"},
    {"Collider", "IslandCollider"},
}};

const Part& PartOf(const Terrain& terrain, int index) {
  const std::array<const Part*, 4> parts{&terrain.land, &terrain.water, &terrain.nav,
                                         &terrain.collider};
  return *parts.at(index);
}

/// Short, and the same on every machine: to a thousandth, far within the weld of 0.01.
std::string Number(float value) {
  const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
  return fmt::format("{}", rounded == 0 ? 0.0 : rounded);
}

/// `shape` alone writes positions and triangles, for a part that is never drawn.
std::string MeshText(const std::string& name, const Part& part, bool shape = false) {
  // Corners that agree in everything are written once: flat-shaded triangles of one face share
  // them.
  std::vector<std::string> positions, normals, uvs, colors;
  std::map<std::string, int> written;
  std::vector<int> indices;
  std::vector<int> remap(part.positions.size());
  for (size_t i = 0; i < part.positions.size(); ++i) {
    const Vec3& p = part.positions[i];
    std::string position = fmt::format("[{},{},{}]", Number(p.x), Number(p.y), Number(p.z));
    std::string normal, uv, color;
    if (!shape && i < part.normals.size()) {
      const Vec3& n = part.normals[i];
      normal = fmt::format("[{},{},{}]", Number(n.x), Number(n.y), Number(n.z));
    }
    if (!shape && i < part.uvs.size())
      uv = fmt::format("[{},{}]", Number(part.uvs[i].u), Number(part.uvs[i].v));
    if (!shape && i < part.colors.size()) color = fmt::format("\"#{:06X}\"", part.colors[i]);
    const auto [found, added] =
        written.try_emplace(position + normal + uv + color, static_cast<int>(positions.size()));
    remap[i] = found->second;
    if (!added) continue;
    positions.push_back(std::move(position));
    if (!normal.empty()) normals.push_back(std::move(normal));
    if (!uv.empty()) uvs.push_back(std::move(uv));
    if (!color.empty()) colors.push_back(std::move(color));
  }
  for (const int index : part.indices) indices.push_back(remap.at(index));
  std::string text = fmt::format("---\nname: {}\nclass: Mesh\ngeometry:\n  positions: [{}]\n", name,
                                 fmt::join(positions, ","));
  if (!normals.empty()) text += fmt::format("  normals: [{}]\n", fmt::join(normals, ","));
  if (!colors.empty()) text += fmt::format("  colors: [{}]\n", fmt::join(colors, ","));
  if (!uvs.empty()) text += fmt::format("  uvs: [[{}], [], [], []]\n", fmt::join(uvs, ","));
  text += fmt::format("  indices: [{}]\n", fmt::join(indices, ","));
  return text;
}

std::uint32_t VariantOf(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::string PieceText(const Shape& shape, int x, std::string& meshes) {
  std::string text = fmt::format("      - name: {}\n        position: [{}, 0, 0]\n", shape.name, x);
  const Terrain terrain = MakeTerrain(shape, VariantOf(shape.name));
  std::vector<std::string> filters;
  std::string children;
  for (int i = 0; i < std::ssize(kParts); ++i) {
    const Part& part = PartOf(terrain, i);
    if (part.Empty()) continue;
    const auto [partName, material] = kParts[i];
    const std::string meshName = fmt::format("Kit/{}/{}", shape.name, partName);
    meshes += MeshText(meshName, part, std::string_view(material) == "IslandCollider");
    filters.push_back(partName);
    // The pieces are only read: the island draws its merged meshes.
    children += fmt::format(
        "          - name: {}\n            components:\n              MeshFilter: {{mesh: {}}}\n"
        "              MeshRenderer: {{enabled: false, materials: [{}]}}\n",
        partName, meshName, material);
  }
  const Part falls = MakeFalls(shape);
  if (!falls.Empty()) {
    // The falling water is copied into the island with the piece, and drawn; its splash at the
    // foot is heard.
    const std::string meshName = fmt::format("Kit/{}/Falls", shape.name);
    meshes += MeshText(meshName, falls);
    children += fmt::format(
        "          - name: Falls\n            components:\n"
        "              MeshFilter: {{mesh: {}}}\n"
        "              MeshRenderer: {{materials: [IslandWaterfall]}}\n"
        "            children:\n"
        "              - name: Splash\n                position: [{}, {}, {}]\n"
        "                components:\n                  WaterfallSplash: {{radius: 0.3}}\n",
        meshName, Number(kWaterfallFoot.x), Number(kWaterfallFoot.y), Number(kWaterfallFoot.z));
  }
  const Part arch = MakeArch(shape);
  if (!arch.Empty()) {
    const std::string meshName = fmt::format("Kit/{}/Arch", shape.name);
    meshes += MeshText(meshName, arch);
    children += fmt::format(
        "          - name: Arch\n            components:\n"
        "              MeshFilter: {{mesh: {}}}\n"
        "              MeshRenderer: {{materials: [IslandLand]}}\n",
        meshName);
  }
  if (!children.empty()) text += "        children:\n" + children;
  text += fmt::format(
      "        components:\n          Module:\n            isNull: {}\n"
      "            beachLength: {}\n            meshFilters: [{}]\n",
      shape.isNull, shape.beachLength, fmt::join(filters, ", "));
  if (!shape.house.empty()) text += fmt::format("            objectToCopy: ${}\n", shape.house);
  if (!falls.Empty()) text += "            objectToCopy: Falls\n";
  if (!arch.Empty()) text += "            objectToCopy: Arch\n";
  text += "            cells:\n";
  for (const Cell& cell : shape.cells) {
    text += Indent(CellText(cell), 4);
  }
  return text;
}

/// A set that lists a piece holds its other shapes too, so that the solver takes them all for one.
std::string SetText(const YAML::Node& set, const std::map<std::string, int>& placeOf,
                    const std::map<std::string, std::vector<std::string>>& shapesOf) {
  const auto name = set["name"].as<std::string>();
  std::vector<std::string> boxes;
  for (const YAML::Node& member : set["members"]) {
    const auto found = placeOf.find(member.as<std::string>());
    if (found == placeOf.end()) {
      throw std::runtime_error(
          fmt::format("the set {} lists no piece called {}", name, member.as<std::string>()));
    }
    boxes.push_back(fmt::format("{{center: [{}, 0, 0], extents: {}}}", found->second, kBoxExtent));
    const auto shapes = shapesOf.find(found->first);
    if (shapes == shapesOf.end()) continue;
    for (const std::string& shape : shapes->second) {
      boxes.push_back(
          fmt::format("{{center: [{}, 0, 0], extents: {}}}", placeOf.at(shape), kBoxExtent));
    }
  }
  YAML::Node moduleSet = set["components"]["ModuleSet"];
  std::string text = fmt::format("      - name: {}\n        components:\n", name);
  text += fmt::format("          ModuleSet: {{bounds: [{}]", fmt::join(boxes, ", "));
  if (moduleSet) {
    for (const auto& field : moduleSet) {
      text += fmt::format(", {}: {}", field.first.as<std::string>(), Flow(field.second));
    }
  }
  text += "}\n";
  for (const auto& component : set["components"]) {
    const auto componentName = component.first.as<std::string>();
    if (componentName == "ModuleSet") continue;
    text += fmt::format("          {}: {}\n", componentName,
                        component.second.IsNull() ? "{}" : Flow(component.second));
  }
  return text;
}

std::string SceneText(const std::vector<Shape>& kit, const YAML::Node& sets, std::string& meshes) {
  std::map<std::string, int> placeOf;
  std::map<std::string, std::vector<std::string>> shapesOf;
  std::vector<std::string> references;
  std::string pieces;
  int x = 0;
  for (const Shape& shape : kit) {
    placeOf[shape.name] = x;
    if (!shape.variantOf.empty()) shapesOf[shape.variantOf].push_back(shape.name);
    references.push_back("Pieces/" + shape.name);
    pieces += PieceText(shape, x, meshes);
    x += shape.width + kGap;
  }
  std::string setTexts;
  for (const YAML::Node& set : sets) setTexts += SetText(set, placeOf, shapesOf);

  return fmt::format(
             "# Baked from content/modules/kit.yaml: do not edit.\n"
             "objects:\n"
             "  - name: Modules\n"
             "    components:\n"
             "      GameSetup:\n"
             "      PlacementManager:\n"
             "        moduleSetContainer: Sets\n"
             "        lowEdge: Sets/Sea\n"
             "        allModules: [{}]\n"
             "    children:\n"
             "      - name: Pieces\n"
             "        children:\n",
             fmt::join(references, ", ")) +
         Indent(pieces, 4) + "      - name: Sets\n        children:\n" + Indent(setTexts, 4);
}

}  // namespace
}  // namespace bake

int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr, "usage: bake-modules KIT.yaml SCENE.yaml MESHES.yaml\n");
    return 2;
  }
  try {
    const YAML::Node kit = YAML::LoadFile(argv[1]);
    std::string meshes;
    const std::string scene = bake::SceneText(bake::MakeKit(), kit["sets"], meshes);
    for (const std::filesystem::path output : {argv[2], argv[3]}) {
      std::filesystem::create_directories(output.parent_path());
      std::ofstream(output) << (output == argv[2] ? scene : meshes);
    }
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}: {}\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
