/*
 * Drives the button logger through real scene taps and checks its two effects: a sound event on
 * the process-wide bus and a line in the log file. The fixture subscribes to that bus and counts
 * events, while each test reads the file back and counts the bracketed messages in it. The cases
 * vary when the logger meets its button: added after it, added before it, copied with it, or left
 * in place while other code rebinds the click.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "CoreFixture.h"
#include "core/ButtonLogger.h"
#include "core/events/ButtonSoundEvent.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace {

class ButtonLoggerTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    DeviceLocale::SetLongTimeFormat("%H:%M:%S");
    EventBus::Instance().Subscribe(this, &ButtonLoggerTest::OnSound);
  }
  void TearDown() override {
    // The bus outlives the test, but gtest destroys this fixture after it, so a subscription left
    // behind would call into a dead object.
    EventBus::Instance().UnsubscribeAll(this);
    CoreFixture::TearDown();
  }
  void OnSound(const Events::ButtonSoundEvent&) { ++sounds; }
  std::string Log() {
    std::ifstream in(Orvella::PersistentLog::Logger::LogFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The search resumes one character after each hit, so overlapping matches count too: "aa" is
  // found twice in "aaa".
  size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  int sounds = 0;
};

TEST_F(ButtonLoggerTest, EachTapPlaysTheSoundAndLogsTheButtonsName) {
  GameObject* canvas = Scene::CreateCanvas("Menu");
  GameObject* play = GameObject::Create("PlayButton", canvas);
  play->AddComponent<RectTransform>();
  play->AddComponent<Button>();
  play->AddComponent<ButtonLogger>();
  ASSERT_TRUE(Scene::Tap("Menu/PlayButton"));
  ASSERT_TRUE(Scene::Tap("Menu/PlayButton"));
  EXPECT_EQ(sounds, 2);
  EXPECT_EQ(Count(Log(), "[ Zarvento : PlayButton Clicked ]"), 2u);
}

TEST_F(ButtonLoggerTest, ALoggerAddedBeforeItsButtonStillListens) {
  GameObject* canvas = Scene::CreateCanvas("Menu");
  GameObject* settings = GameObject::Create("Settings", canvas);
  settings->AddComponent<RectTransform>();
  settings->AddComponent<ButtonLogger>();
  settings->AddComponent<Button>();
  // No Button existed when the logger was added, so this frame has to run before the tap to let
  // the logger's Start attach to it.
  MainLoop::Instance().RunFrame();  // Start
  ASSERT_TRUE(Scene::Tap("Menu/Settings"));
  EXPECT_EQ(sounds, 1);
}

TEST_F(ButtonLoggerTest, ACopyLogsItsOwnTapsOnce) {
  GameObject* canvas = Scene::CreateCanvas("Lobby");
  GameObject* row = GameObject::Create("Row", canvas);
  row->AddComponent<RectTransform>();
  row->AddComponent<Button>();
  row->AddComponent<ButtonLogger>();
  GameObject* copy = Instantiate(*row, canvas);
  // The rename comes after the copying, so finding Row2 and no Row in the log proves that the copy
  // does not report the name of its source.
  copy->SetName("Row2");
  MainLoop::Instance().RunFrame();
  ASSERT_TRUE(Scene::Tap(copy));
  EXPECT_EQ(sounds, 1);
  std::string log = Log();
  EXPECT_EQ(Count(log, "[ Zarvento : Row2 Clicked ]"), 1u);
  EXPECT_EQ(Count(log, "[ Zarvento : Row Clicked ]"), 0u);
}

TEST_F(ButtonLoggerTest, ATapLogsAndSoundsOnceHoweverOftenCodeRebindsTheButton) {
  GameObject* canvas = Scene::CreateCanvas("Popups");
  GameObject* ok = GameObject::Create("Ok", canvas);
  ok->AddComponent<RectTransform>();
  auto* button = ok->AddComponent<Button>();
  ok->AddComponent<ButtonLogger>();
  MainLoop::Instance().RunFrame();  // Start must not listen a second time
  int actions = 0;
  for (int rebind = 0; rebind < 3; ++rebind) {  // a popup, a seat: every use rebinds
    // This clears the listeners that code added to onClick, yet one sound and one log line are
    // still expected, so the logger must not depend on surviving in that list. The action also
    // runs once, because each round removes the previous one.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&actions] { ++actions; });
  }
  ASSERT_TRUE(Scene::Tap("Popups/Ok"));
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(sounds, 1);
  EXPECT_EQ(Count(Log(), "[ Zarvento : Ok Clicked ]"), 1u);
}

}  // namespace
