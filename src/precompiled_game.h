// What the game, the lab and the tests compile once on top of the core headers: the engine's
// heavier headers that most of their files include (drawing, input, canvases, content, time,
// random numbers) and a few more of the standard library. The game's own headers stay out, so that
// an edit of one rebuilds only the files that include it.
#pragma once

#include "precompiled_core.h"

#include <bitset>
#include <list>
#include <ranges>
#include <typeindex>

#include "engine/audio/sound_request.h"
#include "engine/canvas/canvas_element.h"
#include "engine/canvas/events/pointer_event.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/graphics/vertex_list.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/layout/placement.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/assets.h"
#include "engine/content/content.h"
#include "engine/core/clone.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/shared_event.h"
#include "engine/core/time.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/geometry.h"
#include "engine/gfx/gizmos.h"
#include "engine/gfx/gpu/gpu.h"
#include "engine/gfx/gpu/gpu_texture.h"
#include "engine/gfx/image.h"
#include "engine/gfx/line_batch.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_renderer.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/shader.h"
#include "engine/gfx/shading/keyword_set.h"
#include "engine/gfx/shading/property_id.h"
#include "engine/gfx/shading/property_set.h"
#include "engine/gfx/shading/render_state.h"
#include "engine/gfx/shading/shader_source.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/gfx/texture.h"
#include "engine/input/controller.h"
#include "engine/input/input_event.h"
#include "engine/input/key_code.h"
#include "engine/math/hash.h"
#include "engine/math/ordered_map.h"
#include "engine/math/random.h"
#include "engine/math/ray.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/solid.h"
#include "engine/serial/date_time.h"

namespace engine::detail {

/// Never called, as `InstantiatedOnce`: an event of the game's headers over the engine's types.
inline void InstantiatedOnceForGame() { Event<PointerButton, glm::vec2> onPointer; }

}  // namespace engine::detail
