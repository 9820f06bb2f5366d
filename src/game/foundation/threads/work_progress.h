#pragma once

#include <cstdint>

namespace skerwind {

/// A count of the steps that background and sliced work has taken, so that whoever waits for it
/// can tell work that is slow from work that has stopped. Any thread may note and read it.
namespace WorkProgress {

void Note();
std::uint64_t Count();

}  // namespace WorkProgress

}  // namespace skerwind
