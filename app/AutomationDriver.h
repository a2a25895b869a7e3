#pragma once
// Plays a script of player actions against the running scene (--script FILE), one command a line:
//   tap PATH                      a Button's click, a Toggle's flip, a card's Collider2D
//   wait SECONDS                  virtual seconds
//   waitfor SECONDS PATH COND     waits (virtual seconds at most) until `expect PATH COND` holds
//   type TEXT                     into the open on-screen keyboard (or the focused input field), then done
//   key back                      the back key
//   expect PATH visible|hidden|text=TEXT
//   dump                          the active scene tree as one line of JSON on stdout
//   screenshot FILE               through the window's hook; headless: an error line, the script goes on
//   autoplay off|on               holds --autoplay where it is, or lets it go on (a still end screen, say)
//   do ACTION [ARGS]              one of the app's named actions (see `actions`), for what a
//                                 script cannot tap in this build
//   quit                          ends the run with exit code 0
// Blank lines and lines starting with '#' are skipped. A failed expect, waitfor or tap ends the
// run with exit code 1 and a message naming the line; the end of the script is a quit.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loop/Result.h"
#include "platform/scene/Behaviour.h"

class GameObject;

class AutomationDriver : public Behaviour {
 public:
  struct Command {
    enum class Kind { Tap, Wait, WaitFor, Type, KeyBack, Expect, Dump, Screenshot, Autoplay, Do, Quit };
    Kind kind = Kind::Quit;
    int line = 0;
    std::string path;       // tap, waitfor, expect; the file of screenshot; the action of do
    std::string condition;  // waitfor, expect: "visible", "hidden" or "text=…"
    std::string text;       // type; autoplay: "on" or "off"; do: the arguments
    double seconds = 0;     // wait, waitfor
    std::string source;     // the line as written, for messages
  };

  static constexpr int kFailedExitCode = 1;

  // The whole script, or the first line that cannot be read ("line 3: unknown command 'tapp'").
  static Result<std::vector<Command>> Parse(std::string_view script);
  static Result<std::vector<Command>> Load(const std::string& file);

  // Whether `expect PATH COND` holds now; the error says what was seen instead.
  static Status Check(const std::string& path, const std::string& condition);
  // Active in the hierarchy and not scaled to nothing (a cover hidden by scale 0 is hidden).
  static bool IsVisible(const GameObject* object);
  // The active scene tree: names, paths, texts, pictures, what takes taps, rectangles.
  static nlohmann::json DumpScene();

  // --- hooks set by the app -------------------------------------------------------------------
  // The back key (the screen flow's handler); null: `key back` fails.
  std::function<void()> backKey;
  // Writes the window's next frame to a file (the renderer registers it); null when headless.
  std::function<Status(const std::string& file)> screenshot;
  // Holds (false) or releases (true) the autoplayer; null: `autoplay` fails (no --autoplay).
  std::function<void(bool on)> autoplay;
  // Named actions for `do NAME ARGS`; an unknown name or an error ends the run.
  std::map<std::string, std::function<Status(const std::string& args)>> actions;
  // Called once when the script ends: 0 after quit or the last line, 1 after a failure.
  std::function<void(int exitCode)> finished;
  std::ostream* out = nullptr;  // dump; null: stdout
  std::ostream* err = nullptr;  // failures and errors; null: stderr

  // Starts playing the commands on the main loop (the object must be active).
  void Play(std::vector<Command> commands);
  bool IsDone() const { return _done; }
  int ExitCode() const { return _exitCode; }

 private:
  Task Routine(std::vector<Command> commands);
  // Runs one command that needs no waiting; an error ends the run.
  Status Execute(const Command& command);
  void Finish(int exitCode);
  std::ostream& Out() const;
  std::ostream& Err() const;

  bool _done = false;
  int _exitCode = 0;
};
