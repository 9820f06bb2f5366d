/*
 * Compiles one shader pass into a linked program and lists the uniforms that its code reads. The
 * constructor compiles both stages, links them, and asks the device for the kind and location of
 * each active uniform, giving every texture a unit of its own. A caller then puts the program in
 * use and sets values through those entries, which skip a vector that the device already has.
 */
#include "engine/gfx/gpu/gpu_program.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/gfx/gpu/gpu.h"

namespace engine {
namespace {

using Kind = GpuProgram::Uniform::Kind;

constexpr std::string_view kTexelSizeSuffix = "_TexelSize";
constexpr int kLongestMessage = 4096;
constexpr int kLongestName = 128;

/// Returns the compiler's complaints, or nothing when the stage is sound.
std::string AttachStage(GLuint program, GLenum stage, const std::string& code) {
  const GLuint shader = glCreateShader(stage);
  const char* text = code.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  char message[kLongestMessage] = "";
  // Warnings of a stage that compiled are not fetched, since the caller takes any text for a
  // failure.
  if (!compiled) glGetShaderInfoLog(shader, kLongestMessage, nullptr, message);
  glAttachShader(program, shader);
  glDeleteShader(shader);
  return message;
}

std::optional<Kind> KindOf(GLenum type) {
  constexpr GLenum kTypes[] = {GL_FLOAT, GL_FLOAT_VEC2, GL_FLOAT_VEC3, GL_FLOAT_VEC4,
                               GL_INT,   GL_FLOAT_MAT4, GL_SAMPLER_2D};
  const auto found = std::ranges::find(kTypes, type);
  if (found == std::end(kTypes)) return std::nullopt;
  // The place in the list is the number of the Kind, so both must keep the same order:
  // GL_FLOAT_MAT4, at 5, is Matrix.
  return static_cast<Kind>(found - kTypes);
}

}  // namespace

void GpuProgram::Uniform::Set(Vec4 value) {
  // A program keeps its uniform values while others are in use, so an equal value need not be sent
  // again. At first nothing is held, so the first value is not skipped.
  if (std::exchange(held, value) == value) return;
  if (kind == Kind::Float) glUniform1f(location, value.x);
  if (kind == Kind::Vec2) glUniform2f(location, value.x, value.y);
  if (kind == Kind::Vec3) glUniform3f(location, value.x, value.y, value.z);
  if (kind == Kind::Vec4) glUniform4f(location, value.x, value.y, value.z, value.w);
  if (kind == Kind::Int) glUniform1i(location, TruncateToInt(value.x));
}

void GpuProgram::Uniform::Set(const Mat4& value) const {
  glUniformMatrix4fv(location, 1, GL_FALSE, &value[0].x);
}

GpuProgram::Handle::~Handle() {
  // As a member, the handle is destroyed even when the constructor throws, and deleting the
  // program lets go of the stages still attached.
  if (Gpu::IsAttached()) glDeleteProgram(name);
}

GpuProgram::GpuProgram(const ShaderSource& source, int pass, const KeywordSet& keywords)
    : handle{glCreateProgram()} {
  using enum ShaderSource::Stage;
  std::string faults =
      AttachStage(handle.name, GL_VERTEX_SHADER, source.Code(pass, Vertex, keywords));
  faults += AttachStage(handle.name, GL_FRAGMENT_SHADER, source.Code(pass, Fragment, keywords));
  // Checked after both stages, so that one message covers the faults of both.
  if (!faults.empty()) Fail("{}", source.NameFilesIn(faults));

  glLinkProgram(handle.name);
  // The linked program stands on its own. Its stages were only marked for deletion, and the
  // driver keeps each one's text and compiled form for as long as it stays attached.
  GLuint stages[2] = {};
  GLsizei attached = 0;
  glGetAttachedShaders(handle.name, 2, &attached, stages);
  for (GLsizei i = 0; i < attached; ++i) glDetachShader(handle.name, stages[i]);
  GLint linked = 0;
  glGetProgramiv(handle.name, GL_LINK_STATUS, &linked);
  if (!linked) {
    char message[kLongestMessage] = "";
    glGetProgramInfoLog(handle.name, kLongestMessage, nullptr, message);
    Fail("{}", message);
  }
  FindUniforms();
}

void GpuProgram::Use() const { glUseProgram(handle.name); }

void GpuProgram::FindUniforms() {
  // The glUniform1i below writes to the program in use.
  Use();
  GLint count = 0;
  glGetProgramiv(handle.name, GL_ACTIVE_UNIFORMS, &count);
  for (int i = 0, nextUnit = 0; i < count; ++i) {
    char text[kLongestName];
    GLint length = 0;
    GLenum type = 0;
    glGetActiveUniform(handle.name, i, kLongestName, nullptr, &length, &type, text);
    const std::string_view name = text;
    const std::optional<Kind> kind = KindOf(type);
    // An array reports a length above 1.
    if (!kind || length != 1) Fail("the game cannot set a uniform of the type of {}", name);

    Uniform uniform{name, *kind, glGetUniformLocation(handle.name, text)};
    // Units are counted over textures only: a texture, a colour and another texture get 0, none
    // and 1.
    if (kind == Kind::Texture) glUniform1i(uniform.location, uniform.unit = nextUnit++);
    if (name.ends_with(kTexelSizeSuffix)) {
      uniform.texelSizeOf = name.substr(0, name.size() - kTexelSizeSuffix.size());
    }
    uniforms.push_back(uniform);
  }
}

}  // namespace engine
