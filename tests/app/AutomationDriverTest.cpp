/*
 * Plays automation scripts against a small scene built by hand and checks what they parse to, what
 * they change and how they fail. The AutomationScript tests stop at parsing. The fixture's tests
 * go through Play(), which hands the parsed commands to the driver and runs the main loop in
 * virtual time until the driver is done. Results come back through the exit code, the two string
 * streams and the scene objects. Scene and clock carry on between several Play() calls in one
 * test, and some tests depend on that.
 */
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "AutomationDriver.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/Button.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "platform/services/LocalKeyboard.h"
#include "platform/services/PlatformServices.h"
#include "support/ProcessState.h"

namespace {

using Kind = AutomationDriver::Command::Kind;

// Takes the place of a card: it counts the taps that arrive as OnMouseDown on an object with a
// collider.
class TapCounter : public Behaviour {
 public:
  int taps = 0;

 protected:
  void OnMouseDown() override { ++taps; }
};

// Writes its text after a delay of virtual time.
class LateWriter : public Behaviour {
 public:
  Text* target = nullptr;
  // Chosen to fall between one and two seconds, so that one "wait 1" ends before the text is
  // written and a second one after it.
  double delay = 1.5;

 protected:
  void Start() override { StartTask(Write()); }

 private:
  Task Write() {
    co_await Task::Wait(delay);
    target->text = "done";
  }
};

class AutomationDriverTest : public ::testing::Test {
 protected:
  ProcessState processState;

  void SetUp() override {
    PlatformServices::SetKeyboard(std::make_unique<LocalKeyboard>());

    GameObject* menu = Scene::CreateCanvas("Menu");
    GameObject* play = GameObject::Create("PlayButton", menu);
    play->AddComponent<RectTransform>();
    playButton = play->AddComponent<Button>();
    GameObject* label = GameObject::Create("Label", play);
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>()->text = "OYNA";
    // The listener reads status when the button is tapped, so it does not matter that the field is
    // filled a few lines further down.
    playButton->onClick.AddListener([this] { status->text = "searching"; });
    GameObject* statusObject = GameObject::Create("Status", menu);
    status = statusObject->AddComponent<Text>();
    status->text = "idle";
    late = GameObject::Create("Late", menu)->AddComponent<Text>();
    // Two ways of being unseen: Hidden is inactive, while Cover stays active with a width and
    // height scale of 0.
    GameObject::Create("Hidden", menu)->SetActive(false);
    GameObject::Create("Cover", menu)->transform().SetLocalScale({0, 0, 1});

    GameObject* table = GameObject::Create("Table");
    GameObject* hand = GameObject::Create("MyHand", table);
    GameObject* card = GameObject::Create("17", hand);
    card->AddComponent<Collider2D>();
    cardTaps = card->AddComponent<TapCounter>();
    GameObject* locked = GameObject::Create("5", hand);
    // This card exists and is active, but its disabled collider leaves the tap with nothing to
    // hit.
    locked->AddComponent<Collider2D>()->enabled = false;
    locked->AddComponent<TapCounter>();

    GameObject* controllers = GameObject::Create("Controllers");
    auto* writer = GameObject::Create("Writer", controllers)->AddComponent<LateWriter>();
    writer->target = late;
    driver = GameObject::Create("AutomationDriver", controllers)->AddComponent<AutomationDriver>();
    driver->out = &out;
    driver->err = &err;
    // Collected in a list and not in a single value, so that a second call of finished would show
    // up.
    driver->finished = [this](int code) { exitCodes.push_back(code); };
  }

  // Runs while the streams and the exit code list still exist; the driver holds pointers to them.
  void TearDown() override { ProcessState::Reset(); }

  // Plays a script to its end (at most a minute of virtual time); returns the exit code.
  int Play(const std::string& script) {
    auto commands = AutomationDriver::Parse(script);
    EXPECT_TRUE(commands.ok()) << commands.error().message;
    // EXPECT_TRUE does not leave the function, so this return keeps the value of a failed parse
    // from being read.
    if (!commands) return -1;
    driver->Play(commands.value());
    // A script that hangs ends at the time limit and is then caught by the IsDone check below.
    MainLoop::Instance().RunUntil([this] { return driver->IsDone(); }, 60);
    EXPECT_TRUE(driver->IsDone());
    // Counts the calls since the list was last emptied, so a test that plays another script must
    // clear exitCodes first.
    EXPECT_EQ(exitCodes.size(), 1u) << "finished must be called exactly once";
    return driver->ExitCode();
  }

