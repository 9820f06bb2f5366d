#include "engine/gfx/drawing/batcher.h"

#include <array>
#include <cstring>
#include <type_traits>

#include "engine/core/time.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/shader_globals.h"

namespace engine {
namespace {

/// A larger mesh, or a part of one, stays on the device and gets a draw call of its own, rather
/// than being sent anew in every frame.
constexpr int kMostBatchedVertices = 200;

/// After about ten thousand triangles of meshes on the device, what has been drawn is handed on.
/// A software device's threads then shade those pixels while this thread works out the vertices
/// and tiles of the rest, rather than all waiting for the whole view: level 45 of seed 1 sends
/// about 120,000 such indices a frame and comes to five hand-overs, level 12 to two. Many more
/// cost more than they give, since each waits for its slowest tile.
constexpr int kMostUnflushedIndices = 30000;
/// The first hand-over of a view comes far sooner: until then the device's threads have nothing
/// to shade, and a view opens with draws of few vertices and many pixels (the land's depth, the
/// sea and the haze). On level 12 they start about a millisecond in, rather than two to four,
/// right after the haze.
constexpr int kFirstUnflushedIndices = 4500;

bool StaysOnDevice(const DrawItem& item) {
  return item.mesh && item.primitive == Primitive::Triangles &&
         (item.mesh->VertexCount() > kMostBatchedVertices || item.indexCount >= 0 ||
          item.firstIndex > 0);
}

bool IsMirrored(const DrawItem& item) { return glm::determinant(glm::mat3(item.matrix)) < 0; }

bool SameProperties(const PropertySet* a, const PropertySet* b) {
  return a == b || (a && b && *a == *b);
}

/// Everything but the property values.
bool LookAlike(const DrawItem& a, const DrawItem& b) {
  return a.material == b.material && a.texture == b.texture && a.pass == b.pass &&
         a.primitive == b.primitive && a.clip == b.clip && a.stencil == b.stencil &&
         a.writesColor == b.writesColor && a.flat == b.flat;
}

/// Whether two property sets give one value for `id`, as a vector, a matrix or a texture.
bool SameValue(const PropertySet& a, const PropertySet& b, PropertyId id) {
  return a.FindVector(id) == b.FindVector(id) && a.FindMatrix(id) == b.FindMatrix(id) &&
         a.GetTexture(id) == b.GetTexture(id);
}

KeywordSet KeywordsOf(const DrawItem& item) { return item.material->Keywords() | GlobalKeywords(); }

const GpuMesh& Stream(std::span<const DrawItem* const> batch) {
  static VertexStream stream;
  static GpuMesh mesh;
  stream.Clear();
  for (const DrawItem* item : batch) stream.Add(*item->geometry, {item->matrix, item->tint});
  mesh.Upload(stream);
  return mesh;
}

RenderState StateFor(const DrawItem& item, const PassSettings& settings,
                     const UniformSources& values) {
  RenderState state = settings.state;
  if (settings.stencilReference) {
    state.stencil.reference = TruncateToInt(values.Vector(*settings.stencilReference).x);
  }
  if (item.stencil) state.stencil = *item.stencil;
  if (!item.writesColor) state.colorMask = 0;
  if (item.flat) {
    state.cull = CullMode::Off;
    state.depthTest = Comparison::Always;
    state.depthWrite = false;
  }
  return state;
}

/// A pass that writes no colour, no depth and no stencil leaves the target as it was, so it is not
/// drawn at all: shaders switch a pass off for a keyword that way.
bool WritesNothing(const RenderState& state) {
  const bool stencilKept =
      state.stencil.onPass == StencilOperation::Keep || state.stencil.writeMask == 0;
  return state.colorMask == 0 && !state.depthWrite && stencilKept;
}

/// The last batcher's view values: every batcher sets the same names, so once these exist, a
/// frame adds none.
PropertySet spareViewValues;

}  // namespace

Batcher::Batcher(const Viewpoint& viewpoint, PixelRect viewport, const Shader* replacement)
    : viewport(viewport), replacement(replacement), viewValues(std::exchange(spareViewValues, {})) {
  SetViewValues(viewValues, viewpoint, viewport);
}

void Batcher::SetViewValues(PropertySet& values, const Viewpoint& viewpoint, PixelRect viewport) {
  const Vec2 size(viewport.width, viewport.height);
  values.SetMatrix("_View", viewpoint.view);
  values.SetMatrix("_Projection", viewpoint.projection);
  values.SetMatrix("_ViewProjection", viewpoint.projection * viewpoint.view);
  values.SetMatrix("_CameraToWorld", Inverse(viewpoint.view));
  values.SetVector("_ScreenSize", Vec4(size, 1.0f / size));
  values.SetFloat("_Time", Time::Now());
}

namespace {

/// The bits of a plain value, a word at a time.
template <class T>
void AddBits(DrawReads& reads, const T& value) {
  static_assert(std::is_standard_layout_v<T> && sizeof(T) % 4 == 0);
  std::array<uint32_t, sizeof(T) / 4> parts{};
  std::memcpy(parts.data(), &value, sizeof(T));
  for (const uint32_t part : parts) reads.push_back(part);
}

uint64_t IdOf(const Object* object) {
  if (!object) return 0;
  return uint64_t(object->Id().slot) << 32 | object->Id().generation;
}

void AddTexture(DrawReads& reads, const Texture* texture) {
  reads.push_back(IdOf(texture));
  if (!texture) return;
  reads.push_back(texture->PictureVersion());
  reads.push_back(uint64_t(texture->filter) << 48 | uint64_t(texture->wrap) << 32 |
                  uint32_t(texture->mipLevels));
  AddBits(reads, texture->Size());
}

}  // namespace

void Batcher::AddReads(const Viewpoint& viewpoint, PixelRect viewport, const DrawItem& item,
                       DrawReads& reads) {
  AddBits(reads, viewport);
  reads.push_back(IdOf(viewpoint.target.Get()));
  reads.push_back(uint32_t(viewpoint.display));
  reads.push_back(IdOf(item.mesh));
  reads.push_back(item.mesh ? item.mesh->Version() : 0);
  // A geometry, a stencil of the item's own or a clip have no words here.
  if (item.geometry || item.stencil || item.clip) reads.push_back(Graphics::UnknownRead());
  AddBits(reads, item.matrix);
  AddBits(reads, item.tint);
  reads.push_back(uint64_t(uint32_t(item.pass)) << 32 | uint32_t(item.primitive));
  reads.push_back(uint64_t(uint32_t(item.firstIndex)) << 32 | uint32_t(item.indexCount));
  reads.push_back(uint64_t(item.writesColor) << 1 | uint64_t(item.flat));
  AddTexture(reads, item.texture);
  reads.push_back(IdOf(item.material));
  if (!item.material || !item.material->shader) return;
  const Shader& shader = *item.material->shader;
  reads.push_back(IdOf(&shader));
  PropertySet view;
  SetViewValues(view, viewpoint, viewport);
  const KeywordSet keywords = KeywordsOf(item);
  const UniformSources values{item, shader, view};
  for (int pass = 0; pass < shader.PassCount(); ++pass) {
    if (item.pass != DrawItem::kAllPasses && item.pass != pass) continue;
    const GpuProgram* program = shader.Program(pass, keywords);
    const PassSettings& settings = shader.Settings(pass, keywords);
    reads.push_back(reinterpret_cast<uintptr_t>(program));
    reads.push_back(reinterpret_cast<uintptr_t>(&settings));
    if (!program) continue;
    if (settings.stencilReference) AddBits(reads, values.Vector(*settings.stencilReference));
    using Kind = GpuProgram::Uniform::Kind;
    for (const GpuProgram::Uniform& uniform : program->uniforms) {
      reads.push_back(uint32_t(uniform.id.Index()));
      if (uniform.kind == Kind::Texture) {
        AddTexture(reads, values.FindTexture(uniform.id));
      } else if (uniform.kind == Kind::Matrix) {
        AddBits(reads, values.Matrix(uniform.id));
      } else if (uniform.texelSizeOf) {
        AddTexture(reads, values.FindTexture(*uniform.texelSizeOf));
      } else {
        AddBits(reads, values.Vector(uniform.id));
      }
    }
  }
}

Batcher::~Batcher() { spareViewValues = std::move(viewValues); }

void Batcher::Draw(std::span<const DrawItem* const> items) {
  while (!items.empty()) {
    const size_t length = BatchLength(items);
    Guarded(items.front()->material->Name(), [&] { DrawBatch(items.first(length)); });
    items = items.subspan(length);
  }
}

size_t Batcher::BatchLength(std::span<const DrawItem* const> items) const {
  const DrawItem& first = *items.front();
  if (StaysOnDevice(first)) return 1;
  const bool windingMatters = CullsFaces(first), mirrored = IsMirrored(first);
  const auto breaksBatch = [&](const DrawItem* item) {
    return !LookAlike(first, *item) || !ReadAlike(first, *item) || StaysOnDevice(*item) ||
           (windingMatters && IsMirrored(*item) != mirrored);
  };
  return std::find_if(items.begin() + 1, items.end(), breaksBatch) - items.begin();
}

void Batcher::DrawBatch(std::span<const DrawItem* const> batch) {
  const DrawItem& first = *batch.front();
  const bool resident = StaysOnDevice(first);
  const GpuMesh& mesh = resident ? first.mesh->OnDevice() : Stream(batch);
  SetClip(first.clip);

  DrawCounts& counts = Graphics::Counts();
  for (int pass = 0; pass < ShaderOf(first).PassCount(); ++pass) {
    if (first.pass != DrawItem::kAllPasses && first.pass != pass) continue;
    if (!PreparePass(first, pass)) continue;
    if (resident) {
      unflushedIndices +=
          mesh.Draw(Placement(first.matrix, first.tint), first.firstIndex, first.indexCount);
    } else {
      mesh.Draw(first.primitive);
    }
    ++counts.drawCalls;
    if (unflushedIndices >= (handedOver ? kMostUnflushedIndices : kFirstUnflushedIndices)) {
      Gpu::Flush();
      unflushedIndices = 0;
      handedOver = true;
    }
  }
  counts.items += static_cast<int>(batch.size());
  for (const DrawItem* item : batch) counts.vertices += item->geometry->VertexCount();
}

bool Batcher::PreparePass(const DrawItem& item, int pass) {
  const Shader& shader = ShaderOf(item);
  const KeywordSet keywords = KeywordsOf(item);
  GpuProgram* program = shader.Program(pass, keywords);
  if (!program) return false;

  const UniformSources values{item, shader, viewValues};
  const RenderState state = StateFor(item, shader.Settings(pass, keywords), values);
  if (WritesNothing(state)) return false;
  values.Feed(*program);
  Gpu::SetState(state, IsMirrored(item));
  return true;
}

void Batcher::SetClip(const std::optional<Rect>& clip) {
  Rect area(0, 0, viewport.width, viewport.height);
  if (clip) area = area.Intersection(*clip);
  const Vec2Int min = RoundToInt(area.Min()), size = RoundToInt(area.Max()) - min;
  Gpu::SetScissor({viewport.x + min.x, viewport.y + min.y, size.x, size.y});
}

bool Batcher::ReadAlike(const DrawItem& a, const DrawItem& b) const {
  if (SameProperties(a.properties, b.properties)) return true;
  // Values that differ only in names that the passes never read draw the same.
  static const PropertySet kNone;
  const PropertySet& one = a.properties ? *a.properties : kNone;
  const PropertySet& other = b.properties ? *b.properties : kNone;
  const Shader& shader = ShaderOf(a);
  const KeywordSet keywords = KeywordsOf(a);
  for (int pass = 0; pass < shader.PassCount(); ++pass) {
    if (a.pass != DrawItem::kAllPasses && a.pass != pass) continue;
    const GpuProgram* program = shader.Program(pass, keywords);
    if (!program) return false;
    for (const GpuProgram::Uniform& uniform : program->uniforms) {
      if (!SameValue(one, other, uniform.id)) return false;
      if (uniform.texelSizeOf && !SameValue(one, other, *uniform.texelSizeOf)) return false;
    }
    const std::optional<PropertyId>& stencil = shader.Settings(pass, keywords).stencilReference;
    if (stencil && !SameValue(one, other, *stencil)) return false;
  }
  return true;
}

const Shader& Batcher::ShaderOf(const DrawItem& item) const {
  return replacement ? *replacement : *item.material->shader;
}

bool Batcher::CullsFaces(const DrawItem& item) const {
  if (item.flat) return false;
  for (int pass = 0; pass < ShaderOf(item).PassCount(); ++pass) {
    if (ShaderOf(item).Settings(pass, KeywordsOf(item)).state.cull != CullMode::Off) return true;
  }
  return false;
}

}  // namespace engine
