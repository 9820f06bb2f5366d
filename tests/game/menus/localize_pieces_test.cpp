#include "engine/canvas/text/text.h"
#include "game/menus/localize/localize_best_fitter.h"
#include "game/profile/profile.h"
#include "support/canvas_test.h"

namespace skerwind {
namespace {

using Language = UserSettings::Language;

struct LocalizePiecesTest : test::CanvasTest {
  LocalizePiecesTest() { Profile::userSettings = std::make_shared<UserSettings>(); }
  ~LocalizePiecesTest() override {
    Profile::userSettings->SetLanguage(Language::English);
    Profile::userSettings->ProcessUpdate(false);
    Profile::userSettings = nullptr;
  }
  static void Speak(Language language) {
    Profile::userSettings->SetLanguage(language);
    Profile::userSettings->ProcessUpdate(true);
    RunFrames();
  }
  bool Shown(std::string_view name) const {
    return Find<Transform>(name)->sceneObject->IsActiveSelf();
  }
};

/// A language in two lists shows both targets; a target of two lists takes the later one's word,
/// even where the earlier list matched (French hides the painted sign);
/// with no match the default shows. Each change of language shows at once.
TEST_F(LocalizePiecesTest, AlternativeObjectsFollowTheLanguage) {
  Show(R"([{name: Sign, components: {LocalizeSceneObject: {defaultTarget: Default, overrides: [
             {target: Painted, languages: [German, French]},
             {target: Tall, languages: [German, Japanese]},
             {target: Painted, languages: [Japanese]}]}},
           children: [{name: Default}, {name: Painted}, {name: Tall}]}])");
  const struct {
    Language language;
    bool defaultShown, painted, tall;
  } cases[] = {{Language::English, true, false, false},
               {Language::German, false, false, true},
               {Language::French, false, false, false},
               {Language::Japanese, false, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    Speak(c.language);
    EXPECT_EQ(Shown("Default"), c.defaultShown);
    EXPECT_EQ(Shown("Painted"), c.painted);
    EXPECT_EQ(Shown("Tall"), c.tall);
  }
}

TEST_F(LocalizePiecesTest, WithoutOverridesTheDefaultAlwaysShows) {
  Show(R"([{name: Sign, components: {LocalizeSceneObject: {defaultTarget: Default}},
           children: [{name: Default, active: false}]}])");
  Speak(Language::Russian);
  EXPECT_TRUE(Shown("Default"));
}

// One label set up with the game, one made later as a generated menu's row is, which sets itself
// up as it starts.
TEST_F(LocalizePiecesTest, ALabelFitsItsBoxOnlyInItsListedLanguages) {
  Show(R"([{name: Label, rect: [200, 40], components: {Text: {size: 30}, Localize: UI/COMMON/OK,
             LocalizeBestFitter: {bestFitLanguages: [German, Russian]}}},
           {name: Row, rect: [200, 40], components: {Text: {size: 30}, Localize: UI/COMMON/OK,
             LocalizeBestFitter: {bestFitLanguages: [German, Russian]}}}])");
  Find<LocalizeBestFitter>("Label")->OnGameAwake();
  for (const std::string_view name : {"Label", "Row"}) {
    SCOPED_TRACE(name);
    const Ref<Text> text = Find<Text>(name);
    Speak(Language::English);
    EXPECT_FALSE(text->HasBestFit());
    for (const auto [language, fits] :
         {std::pair{Language::German, true}, std::pair{Language::Italian, false},
          std::pair{Language::Russian, true}}) {
      Speak(language);
      EXPECT_EQ(text->HasBestFit(), fits) << static_cast<int>(language);
    }
  }
}

}  // namespace
}  // namespace skerwind
