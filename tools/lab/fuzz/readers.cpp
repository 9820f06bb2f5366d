// Feeds every reader of outside bytes that the game has with whatever the fuzzer makes: each save
// file's record, the text of a stored control map and a content file's YAML. The first byte picks
// the reader, the rest is the file.
// A refusal is a thrown error, as the game's own callers expect; anything else that goes wrong (a
// crash, a sanitizer's report, memory without bound, a hang) is a fault of the reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/content/node.h"
#include "engine/core/log.h"
#include "engine/input/control_map_xml.h"
#include "engine/input/control_scheme.h"
#include "engine/serial/serializer.h"
#include "game/input/input_map_storage_utils.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"

namespace {

using namespace engine;
using namespace skerwind;

enum Reader : uint8_t {
  kUser,
  kSettings,
  kControls,
  kCampaign,
  kHeader,
  kContent,
  kControlMap,
  kReaders
};

constexpr ControllerType kStoredControllers[] = {ControllerType::Keyboard, ControllerType::Mouse,
                                                 ControllerType::Joystick};

/// Asks every scalar for each thing content may read it as, as the loaders do.
void Walk(const Node& node, int depth) {
  if (depth > 1000) std::abort();  // The parser promised to bound nesting.
  if (node.IsScalar()) {
    for (auto ask :
         {+[](const Node& n) { (void)n.Number(); }, +[](const Node& n) { (void)n.Bool(); },
          +[](const Node& n) { (void)n.Integer(); }}) {
      try {
        ask(node);
      } catch (const ContentError&) {
      }
    }
    return;
  }
  for (const Node& item : node.Items()) Walk(item, depth + 1);
  for (const Node::Entry& entry : node.Entries()) {
    Walk(entry.key, depth + 1);
    Walk(entry.value, depth + 1);
  }
}

/// A stored control map's text: its first byte picks the controller. What it reads must write out
/// and read back as the same bindings, or the next save would change the player's keys.
void ReadControlMap(ByteSpan bytes) {
  if (bytes.empty()) return;
  const ControllerType type = kStoredControllers[bytes[0] % std::size(kStoredControllers)];
  const std::string_view xml(reinterpret_cast<const char*>(bytes.data() + 1), bytes.size() - 1);
  const std::optional<ControlMap> map = ControlMapFromXml(type, xml);
  if (!map) return;
  const std::optional<ControlMap> again = ControlMapFromXml(type, ControlMapToXml(*map));
  if (!again || again->bindings != map->bindings || again->categoryId != map->categoryId ||
      again->layoutId != map->layoutId) {
    std::abort();
  }
}

template <class Record>
void Read(ByteSpan bytes) {
  (void)Deserialize<Record>(bytes);
}

void Run(Reader reader, ByteSpan bytes) {
  switch (reader) {
    case kUser:
      return Read<UserSave>(bytes);
    case kSettings:
      return Read<UserSettings>(bytes);
    case kControls:
      return Read<InputMapStorageUtils::PlayerData>(bytes);
    case kCampaign:
      return Read<CampaignSave>(bytes);
    case kHeader:
      return Read<CampaignSaveMeta>(bytes);
    case kContent: {
      const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      for (const Node& document : Node::Parse(text, "fuzzed.yaml")) Walk(document, 0);
      return;
    }
    case kControlMap:
      return ReadControlMap(bytes);
    case kReaders:
      return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A refusal's log line for every input would drown the fuzzer's own.
  Log::SetSink([](LogLevel, std::string_view) {});
  // The control maps name actions of the game's own scheme, which content holds.
  (void)ControlScheme::Current();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto reader = static_cast<Reader>(data[0] % kReaders);
  try {
    Run(reader, ByteSpan(data + 1, size - 1));
  } catch (const std::bad_alloc&) {
    // A reader must refuse a length that it cannot hold before it asks for the memory.
    std::abort();
  } catch (const std::length_error&) {
    std::abort();
  } catch (const std::exception&) {
    // Refused, as the game's callers expect.
  }
  return 0;
}
