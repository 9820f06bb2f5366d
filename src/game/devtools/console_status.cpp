/*
 * Keeps the flag that says whether the console is open, and compares names with typed text after
 * folding both to lower case, byte by byte. The prefix test is the equality test run on the name's
 * first bytes, so empty typed text matches every name.
 */
#include "game/devtools/console_status.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace skerwind {

namespace {

bool consoleOpen = false;

// std::tolower is undefined for negative values other than EOF, which the bytes of UTF-8 text can
// be as plain char, hence the cast first.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

namespace ConsoleStatus {

bool IsConsoleOpen() { return consoleOpen; }

void SetConsoleOpen(bool open) { consoleOpen = open; }

bool StartsWith(std::string_view name, std::string_view typed) {
  return typed.size() <= name.size() && Equals(name.substr(0, typed.size()), typed);
}

bool Equals(std::string_view name, std::string_view typed) {
  return std::ranges::equal(name, typed, [](char a, char b) { return Lower(a) == Lower(b); });
}

std::string Typeable(std::string_view name) {
  // Static, so the pattern is compiled once. "Bob's Axe (2)" comes out as "BobsAxe2".
  static const std::regex untypeable{R"([*'"\-,.&#^@\s()])"};
  return std::regex_replace(std::string(name), untypeable, "");
}

}  // namespace ConsoleStatus

}  // namespace skerwind
