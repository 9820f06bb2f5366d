#pragma once

#include <climits>
#include <vector>

#include "engine/core/reflect.h"

namespace engine {

class Component;
class SceneObject;
class Transform;

/// Whether a search looks at objects that are switched off.
enum class Inactive { Skip, Include };

/// What scene objects and components have in common: a place in the hierarchy, and searches that
/// start there.
///
/// A search takes a class or an interface, goes depth first (an object's components, then its
/// children) and returns a snapshot. One that skips inactive objects always includes its start
/// object and judges the others by their own flag. The enabled flag never matters.
class SceneMember : public Object {
 public:
  template <class T>
  Ref<T> GetComponent() const {
    return First<T>(Reach::Self, Inactive::Include);
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    return All<T>(Reach::Self, Inactive::Include);
  }
  template <class T>
  Ref<T> GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
    return First<T>(Reach::Down, inactive);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(Inactive inactive = Inactive::Skip) const {
    return All<T>(Reach::Down, inactive);
  }
  template <class T>
  Ref<T> GetComponentInParent(Inactive inactive = Inactive::Skip) const {
    return First<T>(Reach::Up, inactive);
  }
  template <class T>
  std::vector<Ref<T>> GetComponentsInParent(Inactive inactive = Inactive::Skip) const {
    return All<T>(Reach::Up, inactive);
  }

  // The same two searches into a list of the caller's, which is emptied first and keeps its memory.
  template <class T>
  void GetComponents(std::vector<Ref<T>>& into) const {
    Fill(Reach::Self, Inactive::Include, into);
  }
  template <class T>
  void GetComponentsInChildren(std::vector<Ref<T>>& into, Inactive inactive) const {
    Fill(Reach::Down, inactive, into);
  }

  /// On an active object, the creation and enable hooks have run when this returns. A subclass of
  /// `Transform` takes the place of the object's transform.
  template <class T>
  Ref<T> AddComponent() {
    return static_cast<T*>(AddComponentOfClass(ClassOf<T>()));
  }
  Component* AddComponentOfClass(const Class& componentClass);

  // The engine sets these, after the constructor has run. Only read them.
  Ref<SceneObject> sceneObject;
  Ref<Transform> transform;

 private:
  enum class Reach { Self, Down, Up };

  /// Returns true to end the search.
  using Visit = bool (*)(Object& component, void* result);

  bool Search(Reach reach, Inactive inactive, Visit visit, void* result) const;

  static constexpr int kUnknownCast = INT_MIN;
  /// Makes room for the class `index` in a table of `Cast`, marking what it adds unknown. Out of
  /// line: it runs once for each class, and the table's growth is long code.
  static void GrowCasts(std::vector<int>& offsets, size_t index);

  /// A `dynamic_cast` that is worked out once for each pair of classes.
  template <class T>
  static T* Cast(Object& component) {
    constexpr int kUnknown = kUnknownCast;
    constexpr int kUnrelated = INT_MAX;
    static std::vector<int>& offsets = *new std::vector<int>;
    const size_t index = component.GetClass().index;
    if (index >= offsets.size()) GrowCasts(offsets, index);
    char* const address = reinterpret_cast<char*>(&component);
    if (offsets[index] == kUnknown) {
      T* cast = dynamic_cast<T*>(&component);
      offsets[index] = cast ? reinterpret_cast<char*>(cast) - address : kUnrelated;
    }
    return offsets[index] == kUnrelated ? nullptr : reinterpret_cast<T*>(address + offsets[index]);
  }

  template <class T>
  Ref<T> First(Reach reach, Inactive inactive) const {
    T* found = nullptr;
    const Visit keepFirst = [](Object& component, void* result) {
      return (*static_cast<T**>(result) = Cast<T>(component)) != nullptr;
    };
    Search(reach, inactive, keepFirst, &found);
    return found;
  }

  template <class T>
  std::vector<Ref<T>> All(Reach reach, Inactive inactive) const {
    std::vector<Ref<T>> found;
    Fill(reach, inactive, found);
    return found;
  }

  template <class T>
  void Fill(Reach reach, Inactive inactive, std::vector<Ref<T>>& found) const {
    found.clear();
    const Visit keepAll = [](Object& component, void* result) {
      if (T* match = Cast<T>(component))
        static_cast<std::vector<Ref<T>>*>(result)->push_back(match);
      return false;
    };
    Search(reach, inactive, keepAll, &found);
  }
};

}  // namespace engine
