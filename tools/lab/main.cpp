/*
 * Hands the words after the program's name to `RunVerb`.
 */
#include "lab/verb.h"

int main(int argc, char** argv) {
  return lab::RunVerb(std::vector<std::string>(argv + 1, argv + argc));
}
