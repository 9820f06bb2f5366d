/*
 * Defines the commands of the script language. Each parser reads its words at once and fails on a
 * bad one, then returns a closure that holds the parsed values and acts on the session or the
 * player when its line is played. The table at the end registers them under the names that scripts
 * use. Closures must capture by value, because the words are gone by the time they run.
 */
#include "engine/audio/sound_output.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/gfx/graphics.h"
#include "engine/math/hash.h"
#include "lab/json_line.h"
#include "lab/run/script.h"

namespace lab {
namespace {

using namespace engine;

bool IsAnyActiveNamed(const std::string& name) {
  return std::ranges::any_of(FindAll<Transform>(),
                             [&](const Ref<Transform>& object) { return object->Name() == name; });
}

PointerButton ReadButton(ScriptWords& words) {
  // The button is optional and comes last, so "click 10 20" is a left click.
  const std::string name = words.AtEnd() ? "left" : words.Word();
  if (name == "left") return PointerButton::Left;
  if (name == "right") return PointerButton::Right;
  if (name == "middle") return PointerButton::Middle;
  Fail("unknown mouse button '{}'", name);
}

std::string DigestOf(const Image& picture) {
  // The hash covers the raw pixels rather than the PNG file, so it does not depend on how the file
  // is compressed. The picture's width and height are not part of it. Leading zeros keep the text
  // at 16 digits or more.
  const std::string_view bytes(reinterpret_cast<const char*>(picture.pixels.data()),
                               picture.pixels.size() * sizeof(Color32));
  return fmt::format("{:016x}", Hash(bytes));
}

ScriptStep ParseWait(ScriptWords& words) {
  return [seconds = words.Seconds()](GameSession& session, Player&) { session.Wait(seconds); };
}

ScriptStep ParseUntil(ScriptWords& words) {
  // The name may have several words, which Rest joins by single spaces. It also serves as the
  // label of the wait.
  return [name = words.Rest()](GameSession& session, Player&) {
    session.Until(name, [&] { return IsAnyActiveNamed(name); });
  };
}

ScriptStep ParseMove(ScriptWords& words) {
  return [point = words.Point()](GameSession&, Player& player) { player.Move(point); };
}

ScriptStep ParseClick(ScriptWords& words) {
  const Vec2 point = words.Point();
  const PointerButton button = ReadButton(words);
  return [=](GameSession&, Player& player) { player.Click(point, button); };
}

ScriptStep ParseTap(ScriptWords& words) {
  return [point = words.Point()](GameSession&, Player& player) { player.Tap(point); };
}

ScriptStep ParseDrag(ScriptWords& words) {
  // The declarators are evaluated in order, so the first two numbers are the start and the next
  // two the end.
  const Vec2 from = words.Point(), to = words.Point();
  const PointerButton button = ReadButton(words);
  return [=](GameSession&, Player& player) { player.Drag(from, to, button); };
}

ScriptStep ParseWheel(ScriptWords& words) {
  return [notches = words.Number()](GameSession&, Player& player) { player.Wheel(notches); };
}

ScriptStep ParseKey(ScriptWords& words) {
  const std::string& name = words.Word();
  const std::optional<KeyCode> key = KeyFromName(name);
  if (!key) Fail("unknown key '{}'", name);
  // The optional is known to hold a value here, so the closure can read it unchecked. Without a
  // time, `held` is 0.
  return [=, held = words.SecondsOr(0)](GameSession&, Player& player) { player.Key(*key, held); };
}

ScriptStep ParsePad(ScriptWords& words) {
  const std::string& name = words.Word();
  const bool negative = name.starts_with('-');
  // `negative` counts as 0 or 1 characters to skip: "-LeftX" looks up "LeftX" and is played with
  // -1, while "LeftX" is played with 1.
  const std::optional<PadElement> element = PadElementFromName(name.substr(negative));
  if (!element) Fail("unknown pad button or axis '{}'", name);
  return [=, held = words.SecondsOr(0)](GameSession&, Player& player) {
    player.Pad(*element, negative ? -1 : 1, held);
  };
}

ScriptStep ParseType(ScriptWords& words) {
  return [text = words.Rest()](GameSession&, Player& player) { player.Type(text); };
}

ScriptStep ParseShot(ScriptWords& words) {
  return [file = words.Rest()](GameSession& session, Player&) {
    // One picture serves both the file and the digest, so the printed line describes exactly what
    // was saved.
    const Image picture = session.Shot();
    picture.SavePng(file);
    JsonLine()
        .Add("shot", file)
        .Add("frame", Time::Frame())
        .Add("drawCalls", Graphics::Counts().drawCalls)
        .Add("digest", DigestOf(picture))
        .Print();
  };
}

ScriptStep ParseListen(ScriptWords& words) {
  // The seconds are read in a statement of their own, since Rest takes every word that is left as
  // the file name.
  const float seconds = words.Seconds();
  return [seconds, file = words.Rest()](GameSession& session, Player&) {
    // The recording is created before the wait and saved after it, so that the waited time falls
    // within its life.
    SoundRecording recording;
    session.Wait(seconds);
    recording.Save(file);
    JsonLine().Add("listen", file).Add("seconds", seconds).Print();
  };
}

const RegisterScriptCommand kCommands[] = {
    {"wait", ParseWait}, {"until", ParseUntil}, {"move", ParseMove},   {"click", ParseClick},
    {"tap", ParseTap},   {"drag", ParseDrag},   {"wheel", ParseWheel}, {"key", ParseKey},
    {"pad", ParsePad},   {"type", ParseType},   {"shot", ParseShot},   {"listen", ParseListen}};

}  // namespace
}  // namespace lab
