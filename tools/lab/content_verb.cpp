/*
 * Mounts a content folder together with the baked one, checks it and prints the file and error
 * counts as JSON, exiting with 1 on any error.
 */
#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/host/window/gl_surface.h"
#include "lab/verb.h"

namespace lab {
namespace {

using namespace engine;

int CheckContent(std::span<const std::string> arguments) {
  if (arguments.size() > 1) throw UsageError("content takes at most one folder");
  const std::filesystem::path folder =
      arguments.empty() ? Content::DefaultFolder() : std::filesystem::path(arguments[0]);

  OpenOffScreenDevice();
  // Taken after the device opens, so only errors from mounting, checking and the reset count: 2
  // before and 5 after give 3.
  const int errorsBefore = Log::ErrorCount();
  Content::Mount({folder, Content::BakedFolder()});
  const int files = Content::Check().files;
  World::Reset();

  const int errors = Log::ErrorCount() - errorsBefore;
  fmt::print("{{\"files\":{},\"errors\":{}}}\n", files, errors);
  return errors == 0 ? 0 : 1;
}

const RegisterVerb kVerb(
    {"content", "[DIR]",
     "Loads every file under content/, or under DIR, compiles every shader, and names each fault.",
     CheckContent});

}  // namespace
}  // namespace lab
