/*
 * Mounts a temporary folder of small English and French term files, then checks lookup, labels
 * that follow their parameters and the language, and the faults that the content check reports.
 * Later tests write further files into the same folder and run the check over it.
 */
#include "engine/text/localization.h"

#include <fstream>

#include "engine/canvas/text/localize.h"
#include "engine/canvas/text/text.h"
#include "engine/content/content.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The files are written before the folder is mounted, so the terms are there from the start.
struct LocalizationTest : test::EngineTest {
  LocalizationTest() {
    Write("English/a.yaml", "SEA: {WAVE: 'Wave {[NUM]} of {[NAME]}', GULL: Gull}");
    Write("English/b.yaml", "SEA/COD: Cod\nSEAL: Seal");
    Write("French/a.yaml", "SEA/GULL: Mouette");
    RemountAfterwards();
    Content::Mount({folder.Path()});
  }

  void Write(const std::string& name, const std::string& yaml) {
    const std::filesystem::path file = folder.Path() / "text" / name;
    create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // on disk before anything reads it.
    std::ofstream(file) << yaml;
  }

  test::TemporaryFolder folder;
};

TEST_F(LocalizationTest, ListsACategoryInOrderAndRemembersWhatIsMissing) {
  // Files count in the order of their names, and terms in the order written. Nested and slashed
  // spellings join in one category, while SEAL merely begins with the same letters and stays out.
  EXPECT_THAT(Localization::TermsIn("SEA"), ElementsAre("SEA/WAVE", "SEA/GULL", "SEA/COD"));
  EXPECT_EQ(Localization::Translate("SEA/WHALE"), "SEA/WHALE");
  EXPECT_EQ(Localization::Translate(""), "");
  EXPECT_THAT(Localization::MissingTerms(), ElementsAre("SEA/WHALE"));
}

TEST_F(LocalizationTest, ALabelFollowsItsParametersAndTheLanguage) {
  const auto label = Spawn("components: {Text: , Localize: SEA/WAVE}")->GetComponent<Localize>();
  const auto text = label->GetComponent<Text>();
  Localization::AddParameterSource([](const std::string& name) {
    return name == "NUM" ? std::optional<std::string>("0") : std::nullopt;
  });
  label->Refresh();
  // Neither the label nor the source knows NAME, so its placeholder stays visible.
  EXPECT_EQ(text->GetText(), "Wave 0 of {[NAME]}");

  // The label's own parameter wins over the source's "0". Its value looks like a placeholder but
  // must appear as it is, without a second round of replacement.
  label->SetParameter("NUM", "{[NAME]}");
  label->SetLocalizedParameter("NAME", "SEA/GULL");
  Localization::SetLanguage("French");
  // French has no SEA/WAVE, so the sentence falls back to English while the gull is translated.
  EXPECT_EQ(text->GetText(), "Wave {[NAME]} of Mouette");

  label->SetEnabled(false);
  label->SetTerm("SEAL");
  Localization::SetLanguage("English");
  // A disabled label keeps its old text and catches up when it is enabled.
  EXPECT_EQ(text->GetText(), "Wave {[NAME]} of Mouette");
  label->SetEnabled(true);
  EXPECT_EQ(text->GetText(), "Seal");
}

TEST_F(LocalizationTest, TheContentCheckNamesATermWrittenTwice) {
  Write("French/b.yaml", "SEA: {GULL: Goéland}");
  EXPECT_THAT(FaultsOfFiles(Content::Check().errors),
              ElementsAre(HasSubstr("b.yaml:1: the term 'SEA/GULL'")));
  TakeErrors();
}

TEST_F(LocalizationTest, TheContentCheckHoldsATranslationToEnglish) {
  const struct {
    // An empty fault means that the file must pass. Parameters are compared as sets, so a
    // translation may reorder them.
    std::string file, yaml, fault;
  } cases[] = {
      {"French/c.yaml", "SEA/COD: Morue", ""},
      {"French/c.yaml", "SEA: {WAVE: 'Vague {[NAME]} de {[NUM]}'}", ""},
      {"French/c.yaml", "SEA/WHALE: Baleine", "c.yaml:1: the term 'SEA/WHALE' is not in English"},
      {"French/c.yaml", "SEA:\n  WAVE: 'Vague {[NUM]} de {[NOM]}'",
       "c.yaml:2: the term 'SEA/WAVE' has the parameters {NOM, NUM}, and English has {NAME, NUM}"},
      {"French/c.yaml", "SEA/WAVE: Vague", "the term 'SEA/WAVE' has the parameters {}"},
      {"French/c.yaml", "SEAL: 'Phoque {[NUM]}'", "the term 'SEAL' has the parameters {NUM}"},
      {"Frisian/a.yaml", "SEAL: Seehûn", "Frisian: is no language that the game offers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.yaml);
    Write(c.file, c.yaml);
    const std::vector<std::string> faults = FaultsOfFiles(Content::Check().errors);
    if (c.fault.empty())
      EXPECT_THAT(faults, ElementsAre());
    else
      EXPECT_THAT(faults, ElementsAre(HasSubstr(c.fault)));
    // Each case must see only its own file: a c.yaml left behind would add its fault to that of
    // the Frisian case.
    std::filesystem::remove(folder.Path() / "text" / c.file);
    TakeErrors();
  }
}

}  // namespace
}  // namespace engine
