/*
 * Records drawing as a list of closures and plays it back in one of two ways: for real, or to
 * gather what the draws would read. Both start from a fresh `Viewpoint` that is handed from
 * command to command, so a setter affects just what was recorded after it. A null `reads` means
 * drawing.
 */
#include "engine/gfx/command_buffer.h"

#include <array>
#include <cstring>

#include "engine/gfx/shader_globals.h"

namespace engine {

void CommandBuffer::SetTarget(Ref<RenderTexture> target) {
  commands.push_back([=](Viewpoint& viewpoint, DrawReads*) { viewpoint.target = target; });
}

void CommandBuffer::SetProjection(const Mat4& projection) {
  commands.push_back([=](Viewpoint& viewpoint, DrawReads*) { viewpoint.projection = projection; });
}

void CommandBuffer::SetView(const Mat4& view) {
  commands.push_back([=](Viewpoint& viewpoint, DrawReads*) { viewpoint.view = view; });
}

void CommandBuffer::ClearTarget(Color color, std::optional<Rect> area) {
  commands.push_back([=](Viewpoint& viewpoint, DrawReads* reads) {
    // A copy, so that `area` holds for this clear alone.
    Viewpoint part = viewpoint;
    if (area) part.viewport = area;
    if (!reads) return Graphics::Clear(part, color);
    // A clear reads nothing but where it lands and its colour.
    Graphics::AddReads(part, DrawItem{}, *reads);
    std::array<uint32_t, 4> bits{};
    // Takes the colour's raw bits, so that clears which differ only in colour give different
    // reads. `Color` must be at least these 16 bytes long.
    std::memcpy(bits.data(), &color, sizeof(bits));
    reads->insert(reads->end(), bits.begin(), bits.end());
  });
}

void CommandBuffer::DrawMesh(Ref<Mesh> mesh, const Mat4& matrix, Ref<Material> material,
                             const PropertySet& properties, int pass) {
  commands.push_back([=](Viewpoint& viewpoint, DrawReads* reads) {
    // `&properties` points at the closure's own copy, which lives as long as the command does.
    const DrawItem item{.mesh = mesh.Get(),
                        .matrix = matrix,
                        .material = material.Get(),
                        .properties = &properties,
                        .pass = pass};
    if (reads) return Graphics::AddReads(viewpoint, item, *reads);
    Graphics::Draw(viewpoint, item);
  });
}

void CommandBuffer::SetKeyword(std::string keyword, bool on) {
  commands.push_back([=](Viewpoint&, DrawReads* reads) {
    // What it changes for the draws after it is not worked out: reads with it match no others.
    if (reads) return reads->push_back(Graphics::UnknownRead());
    GlobalKeywords().Set(keyword, on);
  });
}

void CommandBuffer::Execute() const {
  Viewpoint viewpoint;
  for (const auto& command : commands) command(viewpoint, nullptr);
}

// Runs the same closures as `Execute`, so target, projection and view change along the way just as
// they would there, while global keywords stay untouched.
DrawReads CommandBuffer::Reads() const {
  Viewpoint viewpoint;
  DrawReads reads;
  for (const auto& command : commands) command(viewpoint, &reads);
  return reads;
}

}  // namespace engine
