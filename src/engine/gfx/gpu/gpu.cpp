/*
 * Keeps the state of the process's one graphics device and turns the engine's render state into
 * OpenGL ES calls. Attach reads the device's name and limits once and sets what stays fixed, and
 * the queries answer from those stored values. SetState sends a state only when it differs from
 * the last one sent. The helper's post function alone is guarded by a mutex, since any thread may
 * use it.
 */
#include "engine/gfx/gpu/gpu.h"

#include <GLES3/gl3.h>

#include <mutex>

namespace engine::Gpu {
namespace {

// Indexed by the number of a BlendFactor, so both must keep the same order.
constexpr GLenum kBlendFactors[] = {
    GL_ZERO,      GL_ONE,
    GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
};
constexpr GLenum kBlendOperations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                       GL_MIN, GL_MAX};
constexpr GLenum kStencilOperations[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};

bool attached = false;
std::mutex helperMutex;
PostToHelper helper;
bool halfFloatTargets = false;
GLint maxTextureSize = 0;
std::string name;
std::optional<std::pair<RenderState, bool>> currentState;

std::string_view Text(GLenum which) { return reinterpret_cast<const char*>(glGetString(which)); }

// OpenGL numbers its eight comparisons in a row from GL_NEVER to GL_ALWAYS, so Comparison must
// follow the same order from 0.
GLenum ToGl(Comparison comparison) { return GL_NEVER + static_cast<GLenum>(comparison); }
GLenum ToGl(BlendFactor factor) { return kBlendFactors[static_cast<int>(factor)]; }

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

void SetBlend(const BlendState& blend) {
  Switch(GL_BLEND, blend != BlendState{});
  glBlendFuncSeparate(ToGl(blend.source), ToGl(blend.destination), ToGl(blend.sourceAlpha),
                      ToGl(blend.destinationAlpha));
  glBlendEquation(kBlendOperations[static_cast<int>(blend.operation)]);
}

void SetStencil(const StencilState& stencil) {
  Switch(GL_STENCIL_TEST, stencil != StencilState{});
  glStencilFunc(ToGl(stencil.test), stencil.reference, stencil.readMask);
  glStencilOp(GL_KEEP, GL_KEEP, kStencilOperations[static_cast<int>(stencil.onPass)]);
  glStencilMask(stencil.writeMask);
}

void SetDepth(const RenderState& state) {
  // OpenGL writes no depth while the test is off, so a state that writes but always passes still
  // needs it on.
  Switch(GL_DEPTH_TEST, state.depthWrite || state.depthTest != Comparison::Always);
  glDepthFunc(ToGl(state.depthTest));
  glDepthMask(state.depthWrite);
  Switch(GL_POLYGON_OFFSET_FILL, state.depthSlopeOffset != 0 || state.depthUnitOffset != 0);
  glPolygonOffset(state.depthSlopeOffset, state.depthUnitOffset);
}

}  // namespace

void Attach() {
  attached = true;
  name = Text(GL_RENDERER);
  const std::string_view extensions = Text(GL_EXTENSIONS);
  halfFloatTargets = extensions.find("GL_EXT_color_buffer_half_float") != extensions.npos ||
                     extensions.find("GL_EXT_color_buffer_float") != extensions.npos;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  glDisable(GL_DITHER);
  // Stays on from here, so that SetScissor alone limits both draws and clears.
  glEnable(GL_SCISSOR_TEST);
}

void Detach() {
  attached = false;
  maxTextureSize = 0;
}
bool IsAttached() { return attached; }

void AttachHelper(PostToHelper post) {
  const std::lock_guard hold(helperMutex);
  helper = std::move(post);
}

bool Help(std::function<void()> job) {
  const std::lock_guard hold(helperMutex);
  if (!helper) return false;
  // The job is handed over under the lock, so once AttachHelper has returned, no job reaches the
  // former helper.
  helper(std::move(job));
  return true;
}
const std::string& Name() { return name; }
bool SupportsHalfFloatTargets() { return halfFloatTargets; }
int MaxTextureSize() { return maxTextureSize; }

void Finish() {
  if (attached) glFinish();
}

void Flush() {
  if (attached) glFlush();
}

void SetState(const RenderState& state, bool mirrored) {
  if (currentState == std::pair(state, mirrored)) return;
  currentState = {state, mirrored};
  SetBlend(state.blend);
  SetStencil(state.stencil);
  SetDepth(state);
  Switch(GL_CULL_FACE, state.cull != CullMode::Off);
  glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
  glFrontFace(mirrored ? GL_CCW : GL_CW);
  // Bit 0 of the mask is red and bit 3 alpha: a mask of 8 writes alpha alone.
  const auto writes = [&](int channel) { return GLboolean(state.colorMask >> channel & 1); };
  glColorMask(writes(0), writes(1), writes(2), writes(3));
}

void SetViewport(PixelRect area) { glViewport(area.x, area.y, area.width, area.height); }

void SetScissor(PixelRect area) {
  // OpenGL refuses a negative size and would keep the former box, while a size of 0 lets nothing
  // through.
  glScissor(area.x, area.y, std::max(area.width, 0), std::max(area.height, 0));
}

}  // namespace engine::Gpu
