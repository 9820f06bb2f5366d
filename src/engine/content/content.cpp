/*
 * Mounts folders of content, indexes what they hold and checks it. A mount puts a new catalog in
 * place, reads the layer names, parses the documents on several threads, adds them on one, and
 * then runs the index functions of claimed folders; faults in files are collected in the catalog
 * instead of ending the mount. Code reaches the catalog through `Catalog::Get`, which first waits
 * for a mount running on its own thread and mounts the default folders if there is no catalog. The
 * check starts from the mount's faults and adds those that loading the entries brings up.
 */
#include "engine/content/content.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/content/internal/catalog.h"
#include "engine/content/internal/parsed_cache.h"
#include "engine/content/value_reader.h"
#include "engine/core/layers.h"
#include "engine/host/file_system.h"
#include "engine/host/process_runner.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDocumentFolders[] = {"scenes", "templates", "data", "animation"};
constexpr std::string_view kLayersFile = "layers.yaml";
constexpr std::string_view kArtFolder = "art";  // Only the baker reads it.
// Counts the calling thread, which parses too, so at most three more are started.
constexpr size_t kParsingThreads = 4;
/// Read only by the build's bakers: module kit, sounds and pictures.
constexpr std::string_view kBakedFolders[] = {"modules", "sound", "art"};

// Either function may be null and is then skipped.
struct ClaimedFolder {
  RegisterContentFolder::Index index;
  RegisterContentFolder::Check check;
};

// Registrations run while namespace-scope constants are constructed, in no fixed order between
// source files, so the map is built on first use. Several registrations may claim one folder. The
// keys are views, so the text of a folder's name must outlive the map.
std::multimap<std::string_view, ClaimedFolder>& ClaimedFolders() {
  static std::multimap<std::string_view, ClaimedFolder> folders;
  return folders;
}

// The pointer is never deleted, so the end of the program does not destroy the catalog under code
// that still uses it.
std::unique_ptr<Catalog>& Mounted() {
  static auto* catalog = new std::unique_ptr<Catalog>;
  return *catalog;
}

/// A mount of the default content begun on a thread of its own.
struct EarlyMount {
  // Guards starting and joining the thread and taking the fault. The two atomic flags let later
  // calls skip it.
  std::mutex lock;
  std::thread thread;
  // The mounting thread writes this before it sets `faulted` with release order, so a thread that
  // sees the flag also sees the fault.
  std::exception_ptr fault;
  std::atomic<bool> pending = false;
  std::atomic<bool> faulted = false;
};

// Never destroyed, because destroying a `std::thread` that is still joinable ends the program.
EarlyMount& Early() {
  static auto* early = new EarlyMount;
  return *early;
}

/// True on the thread that mounts early, which uses the catalog as it fills it.
thread_local bool mountingEarly = false;

/// Waits for a mount begun early to end, keeping what it threw.
void SettleEarlyMount() {
  EarlyMount& early = Early();
  // The mounting thread gets here itself through `Catalog::Get`, and would otherwise wait for its
  // own end.
  if (!early.pending.load(std::memory_order_acquire) || mountingEarly) return;
  const std::scoped_lock hold(early.lock);
  // Another waiter may have joined the thread while this one waited for the lock, and a thread can
  // be joined only once.
  if (!early.pending.load(std::memory_order_relaxed)) return;
  early.thread.join();
  // Cleared after the join, so that whoever reads false here also sees the finished catalog.
  early.pending.store(false, std::memory_order_release);
}

/// Waits for a mount begun early, and throws what it threw.
void AwaitEarlyMount() {
  SettleEarlyMount();
  EarlyMount& early = Early();
  if (mountingEarly || !early.faulted.load(std::memory_order_acquire)) return;
  const std::scoped_lock hold(early.lock);
  // Of two waiters that both saw the flag, the first takes the fault and the second finds none.
  if (!early.fault) return;
  early.faulted.store(false, std::memory_order_relaxed);
  // The exchange empties the stored fault, so one caller gets it and later ones carry on.
  std::rethrow_exception(std::exchange(early.fault, nullptr));
}

// Faults count as the same when their text is equal. A repeated one is neither logged nor added
// again.
void Report(std::vector<std::string>& errors, std::string error) {
  if (std::ranges::find(errors, error) != errors.end()) return;
  Log::Error("{}", error);
  errors.push_back(std::move(error));
}

