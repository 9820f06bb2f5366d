/*
 * Turns the text of a shader file into passes of settings and GLSL sections, and later builds from
 * them the settings and the stage code for a given set of keywords. The parser sends lines to
 * declarations or to the open section, pulling includes into the same section and gathering
 * keywords on the way. Only when the whole file is read does `Parse` work out which keywords each
 * pass's code names, since that needs the finished sections and properties. `Code` numbers files
 * by their place in `files`, and `NameFilesIn` turns those numbers back into names.
 */
#include "engine/gfx/shading/shader_source.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/gfx/shading/shader_line.h"

namespace engine {
namespace {

// Goes into both stages. A uniform declared in both must have the same precision in each, and
// fragment shaders have no default for float, so the precisions are set here for the two alike.
constexpr std::string_view kSharedPrelude = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
uniform mat4 _View;
uniform mat4 _Projection;
uniform mat4 _ViewProjection;
uniform mat4 _CameraToWorld;
uniform vec4 _ScreenSize;
uniform float _Time;
)";

// The placement comes with the vertex, so that a shader cannot tell whether it was batched.
constexpr std::string_view kVertexPrelude = R"(
#define VERTEX
#define varying out
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inTangent;
layout(location = 3) in vec4 inVertexColor;
layout(location = 4) in vec2 inUv0;
layout(location = 5) in vec2 inUv1;
layout(location = 6) in vec2 inUv2;
layout(location = 7) in vec2 inUv3;
layout(location = 8) in vec4 inTint;
layout(location = 9) in mat4x3 inPlacement;
#define inColor (inVertexColor * inTint)
#define _ObjectToWorld mat4(inPlacement)
vec3 ObjectToWorld(vec3 point) { return inPlacement * vec4(point, 1.0); }
vec3 ObjectToWorldVector(vec3 vector) { return inPlacement * vec4(vector, 0.0); }
vec4 WorldToClip(vec3 point) { return _ViewProjection * vec4(point, 1.0); }
vec4 ObjectToClip(vec3 point) { return WorldToClip(ObjectToWorld(point)); }
)";

// `varying` is `out` in the vertex stage and `in` here, so a [common] section can declare what
// passes between the stages once for both.
constexpr std::string_view kFragmentPrelude = R"(
#define FRAGMENT
#define varying in
out vec4 outColor;
)";

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) Fail("cannot read {}", file.string());
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

std::string_view Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
}

/// Whether `word` stands in `text` other than as a part of a longer name.
bool NamesWord(std::string_view text, std::string_view word) {
  const auto inName = [](char c) { return std::isalnum(static_cast<uint8_t>(c)) || c == '_'; };
  // The search goes on after a hit inside a longer name: in "_FOG_ON _FOG" the first "_FOG" is
  // refused for the '_' after it, and the second counts.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !inName(text[at - 1])) && (end == text.size() || !inName(text[end])))
      return true;
  }
  return false;
}

/// Reads a file from top to bottom, sending each line to the section that it stands in.
class Parser {
 public:
  Parser(ShaderSource& source, std::filesystem::path includeFolder)
      : source(source), includeFolder(std::move(includeFolder)) {
    // The first pass exists before any line is read, so declarations at the top have a place to
    // go. A file therefore opens its first pass without a [pass] line.
    source.passes.emplace_back();
  }

