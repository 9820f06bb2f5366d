/*
 * Holds the one storage database and the data folder, and answers questions from them.
 * `StorageSetup` fills both; until a database is there, each query falls back to an absent value,
 * false, 0, 1 or the bare data folder. The lists are handed out as pointers into the database, not
 * as copies.
 */
#include "game/platform/storage/storage.h"

#include "engine/content/content.h"
#include "engine/host/file_system.h"
#include "game/platform/databases/platform_database.h"
#include "game/platform/databases/platform_storage_database.h"

namespace skerwind::Storage {
namespace {

/// Without it every save would go into the bare data folder.
const RequireContent kRequired[] = {{RequireContent::Kind::Asset, "Platform/StorageData"}};

std::string directory;
Ref<PlatformStorageDatabase> database;

// Joining with an empty path appends the separator, so that a name can follow directly: `/data`
// becomes `/data/`.
std::string DataFolder() { return FileSystem::PersistentFolder() / ""; }

bool Lists(const std::vector<std::string>& names, const std::string& name) {
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

void StorageSetup(std::string_view databaseLocation) {
  database = LoadDatabase<PlatformStorageDatabase>(databaseLocation, "Platform/StorageData");
  directory = DataFolder();
}

std::string StorageNoneDirectory() {
  // The database's part is appended as it stands, and the file worker puts the file name right
  // behind it, so it needs its own closing slash unless it is empty.
  return database ? directory + database->None.directory : DataFolder();
}

const std::vector<std::string>* StorageFiles() { return database ? &database->allFiles : nullptr; }

std::optional<std::string> StorageFiles(int index) {
  // Without a database the total is 0, so even index 0 stops here and the next line cannot meet a
  // null database.
  if (index < 0 || index >= StorageFilesTotal()) return std::nullopt;
  return database->allFiles[index];
}

const std::vector<std::string>* StorageFilesLocal() {
  return database ? &database->saveLocalFiles : nullptr;
}

int StorageFilesTotal() { return database ? database->allFiles.size() : 0; }

bool StorageFilesNameExpected(const std::string& name) {
  return StorageFilesNameExpectedLocal(name) || StorageFilesNameExpectedCloud(name);
}

bool StorageFilesNameExpectedCloud(const std::string& name) {
  return database && Lists(database->saveCloudFiles, name);
}

bool StorageFilesNameExpectedLocal(const std::string& name) {
  return database && Lists(database->saveLocalFiles, name);
}

bool StoragePS4SetupSlot(const std::string& name, ConsoleSaveSlot& slot) {
  return database && database->PS4.SetupSlot(name, slot);
}

int StoragePS4ExpectedSlots() { return database ? database->PS4.ExpectedSlots : 1; }

std::optional<std::string> StorageOculusBucketName() {
  return database ? std::optional(database->Oculus.bucketName) : std::nullopt;
}

std::optional<std::string> StorageXboxContainerName() {
  return database ? std::optional(database->Xbox.containerName) : std::nullopt;
}

std::optional<std::string> StorageNintendoMountName() {
  return database ? std::optional(database->Nintendo.MountName) : std::nullopt;
}

}  // namespace skerwind::Storage
