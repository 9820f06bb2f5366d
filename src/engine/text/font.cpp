/*
 * Opens a font's files as faces in the listed order, the order in which shaping asks them for a
 * character.
 */
#include "engine/text/font.h"

#include "engine/content/assets.h"
#include "engine/content/content.h"

namespace engine {
namespace {

const RequireContent kRequired[] = {{RequireContent::Kind::Asset, "Body"}};

constexpr std::string_view kSystemFonts = "/usr/share/fonts";

}  // namespace

DECLARE(Font) { FIELDS(files); }

Ref<Font> Font::Default() { return Assets::Get<Font>("Body"); }

void Font::OnCreate() {
  if (files.empty()) Fail("The font {} names no file", Name());
  for (const std::string& file : files) {
    const std::filesystem::path path = std::filesystem::path(kSystemFonts) / file;
    // The first path is opened even when it is absent, so a missing favourite fails here and
    // `faces.front()` below has a face.
    if (faces.empty() || exists(path)) faces.push_back(&FontFace::Open(path));
  }
  if (favouriteOpened) favouriteOpened(*faces.front());
}

}  // namespace engine
