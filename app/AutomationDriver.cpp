/*
 * Turns a text script into commands and plays them against the live scene. Parse checks the whole
 * script before anything runs, so a typing mistake is found before the first tap. Play then starts
 * Routine as a task, which handles waiting and quitting itself and hands the remaining commands to
 * Execute. Errors travel back as Status values to Routine, which prints them with the script line
 * and ends the run through Finish. Check serves both expect and waitfor, so the two agree on what
 * a condition means.
 */
#include "AutomationDriver.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/loop/MainLoop.h"
#include "platform/scene/Button.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Selectable.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"
#include "platform/scene/Toggle.h"
#include "platform/services/PlatformServices.h"

using Command = AutomationDriver::Command;

namespace {

// Returns a view into the caller's buffer, so the result lives no longer than that text. A
// carriage return is cut only at the end, which lets scripts with Windows line ends parse the same
// way.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The first word and the rest of the line (trimmed).
std::pair<std::string_view, std::string_view> SplitWord(std::string_view s) {
  s = Trim(s);
  size_t space = s.find_first_of(" \t");
  if (space == std::string_view::npos) return {s, {}};
  return {s.substr(0, space), Trim(s.substr(space + 1))};
}

// The number must fill the whole text: "2.5" is read, while "2s" and an empty text are refused.
// from_chars also accepts "inf" and "nan", hence the isfinite test; without it a wait could last
// forever.
bool ReadSeconds(std::string_view text, double& seconds) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  return ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds >= 0;
}

// "visible" and "hidden" must match exactly, so trailing words are refused. "text=" with nothing
// after it is valid and asks for an empty text.
bool IsCondition(std::string_view c) { return c == "visible" || c == "hidden" || c.starts_with("text="); }

Error LineError(int line, const std::string& message) { return Error{"line " + std::to_string(line) + ": " + message}; }

// The text an element shows: its own Text or input field, else the first active Text below it
// (a button's label).
const std::string* ShownText(const GameObject& o) {
  // The order decides the answer: an object's own Text wins even when it is empty, and an input
  // field reports its content rather than a Text below it. The pointer refers into the component,
  // so use it before the scene changes.
  if (auto* text = o.GetComponent<Text>()) return &text->text;
  if (auto* field = o.GetComponent<InputField>()) return &field->text();
  if (auto* text = o.GetComponentInChildren<Text>()) return &text->text;
  return nullptr;
}

// A zero scale on any ancestor flattens everything below it, so the walk goes up to the root. A
// card at scale 1 under a holder at scale 0 counts as scaled away. Only x and y matter in this
// test.
bool ScaledAway(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    Vector3 s = p->transform().localScale();
    if (s.x == 0 || s.y == 0) return true;
  }
  return false;
}

// Builds one node and recurses into the children. Keys for components appear only when the object
// has that component, so a reader of the dump must treat them as optional.
nlohmann::json DumpObject(const GameObject& o) {
  nlohmann::json node = {{"name", o.name()}, {"path", o.path()}};
  // Such objects stay in the dump with this mark, although IsVisible calls them hidden.
  if (ScaledAway(o)) node["scaledAway"] = true;
  if (float angle = o.transform().localEulerAngles().z; angle != 0) node["angle"] = angle;
  if (auto* text = o.GetComponent<Text>()) node["text"] = text->text;
  if (auto* image = o.GetComponent<Image>(); image && !image->sprite.empty()) node["sprite"] = image->sprite;
  // Written after the Image's sprite under the same key, so the renderer's value wins if an object
  // has both.
  if (auto* sprite = o.GetComponent<SpriteRenderer>()) node["sprite"] = sprite->visibleSprite();
  if (auto* field = o.GetComponent<InputField>()) node["input"] = field->text();
  if (auto* toggle = o.GetComponent<Toggle>()) node["isOn"] = toggle->isOn();
  if (auto* selectable = o.GetComponent<Selectable>()) node["interactable"] = selectable->IsInteractable();
  if (auto* collider = o.GetComponent<Collider2D>()) node["tappable"] = collider->enabled;
  if (RectTransform* rect = o.rectTransform()) {
    Rect r = rect->canvasRect();
    // The order is x, y, width, height, in canvas units rounded to whole numbers.
    node["rect"] = {std::lround(r.x), std::lround(r.y), std::lround(r.width), std::lround(r.height)};
  } else {
    Vector3 p = o.transform().position();
    // Rounded to two decimals to keep the dump short: 1.237 becomes 123.7, then 124, then 1.24.
    node["position"] = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100, std::round(p.z * 100) / 100};
  }
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < o.childCount(); ++i) {
    const GameObject* child = o.GetChild(i);
    // The object's own flag is enough here, because the walk starts at active roots and enters
    // active children only.
    if (child->activeSelf() && !child->isDestroyed()) children.push_back(DumpObject(*child));
  }
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

}  // namespace

