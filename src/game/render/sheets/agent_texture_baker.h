#pragma once

#include <memory>

#include "engine/gfx/command_buffer.h"
#include "engine/gfx/material.h"
#include "engine/gfx/render_texture.h"
#include "game/foundation/access/singleton.h"
#include "game/prelude.h"

namespace skerwind {

class Agent;

/// Renders a unit as a fixed camera sees it into a texture: the flat picture of a hero's soldier
/// that the hero's banner and portrait show. It draws at twice the size and reduces, which smooths
/// the edges.
class AgentTextureBaker : public Singleton<AgentTextureBaker> {
 public:
  REFLECT(AgentTextureBaker, Component);

  static constexpr float rotationX = 10;
  static constexpr float rotationY = 216;

  /// `bottom` and `top` are the height shown, from the unit's origin. Nothing happens without a
  /// unit.
  void Draw(Ref<Agent> agent, float bottom, float top, Ref<RenderTexture> tex);
  static void RecursiveDraw(Ref<Transform> t, CommandBuffer& buffer, const Mat4& m);

  /// The view of the camera, before the unit is brought to the origin.
  static Mat4 ViewMatrix();
  Ref<RenderTexture> DrawTexture() const { return drawTex; }

  Ref<Material> blitMaterial;  ///< Reduces the double-size picture; a plain copy without one.

 private:
  std::unique_ptr<CommandBuffer> buffer;
  Ref<RenderTexture> drawTex;
};

}  // namespace skerwind
