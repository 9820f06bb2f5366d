#include "engine/host/preferences.h"

#include <charconv>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/core/log.h"
#include "engine/host/file_system.h"

namespace engine::Preferences {

namespace {

constexpr const char* kFileName = "preferences.txt";

struct Store {
  std::filesystem::path folder;  ///< Whose file `values` was read from.
  std::map<std::string, int, std::less<>> values;
};

/// A line is a key, a space and the number. A line that reads otherwise is skipped.
std::map<std::string, int, std::less<>> Parse(std::string_view text) {
  std::map<std::string, int, std::less<>> values;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const size_t space = line.rfind(' ');
    if (space == std::string_view::npos || space == 0) continue;
    int value = 0;
    const std::string_view number = line.substr(space + 1);
    const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || last != number.data() + number.size()) continue;
    values[std::string(line.substr(0, space))] = value;
  }
  return values;
}

/// The settings of the data folder in use; read again when a run moves its data folder.
Store& Current() {
  static Store store;
  const std::filesystem::path folder = FileSystem::PersistentFolder();
  if (store.folder != folder) {
    store.folder = folder;
    store.values.clear();
    try {
      if (const auto bytes = FileSystem::Read(folder / kFileName))
        store.values = Parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    } catch (const std::exception& error) {
      Log::Warning("The preferences could not be read: {}", error.what());
    }
  }
  return store;
}

void Write(const Store& store) {
  std::string text;
  for (const auto& [key, value] : store.values) text += key + " " + std::to_string(value) + "\n";
  try {
    FileSystem::Replace(store.folder / kFileName,
                        {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  } catch (const std::exception& error) {
    Log::Warning("The preferences could not be written: {}", error.what());
  }
}

/// A key is the start of a line, so a line break in it would split it.
std::string KeyOf(std::string_view key) {
  std::string clean(key);
  for (char& c : clean)
    if (c == '\n' || c == '\r') c = ' ';
  return clean;
}

}  // namespace

int GetInt(std::string_view key, int fallback) {
  const Store& store = Current();
  const auto found = store.values.find(KeyOf(key));
  return found == store.values.end() ? fallback : found->second;
}

void SetInt(std::string_view key, int value) {
  Store& store = Current();
  store.values[KeyOf(key)] = value;
  Write(store);
}

bool HasKey(std::string_view key) { return Current().values.contains(KeyOf(key)); }

void DeleteKey(std::string_view key) {
  Store& store = Current();
  if (store.values.erase(KeyOf(key)) > 0) Write(store);
}

}  // namespace engine::Preferences
