// The body of `NavigationMesh::SpreadDistance`. It sorts and keeps a heap of the mesh's own types,
// which every includer of navigation_mesh.h would otherwise compile.
#pragma once

#include <algorithm>
#include <vector>

#include "game/navigation/mesh/navigation_mesh.h"

namespace skerwind {

template <class Get, class Set>
Routine<GenInfo> NavigationMesh::SpreadDistance(std::vector<Vert*> starts, Get get, Set set) {
  // A pipe waits under the distance it offers and the order it came in: of equal offers the
  // earlier one is taken first, the border's pipes in the order of the shortest edges first.
  struct Waiting {
    float key;
    uint32_t order;
    const Pipe* pipe;
  };
  // For the heap's front to be the least.
  auto later = [](const Waiting& a, const Waiting& b) {
    return a.key != b.key ? a.key > b.key : a.order > b.order;
  };
  std::vector<Waiting> queue;
  uint32_t order = 0;
  auto push = [&queue, &later](const Waiting& w) {
    queue.push_back(w);
    std::ranges::push_heap(queue, later);
  };
  std::vector<const Vert*> sortedStarts(starts.begin(), starts.end());
  std::ranges::sort(sortedStarts);
  auto isStart = [&sortedStarts](const Vert* v) {
    return std::ranges::binary_search(sortedStarts, v);
  };
  WorkSlice slice;
  std::vector<const Pipe*> first;
  for (const Vert* start : starts) {
    for (const Pipe* pipe : start->pipes) {
      if (!isStart(pipe->OutVert())) first.push_back(pipe);
    }
    if (slice.Spend()) co_yield {};
  }
  std::ranges::stable_sort(first, {}, [](const Pipe* p) { return p->edge->length; });
  queue.reserve(first.size());
  for (const Pipe* pipe : first) queue.push_back({pipe->edge->length, order++, pipe});
  // Sorted from the cheapest on, the border's pipes already make a heap.
  co_yield {};
  auto key = [&get](const Pipe* p) { return get(p->InVert()) + p->edge->length; };
  while (!queue.empty()) {
    std::ranges::pop_heap(queue, later);
    const Waiting w = queue.back();
    queue.pop_back();
    const Pipe* pipe = w.pipe;
    const float d = key(pipe);
    if (get(pipe->OutVert()) > d) {
      set(pipe->OutVert(), d);
      for (const Pipe* next : pipe->OutVert()->pipes) {
        const float e = key(next);
        if (get(next->OutVert()) > e) push({e, order++, next});
      }
      slice.Spend(pipe->OutVert()->pipes.size());
    }
    if (slice.Spend()) co_yield {};
  }
}

}  // namespace skerwind
