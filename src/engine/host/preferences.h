#pragma once

#include <string>
#include <string_view>

/// Small settings that outlive a run, as whole numbers by key, kept in "preferences.txt" in the
/// data folder. Each change rewrites the file whole, so a stop at any moment keeps the old or the
/// new settings. Main thread only.
namespace engine::Preferences {

/// `fallback` when the key was never set.
int GetInt(std::string_view key, int fallback = 0);
void SetInt(std::string_view key, int value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);

}  // namespace engine::Preferences
