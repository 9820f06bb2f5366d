#include "game/profile/refused_campaigns.h"

#include <sstream>
#include <string>

#include "engine/core/log.h"
#include "engine/host/file_system.h"
#include "game/profile/records/campaign_save_meta.h"

namespace skerwind {
namespace {

/// Beside the window's own note, in the data folder: one line a slot, "SLOT NUMBER SEED TICKS".
constexpr const char* kNoteFile = "refused";

std::filesystem::path NoteFile() { return FileSystem::PersistentFolder() / kNoteFile; }

std::string LineOf(const CampaignSaveMeta& header) {
  return fmt::format("{} {} {} {}", header.SaveSlot(), header.campaignNumber, header.seed,
                     header.savedTime.Ticks());
}

/// The lines of the note, or none when it is missing or cannot be read: a lost note only means
/// that the player may hear of a refused slot once more.
std::vector<std::string> ReadNote() {
  std::vector<std::string> lines;
  try {
    const std::optional<Bytes> bytes = FileSystem::Read(NoteFile());
    if (!bytes) return lines;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
  } catch (const std::exception& error) {
    Log::Warning("The refused slots are not known: {}", error.what());
  }
  return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::ranges::find(lines, line) != lines.end();
}

}  // namespace

void RefusedCampaigns::Remember(const CampaignSaveMeta& header,
                                const std::vector<Shared<CampaignSaveMeta>>& slots) {
  const std::vector<std::string> before = ReadNote();
  std::string note;
  for (const Shared<CampaignSaveMeta>& slot : slots) {
    if (!slot || slot.get() == &header) continue;
    if (const std::string line = LineOf(*slot); Holds(before, line)) note += line + "\n";
  }
  note += LineOf(header) + "\n";
  try {
    FileSystem::Replace(NoteFile(),
                        ByteSpan(reinterpret_cast<const uint8_t*>(note.data()), note.size()));
  } catch (const std::exception& error) {
    Log::Warning("The refused slot is not noted for the next start: {}", error.what());
  }
}

void RefusedCampaigns::Recall(const std::vector<Shared<CampaignSaveMeta>>& slots) {
  const std::vector<std::string> lines = ReadNote();
  if (lines.empty()) return;
  for (const Shared<CampaignSaveMeta>& slot : slots) {
    if (slot && Holds(lines, LineOf(*slot))) slot->refused = true;
  }
}

}  // namespace skerwind