// Turns what `work` throws into a reported error, so that the caller can go on with the next item.
// Exceptions not derived from `std::exception` pass through.
template <class Work>
void Reporting(std::vector<std::string>& errors, Work work) {
  try {
    work();
  } catch (const std::exception& exception) {
    Report(errors, exception.what());
  }
}

// A missing folder gives an empty list, and an empty extension admits every regular file.
// Directories are walked in an unspecified order, so sorting is what keeps the order of indexing,
// and of errors, the same from run to run.
std::vector<fs::path> FilesBelow(const fs::path& folder, std::string_view extension) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    if (extension.empty() || entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  return files;
}

// Listing sets the folder, path and default name; parsing then sets either the documents or the
// error.
struct DocumentFile {
  std::string_view folder;
  fs::path path;
  std::string defaultName;
  std::vector<Node> documents;
  std::string error;
};

std::vector<DocumentFile> ListDocumentFiles(const std::vector<fs::path>& roots) {
  std::vector<DocumentFile> files;
  for (const fs::path& root : roots) {
    for (const std::string_view folder : kDocumentFolders) {
      for (const fs::path& path : FilesBelow(root / folder, ".yaml")) {
        // A template or scene goes by its bare file name, other documents by their path:
        // `templates/units/orc.yaml` becomes "orc", but `data/units/orc.yaml` becomes "units/orc".
        const bool goesByStem = folder == "templates" || folder == "scenes";
        fs::path name = goesByStem ? path.filename() : path.lexically_relative(root / folder);
        files.push_back({folder, path, name.replace_extension().string()});
      }
    }
  }
  return files;
}

/// Parsing is most of the wait before the first frame, and files do not depend on each other.
void ParseSideBySide(std::vector<DocumentFile>& files) {
  // The largest first, so that none of them is begun last, when the others are done.
  std::vector<std::pair<std::uintmax_t, size_t>> order;
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code unknown;
    const std::uintmax_t size = fs::file_size(files[i].path, unknown);
    // A failed size query returns the largest possible number, which would sort the file first and
    // spoil the total, so 0 stands in. The file is still parsed, and its real fault shows there.
    order.emplace_back(unknown ? 0 : size, i);
  }
  std::ranges::stable_sort(order, std::greater{}, &std::pair<std::uintmax_t, size_t>::first);
  std::atomic<size_t> next = 0;
  const size_t threadCount = std::min(kParsingThreads, files.size());
  std::uintmax_t total = 0;
  for (const auto& [size, index] : order) total += size;
  const auto parseRest = [&] {
    // Which files a thread takes is not known ahead, and room that is not used costs no memory.
    ParsedCache::MakeRoomToRead(static_cast<size_t>(total));
    // The atomic increment hands each index to one thread, so no two threads write to the same
    // file's record and the records need no lock.
    for (size_t at = next++; at < order.size(); at = next++) {
      DocumentFile& file = files[order[at].second];
      try {
        file.documents = Node::ParseFile(file.path);
      } catch (const std::exception& exception) {
        file.error = exception.what();
      }
    }
  };
  // Declared after everything the threads use, so that they are joined before any of it is
  // destroyed. With 10 files three threads are started and the caller is the fourth; with one file
  // the caller works alone.
  std::vector<std::jthread> threads;
  while (threads.size() + 1 < threadCount) threads.emplace_back(parseRest);
  parseRest();
}

// Adding follows the listed order, whichever thread finished first, so when two documents clash
// over a name it is the later listed one that is refused.
void IndexDocuments(Catalog& catalog) {
  std::vector<DocumentFile> files = ListDocumentFiles(catalog.folders);
  ParseSideBySide(files);
  for (DocumentFile& file : files) {
    if (!file.error.empty()) Report(catalog.indexErrors, file.error);
    for (size_t place = 0; place < file.documents.size(); ++place) {
      // Each document is tried by itself, so a faulty one does not keep the rest of its file out
      // of the index.
      Reporting(catalog.indexErrors, [&] {
        catalog.Add(file.folder, file.defaultName, std::move(file.documents[place]),
                    static_cast<int>(place));
      });
    }
  }
}

