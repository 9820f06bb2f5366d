/*
 * Picks the save slot description for a file and writes it into a ConsoleSaveSlot.
 * PS4StorageInfo::SetupSlot offers the file to one rule after another; each rule's virtual
 * SetupSlot either declines with false or writes the slot through the shared Fill.
 */
#include "game/platform/databases/ps4_storage_info.h"

#include <algorithm>

#include "game/platform/core/platform_log.h"
#include "game/platform/databases/upper_case.h"

namespace skerwind {

DECLARE(PS4FileRule) { FIELDS(Files); }

DECLARE(PS4SelfGen) { FIELDS(FileContains); }

bool PS4SlotInfo::SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const {
  if (directory.empty() || title.empty() || iconPath.empty()) {
    platform::Debug::ThreadLogError(
        "[SSB] Slot Info Invalide! | Directory: {0} | File: {1} | Title: {2} | Icon: {3}",
        directory, file, title, iconPath);
    return false;
  }
  Fill(slot, directory, file, title);
  return true;
}

void PS4SlotInfo::Fill(ConsoleSaveSlot& slot, const std::string& slotDirectory,
                       const std::string& file, const std::string& slotTitle) const {
  slot = {slotDirectory, file, slotTitle, slotTitle, subTitle, details, iconPath};
  // Only the slot's copy changes: "a/b.sav" becomes "a\b.sav" there, and the caller's name stays
  // as it was.
  std::ranges::replace(slot.fileName, '/', '\\');
  platform::Debug::ThreadLogInfo(
      "[SSB] Slot Set | Dir: {0} | File: {1} | Title: {2} | Sub: {3} | Detail: {4} | Icon: {5}",
      slot.directoryName, slot.fileName, slot.title, slot.subTitle, slot.detail, slot.iconPath);
}

bool PS4FileRule::SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const {
  // The name must match exactly, case included. A listed file whose description is incomplete is
  // also declined, so the search moves on to later rules.
  return std::ranges::find(Files, file) != Files.end() && PS4SlotInfo::SetupSlot(file, slot);
}

bool PS4SelfGen::SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const {
  if (UpperCase(file).find(UpperCase(FileContains)) == std::string::npos) return false;
  // Without a separator, `npos + 1` wraps to 0 and the whole name is kept. "Saves/My-Slot 1.sav"
  // gives the title "My-Slot 1" and the directory "MySlot1".
  const std::string leaf = file.substr(file.find_last_of("/\\") + 1);
  const std::string stem = leaf.substr(0, leaf.find('.'));
  std::string slotDirectory = stem;
  std::erase_if(slotDirectory, [](char c) { return c == ' ' || c == '-'; });
  Fill(slot, slotDirectory, file, stem);
  return true;
}

bool PS4StorageInfo::SetupSlot(const std::string& file, ConsoleSaveSlot& slot) const {
  // Taking the rule by reference to its base keeps the virtual call, so the derived checks run.
  const auto takesFile = [&](const PS4SlotInfo& rule) { return rule.SetupSlot(file, slot); };
  // An empty file name skips both lists and goes straight to `Default`, which can still fail.
  const bool taken = !file.empty() && (std::ranges::any_of(Slots, takesFile) ||
                                       std::ranges::any_of(SelfGen, takesFile));
  return taken || takesFile(Default);
}

}  // namespace skerwind
