#include <random>

#include "engine/host/file_system.h"
#include "engine/serial/serializer.h"
#include "game/input/input_map_storage_utils.h"
#include "game/profile/records/campaign_save.h"
#include "game/profile/records/campaign_save_meta.h"
#include "game/profile/records/user_save.h"
#include "game/profile/records/user_settings.h"
#include "profile_test.h"

namespace skerwind {
namespace {

/// One way of spoiling a stored file, as a full disk, a bad sector or a meddling player would.
Bytes Spoil(Bytes bytes, std::mt19937& chance) {
  const auto at = [&](size_t size) { return size == 0 ? 0 : chance() % size; };
  switch (chance() % 6) {
    case 0:
      bytes.resize(at(bytes.size()));
      break;
    case 1:
      if (!bytes.empty()) bytes[at(bytes.size())] ^= uint8_t(1u << chance() % 8);
      break;
    case 2:
      if (!bytes.empty())
        bytes[at(bytes.size())] = std::array<uint8_t, 4>{0, 0x7f, 0x80, 0xff}[chance() % 4];
      break;
    case 3:  // A length or an id made huge or negative.
      if (bytes.size() >= 4) {
        const size_t start = at(bytes.size() - 3);
        const uint32_t value =
            std::array<uint32_t, 4>{0x7fffffff, 0xffffffff, 0x80000000, 0x10000}[chance() % 4];
        std::memcpy(&bytes[start], &value, sizeof value);
      }
      break;
    case 4: {  // A slice written twice, as a torn write might leave it.
      const size_t start = at(bytes.size());
      const size_t length = std::min<size_t>(bytes.size() - start, 1 + chance() % 64);
      bytes.insert(bytes.begin() + long(start), bytes.begin() + long(start),
                   bytes.begin() + long(start + length));
      break;
    }
    default:  // A slice lost.
      if (!bytes.empty()) {
        const size_t start = at(bytes.size());
        const size_t length = std::min<size_t>(bytes.size() - start, 1 + chance() % 64);
        bytes.erase(bytes.begin() + long(start), bytes.begin() + long(start + length));
      }
  }
  return bytes;
}

class DamagedFiles : public ProfileTest {
 protected:
  /// Every spoiled copy of the golden file is either refused with an error, or reads as a record
  /// that can be written and read again.
  template <class Record>
  void Check(std::string_view name, uint32_t seed) {
    SCOPED_TRACE(name);
    const std::optional<Bytes> golden = engine::FileSystem::Read(
        std::filesystem::path(SKERWIND_TESTS_DIR) / "game/profile/golden" / name);
    ASSERT_TRUE(golden);
    std::mt19937 chance(seed);
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
      Bytes spoiled = Spoil(*golden, chance);
      if (chance() % 3 == 0) spoiled = Spoil(std::move(spoiled), chance);
      std::shared_ptr<Record> read;
      try {
        read = Deserialize<Record>(spoiled);
      } catch (const std::exception&) {
        ++refused;
        continue;
      }
      ASSERT_TRUE(read) << "round " << round;
      const Bytes again = Serialize(*read);
      EXPECT_NO_THROW(Deserialize<Record>(again)) << "round " << round;
    }
    // Most damage must be noticed; a reader that accepts anything would pass the rest.
    EXPECT_GT(refused, kRounds / 2);
  }

  static constexpr int kRounds = 400;
};

TEST_F(DamagedFiles, EveryRootRecordRefusesOrSurvivesSpoiledCopies) {
  Check<UserSave>("user", 1);
  Check<UserSettings>("settings", 2);
  Check<InputMapStorageUtils::PlayerData>("control map - 0", 3);
  Check<CampaignSave>("campaign-2", 4);
  Check<CampaignSaveMeta>("campaign-2.meta", 5);
}

}  // namespace
}  // namespace skerwind
