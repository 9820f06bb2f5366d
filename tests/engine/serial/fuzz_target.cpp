#include <cstdlib>

#include "engine/serial/serializer.h"
#include "sample_records.h"

/// Any bytes are either refused with a `FormatError`, or give records that can be saved and read
/// again without change.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  sample::hookLog.clear();
  std::shared_ptr<sample::Fleet> fleet;
  try {
    fleet = Deserialize<sample::Fleet>({data, size});
  } catch (const nrbf::FormatError&) {
    return 0;
  }
  const Bytes saved = Serialize(*fleet);
  fleet = Deserialize<sample::Fleet>(saved);
  --fleet->saves;
  if (Serialize(*fleet) != saved) std::abort();
  return 0;
}
