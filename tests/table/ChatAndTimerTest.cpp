/*
 * Checks the table's chat and the turn countdown on virtual time. Typed text goes from the
 * keyboard service through `ChatManager` into the recording `FakeMessages`; incoming lines arrive
 * as bus events and open a balloon; the switch's stored setting governs both directions. The timer
 * tests call `SetTime` by hand and read back the number, the two lights and the glow. Both
 * fixtures build their objects and wire the public fields first, then run one frame before the
 * test body begins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/events/ChatMessageResponse.h"
#include "core/events/ServerInfoEvent.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "platform/services/PlatformServices.h"
#include "table/ChatButton.h"
#include "table/ChatManager.h"
#include "table/TableFakes.h"
#include "table/TableScene.h"
#include "table/TimerManager.h"

using nlohmann::json;

namespace {

using namespace tabletest;

class ChatManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(json::object()); }
  // Separate from `SetUp` so that a test can build the same scene for a user with other stored
  // data. `ResetTableWorld` comes first, since everything after it creates objects in the new
  // world.
  void Build(const json& userValue) {
    ResetTableWorld("me-1", userValue);
    // The keyboard is shared by the whole process, so an entry left open elsewhere would otherwise
    // reach this test.
    PlatformServices::Keyboard().Cancel();
    GameObject* canvas = Scene::CreateCanvas("Table");
    chat = GameObject::Create("Chat", canvas)->AddComponent<ChatManager>();
    chat->mm = &messages;
    chat->myBalloon = GameObject::Create("MyBalloon", canvas);
    chat->opponentBalloon = GameObject::Create("OpponentBalloon", canvas);
    // Scale zero is a closed balloon and scale one an open one; the tests tell the two apart by
    // `Scale` alone.
    chat->myBalloon->transform().SetLocalScale(Vector3::zero());
    chat->opponentBalloon->transform().SetLocalScale(Vector3::zero());
    chat->myChatText = GameObject::Create("Text", chat->myBalloon)->AddComponent<Text>();
    chat->opponentChatText = GameObject::Create("Text", chat->opponentBalloon)->AddComponent<Text>();
    chat->toggle = GameObject::Create("ChatToggle", canvas)->AddComponent<Button>();
    GameObject* switchObject = GameObject::Create("ChatSwitch", canvas);
    chatSwitch = switchObject->AddComponent<ChatButton>();
    chatSwitch->open = GameObject::Create("Open", switchObject);
    chatSwitch->close = GameObject::Create("Close", switchObject);
    chatSwitch->button = switchObject->AddComponent<Button>();
    EventBus::Instance().Subscribe(this, &ChatManagerTest::OnInfo);
    MainLoop::Instance().RunFrame();
  }
  void TearDown() override {
    PlatformServices::Keyboard().Cancel();
    ProcessState::Reset();
  }
  void OnInfo(const ServerInfoEvent& e) { infos.push_back(e.Info()); }
  void Run(double seconds) { MainLoop::Instance().RunFor(seconds); }
  float Scale(GameObject* balloon) const { return balloon->transform().localScale().x; }

  FakeMessages messages;
  ChatManager* chat = nullptr;
  ChatButton* chatSwitch = nullptr;
  std::vector<std::string> infos;
};

// The 41 typed characters are cut to 30 by the keyboard itself, before the chat reads them.
TEST_F(ChatManagerTest, TypedLineIsSentOnceAndEmptyLineNever) {
  IKeyboard& keyboard = PlatformServices::Keyboard();
  ASSERT_TRUE(Scene::Tap(chat->toggle->gameObject()));
  ASSERT_TRUE(keyboard.IsVisible());
  EXPECT_EQ(keyboard.CharacterLimit(), 30);
  keyboard.Type("Merhaba, iyi oyunlar! Kolay gelsin dostum");
  EXPECT_EQ(keyboard.Text(), "Merhaba, iyi oyunlar! Kolay ge");  // 30 characters
  keyboard.Submit();
  // More frames than one, so a line sent again on each frame would show up as extra entries.
  MainLoop::Instance().RunFrames(3);
  EXPECT_EQ(messages.chatLines, std::vector<std::string>{"Merhaba, iyi oyunlar! Kolay ge"});

  // Submitting without typing sends nothing and shows no message either: the count stays at the
  // one line from before.
  chat->OpenKeyboard();
  keyboard.Submit();
  MainLoop::Instance().RunFrames(3);
  EXPECT_EQ(messages.chatLines.size(), 1u);
  EXPECT_TRUE(infos.empty());
}

// All screens share one keyboard, so a chat entry that stays pending after a cancel would pick up
// whatever is submitted next, here a stake of 5000.
TEST_F(ChatManagerTest, ACancelledEntryDoesNotTakeTheNextEntryOfAnotherScreen) {
  IKeyboard& keyboard = PlatformServices::Keyboard();
  chat->OpenKeyboard();
  ASSERT_TRUE(keyboard.IsVisible());
  // Lets the chat see its entry open before the cancel, so the cancel hits an entry already in
  // progress.
  MainLoop::Instance().RunFrames(1);
  keyboard.Cancel();
  MainLoop::Instance().RunFrames(2);
  // The create-table dialog's number pad, later: its stake is no chat line.
  keyboard.Open("", true, 30);
  keyboard.Type("5000");
  keyboard.Submit();
  MainLoop::Instance().RunFrames(3);
  EXPECT_TRUE(messages.chatLines.empty());

  // The chat's own next entry still goes out.
  chat->OpenKeyboard();
  keyboard.Type("selam");
  keyboard.Submit();
  MainLoop::Instance().RunFrames(2);
  EXPECT_EQ(messages.chatLines, std::vector<std::string>{"selam"});
}

// The switch acts on both directions. Outgoing, `OpenKeyboard` shows a hint instead of the
// keyboard. Incoming, the line is dropped without even setting the balloon's text.
TEST_F(ChatManagerTest, ChatSwitchedOffRefusesKeyboardAndHidesIncomingLines) {
  ASSERT_TRUE(chatSwitch->IsChatOpen());
  ASSERT_TRUE(Scene::Tap(chatSwitch->gameObject()));
  EXPECT_EQ(PlayerPrefs::GetString("is_open_chat"), "0");
  EXPECT_FALSE(chatSwitch->open->activeSelf());
  EXPECT_TRUE(chatSwitch->close->activeSelf());

  chat->OpenKeyboard();
  EXPECT_FALSE(PlatformServices::Keyboard().IsVisible());
  EXPECT_EQ(infos, std::vector<std::string>{"Sohbetiniz kapalı.\nSağ üstteki ayarlar\nmenüsünden açabilirsiniz."});
  EventBus::Instance().Post(ChatMessageResponse("selam", false));
  // Long enough to catch a balloon opening, which takes at most 0.35 seconds, and short of the
  // four seconds after which it would have closed again.
  Run(0.5);
  EXPECT_EQ(Scale(chat->opponentBalloon), 0);
  EXPECT_EQ(chat->opponentChatText->text, "");

  chatSwitch->InverseChatButton();
  EXPECT_EQ(PlayerPrefs::GetString("is_open_chat"), "1");
  EXPECT_TRUE(chatSwitch->open->activeSelf());
  EXPECT_FALSE(chatSwitch->close->activeSelf());
}

TEST_F(ChatManagerTest, ChatBannedPlayerGetsBanMessageInsteadOfKeyboard) {
  // `SetUp` has already built the scene for a user without a ban, so it is torn down and built
  // again. The single message expected below also shows that the fixture is not left subscribed
  // twice.
  TearDown();
  Build(json{{"chatBan", true}});
  chat->OpenKeyboard();
  EXPECT_FALSE(PlatformServices::Keyboard().IsVisible());
  EXPECT_EQ(infos, std::vector<std::string>{"Kötü sözlü sohbet \nyazışmanızdan dolayı \nsohbet cezası aldınız."});
}

// The closing time is fixed by the first line. The second comes at 2.35 seconds and replaces the
// text without extending the stay: the balloon is still open at 3.85 and closed at 4.25. Counted
// from the second line, it would have stayed until 6.35.
TEST_F(ChatManagerTest, BalloonClosesFourSecondsAfterFirstLine) {
  EventBus::Instance().Post(ChatMessageResponse("selam", false));
  Run(0.35);
  EXPECT_FLOAT_EQ(Scale(chat->opponentBalloon), 1);
  EXPECT_EQ(chat->opponentChatText->text, "selam");
  EXPECT_EQ(Scale(chat->myBalloon), 0);
  Run(2);
  EventBus::Instance().Post(ChatMessageResponse("naber", false));
  EXPECT_EQ(chat->opponentChatText->text, "naber");
  Run(1.5);  // 3.85 s after the first line
  EXPECT_FLOAT_EQ(Scale(chat->opponentBalloon), 1);
  Run(0.4);
  EXPECT_FLOAT_EQ(Scale(chat->opponentBalloon), 0);

  // The flag in the event picks the balloon: true is the player's own line, false the opponent's.
  EventBus::Instance().Post(ChatMessageResponse("iyi", true));
  Run(0.35);
  EXPECT_FLOAT_EQ(Scale(chat->myBalloon), 1);
  EXPECT_EQ(chat->myChatText->text, "iyi");
}

class TimerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTableWorld("me-1");
    GameObject* plate = GameObject::Create("MyTimer", Scene::CreateCanvas("Table"));
    timer = plate->AddComponent<TimerManager>();
    timer->text = GameObject::Create("Text", plate)->AddComponent<Text>();
    timer->red = GameObject::Create("Red", plate);
    timer->green = GameObject::Create("Green", plate);
    timer->glow = GameObject::Create("Glow", plate)->AddComponent<Image>();
    // Set to the opposite of what the timer should show at its start, so `StartsGreenAtZero`
    // passes only if the component switches the lights itself.
    timer->red->SetActive(true);
    timer->green->SetActive(false);
    MainLoop::Instance().RunFrame();
  }
  void TearDown() override {
    ProcessState::Reset();
  }
  TimerManager* timer = nullptr;
};

// Zero is green only before the first `SetTime`. After that, every value below 5 is red, zero
// included.
TEST_F(TimerManagerTest, StartsGreenAtZero) {
  EXPECT_TRUE(timer->green->activeSelf());
  EXPECT_FALSE(timer->red->activeSelf());
  EXPECT_TRUE(timer->glow->gameObject()->activeSelf());
  EXPECT_EQ(timer->time, 0);
}

TEST_F(TimerManagerTest, TurnCountsTenDownToZeroTurningRedAtFour) {
  // As the screen flow drives it: each frame, max(0, 10 - whole seconds of the turn).
  std::vector<std::string> shown;
  double elapsed = 0;
  while (elapsed < 12.5) {
    // At 3.2 seconds this gives 10 - 3 = 7. From 11 seconds on the difference is negative, and
    // `max` holds it at 0.
    timer->SetTime(std::max(0, 10 - static_cast<int>(std::floor(elapsed))));
    // Stores a text only when it changes, so the 750 or so frames shrink to the sequence a player
    // sees. A skipped or repeated number would break the comparison below.
    if (shown.empty() || shown.back() != timer->text->text) shown.push_back(timer->text->text);
    int value = timer->time;
    // The border lies between 5, still green, and 4, already red. Checking both lights at each
    // value also rules out both or neither being lit.
    EXPECT_EQ(timer->red->activeSelf(), value < 5) << value;
    EXPECT_EQ(timer->green->activeSelf(), value > 4) << value;
    MainLoop::Instance().RunFrame();
    elapsed += MainLoop::kFrameSeconds;
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
}

TEST_F(TimerManagerTest, GlowPulsesOncePerChangeAndAgainAtEveryZero) {
  timer->SetTime(7);
  EXPECT_EQ(timer->glow->color.g, 1);
  EXPECT_EQ(timer->glow->color.r, 0);
  MainLoop::Instance().RunFor(0.7);
  float fading = timer->glow->alpha();
  EXPECT_LT(fading, 1.0f);
  // The pulse is 0.7 seconds old here and must reach nearly zero by 1.1. If the same value
  // restarted it, it would be only 0.4 seconds old at the next check.
  timer->SetTime(7);  // unchanged: the pulse goes on
  MainLoop::Instance().RunFor(0.4);
  EXPECT_LT(timer->glow->alpha(), 0.05f);

  timer->SetTime(0);
  EXPECT_EQ(timer->glow->color, Color::red());
  MainLoop::Instance().RunFor(0.7);
  EXPECT_LT(timer->glow->alpha(), 1.0f);
  // Zero is the exception to the rule above: the same value again puts the glow back to full at
  // once, without waiting for a frame.
  timer->SetTime(0);  // 0 restarts the red pulse
  EXPECT_FLOAT_EQ(timer->glow->alpha(), 1.0f);
  EXPECT_EQ(timer->text->text, "0");
}

}  // namespace
