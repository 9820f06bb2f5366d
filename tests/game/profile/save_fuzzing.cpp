#include "save_fuzzing.h"

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/serial/serializer.h"
#include "game/input/input_map_storage_utils.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "profile_assets.h"

namespace skerwind {
namespace {

template <class Record>
void ReadAs(engine::ByteSpan bytes) {
  std::shared_ptr<Record> record;
  try {
    record = engine::Deserialize<Record>(bytes);
  } catch (const std::exception&) {
    return;  // Refused, as the loader refuses it.
  }
  // Whatever was read, the game can save it and read it back.
  engine::Deserialize<Record>(engine::Serialize(*record));
}

}  // namespace

void ReadAsEverySave(engine::ByteSpan bytes) {
  ReadAs<UserSave>(bytes);
  ReadAs<UserSettings>(bytes);
  ReadAs<InputMapStorageUtils::PlayerData>(bytes);
  ReadAs<CampaignSave>(bytes);
  ReadAs<CampaignSaveMeta>(bytes);
}

}  // namespace skerwind

// The entry points of the fuzzer in tests/CMakeLists.txt; the tests call `ReadAsEverySave` itself.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace engine;
  Log::SetSink([](LogLevel, std::string_view) {});
  Content::EnsureMounted();
  Content::AddText("data", std::string(skerwind::kProfileAssets));
  Clock::UseVirtual();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  skerwind::ReadAsEverySave({data, size});
  return 0;
}