void ReadLayerNames() {
  // The names outlive a mount, so they are reset first; otherwise content without a layers file
  // would keep those of the content before it.
  Layers::SetNames({"Default"});
  const fs::path file = Content::Locate(kLayersFile);
  if (file.empty()) return;
  for (const Node& list : Node::ParseFile(file)) {
    auto names = ValueReader().Read<std::vector<std::string>>(list);
    if (names.size() > Layers::kCount) list.Fail("there are too many layers");
    // Each document replaces the names set before it, so the last list in the file holds.
    Layers::SetNames(std::move(names));
  }
}

/// A file that nothing reads is most likely in the wrong place.
bool IsRead(const fs::path& relative) {
  // The first part of the relative path decides. For a file directly in the root that is its own
  // name, which is how the layers file matches.
  const std::string top = relative.begin()->string();
  if (std::ranges::count(kDocumentFolders, top) > 0 && relative.extension() == ".yaml") return true;
  return top == kLayersFile || top == kArtFolder || ClaimedFolders().contains(top);
}

/// Baked documents are checked through whatever uses them.
bool IsBaked(const Catalog::Entry& entry) {
  // An offered asset has no document and so counts as not baked, which means that the check loads
  // it.
  return entry.document.document &&
         entry.document.document->file.starts_with(Content::BakedFolder().string());
}

/// Scenes, templates and assets that code names; texts and sounds are their own folders' to check.
void CheckRequired(const Catalog& catalog, std::vector<std::string>& errors) {
  // A missing thing has no file to point at, so the first mounted folder serves as the place of
  // the error.
  const std::string where = catalog.folders.empty() ? "" : catalog.folders.front().string();
  for (const auto& [kind, name] : RequireContent::All()) {
    const auto lacks = [&](const Catalog::Entries& entries, std::string_view what) {
      if (entries.find(name) == entries.end())
        Report(errors, fmt::format("{}: there is no {} '{}', and the game cannot do without it",
                                   where, what, name));
    };
    switch (kind) {
      case RequireContent::Kind::Scene:
        lacks(catalog.scenes, "scene");
        break;
      case RequireContent::Kind::Template:
        lacks(catalog.templates, "template");
        break;
      case RequireContent::Kind::Asset:
        lacks(catalog.assets, "asset");
        break;
      case RequireContent::Kind::Text:
      case RequireContent::Kind::TextStem:
      case RequireContent::Kind::Sound:
        break;
    }
  }
}

// Goes up two levels from the running program: `/game/build/bin/play` gives `/game/build`.
fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

/// The drawing baker reads and draws every picture as a bake would, and names each that fails.
void CheckDrawings(const fs::path& folder, std::vector<std::string>& errors) {
  if (!fs::is_directory(folder)) return;
  const fs::path baker = BuildFolder() / "bin" / "bake-art";
  Reporting(errors, [&] {
    if (!fs::exists(baker)) {
      throw ContentError(fmt::format("{}: there is no {} to read the drawings with",
                                     folder.string(), baker.string()));
    }
    const ProcessRunner::Result result =
        ProcessRunner::Run(baker.string(), {"--check", folder.string()}, folder);
    std::istringstream lines(result.output);
    // Each line that the baker prints is taken as a fault, whatever its exit code.
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) Report(errors, line);
    }
    // With output, the lines above already tell what failed; the exit code is reported only when
    // there is nothing else to go by.
    if (result.exitCode != 0 && result.output.empty()) {
      throw ContentError(
          fmt::format("{}: the drawing baker failed with {}", folder.string(), result.exitCode));
    }
  });
}

/// The bakers read these folders' files on their own; a fault in one would show only when the
/// build runs. YAML is parsed, the drawings are read by their own baker, and every other file
/// must be one that can be read.
void CheckBakedSources(const fs::path& root, std::vector<std::string>& errors) {
  CheckDrawings(root / kArtFolder, errors);
  for (const std::string_view folder : kBakedFolders) {
    for (const fs::path& file : FilesBelow(root / folder, {})) {
      if (folder == kArtFolder && file.extension() == ".svg") continue;
      Reporting(errors, [&] {
        if (file.extension() == ".yaml") {
          Node::ParseFile(file);
        } else if (const std::optional<Bytes> bytes = FileSystem::Read(file);
                   !bytes || bytes->empty()) {
          throw ContentError(fmt::format("{}:1: the file is empty", file.string()));
        }
      });
    }
  }
}

