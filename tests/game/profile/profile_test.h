#pragma once

#include <optional>
#include <string>

#include "engine/core/bytes.h"
#include "game/prelude.h"
#include "support/engine_test.h"
#include "support/temporary_folder.h"

namespace skerwind {

/// A data folder of its own, the platform set up on it as the title screen does, and upgrades
/// and voices to refer to.
class ProfileTest : public test::EngineTest {
 protected:
  ProfileTest();
  ~ProfileTest() override;

  void SetUp() override;

  /// Runs frames until no pass is running: the storage is ready, or a question is open.
  static void Settle();
  /// Reads the profile anew, and waits until it has been read or a question is open.
  static void Reload();

  /// The file's bytes in the save folder.
  std::optional<Bytes> OnDisk(const std::string& file) const;
  void PutOnDisk(const std::string& file, const Bytes& bytes) const;

  /// The open question, or the empty text.
  static std::string Question();
  static void Answer(bool yes);

  test::TemporaryFolder folder;
};

}  // namespace skerwind
