/*
 * Keeps the index of named documents and turns them into live objects on demand. Adding files a
 * document under its name; loading an asset lays its fields over those of the assets it extends
 * and reads the result into a blank instance, while templates and scenes become object plans, from
 * which objects are made first and filled afterwards. A loaded asset or template is remembered in
 * its entry, so asking again gives the same object. An asset's fields may be given up once they
 * are read, and are parsed from the file again when the asset has to be loaded anew.
 */
#include "engine/content/internal/catalog.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/content/internal/node_edits.h"
#include "engine/content/internal/object_scope.h"
#include "engine/content/value_reader.h"
#include "engine/core/internal/lifetime_registry.h"

namespace engine {
namespace {

/// Marks an entry for as long as its bases are being worked in.
class Extending {
 public:
  Extending(Catalog::Entry& entry, const Node& asker) : entry(entry) {
    // Whichever member of a cycle is loaded first, the error is the same, and so is reported once.
    if (entry.isExtending) {
      const Node* first = &asker;
      // Walks outward to the guard that marked this entry and picks the link with the lowest file
      // and line. If a.yaml's asset extends b, and b in b.yaml extends a, loading either one
      // blames the line in a.yaml. The guard where the walk stops is left out, since its asker may
      // lie outside the cycle.
      for (const Extending* link = innermost; &link->entry != &entry; link = link->outer) {
        if (PlaceOf(*link->asker) < PlaceOf(*first)) first = link->asker;
      }
      first->Fail(fmt::format("'{}' ends up extending itself", first->text));
    }
    // Marked only after the check that can throw: a constructor that throws runs no destructor, so
    // the mark would never be taken back.
    entry.isExtending = true;
    this->asker = &asker;
    outer = std::exchange(innermost, this);
  }
  ~Extending() {
    entry.isExtending = false;
    innermost = outer;
  }

 private:
  static std::pair<std::string_view, int> PlaceOf(const Node& node) {
    return {node.document->file, node.line};
  }

  // Head of a list that runs through guards on the stack. They end in reverse order, so each one
  // restores the link before it.
  static inline const Extending* innermost = nullptr;

  Catalog::Entry& entry;
  const Node* asker = nullptr;
  const Extending* outer = nullptr;
};

/// Set once the bin below is gone, at the program's end: what comes after is freed at once.
std::atomic<bool> binClosed = false;

/// The fields that an asset was read from are freed on a thread of their own: a scene's load reads
/// hundreds of assets, and freeing their trees took a third of the title scene's. A process that
/// `fork` made frees its own at once, since the thread is its parent's.
class FieldsBin {
 public:
  static void Drop(Node fields) {
    // On this early return, and on the one for a forked process, the by-value parameter frees the
    // fields as the call ends.
    if (binClosed.load(std::memory_order_acquire)) return;
    static FieldsBin bin;
    if (bin.owner != getpid()) return;
    {
      const std::lock_guard hold(bin.mutex);
      bin.waiting.push_back(std::move(fields));
      // The thread starts with the first drop, under the lock, so that two callers cannot both
      // start it.
      if (!bin.thread.joinable()) bin.thread = std::thread([] { bin.Run(); });
    }
    bin.wake.notify_one();
  }

  ~FieldsBin() {
    {
      // Set under the lock, so that the thread cannot miss it between testing its condition and
      // going to sleep.
      const std::lock_guard hold(mutex);
      ending = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
    binClosed.store(true, std::memory_order_release);
  }

 private:
  FieldsBin() = default;

  void Run() {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [this] { return ending || !waiting.empty(); });
      // Nothing is waiting only when the bin is ending, so whatever was queued is freed before the
      // thread stops.
      if (waiting.empty()) return;
      std::vector<Node> freed;
      freed.swap(waiting);
      // The trees are freed without the lock, so that a load dropping more fields does not wait
      // for it.
      lock.unlock();
      freed.clear();
      lock.lock();
    }
  }

  const pid_t owner = getpid();
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<Node> waiting;
  bool ending = false;
  std::thread thread;
};

// An offered asset has no document. As the first holder it leaves the place out of the message; as
// the second it makes the error go out without a place.
[[noreturn]] void FailNamedTwice(const std::string& name, const Node& first, const Node& second) {
  const std::string message =
      fmt::format("the name '{}' is taken{}", name,
                  first.document ? fmt::format(" by {}:{}", first.document->file, first.line) : "");
  if (!second.document) throw ContentError(message);
  second.Fail(message);
}

}  // namespace