// --- reading ----------------------------------------------------------------------------------

Result<std::vector<Command>> AutomationDriver::Parse(std::string_view script) {
  // Stops at the first bad line and returns no commands at all, so a script is never half played
  // because of a syntax error. The commands own copies of their strings and do not depend on the
  // script's buffer.
  std::vector<Command> commands;
  int lineNo = 0;
  size_t start = 0;
  // The bound is inclusive so that the text after the last line break is also looked at. The last
  // line sets start to size + 1, which ends the loop. For "dump\n" the second pass sees an empty
  // line and skips it.
  while (start <= script.size()) {
    size_t newline = script.find('\n', start);
    std::string_view raw = script.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    start = newline == std::string_view::npos ? script.size() + 1 : newline + 1;
    // Counted before blank lines and comments are skipped, so that messages give the line number
    // of the file.
    ++lineNo;
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') continue;
    Command c;
    c.line = lineNo;
    c.source = std::string(line);
    auto [word, rest] = SplitWord(line);
    if (word == "tap") {
      if (rest.empty()) return LineError(lineNo, "tap needs a path");
      c.kind = Command::Kind::Tap;
      // The rest of the line is the path, so a tap path may contain spaces. The path of waitfor
      // and expect ends at the first blank, since a condition follows it.
      c.path = std::string(rest);
    } else if (word == "wait") {
      c.kind = Command::Kind::Wait;
      if (!ReadSeconds(rest, c.seconds)) return LineError(lineNo, "wait needs a number of seconds, not '" + std::string(rest) + "'");
    } else if (word == "waitfor" || word == "expect") {
      std::string_view args = rest;
      // waitfor is expect with a leading number: once the seconds are taken off, both share the
      // code below. "waitfor 5 Menu visible" leaves "Menu visible" to be split into path and
      // condition.
      if (word == "waitfor") {
        auto [seconds, after] = SplitWord(args);
        if (!ReadSeconds(seconds, c.seconds)) return LineError(lineNo, "waitfor needs SECONDS PATH CONDITION");
        args = after;
      }
      auto [path, condition] = SplitWord(args);
      if (path.empty() || !IsCondition(condition))
        return LineError(lineNo, std::string(word) + " needs a path and visible, hidden or text=TEXT");
      c.kind = word == "expect" ? Command::Kind::Expect : Command::Kind::WaitFor;
      c.path = std::string(path);
      c.condition = std::string(condition);
    } else if (word == "type") {
      c.kind = Command::Kind::Type;
      // The text as written after "type ", spaces inside kept.
      c.text = std::string(rest);
    } else if (word == "key") {
      if (rest != "back") return LineError(lineNo, "unknown key '" + std::string(rest) + "' (only 'back')");
      c.kind = Command::Kind::KeyBack;
    } else if (word == "autoplay") {
      if (rest != "on" && rest != "off") return LineError(lineNo, "autoplay needs on or off");
      c.kind = Command::Kind::Autoplay;
      c.text = std::string(rest);
    } else if (word == "do") {
      auto [name, args] = SplitWord(rest);
      if (name.empty()) return LineError(lineNo, "do needs an action");
      c.kind = Command::Kind::Do;
      // The fields are reused: path holds the action's name and text its arguments, which may be
      // empty.
      c.path = std::string(name);
      c.text = std::string(args);
    } else if (word == "dump" && rest.empty()) {
      c.kind = Command::Kind::Dump;
    } else if (word == "screenshot") {
      if (rest.empty()) return LineError(lineNo, "screenshot needs a file");
      c.kind = Command::Kind::Screenshot;
      c.path = std::string(rest);
    } else if (word == "quit" && rest.empty()) {
      c.kind = Command::Kind::Quit;
    } else {
      return LineError(lineNo, "unknown command '" + std::string(line) + "'");
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

Result<std::vector<Command>> AutomationDriver::Load(const std::string& file) {
  // Binary mode leaves the line ends as they are; Trim removes the carriage returns later.
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{"cannot read the script " + file};
  std::stringstream text;
  text << in.rdbuf();
  auto commands = Parse(text.str());
  if (!commands) return Error{file + ": " + commands.error().message};
  return commands;
}

// --- looking ----------------------------------------------------------------------------------

bool AutomationDriver::IsVisible(const GameObject* object) {
  return object && object->activeInHierarchy() && !ScaledAway(*object);
}

Status AutomationDriver::Check(const std::string& path, const std::string& condition) {
  GameObject* object = Scene::Find(path);
  // A path that finds nothing also counts as hidden, so this case comes before the existence test.
  // A misspelt path therefore passes "hidden" but fails the other conditions.
  if (condition == "hidden") {
    if (IsVisible(object)) return Error{path + " is visible"};
    return Unit{};
  }
  if (!object) return Error{path + " does not exist"};
  if (!IsVisible(object)) return Error{path + (object->activeInHierarchy() ? " is scaled to nothing" : " is hidden")};
  if (condition == "visible") return Unit{};
  // Skips the five characters of "text=". The comparison is exact, including case and inner
  // spaces, but Parse has already trimmed blanks at the end of the line.
  std::string wanted = condition.substr(5);
  const std::string* shown = ShownText(*object);
  if (!shown) return Error{path + " shows no text"};
  if (*shown != wanted) return Error{path + " shows '" + *shown + "'"};
  return Unit{};
}

nlohmann::json AutomationDriver::DumpScene() {
  nlohmann::json roots = nlohmann::json::array();
  for (const auto& root : Scene::roots())
    if (root->activeSelf() && !root->isDestroyed()) roots.push_back(DumpObject(*root));
  return roots;
}

// --- playing ----------------------------------------------------------------------------------

void AutomationDriver::Play(std::vector<Command> commands) {
  // The state is reset before the task starts, because a script without waits may reach Finish
  // during its first run.
  _done = false;
  _exitCode = 0;
  StartTask(Routine(std::move(commands)));
}

Task AutomationDriver::Routine(std::vector<Command> commands) {
  // The list is a by-value parameter, so it lives in the coroutine's frame and c stays valid
  // across each co_await. Commands without a wait between them run one after another with no frame
  // in between; a script that needs the scene to react must wait.
  for (const Command& c : commands) {
    // The script's seconds are the frames' own: they run on while the game is paused (the social
    // network's sign-in page over it), as a player's do.
    if (c.kind == Command::Kind::Wait) {
      const double until = Time::realtimeSinceStartup() + c.seconds;
      co_await Task::Until([until] { return Time::realtimeSinceStartup() >= until; });
      continue;
    }
    if (c.kind == Command::Kind::WaitFor) {
      const double until = Time::realtimeSinceStartup() + c.seconds;
      co_await Task::Until([&c, until] { return Check(c.path, c.condition).ok() || Time::realtimeSinceStartup() >= until; });
      // Until also returns when time runs out, so the condition is checked again to tell success
      // from a timeout. A condition that comes true just at the deadline still passes.
      if (Status seen = Check(c.path, c.condition); !seen) {
        Err() << "automation: line " << c.line << ": " << c.source << " failed after " << c.seconds
              << " s: " << seen.error().message << std::endl;
        Finish(kFailedExitCode);
        co_return;
      }
      continue;
    }
    if (c.kind == Command::Kind::Quit) {
      Finish(0);
      co_return;
    }
    if (Status done = Execute(c); !done) {
      Err() << "automation: line " << c.line << ": " << c.source << " failed: " << done.error().message << std::endl;
      Finish(kFailedExitCode);
      co_return;
    }
  }
  // Running out of commands counts as success, and so does an empty script.
  Finish(0);
}

Status AutomationDriver::Execute(const Command& c) {
  switch (c.kind) {
    case Command::Kind::Tap: {
      GameObject* object = Scene::Find(c.path);
      if (!object) return Error{c.path + " does not exist"};
      // Tests only the active flag, not the scale: a tap on something scaled to nothing is still
      // tried, and Scene::Tap decides.
      if (!object->activeInHierarchy()) return Error{c.path + " is hidden"};
      if (!Scene::Tap(object)) return Error{"nothing on " + c.path + " took the tap"};
      return Unit{};
    }
    case Command::Kind::Type: {
      IKeyboard& keyboard = PlatformServices::Keyboard();
      // The on-screen keyboard has priority over a focused field. Both ways submit right after
      // typing, so one type command is a complete entry.
      if (keyboard.IsVisible()) {
        keyboard.Type(c.text);
        keyboard.Submit();
        return Unit{};
      }
      if (InputField* field = Scene::focusedInputField()) {
        field->Type(c.text);
        field->Submit();
        return Unit{};
      }
      return Error{"no on-screen keyboard is open"};
    }
    case Command::Kind::KeyBack:
      if (!backKey) return Error{"no back key in this build"};
      backKey();
      return Unit{};
    case Command::Kind::Expect:
      return Check(c.path, c.condition);
    case Command::Kind::Dump:
      Out() << DumpScene().dump() << std::endl;
      return Unit{};
    case Command::Kind::Screenshot:
      // Not fatal: the same script runs with and without a window.
      if (!screenshot) Err() << "automation: line " << c.line << ": screenshot needs a window (this run is headless)" << std::endl;
      else if (Status saved = screenshot(c.path); !saved)
        Err() << "automation: line " << c.line << ": screenshot failed: " << saved.error().message << std::endl;
      return Unit{};
    case Command::Kind::Autoplay:
      if (!autoplay) return Error{"this run has no autoplay (--autoplay)"};
      // Parse lets only "on" and "off" through, so anything but "on" means off here.
      autoplay(c.text == "on");
      return Unit{};
    case Command::Kind::Do: {
      auto action = actions.find(c.path);
      if (action == actions.end()) return Error{"no action '" + c.path + "' in this build"};
      return action->second(c.text);
    }
    // Routine deals with these three before calling Execute; they are listed so that the switch
    // names each kind.
    case Command::Kind::Wait:
    case Command::Kind::WaitFor:
    case Command::Kind::Quit:
      break;
  }
  return Unit{};
}

void AutomationDriver::Finish(int exitCode) {
  // The first result stands and the hook runs once per Play. State and exit code are set before
  // the hook, so it can already read IsDone and ExitCode.
  if (_done) return;
  _done = true;
  _exitCode = exitCode;
  if (finished) finished(exitCode);
}

std::ostream& AutomationDriver::Out() const { return out ? *out : std::cout; }

std::ostream& AutomationDriver::Err() const { return err ? *err : std::cerr; }
