/*
 * Does the untemplated work behind type descriptions: short class names, shared ownership of
 * untyped values, and integers of several sizes handled as int64_t.
 */
#include "engine/core/type.h"

#include <cxxabi.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace engine {

// Get and Set copy bytes from the front of an int64_t, where the low ones must lie.
static_assert(std::endian::native == std::endian::little);

std::string ShortTypeName(const std::type_info& type) {
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr);
  const std::string full = demangled ? demangled : type.name();
  std::free(demangled);
  // Searching back from the first '<' turns a::List<b::C> into List<b::C>, not C>.
  const size_t scope = full.rfind("::", full.find('<'));
  return scope == full.npos ? full : full.substr(scope + 2);
}

std::shared_ptr<void> detail::OwnValue(void* value, void (*destroy)(void* value)) {
  // Should the count's allocation throw, the pointer deletes the value.
  return std::shared_ptr<void>(value, destroy);
}

namespace {

/// Cuts a number to `size` bytes and widens it again.
int64_t Narrowed(int64_t number, size_t size, bool isSigned) {
  // A byte of 200 goes up 56 bits and back: 200 if unsigned, -56 if signed.
  const int unused = 8 * (sizeof number - size);
  const uint64_t top = static_cast<uint64_t>(number) << unused;
  return isSigned ? static_cast<int64_t>(top) >> unused : static_cast<int64_t>(top >> unused);
}

}  // namespace

int64_t IntegerType::Get(const void* value) const {
  int64_t number = 0;
  std::memcpy(&number, value, size);
  return Narrowed(number, size, isSigned);
}

void IntegerType::Set(void* value, int64_t number) const { std::memcpy(value, &number, size); }

bool IntegerType::Fits(int64_t number) const {
  // Narrowing to eight unsigned bytes would let a negative number pass, hence the check of its
  // sign.
  return (isSigned || number >= 0) && Narrowed(number, size, isSigned) == number;
}

}  // namespace engine
