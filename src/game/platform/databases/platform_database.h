#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/math/ordered_map.h"
#include "game/platform/core/platform_log.h"

namespace skerwind {

using OptionalText = std::optional<std::string>;

/// The asset at `location`, or at `defaultLocation` when that is empty. It may be missing.
template <class Database>
Ref<Database> LoadDatabase(std::string_view location, std::string_view defaultLocation) {
  return Assets::Find<Database>(location.empty() ? defaultLocation : location);
}

/// A platform database's records by key, in the order in which they were authored.
template <class Record>
class KeyedRecords {
 public:
  using List = std::vector<std::shared_ptr<Record>>;

  /// Takes the records out of an asset's list. Of several with one key, the first counts.
  void TakeFrom(List& list, std::string Record::* key,
                fmt::format_string<const std::string&> duplicateWarning) {
    records.clear();
    for (const std::shared_ptr<Record>& record : std::exchange(list, {})) {
      if (!record) continue;
      const std::string& name = (*record).*key;
      if (!records.try_emplace(name, record).second) {
        platform::Debug::LogWarning(duplicateWarning, name);
      }
    }
  }

  List All() const {
    List list;
    for (const auto& [key, record] : records) list.push_back(record);
    return list;
  }

  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, record] : records) keys.push_back(key);
    return keys;
  }

  std::shared_ptr<Record> Find(std::string_view key) const {
    const auto found = records.find(std::string(key));
    return found == records.end() ? nullptr : found->second;
  }

  /// One field of the record with that key, if there is one.
  template <class Value>
  std::optional<Value> Get(std::string_view key, Value Record::* field) const {
    const std::shared_ptr<Record> record = Find(key);
    return record ? std::optional((*record).*field) : std::nullopt;
  }

 private:
  OrderedMap<std::string, std::shared_ptr<Record>> records;
};

}  // namespace skerwind
