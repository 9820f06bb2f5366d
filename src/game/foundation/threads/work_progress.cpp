/*
 * Keeps one tally for the whole program. Relaxed order is enough, as the number publishes no other
 * data.
 */
#include "game/foundation/threads/work_progress.h"

#include <atomic>

namespace skerwind::WorkProgress {
namespace {

std::atomic<std::uint64_t> steps = 0;

}  // namespace

void Note() { steps.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t Count() { return steps.load(std::memory_order_relaxed); }

}  // namespace skerwind::WorkProgress