  void ReadFile(std::string_view text, const std::string& name) {
    // The index that this file is about to get in `files`; it goes into the #line directives. A
    // file included twice gets two entries.
    const int file = static_cast<int>(source.files.size());
    source.files.push_back(name);
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      try {
        ReadLine(Trimmed(line), file, ++number);
      } catch (const std::exception& error) {
        // An include is read inside the line that names it, so its fault is wrapped once per
        // level: "outer:3: inner:7: ...".
        Fail("{}:{}: {}", name, number, error.what());
      }
    }
  }

 private:
  using Section = std::string ShaderSource::Pass::*;

  void ReadLine(std::string_view line, int file, int number) {
    // Tested before the section, so a line of GLSL that begins with '[' is also taken for a
    // heading.
    if (line.starts_with('[')) {
      OpenSection(Trimmed(line.substr(0, line.find("//"))));
    } else if (!section) {
      ReadDeclaration(ShaderLine(line));
    } else if (line.starts_with("#include")) {
      Include(line);
    } else {
      if (line.starts_with("#if") || line.starts_with("#elif")) CollectKeywords(line);
      std::string& code = source.passes.back().*section;
      // A #line directive between a line ending in a backslash and its continuation would break
      // the macro apart, so none is written there. Trimming has already made the backslash the
      // last character.
      if (!code.ends_with("\\\n")) code += fmt::format("#line {} {}\n", number, file);
      code += fmt::format("{}\n", line);
    }
  }

  void OpenSection(std::string_view line) {
    if (line == "[pass]") {
      // A new pass starts as a copy of the one before, with its settings and code. Its own
      // settings are added after the copied ones, and a section it opens is cleared and written
      // anew. Declarations are read again until then.
      source.passes.push_back(ShaderSource::Pass(source.passes.back()));
      section = nullptr;
      return;
    }
    if (line == "[common]") {
      section = &ShaderSource::Pass::common;
    } else if (line == "[vertex]") {
      section = &ShaderSource::Pass::vertex;
    } else if (line == "[fragment]") {
      section = &ShaderSource::Pass::fragment;
    } else {
      Fail("unknown section {}", line);
    }
    (source.passes.back().*section).clear();
  }

  void ReadDeclaration(ShaderLine line) {
    if (line.Empty()) return;
    if (line.IsProperty()) {
      source.properties.push_back(line.ReadProperty());
    } else {
      const auto& setting = source.passes.back().settings.emplace_back(line.ReadSetting());
      source.keywords = source.keywords | setting.condition;
    }
  }

  /// Wraps the file in a guard, so that each stage compiles it once however often it is named.
  void Include(std::string_view line) {
    const size_t open = line.find('"'), close = line.rfind('"');
    // Equal positions mean either no quote at all, both being npos, or a single one.
    if (open == close) Fail("#include needs a file name in double quotes");
    const std::string name(line.substr(open + 1, close - open - 1));
    // The guard below works only when the GLSL is compiled, so without this check a file that
    // includes itself would be read without end. Names leave the list once read, which allows
    // including a file twice in a row.
    if (std::ranges::count(including, name) > 0) Fail("{} includes itself", name);

    including.push_back(name);
    source.passes.back().*section += fmt::format("#ifndef INCLUDED_{0:x}\n#define INCLUDED_{0:x}\n",
                                                 std::hash<std::string>{}(name));
    ReadFile(ReadText(includeFolder / name), (includeFolder / name).string());
    source.passes.back().*section += "#endif\n";
    including.pop_back();
  }

  void CollectKeywords(std::string_view line) {
    std::string names(line.substr(0, line.find("//")));
    // Leaves only names: "#if defined(_FOG) && !_CLIP" becomes the words if, defined, _FOG and
    // _CLIP, of which the two with a leading '_' count. Lines with #ifdef and #ifndef come here
    // too, as they begin with "#if".
    std::ranges::replace_if(names, [](uint8_t c) { return !std::isalnum(c) && c != '_'; }, ' ');
    std::istringstream words(names);
    for (std::string word; words >> word;) {
      if (word.starts_with('_')) source.keywords.Set(word);
    }
  }

  ShaderSource& source;
  std::filesystem::path includeFolder;
  std::vector<std::string> including;
  Section section = nullptr;  ///< None among the declarations.
};

}  // namespace

ShaderSource ShaderSource::Load(const std::filesystem::path& file,
                                const std::filesystem::path& includeFolder) {
  return Parse(ReadText(file), file.string(), includeFolder);
}

ShaderSource ShaderSource::Parse(std::string_view text, const std::string& name,
                                 const std::filesystem::path& includeFolder) {
  ShaderSource source;
  Parser(source, includeFolder).ReadFile(text, name);
  if (source.passes[0].fragment.empty()) {
    Fail("{}: a shader needs a [fragment] section", name);
  }
  for (int pass = 0; pass < static_cast<int>(source.passes.size()); ++pass) {
    // Built with no keywords on, because `Code` writes a #define for each one that is on, and
    // those would make every keyword seem to be named.
    const std::string code =
        source.Code(pass, Stage::Vertex, {}) + source.Code(pass, Stage::Fragment, {});
    for (const std::string& keyword : source.keywords.Names()) {
      if (NamesWord(code, keyword)) source.passes[pass].coded.Set(keyword);
    }
  }
  return source;
}

PassSettings ShaderSource::Settings(int pass, const KeywordSet& on) const {
  PassSettings settings;
  for (const Setting& setting : passes.at(pass).settings) {
    // Settings apply in file order, so a later line wins: "cull back" followed by "cull off if
    // _THIN" draws both sides only while _THIN is on.
    if (on.Includes(setting.condition)) setting.apply(settings);
  }
  return settings;
}

std::string ShaderSource::Code(int pass, Stage stage, const KeywordSet& on) const {
  // GLSL requires #version ahead of everything else, so the defines come after it, and before the
  // code that tests them.
  std::string code = fmt::format("#version 300 es\n#define PASS {}\n", pass);
  for (const std::string& keyword : on.Names()) code += fmt::format("#define {} 1\n", keyword);
  code += kSharedPrelude;
  code += stage == Stage::Vertex ? kVertexPrelude : kFragmentPrelude;
  for (const ShaderProperty& property : properties) {
    // In the order of PropertyType, whose value is the index.
    constexpr std::string_view kTypeNames[] = {"float", "vec4", "sampler2D"};
    code += fmt::format("uniform {} {};\n", kTypeNames[int(property.type)], property.id.Name());
  }
  const Pass& text = passes.at(pass);
  return code + text.common + (stage == Stage::Vertex ? text.vertex : text.fragment);
}

std::string ShaderSource::NameFilesIn(const std::string& compilerMessage) const {
  std::string named;
  std::istringstream lines(compilerMessage);
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find_first_not_of("0123456789");
    const bool numbered = colon > 0 && colon < line.size() && line[colon] == ':';
    // With "shared.glsl" at index 2, "2:14: error" becomes "shared.glsl:14: error". Lines that do
    // not start with a number and a colon, or whose number is no file, stay as they are.
    if (numbered && std::stoul(line) < files.size())
      line.replace(0, colon, files[std::stoul(line)]);
    named += "\n" + line;
  }
  return named;
}

}  // namespace engine
