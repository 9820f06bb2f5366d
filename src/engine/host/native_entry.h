#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A call that this system cannot make.
struct NotSupportedError : std::logic_error {
  using std::logic_error::logic_error;
};

/// A function of a system library, found by name on first use and kept once found. The libraries
/// of a desktop window system do not exist on the systems we run on, so each use fails.
class NativeEntry {
 public:
  NativeEntry(std::string library, std::string entry)
      : library(std::move(library)), entry(std::move(entry)) {}

  /// The function's address. Throws `NotSupportedError` naming the entry when it cannot be found.
  void* Address();

  const std::string& Entry() const { return entry; }

 private:
  std::string library;
  std::string entry;
  void* address = nullptr;
};

}  // namespace engine
