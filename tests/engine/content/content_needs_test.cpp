/*
 * Runs the lab's content verb over spoilt copies of the game's own content and checks that each
 * fault is reported. A table pairs a way of spoiling with the error it must cause; the loop at the
 * end copies the default folder afresh, applies one row, and expects exit code 1 and the row's
 * error among those taken. Most rows remove or rename one thing, so the error has to come from
 * what the game looks up and not from a file that fails to parse; the last rows break the files
 * themselves.
 */
#include <fstream>
#include <iterator>

#include "engine/content/content.h"
#include "lab/verb.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::HasSubstr;

using ContentNeeds = test::EngineTest;

/// Replaces the first `from` in a content file with `to`.
void Rewrite(const fs::path& file, std::string_view from, std::string_view to) {
  std::ifstream in(file);
  std::string text{std::istreambuf_iterator<char>(in), {}};
  // Only the first match is replaced, so `from` has to be specific enough to hit the intended
  // place.
  const size_t at = text.find(from);
  // Stops a row from passing or failing for the wrong reason once the content no longer holds
  // `from`. The assertion leaves only this helper, before replace() could throw on npos; the test
  // itself runs on with the failure recorded.
  ASSERT_NE(at, std::string::npos) << file;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::trunc) << text;
}

// The checker knows what the game must find by name, and reads what only the bakers read: each
// of these would have passed it, and the game would have gone without.
TEST_F(ContentNeeds, TheCheckerFailsForWhatTheGameCannotDoWithoutNamingEach) {
  const struct {
    const char* what;
    // Gets the root of the temporary copy, so it may delete or overwrite freely.
    std::function<void(const fs::path&)> spoil;
    const char* error;
  } cases[] = {
      {"an empty folder",
       [](const fs::path& root) {
         // remove_all takes the root away too. It is made again because a folder that is empty and
         // a folder that is missing are different faults.
         fs::remove_all(root);
         fs::create_directory(root);
       },
       "there is no scene 'DarovAzizudu'"},
      {"the main scene",
       [](const fs::path& root) { fs::remove(root / "scenes/DarovAzizudu.yaml"); },
       "there is no scene 'DarovAzizudu'"},
      {"the island",
       [](const fs::path& root) { fs::remove(root / "templates/island/Island.yaml"); },
       "there is no template 'Island'"},
      {"the message window",
       [](const fs::path& root) {
         fs::remove(root / "templates/platform/system_message_window.yaml");
       },
       "there is no template 'SystemMessageWindow'"},
      {"the saves' folder",
       [](const fs::path& root) { fs::remove(root / "data/Platform/StorageData.yaml"); },
       "there is no asset 'Platform/StorageData'"},
      {"a text file", [](const fs::path& root) { fs::remove(root / "text/English/platform.yaml"); },
       "there is no text 'SYSTEM/DATA/SAVE_RETRY'"},
      {"a text that a button names",
       [](const fs::path& root) { Rewrite(root / "text/English/platform.yaml", "  OK: OK\n", ""); },
       "there is no text 'UI/COMMON/OK'"},
      {"the physics settings", [](const fs::path& root) { fs::remove(root / "data/Physics.yaml"); },
       "there is no asset 'Physics'"},
      {"a sound event that code plays",
       [](const fs::path& root) {
         // Renaming the key leaves the bank readable, so what is missing is the one event and not
         // the whole file.
         Rewrite(root / "sound/banks/orders.yaml", "UI/InGame/Error:", "UI/InGame/Mistake:");
       },
       "there is no sound event 'UI/InGame/Error'"},
      {"a call that a hero shouts",
       [](const fs::path& root) {
         // The bank writes its keys without the leading part: 'Spear/SpearsUp' here is
         // 'Sfx/English/Spear/SpearsUp' in the error.
         Rewrite(root / "sound/banks/melee.yaml", "Spear/SpearsUp:", "Spear/Upright:");
       },
       "there is no sound event 'Sfx/English/Spear/SpearsUp'"},
      {"a sound that code builds from a stem and a level",
       [](const fs::path& root) {
         Rewrite(root / "sound/banks/abilities.yaml", "Plunge/Plunge02:", "Plunge/PlungeTwo:");
       },
       "there is no sound event 'Sfx/Ability/Plunge/Plunge02'"},
      {"a blow's sound, built from its weapon",
       [](const fs::path& root) {
         Rewrite(root / "sound/banks/melee.yaml", "PikeCharge/Kill:", "PikeCharge/Slay:");
       },
       "there is no sound event 'Sfx/Ability/PikeCharge/Kill'"},
      {"a deck of hints that code deals from",
       [](const fs::path& root) {
         // The deck is looked up by its prefix, so the error says that nothing lies below
         // 'HINTS_TOUCH/' and names no single text.
         Rewrite(root / "text/English/gameflow.yaml", "HINTS_TOUCH:", "HINTS_FINGER:");
       },
       "there is no text below 'HINTS_TOUCH/'"},
      {"the names that heroes are given",
       [](const fs::path& root) {
         Rewrite(root / "text/English/heroes.yaml", "HERO_NAMES/FEMALE:", "HERO_NAMES/WOMEN:");
       },
       "there is no text below 'HERO_NAMES/FEMALE/'"},
      {"a sound that only a template names",
       [](const fs::path& root) {
         // A name written in a template is reported with its file and line. The expected line
         // numbers, 10 here and 37 in units.yaml, follow the shipped templates and shift when
         // lines are added above those entries.
         Rewrite(root / "templates/squads/ClassSquads.yaml", "Sfx/English/Infantry/Move",
                 "Sfx/English/Infantry/March");
       },
       "ClassSquads.yaml:10: there is no sound event 'Sfx/English/Infantry/March'"},
      {"a weapon that only a template names, whose blows sound by its name",
       [](const fs::path& root) {
         // The template holds only the stem. The checker adds the blow to it, so
         // 'Sfx/English/Sabre' is missed as 'Sfx/English/Sabre/Hit'.
         Rewrite(root / "templates/units/units.yaml", "swordSound: Sfx/English/Sword\n",
                 "swordSound: Sfx/English/Sabre\n");
       },
       "units.yaml:37: there is no sound event 'Sfx/English/Sabre/Hit'"},
      {"the module kit",
       [](const fs::path& root) { std::ofstream(root / "modules/kit.yaml") << "kit: ["; },
       "kit.yaml:1: "},
      {"a sound",
       [](const fs::path& root) { std::ofstream(root / "sound/instruments.yaml") << "a: b: c"; },
       "instruments.yaml:1: "},
      {"an empty picture",
       [](const fs::path& root) { std::ofstream(root / "art/ui/button.svg", std::ios::trunc); },
       "button.svg: not well-formed XML"},
      {"a picture that is no drawing",
       [](const fs::path& root) {
         std::ofstream(root / "art/ui/button.svg", std::ios::trunc) << "\x89PNG\r\n\x1a\n";
       },
       "button.svg: not well-formed XML"},
      {"a drawing with no page",
       [](const fs::path& root) {
         // Well-formed XML this time, so the file gets past the parser and fails on the missing
         // viewBox.
         std::ofstream(root / "art/ui/button.svg", std::ios::trunc)
             << "<svg xmlns='http://www.w3.org/2000/svg'><rect width='4' height='4'/></svg>";
       },
       "button.svg: the svg element needs a viewBox"},
      {"a drawing with a setting that the baker does not know",
       [](const fs::path& root) {
         Rewrite(root / "art/ui/button.svg", "<svg ", "<svg data-wrapp='repeat' ");
       },
       "button.svg: line 1: unknown setting data-wrapp"},
  };
  RemountAfterwards();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each row, so that one row's damage can't reach the next.
    const test::TemporaryFolder folder;
    const fs::path root = folder.Path() / "content";
    fs::copy(Content::DefaultFolder(), root, fs::copy_options::recursive);
    c.spoil(root);
    EXPECT_EQ(lab::RunVerb(std::vector<std::string>{"content", root}), 1);
    // Contains, because one spoiling may cause many errors: the empty folder lacks everything that
    // the other rows remove singly.
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr(c.error)));
  }
}

}  // namespace
}  // namespace engine
