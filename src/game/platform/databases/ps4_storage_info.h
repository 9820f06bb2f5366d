#pragma once

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/host/services/console_save_slot.h"
#include "game/prelude.h"

namespace skerwind {

/// Describes a console's save slot.
struct PS4SlotInfo {
  REFLECT_FIELDS(PS4SlotInfo, directory, title, subTitle, details, iconPath);

  virtual ~PS4SlotInfo() = default;

  /// Fills in the slot for a file. False when this description is not for it, or is incomplete.
  virtual bool SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const;

  std::string directory = "SaveData";
  std::string title = "Game Save Data";
  std::string subTitle = "Game Save";
  std::string details = "Game save data for game";
  std::string iconPath = "/SaveIcon.png";

 protected:
  void Fill(ConsoleSaveSlot& slot, const std::string& slotDirectory, const std::string& file,
            const std::string& slotTitle) const;
};

/// A slot for the files that it lists.
struct PS4FileRule : PS4SlotInfo {
  REFLECT(PS4FileRule, PS4SlotInfo);

  bool SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const override;

  std::vector<std::string> Files;
};

/// A slot of its own, named after the file, for each file whose name contains a text in any case.
struct PS4SelfGen : PS4SlotInfo {
  REFLECT(PS4SelfGen, PS4SlotInfo);

  bool SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const override;

  std::string FileContains;
};

struct PS4StorageInfo {
  REFLECT_FIELDS(PS4StorageInfo, ExpectedSlots, Default, Slots, SelfGen);

  /// By the first of `Slots`, `SelfGen` and `Default` that takes the file.
  bool SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const;

  int ExpectedSlots = 5;
  PS4SlotInfo Default;
  std::vector<PS4FileRule> Slots;
  std::vector<PS4SelfGen> SelfGen;
};

}  // namespace skerwind