  Button* playButton = nullptr;
  Text* status = nullptr;
  Text* late = nullptr;
  TapCounter* cardTaps = nullptr;
  AutomationDriver* driver = nullptr;
  std::ostringstream out, err;
  std::vector<int> exitCodes;
};

TEST(AutomationScript, ReadsEveryCommandWithItsArguments) {
  auto commands = AutomationDriver::Parse(
      "# a comment\n"
      "tap Menu/PlayButton\n"
      "\n"
      "wait 2.5\n"
      "waitfor 30 Lobby visible\n"
      "type Merhaba dünya\n"
      "key back\n"
      "expect Menu/Status text=Oyuncu Sayısı : 3\n"
      "dump\n"
      "screenshot shot.png\n"
      "quit");
  ASSERT_TRUE(commands.ok()) << commands.error().message;
  const auto& c = commands.value();
  // Eleven lines give nine commands: the comment and the blank line produce none.
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0].kind, Kind::Tap);
  EXPECT_EQ(c[0].path, "Menu/PlayButton");
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Kind::Wait);
  EXPECT_DOUBLE_EQ(c[1].seconds, 2.5);
  EXPECT_EQ(c[2].kind, Kind::WaitFor);
  EXPECT_DOUBLE_EQ(c[2].seconds, 30);
  EXPECT_EQ(c[2].path, "Lobby");
  EXPECT_EQ(c[2].condition, "visible");
  EXPECT_EQ(c[3].kind, Kind::Type);
  EXPECT_EQ(c[3].text, "Merhaba dünya");
  EXPECT_EQ(c[4].kind, Kind::KeyBack);
  EXPECT_EQ(c[5].kind, Kind::Expect);
  // The condition runs to the end of the line, including its spaces and the colon.
  EXPECT_EQ(c[5].condition, "text=Oyuncu Sayısı : 3");
  EXPECT_EQ(c[6].kind, Kind::Dump);
  EXPECT_EQ(c[7].kind, Kind::Screenshot);
  EXPECT_EQ(c[7].path, "shot.png");
  EXPECT_EQ(c[8].kind, Kind::Quit);
}

TEST(AutomationScript, RefusesWhatItCannotReadNamingTheLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c : {Case{"tap A\ntapp B", "line 2: unknown command 'tapp B'"},
                        Case{"wait soon", "line 1: wait needs a number of seconds"},
                        Case{"wait -1", "line 1: wait needs a number of seconds"},
                        Case{"expect Menu", "line 1: expect needs a path"},
                        Case{"expect Menu shown", "line 1: expect needs a path"},
                        Case{"\nwaitfor Menu visible", "line 2: waitfor needs SECONDS"},
                        Case{"key home", "line 1: unknown key 'home'"},
                        Case{"tap", "line 1: tap needs a path"},
                        Case{"autoplay pause", "line 1: autoplay needs on or off"},
                        Case{"do", "line 1: do needs an action"},
                        Case{"quit now", "line 1: unknown command"}}) {
    auto commands = AutomationDriver::Parse(c.script);
    ASSERT_FALSE(commands.ok()) << c.script;
    EXPECT_NE(commands.error().message.find(c.message), std::string::npos) << commands.error().message;
  }
}

TEST_F(AutomationDriverTest, TapsButtonsAndCardsThenChecksWhatChanged) {
  // PlayButton has no Text of its own, so "text=OYNA" passes through the Label below it. The last
  // tap reaches a card through its collider and not a button.
  int code = Play(
      "expect Menu/Status text=idle\n"
      "tap Menu/PlayButton\n"
      "expect Menu/Status text=searching\n"
      "expect Menu/PlayButton text=OYNA\n"
      "tap Table/MyHand/17\n");
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(cardTaps->taps, 1);
}

