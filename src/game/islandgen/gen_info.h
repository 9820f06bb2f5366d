#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "game/prelude.h"

namespace skerwind {

/// What a long job yields after each piece of work: `co_yield {}` when it has nothing to say, or
/// `co_yield {"Island Done", GenInfo::Mode::forceInterrupt}`.
class GenInfo {
 public:
  enum class Mode {
    interruptable,     ///< The time slice may end here.
    nonInterupptable,  ///< It may not.
    forceInterrupt,    ///< It must.
    broken,            ///< The island is no good and is generated anew. Never ends a slice.
  };

  /// Text that lasts as long as the program, so that yielding it allocates nothing.
  struct Literal {
    consteval Literal(const char* text) : text(text) {}
    std::string_view text;
  };

  GenInfo() = default;
  GenInfo(Literal label, Mode mode = Mode::interruptable) : mode(mode), text(label.text) {}
  template <std::same_as<std::string> String>
  GenInfo(String label, Mode mode = Mode::interruptable)
      : mode(mode),
        ownedText(std::make_shared<const std::string>(std::move(label))),
        text(*ownedText) {}

  /// A label of the work just done, for logs.
  std::string_view Text() const { return text; }

  bool IsInterruptable() const { return mode == Mode::interruptable; }
  bool IsNonInterupptable() const { return mode == Mode::nonInterupptable; }
  bool IsForceInterrupt() const { return mode == Mode::forceInterrupt; }
  bool IsBroken() const { return mode == Mode::broken; }

  static std::string_view CreatingMethod() { return "[GenInfo GENINFO_DIAGNOSTICs Disabled]"; }
  std::string ToString() const;

  Mode mode = Mode::interruptable;

 private:
  std::shared_ptr<const std::string> ownedText;
  std::string_view text;
};

/// Counts the work done since the last record, so that long passes give one every so often rather
/// than after every small piece: each record is a step through every routine that waits on it.
class WorkSlice {
 public:
  /// Whether a record is due after `units` more.
  bool Spend(size_t units = 1) {
    done += units;
    if (done < kUnitsPerRecord) return false;
    done = 0;
    return true;
  }

 private:
  static constexpr size_t kUnitsPerRecord = 512;
  size_t done = 0;
};

}  // namespace skerwind
