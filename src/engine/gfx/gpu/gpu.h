#pragma once

#include <functional>
#include <string>

#include "engine/gfx/shading/render_state.h"

namespace engine {

/// Whole pixels of a target, from its bottom left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;

  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The graphics device. It is absent until a window attaches it, and without it nothing is drawn
/// while everything else works as usual. Main thread only.
namespace Gpu {

/// Called by the window once its context is current, and before it lets go of it. A process has
/// one context at most.
void Attach();
void Detach();
bool IsAttached();

/// A thread with a context of its own, whose textures the device draws from: the window gives
/// the device one where it can, or the empty function, before it lets go of it. `post` runs each
/// job on that thread, in turn. Any thread may hand the helper a job.
using PostToHelper = std::function<void(std::function<void()> job)>;
void AttachHelper(PostToHelper post);
/// Runs `job` on the helper's thread; false, and nothing run, where the device has none.
bool Help(std::function<void()> job);

/// Empty while there is no device.
const std::string& Name();
bool SupportsHalfFloatTargets();
/// The longest side of a texture that the device can hold; 0 while there is none.
int MaxTextureSize();

/// `mirrored` says that the placement has turned the triangles' winding round.
void SetState(const RenderState& state, bool mirrored);
void SetViewport(PixelRect area);
/// Limits drawing and clearing to `area`.
void SetScissor(PixelRect area);
/// Waits until the device has done all that it was asked, so that the time of a frame's drawing
/// can be measured without reading its pixels back.
void Finish();
/// Hands what has been drawn so far to the device without waiting for it.
void Flush();

}  // namespace Gpu
}  // namespace engine
