#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/bytes.h"

/// Whole files in the player's data folder. Any thread may call these functions; a failure is
/// thrown as a `std::system_error` that names the file.
namespace engine::FileSystem {

/// Where the player's files are kept: "skerwind" in $XDG_DATA_HOME, or in ~/.local/share.
/// The folder need not exist yet.
std::filesystem::path PersistentFolder();

/// Moves the data folder for this run. An empty path restores the default.
void SetPersistentFolder(const std::filesystem::path& folder);

/// The file's bytes, or nothing when there is no such file. A file that exists but cannot be
/// read, is not a regular file, or is longer than 2^31 - 1 bytes is a failure.
std::optional<Bytes> Read(const std::filesystem::path& file);

/// Makes `bytes` the file's content, creating folders as needed. Whenever the process or the
/// machine stops, and whatever fails, the file is either whole and old or whole and new.
void Replace(const std::filesystem::path& file, ByteSpan bytes);

/// Deletes the file. It is no failure if there is none.
void Remove(const std::filesystem::path& file);

/// The system calls that the functions above are made of.
enum class Step { CreateFolder, Open, Read, Write, Sync, Close, Rename, Remove };

/// Asked before each step, on the thread that takes it. Returns the `errno` that the step shall
/// fail with, or 0 to let it run.
using FaultInjector = std::function<int(Step, const std::filesystem::path&)>;

/// Makes a sound disk behave like a full or broken one. An empty injector ends that.
void SetFaultInjector(FaultInjector injector);

}  // namespace engine::FileSystem