void CheckScene(Catalog& catalog, const std::string& name, std::vector<std::string>& errors) {
  // The scene is made and destroyed outside the guarded step, so it goes away even when populating
  // it throws halfway.
  const Ref<Scene> scene = Scene::Create(name);
  Reporting(errors, [&] { catalog.Populate(*scene); });
  DestroyNow(scene);
}

// `seen` keeps out duplicates, while `named` keeps the order and the place where each name first
// appeared.
struct NamedInFields {
  std::mutex mutex;
  std::vector<NamedByContent> named;
  std::set<std::pair<RequireContent::Kind, std::string>> seen;
};

/// What fields tagged with `NamesContent` were given since the last mount. Content is read on
/// workers too.
NamedInFields& FieldNames() {
  static NamedInFields named;
  return named;
}

}  // namespace

// Built on first use, since `RequireContent` constants in other source files may be constructed
// before this file's own statics.
std::vector<std::pair<RequireContent::Kind, std::string>>& Required() {
  static std::vector<std::pair<RequireContent::Kind, std::string>> required;
  return required;
}

RequireContent::RequireContent(Kind kind, std::string_view name) {
  Required().emplace_back(kind, name);
}

const std::vector<std::pair<RequireContent::Kind, std::string>>& RequireContent::All() {
  return Required();
}

// Returns a copy made under the lock, because workers may still be adding names.
std::vector<NamedByContent> NamedByContent::All() {
  NamedInFields& fields = FieldNames();
  const std::scoped_lock lock(fields.mutex);
  return fields.named;
}

void NamedByContent::Note(const NamesContent& names, const Node& value) {
  if (value.IsList()) {
    // The recursion comes before the lock is taken: the mutex is not recursive, and locking it
    // twice on one thread would hang.
    for (const Node& item : value.items) Note(names, item);
    return;
  }
  if (!value.IsScalar() || value.text.empty()) return;
  const std::string where =
      fmt::format("{}:{}", value.document ? value.document->file : std::string(), value.line);
  NamedInFields& fields = FieldNames();
  const std::scoped_lock lock(fields.mutex);
  const auto note = [&](std::string name) {
    if (fields.seen.emplace(names.kind, name).second)
      fields.named.push_back({names.kind, std::move(name), where});
  };
  if (names.endings.empty()) note(value.text);
  // With endings "/Hit" and "/Kill", the text "orc" is noted as "orc/Hit" and "orc/Kill", and
  // "orc" alone is not.
  for (const std::string& ending : names.endings) note(value.text + ending);
}

RegisterContentFolder::RegisterContentFolder(std::string_view folder, Index index, Check check) {
  ClaimedFolders().emplace(folder, ClaimedFolder{index, check});
}

// On the thread that mounts early the wait returns at once, and the catalog is handed out while it
// is still being filled.
Catalog& Catalog::Get() {
  AwaitEarlyMount();
  if (!Mounted()) Content::MountDefault();
  return *Mounted();
}

void Content::Mount(std::vector<fs::path> folders) {
  AwaitEarlyMount();
  // Every folder is tested before the old catalog is replaced, so a missing one throws and leaves
  // the earlier mount as it was.
  for (const fs::path& folder : folders) {
    if (!fs::is_directory(folder)) Fail("There is no content folder at {}.", folder.string());
  }
  // The new catalog must be in place, with its folders set, before the steps below: they reach it
  // through `Catalog::Get`, which would start a default mount if it found none.
  Catalog& catalog = *(Mounted() = std::make_unique<Catalog>());
  catalog.folders = std::move(folders);
  {
    // Cleared before any content is read, so that names noted during this mount are kept.
    NamedInFields& fields = FieldNames();
    const std::scoped_lock lock(fields.mutex);
    fields.named.clear();
    fields.seen.clear();
  }
  Reporting(catalog.indexErrors, ReadLayerNames);
  IndexDocuments(catalog);
  // Runs after the documents are indexed, in order of folder name, so an index function can
  // already look them up.
  for (const auto& [name, folder] : ClaimedFolders()) {
    if (folder.index) Reporting(catalog.indexErrors, folder.index);
  }
}

fs::path Content::DefaultFolder() {
  // Climbs from the build folder to the nearest one that has content: for `/game/build` it tries
  // `/game/build/content`, then `/game/content`. The file system's root is not tried.
  for (fs::path above = BuildFolder(); above.has_relative_path(); above = above.parent_path()) {
    if (fs::is_directory(above / "content")) return above / "content";
  }
  // This folder need not exist; mounting it then fails with an error that names it.
  return BuildFolder().parent_path() / "content";
}