void Catalog::Add(std::string_view folder, std::string defaultName, Node document,
                  int placeInFile) {
  const Node* ownName = document.Find("name");
  // The name is copied out here because the document that `ownName` points into is moved away
  // below.
  std::string name = ownName ? ownName->Text() : std::move(defaultName);
  if (folder != "templates" && folder != "scenes") {
    const Class& assetClass = ReadClass(document.At("class"), ClassOf<Asset>());
    return AddAsset(
        std::move(name),
        {.document = std::move(document), .assetClass = &assetClass, .placeInFile = placeInFile});
  }
  Entries& entries = folder == "scenes" ? scenes : templates;
  if (const auto taken = entries.find(name); taken != entries.end()) {
    FailNamedTwice(name, taken->second.document, document);
  }
  entries.emplace(std::move(name), Entry{std::move(document)});
}

// Assets may share a name as long as neither class derives from the other; otherwise a lookup by
// the base class would match both.
void Catalog::AddAsset(std::string name, Entry entry) {
  for (auto [other, end] = assets.equal_range(name); other != end; ++other) {
    const Class& otherClass = *other->second.assetClass;
    if (otherClass.IsA(*entry.assetClass) || entry.assetClass->IsA(otherClass)) {
      FailNamedTwice(name, other->second.document, entry.document);
    }
  }
  assets.emplace(std::move(name), std::move(entry));
  // The new entry may extend another asset, so the cached set of extended names is built again
  // when next needed.
  extendedNames.reset();
}

Catalog::Entry* Catalog::FindAsset(const Class& assetClass, std::string_view name) {
  for (auto [entry, end] = assets.equal_range(name); entry != end; ++entry) {
    if (entry->second.assetClass->IsA(assetClass)) return &entry->second;
  }
  return nullptr;
}

Node Catalog::FieldsOf(Entry& entry, bool take) {
  static constexpr std::string_view kNaming[] = {"class", "name", "extends"};
  Node own;
  if (take) {
    Node& document = entry.document;
    // Taking moves the fields out and leaves the naming keys: from class, name, extends and speed,
    // `own` gets speed and the entry keeps the other three. `extends` is still looked up in the
    // entry below.
    own = Node{document.kind, {}, {}, {}, document.document, document.line};
    Node kept = own;
    for (Node::Entry& field : document.entries) {
      const bool naming = std::ranges::find(kNaming, field.Name()) != std::end(kNaming);
      (naming ? kept : own).entries.push_back(std::move(field));
    }
    document = std::move(kept);
    entry.fieldsLetGo = true;
  } else {
    own = Without(entry.document, {"class", "name", "extends"});
  }
  const Node* baseName = entry.document.Find("extends");
  if (!baseName) return own;

  for (auto [base, end] = assets.equal_range(baseName->Text()); base != end; ++base) {
    // A base must come from a document, and its class must be the entry's own or one that it
    // derives from.
    if (base->second.fill || !entry.assetClass->IsA(*base->second.assetClass)) continue;
    const Extending extending(base->second, *baseName);
    Node fields = FieldsOf(base->second);
    // The recursion has already merged the base with its own bases, so along a chain the fields
    // nearest to the loaded asset are laid on last.
    Overlay(fields, own);
    return fields;
  }
  baseName->Fail(fmt::format("no {} is named '{}'", entry.assetClass->name, baseName->text));
}

// Fields can go only if they can be parsed again from a place in a file and no asset extends this
// name, since an extending asset copies them from here. Names are compared without regard to
// class, which at worst keeps fields that could have gone.
bool Catalog::MayLetGoOfFields(const std::string& name, const Entry& entry) {
  if (entry.fill || entry.placeInFile < 0 || entry.fieldsLetGo) return false;
  if (!extendedNames) {
    extendedNames.emplace();
    for (const auto& [_, other] : assets) {
      if (const Node* base = other.document.Find("extends")) extendedNames->insert(base->text);
    }
  }
  return !extendedNames->contains(name);
}

