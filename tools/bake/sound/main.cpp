/*
 * Bakes one bank from the command line, and exits with 2 for wrong arguments or 1 for a failed
 * bake.
 */
#include <fmt/format.h>

#include <exception>

#include "bake/sound/bank.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    fmt::print(stderr, "Usage: bake-sound INSTRUMENTS.yaml BANK.yaml FOLDER\n");
    return 2;
  }
  try {
    bake::BakeBank(argv[1], argv[2], argv[3]);
    return 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