fs::path Content::BakedFolder() {
  static const fs::path folder = BuildFolder() / "baked";
  return folder;
}

void Content::MountDefault() {
  // Most of a short process's start went into parsing the same files as the last one did.
  ParsedCache::Use({DefaultFolder(), BakedFolder()}, BuildFolder() / "content-cache");
  // The project's folder comes first, so `Locate` prefers its file to a baked one at the same
  // path.
  Mount({DefaultFolder(), BakedFolder()});
}

void Content::BeginMountingDefault() {
  EarlyMount& early = Early();
  const std::scoped_lock hold(early.lock);
  if (Mounted() || early.pending.load(std::memory_order_relaxed)) return;
  // A last resort for a process that ends before it uses the content or settles the mount.
  static const int settlesAtExit = std::atexit(SettleEarlyMount);
  (void)settlesAtExit;
  // Set before the thread starts, so that a user arriving right after this call waits. The lock is
  // held until the thread is stored, so nobody tries to join it too soon.
  early.pending.store(true, std::memory_order_release);
  early.thread = std::thread([&early] {
    mountingEarly = true;
    try {
      MountDefault();
    } catch (...) {
      early.fault = std::current_exception();
      early.faulted.store(true, std::memory_order_release);
    }
  });
}

void Content::EnsureMounted() { Catalog::Get(); }

void Content::SettleDefaultMount() noexcept { SettleEarlyMount(); }

// The order by path holds within each root; the roots' lists follow one another, and a relative
// path present in two roots gives two files.
std::vector<fs::path> Content::Files(std::string_view folder, std::string_view extension) {
  std::vector<fs::path> files;
  for (const fs::path& root : Catalog::Get().folders) {
    const std::vector<fs::path> below = FilesBelow(root / folder, extension);
    files.insert(files.end(), below.begin(), below.end());
  }
  return files;
}

fs::path Content::Locate(const fs::path& path) {
  for (const fs::path& root : Catalog::Get().folders) {
    if (fs::exists(root / path)) return root / path;
  }
  return {};
}

void Content::Offer(const Class& assetClass, std::string name, std::function<void(Asset&)> fill) {
  Catalog::Get().AddAsset(std::move(name), {.assetClass = &assetClass, .fill = std::move(fill)});
}

// A document without a name of its own is called "Text", so two such templates clash. Documents
// ahead of a faulty one stay indexed.
void Content::AddText(std::string_view folder, const std::string& yaml) {
  for (Node& document : Node::Parse(yaml, "text")) {
    Catalog::Get().Add(folder, "Text", std::move(document));
  }
}

Content::CheckResult Content::Check() {
  Catalog& catalog = Catalog::Get();
  // Starts with a copy of the mount's faults, so that meeting one of them again does not log it
  // twice.
  CheckResult result{.errors = catalog.indexErrors};
  std::vector<std::string>& errors = result.errors;

  for (const fs::path& root : catalog.folders) {
    if (root == BakedFolder()) continue;
    for (const fs::path& file : FilesBelow(root, {})) {
      ++result.files;
      if (IsRead(file.lexically_relative(root))) continue;
      Report(errors, fmt::format("{}:1: nothing reads a file of this kind here", file.string()));
    }
    CheckBakedSources(root, errors);
  }
  CheckRequired(catalog, errors);
  for (auto& [name, entry] : catalog.assets) {
    if (!IsBaked(entry)) Reporting(errors, [&] { catalog.LoadAsset(name, entry); });
  }
  for (auto& [name, entry] : catalog.templates) {
    if (!IsBaked(entry)) Reporting(errors, [&] { catalog.LoadTemplate(name, entry); });
  }
  for (const auto& [name, entry] : catalog.scenes) {
    if (!IsBaked(entry)) CheckScene(catalog, name, errors);
  }
  for (const auto& [name, folder] : ClaimedFolders()) {
    // Gathered apart from the result, so that faults a check appended before it threw are still
    // reported, and duplicates are dropped.
    std::vector<std::string> found;
    if (folder.check) Reporting(errors, [&] { folder.check(found); });
    for (std::string& error : found) Report(errors, std::move(error));
  }
  return result;
}

}  // namespace engine