TEST_F(AutomationDriverTest, FailsWhenATapReachesNothing) {
  struct Case {
    const char* script;
    const char* message;
  };
  for (const Case& c : {Case{"tap Table/MyHand/5", "nothing on Table/MyHand/5 took the tap"},
                        Case{"tap Menu/Nowhere", "Menu/Nowhere does not exist"},
                        Case{"tap Menu/Hidden", "Menu/Hidden is hidden"}}) {
    exitCodes.clear();
    // Emptied so that the message of an earlier case cannot satisfy the search for this one.
    err.str("");
    EXPECT_EQ(Play(c.script), AutomationDriver::kFailedExitCode) << c.script;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  // A button that is not interactable makes the tap fail too, and the unchanged status shows that
  // its listener did not run.
  playButton->interactable = false;
  exitCodes.clear();
  EXPECT_EQ(Play("tap Menu/PlayButton"), AutomationDriver::kFailedExitCode);
  EXPECT_EQ(status->text, "idle");
}

TEST_F(AutomationDriverTest, ExpectFailureStopsTheScriptAndNamesTheLine) {
  int code = Play(
      "expect Menu/Status visible\n"
      "expect Menu/Status text=searching\n"
      "tap Menu/PlayButton\n");
  EXPECT_EQ(code, AutomationDriver::kFailedExitCode);
  EXPECT_NE(err.str().find("line 2"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("shows 'idle'"), std::string::npos) << err.str();
  // The third line would have set the status to "searching".
  EXPECT_EQ(status->text, "idle") << "lines after a failure must not run";
}

TEST_F(AutomationDriverTest, VisibilityCountsInactiveAndScaledAwayObjectsAsHidden) {
  // A path that does not exist also passes as hidden, so a script cannot tell a missing object
  // from an unseen one with this check.
  EXPECT_EQ(Play("expect Menu/Hidden hidden\nexpect Menu/Cover hidden\nexpect Menu/Missing hidden\nexpect Menu visible"), 0)
      << err.str();
  // Each of these claims the opposite of what the scene shows, so all three must fail.
  for (const char* script : {"expect Menu/Hidden visible", "expect Menu/Cover visible", "expect Menu/Status hidden"}) {
    exitCodes.clear();
    EXPECT_EQ(Play(script), AutomationDriver::kFailedExitCode) << script;
  }
}

TEST_F(AutomationDriverTest, WaitRunsVirtualTime) {
  EXPECT_EQ(Play("wait 1\nexpect Menu/Late text="), 0) << err.str();
  exitCodes.clear();
  // The clock goes on from the first script: 1 + 1 = 2 seconds, past the writer's 1.5.
  EXPECT_EQ(Play("wait 1\nexpect Menu/Late text=done"), 0) << err.str();
  EXPECT_GE(Time::time(), 1.5);
}

TEST_F(AutomationDriverTest, WaitForPassesOnceTheConditionHoldsAndFailsAtItsLimit) {
  // Gives up at 1 second, half a second before the text is written.
  EXPECT_EQ(Play("waitfor 1 Menu/Late text=done"), AutomationDriver::kFailedExitCode);
  EXPECT_NE(err.str().find("failed after 1 s"), std::string::npos) << err.str();
  exitCodes.clear();
  // Starts at about 1 second and passes at about 1.5. If it used up its whole limit, the clock
  // would stand near 6 and the check below would fail.
  EXPECT_EQ(Play("waitfor 5 Menu/Late text=done\nexpect Menu/Late text=done"), 0) << err.str();
  EXPECT_LT(Time::time(), 2.0) << "waitfor must go on as soon as the condition holds";
}

TEST_F(AutomationDriverTest, TypesIntoTheOpenKeyboardAndSubmits) {
  EXPECT_EQ(Play("type 1500"), AutomationDriver::kFailedExitCode);
  EXPECT_NE(err.str().find("no on-screen keyboard is open"), std::string::npos);

  // The driver does not open a keyboard itself, so the test does. The typed text then counts as
  // submitted, which Done() confirms.
  PlatformServices::Keyboard().Open("", false, 30);
  exitCodes.clear();
  EXPECT_EQ(Play("type Merhaba dünya"), 0) << err.str();
  EXPECT_TRUE(PlatformServices::Keyboard().Done());
  EXPECT_EQ(PlatformServices::Keyboard().Text(), "Merhaba dünya");
}

TEST_F(AutomationDriverTest, BackKeyGoesThroughTheHook) {
  // Without a hook the key has nowhere to go, and the command fails instead of passing unnoticed.
  EXPECT_EQ(Play("key back"), AutomationDriver::kFailedExitCode);
  int presses = 0;
  driver->backKey = [&presses] { ++presses; };
  exitCodes.clear();
  EXPECT_EQ(Play("key back\nkey back"), 0);
  EXPECT_EQ(presses, 2);
}

TEST_F(AutomationDriverTest, DumpWritesTheActiveTreeAsJson) {
  EXPECT_EQ(Play("dump"), 0);
  auto tree = nlohmann::json::parse(out.str());
  ASSERT_TRUE(tree.is_array());
  std::string text = tree.dump();
  // The quotes make the search match a whole JSON string. Menu/Hidden is searched without them, so
  // a path below it would be found as well.
  EXPECT_NE(text.find("\"Menu/PlayButton/Label\""), std::string::npos);
  EXPECT_NE(text.find("\"OYNA\""), std::string::npos);
  EXPECT_NE(text.find("\"Table/MyHand/17\""), std::string::npos);
  EXPECT_EQ(text.find("Menu/Hidden"), std::string::npos) << "inactive objects are not in the dump";
}

TEST_F(AutomationDriverTest, QuitEndsTheRunAndScreenshotWithoutAWindowOnlyWarns) {
  // The expect after quit could not pass, so exit code 0 shows that it was not reached. The
  // screenshot without a hook leaves a warning and does not fail the script.
  EXPECT_EQ(Play("screenshot shot.png\nquit\nexpect Menu/Status text=never"), 0);
  EXPECT_NE(err.str().find("screenshot needs a window"), std::string::npos) << err.str();

  std::vector<std::string> saved;
  // With a hook set, the file name from the script arrives unchanged, and the returned Unit stands
  // for success.
  driver->screenshot = [&saved](const std::string& file) -> Status {
    saved.push_back(file);
    return Unit{};
  };
  exitCodes.clear();
  EXPECT_EQ(Play("screenshot a.png"), 0);
  EXPECT_EQ(saved, std::vector<std::string>{"a.png"});
}

TEST_F(AutomationDriverTest, AutoplayHoldsAndReleasesThroughItsHookAndFailsWithoutOne) {
  // Unlike the screenshot, a missing autoplay hook is a failure.
  EXPECT_EQ(Play("autoplay off"), AutomationDriver::kFailedExitCode);
  EXPECT_NE(err.str().find("line 1: autoplay off failed: this run has no autoplay"), std::string::npos) << err.str();

  std::vector<bool> calls;
  driver->autoplay = [&calls](bool on) { calls.push_back(on); };
  exitCodes.clear();
  EXPECT_EQ(Play("autoplay off\nautoplay on"), 0);
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(AutomationDriverTest, DoRunsTheNamedActionWithItsArgumentsAndFailsOnAnUnknownOne) {
  std::vector<std::string> invited;
  driver->actions["invite"] = [&invited](const std::string& args) -> Status {
    if (args.empty()) return Error{"invite needs a user id"};
    invited.push_back(args);
    return Unit{};
  };
  // The first line ends in a space, yet the action receives exactly "u-2". The second passes empty
  // arguments, and the action's own error text ends up in the message with its line number.
  EXPECT_EQ(Play("do invite u-2 \ndo invite"), AutomationDriver::kFailedExitCode);
  EXPECT_EQ(invited, std::vector<std::string>{"u-2"});
  EXPECT_NE(err.str().find("line 2: do invite failed: invite needs a user id"), std::string::npos) << err.str();
  exitCodes.clear();
  // A name that was not registered in actions fails with its own message.
  EXPECT_EQ(Play("do share"), AutomationDriver::kFailedExitCode);
  EXPECT_NE(err.str().find("no action 'share' in this build"), std::string::npos) << err.str();
}

}  // namespace