void Catalog::ReadFieldsAgain(Entry& entry) {
  // A copy, because the loop replaces the document that the path is read from. One parse restores
  // every entry of this file that gave up its fields.
  const std::string file = entry.document.document->file;
  std::vector<Node> documents = Node::ParseFile(file);
  for (auto& [_, other] : assets) {
    if (!other.fieldsLetGo || other.document.document->file != file) continue;
    if (other.placeInFile >= std::ssize(documents)) {
      other.document.Fail("the file has changed since it was first read");
    }
    other.document = std::move(documents[other.placeInFile]);
    other.fieldsLetGo = false;
  }
}

Asset& Catalog::LoadAsset(const std::string& name, Entry& entry) {
  if (entry.loaded) return static_cast<Asset&>(*entry.loaded);
  if (entry.fieldsLetGo) ReadFieldsAgain(entry);

  // It is listed before it is filled, so that assets can refer to each other.
  Asset& asset = *CreateBlankAsset(*entry.assetClass, name);
  entry.loaded = asset;
  try {
    if (entry.fill) {
      entry.fill(asset);
    } else {
      Node fields = FieldsOf(entry, MayLetGoOfFields(name, entry));
      ValueReader().ReadInstance(fields, *entry.assetClass, InstanceOf(asset));
      FieldsBin::Drop(std::move(fields));
    }
    asset.OnCreate();
  } catch (const std::exception& exception) {
    // The asset was listed before it was filled, so it is retired here instead of being left
    // half-filled for later lookups.
    Lifetime::Retire(asset);
    // Content errors go on unchanged, as do faults of offered assets, which have no document. Any
    // other exception is raised again through the document, which adds the place.
    if (entry.fill || dynamic_cast<const ContentError*>(&exception)) throw;
    entry.document.Fail(exception.what());
  }
  return asset;
}

std::vector<Asset*> Catalog::LoadAssetsNamed(std::string_view name) {
  std::vector<Asset*> named;
  for (auto [entry, end] = assets.equal_range(name); entry != end; ++entry) {
    named.push_back(&LoadAsset(entry->first, entry->second));
  }
  return named;
}

const ObjectPlan& Catalog::PlanOfTemplate(const Node& name) {
  const auto found = templates.find(name.Text());
  if (found == templates.end()) name.Fail(fmt::format("no template is named '{}'", name.text));
  return PlanOf(found->first, found->second, name);
}

const ObjectPlan& Catalog::PlanOf(const std::string& name, Entry& entry, const Node& asker) {
  if (entry.plan) return *entry.plan;
  // Applying a document can come back here for another template, and the guard turns a cycle of
  // those into an error instead of endless recursion. The plan is stored only once it is complete.
  const Extending extending(entry, asker);
  ObjectPlan plan;
  plan.Apply(entry.document);
  plan.name = name;
  plan.rootOf.push_back(entry.document.document.get());
  return entry.plan.emplace(std::move(plan));
}

SceneObject& Catalog::LoadTemplate(const std::string& name, Entry& entry) {
  if (entry.loaded) return static_cast<SceneObject&>(*entry.loaded);
  ObjectScope scope;
  SceneObject& root = scope.Make(PlanOf(name, entry, entry.document), nullptr);
  // Listed before it is filled, so that a reference back to this template finds the root instead
  // of loading it again.
  entry.loaded = root;
  try {
    scope.Fill();
  } catch (...) {
    DestroyNow(root);
    throw;
  }
  return root;
}

const Node& Catalog::SceneDocument(std::string_view name) const {
  const auto found = scenes.find(name);
  if (found == scenes.end()) Fail("there is no scene named '{}'", name);
  return found->second.document;
}

void Catalog::Populate(Scene& scene) {
  const Node& document = SceneDocument(scene.Name());
  document.AllowKeys({"name", "objects"});
  std::vector<ObjectPlan> plans;
  // Every plan is worked out before the first object is made, so a fault in one leaves the scene
  // untouched.
  for (const Node& object : document.At("objects").Items()) plans.emplace_back().Apply(object);

  ObjectScope scope;
  for (const ObjectPlan& plan : plans) scope.Make(plan, &scene);
  // Filling waits until the objects of all plans exist, whatever their order in the document.
  scope.Fill();
}

}  // namespace engine
