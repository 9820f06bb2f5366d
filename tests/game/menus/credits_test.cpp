/*
 * Holds the credits asset against what the build and content files name, so a listed library, font
 * or sound font without a credit fails the test. The names are read from the source tree as text
 * at run time: pkg-config modules from a CMake file, font paths from a YAML file. Two hand-kept
 * tables turn them into credited titles, which are looked up in a set gathered from the asset. A
 * name its table lacks ends the test there, while a missing credit is recorded and the checks go
 * on.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/content/assets.h"
#include "game/gameflow/credits_def.h"
#include "support/engine_test.h"

namespace skerwind {
namespace {

const std::filesystem::path kSource = std::filesystem::path(SKERWIND_TESTS_DIR).parent_path();

// A file that cannot be opened yields an empty string rather than an error, so each caller has to
// check that it found something in the text.
std::string ReadSource(const std::string& relative) {
  std::ifstream file(kSource / relative);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

/// The words of the first call to `command` in a CMake file, up to its closing parenthesis.
std::vector<std::string> CallWords(const std::string& cmake, const std::string& command) {
  const std::size_t start = cmake.find(command + "(");
  if (start == std::string::npos) return {};
  // Steps over the command and its parenthesis: in "f(a b)" the words start at 2 and the ")" is at
  // 5, so three characters, "a b", are split at whitespace.
  const std::size_t open = start + command.size() + 1;
  std::istringstream words(cmake.substr(open, cmake.find(')', open) - open));
  return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

/// The credited titles that have a licence written under them.
std::set<std::string> CreditedWithLicence() {
  std::set<std::string> titles;
  // A title with no names under it does not count as credited.
  for (const CreditsGroupUI::Def& group : Assets::Get<CreditsDef>("ui/Credits")->groups)
    if (!group.titleUntranslated.empty() && !group.names.empty())
      titles.insert(group.titleUntranslated);
  return titles;
}

using CreditsContent = test::EngineTest;

TEST_F(CreditsContent, EveryLibraryFontAndSoundFontThatTheGameShipsIsCreditedWithItsLicence) {
  // Who made what the game links, by its pkg-config module; a new module needs its line here and
  // in the credits.
  const std::map<std::string, std::string> modules = {{"sdl2", "SDL"},
                                                      {"glesv2", "libglvnd"},
                                                      {"egl", "libglvnd"},
                                                      {"bullet", "Bullet Physics"},
                                                      {"openal", "OpenAL Soft"},
                                                      {"freetype2", "FreeType"},
                                                      {"harfbuzz", "HarfBuzz"},
                                                      {"yaml-cpp", "yaml-cpp"},
                                                      {"libpng", "libpng"},
                                                      {"theoradec", "libtheora"},
                                                      {"theoraenc", "libtheora"},
                                                      {"ogg", "libogg"}};
  const std::map<std::string, std::string> fonts = {{"lato/", "Lato"},
                                                    {"vollkorn/", "Vollkorn"},
                                                    {"wqy/", "WenQuanYi Micro Hei"},
                                                    {"dejavu/DejaVuSansMono", "DejaVu Sans Mono"}};
  const std::set<std::string> credited = CreditedWithLicence();

  std::vector<std::string> words =
      CallWords(ReadSource("cmake/libraries.cmake"), "pkg_check_modules");
  // Keeps the erase below within range and leaves at least one module for the loop to check.
  ASSERT_GT(words.size(), 3u);
  words.erase(words.begin(), words.begin() + 3);  // the variable, REQUIRED and IMPORTED_TARGET
  for (const std::string& module : words) {
    SCOPED_TRACE(module);
    // Has to stop the test, since at() below would throw for a module without an entry.
    ASSERT_TRUE(modules.contains(module)) << "a library that the credits do not know yet";
    EXPECT_TRUE(credited.contains(modules.at(module)));
  }
  EXPECT_TRUE(credited.contains("{fmt}"));

  const std::string fontList = ReadSource("content/data/fonts/fonts.yaml");
  // Captures what follows "truetype/" up to a comma or closing bracket, so "truetype/lato/A.ttf,
  // 0" gives "lato/A.ttf".
  const std::regex file(R"(truetype/([^,\]]+))");
  int files = 0;
  for (auto match = std::sregex_iterator(fontList.begin(), fontList.end(), file);
       match != std::sregex_iterator(); ++match, ++files) {
    const std::string path = (*match)[1];
    SCOPED_TRACE(path);
    // Matches by prefix: a folder entry covers every file in it, while the DejaVu entry covers
    // only names that begin with DejaVuSansMono.
    const auto font = std::ranges::find_if(
        fonts, [&](const auto& entry) { return path.starts_with(entry.first); });
    ASSERT_NE(font, fonts.end()) << "a font that the credits do not know yet";
    EXPECT_TRUE(credited.contains(font->second));
  }
  // Without this, a list that is missing or written differently would pass with nothing checked.
  EXPECT_GT(files, 0);

  ASSERT_NE(ReadSource("tools/bake/sound/CMakeLists.txt").find("FluidR3_GM.sf2"), std::string::npos)
      << "the music is played with another sound font now";
  EXPECT_TRUE(credited.contains("Fluid R3 GM"));
}

}  // namespace
}  // namespace skerwind
