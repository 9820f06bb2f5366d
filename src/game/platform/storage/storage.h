#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/services/console_save_slot.h"
#include "game/prelude.h"

/// Answers from the storage database. Without one, names and lists are absent and tests fail.
namespace skerwind::Storage {

/// Loads the database (by default "Platform/StorageData") and settles the directory.
void StorageSetup(std::string_view databaseLocation = {});

/// The folder of the local files, with its closing slash. Without a database, the data folder.
std::string StorageNoneDirectory();

const std::vector<std::string>* StorageFiles();
std::optional<std::string> StorageFiles(int index);
const std::vector<std::string>* StorageFilesLocal();
int StorageFilesTotal();
bool StorageFilesNameExpected(const std::string& name);
bool StorageFilesNameExpectedCloud(const std::string& name);
bool StorageFilesNameExpectedLocal(const std::string& name);

bool StoragePS4SetupSlot(const std::string& name, ConsoleSaveSlot& slot);
/// 1 without a database.
int StoragePS4ExpectedSlots();
std::optional<std::string> StorageOculusBucketName();
std::optional<std::string> StorageXboxContainerName();
std::optional<std::string> StorageNintendoMountName();

}  // namespace skerwind::Storage
