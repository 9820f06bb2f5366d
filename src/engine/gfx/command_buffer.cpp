#include "engine/gfx/command_buffer.h"

#include "engine/gfx/shader_globals.h"

namespace engine {

void CommandBuffer::SetTarget(Ref<RenderTexture> target) {
  commands.push_back([=](Viewpoint& viewpoint) { viewpoint.target = target; });
}

void CommandBuffer::SetProjection(const Mat4& projection) {
  commands.push_back([=](Viewpoint& viewpoint) { viewpoint.projection = projection; });
}

void CommandBuffer::SetView(const Mat4& view) {
  commands.push_back([=](Viewpoint& viewpoint) { viewpoint.view = view; });
}

void CommandBuffer::ClearTarget(Color color, std::optional<Rect> area) {
  commands.push_back([=](Viewpoint& viewpoint) {
    if (!area) return Graphics::Clear(viewpoint, color);
    Viewpoint part = viewpoint;
    part.viewport = area;
    Graphics::Clear(part, color);
  });
}

void CommandBuffer::DrawMesh(Ref<Mesh> mesh, const Mat4& matrix, Ref<Material> material,
                             const PropertySet& properties, int pass) {
  commands.push_back([=](Viewpoint& viewpoint) {
    Graphics::Draw(viewpoint, DrawItem{.mesh = mesh.Get(),
                                       .matrix = matrix,
                                       .material = material.Get(),
                                       .properties = &properties,
                                       .pass = pass});
  });
}

void CommandBuffer::SetKeyword(std::string keyword, bool on) {
  commands.push_back([=](Viewpoint&) { GlobalKeywords().Set(keyword, on); });
}

void CommandBuffer::Execute() const {
  Viewpoint viewpoint;
  for (const auto& command : commands) command(viewpoint);
}

}  // namespace engine
