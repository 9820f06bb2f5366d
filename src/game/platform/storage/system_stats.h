#pragma once

#include <mutex>
#include <string>

#include "engine/core/bytes.h"
#include "engine/core/component.h"
#include "engine/math/ordered_map.h"
#include "game/prelude.h"

namespace skerwind {

/// Keeps statistics in a file of the platform storage, for a manager whose store keeps none. It
/// lives beside that manager. Values are stored as whole numbers from 0 up. Any thread may call it.
class SystemStats : public Component {
 public:
  virtual void ClearStats(bool dirty);
  /// 0 for an unknown key.
  virtual float GetStat(const std::string& key) const;
  virtual void SetStat(const std::string& key, float value);
  virtual void AddStat(const std::string& key, float amount);

  /// Something has changed since the last write.
  bool IsDirty() const;

  /// Adds the stored values to the table. Null says that there is no file.
  void ReadStats(const SharedBytes& data);
  /// Hands the table to the manager's next save, but never before `ReadStats`.
  void WriteStats();

 private:
  static constexpr int kUnknownSize = -1;

  mutable std::recursive_mutex locker;
  int lastSize = kUnknownSize;  ///< Of the last file read or written; the next starts with it.
  bool dirty = false;
  bool ready = false;
  OrderedMap<std::string, float> stats;
};

}  // namespace skerwind
