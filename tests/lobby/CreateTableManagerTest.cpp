/*
 * Drives a dialog that picks a stake and a target score and then asks the network for a table.
 * Tests use the slider, the arrows, the keyboard and the buttons as a player would, then read back
 * the slider, the labels and the recorded calls. The slider's value is the stake itself, so a
 * typed amount ends up there too. Clicks and slider changes act at once, but a typed amount is
 * picked up on a later frame, so frames must run between submitting and checking.
 */
#include "lobby/CreateTableManager.h"

#include "core/utils/ChipUtils.h"
#include "lobby/LobbyFixture.h"
#include "platform/scene/Button.h"
#include "platform/scene/Slider.h"
#include "platform/services/LocalKeyboard.h"

namespace {

// The create-table dialog in a room of minimum 100 and maximum 10000.
class CreateTableManagerTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    LoadRooms({"Çaylak-100-10000", "Kral-100000-500000"});
    TableManager::SetCurrentRoom(0);
    // 5000 chips lie between the first room's limits of 100 and 10,000, so the chips, not the
    // room, set the ceiling at first.
    SignIn(5000);
    GameObject* root = GameObject::Create("Lobby");
    area = GameObject::Create("CreateTable", root);
    area->SetActive(false);
    // The component sits on the root, so hiding the area does not switch off the component itself.
    dialog = root->AddComponent<CreateTableManager>();
    dialog->area = area;
    dialog->betSlider = GameObject::Create("Slider", area)->AddComponent<Slider>();
    dialog->betText = TextOn("Bet", area);
    dialog->pointText = TextOn("Point", area);
    auto button = [&](const char* name) { return GameObject::Create(name, area)->AddComponent<Button>(); };
    dialog->leftButton = button("Left");
    dialog->rightButton = button("Right");
    dialog->create = button("Create");
    dialog->close = button("Close");
    dialog->keyboardIcon = button("Keyboard");
    dialog->nm = &network;
    dialog->keyboard = &keyboard;
    RunFrames(1);
    dialog->Show();
  }

  void TypeStake(const std::string& text) {
    dialog->keyboardIcon->Click();
    keyboard.Type(text);
    keyboard.Submit();
    RunFrames(1);
  }
  float Stake() const { return dialog->betSlider->value(); }

  GameObject* area = nullptr;
  CreateTableManager* dialog = nullptr;
  RecordingNetwork network;
  LocalKeyboard keyboard;
};

TEST_F(CreateTableManagerTest, SliderSpansTheRoomUpToThePlayersChips) {
  EXPECT_TRUE(area->activeSelf());
  EXPECT_FLOAT_EQ(dialog->betSlider->minValue, 100);
  EXPECT_FLOAT_EQ(dialog->betSlider->maxValue, 5000);
  EXPECT_FLOAT_EQ(Stake(), 100);
  EXPECT_EQ(dialog->betText->text, "100");
  EXPECT_EQ(dialog->pointText->text, "51");

  dialog->betSlider->SetValue(4321);
  EXPECT_EQ(dialog->betText->text, "4,321");

  // In the dearest room the player's chips are the only ceiling.
  SignIn(2'000'000);
  TableManager::SetCurrentRoom(1);
  dialog->Show();
  EXPECT_FLOAT_EQ(dialog->betSlider->minValue, 100000);
  // The room's own maximum of 500,000 does not apply here.
  EXPECT_FLOAT_EQ(dialog->betSlider->maxValue, 2'000'000);
  EXPECT_EQ(dialog->betText->text, "100,000");
}

TEST_F(CreateTableManagerTest, TypedStakeIsCappedByChipsThenByTheRoom) {
  struct Case {
    const char* typed;
    float stake;
  };
  const Case cases[] = {
      {"999999", 5000},                          // the player has 5000 chips
      {"10", 100},                               // below the room's minimum
      {"2500", 2500},
      {"123456789012345678901234567890", 5000},  // more digits than any number holds
  };
  for (const Case& c : cases) {
    // 777 is none of the expected stakes, so an entry that was ignored cannot pass.
    dialog->betSlider->SetValue(777);
    TypeStake(c.typed);
    EXPECT_FLOAT_EQ(Stake(), c.stake) << c.typed;
    EXPECT_EQ(dialog->betText->text, Utils::ChipUtils::FormatChip(static_cast<std::int64_t>(c.stake))) << c.typed;
  }
  // A richer player in the same room stops at its maximum.
  SignIn(50000);
  // The range is worked out again when the dialog is shown, so the new chips count from here.
  // 999,999 is cut to 50,000 by the chips and then to 10,000 by the room.
  dialog->Show();
  TypeStake("999999");
  EXPECT_FLOAT_EQ(Stake(), 10000);
}

TEST_F(CreateTableManagerTest, NumberPadEntryIsTakenOnceAndOnlyWhenDone) {
  dialog->keyboardIcon->Click();
  EXPECT_TRUE(keyboard.IsVisible());
  EXPECT_TRUE(keyboard.IsNumberPad());
  EXPECT_EQ(keyboard.CharacterLimit(), 30);
  EXPECT_FALSE(dialog->IsFinished());
  keyboard.Type("3000");
  RunFrames(3);
  EXPECT_FLOAT_EQ(Stake(), 100);  // still typing

  keyboard.Submit();
  RunFrames(1);
  EXPECT_FLOAT_EQ(Stake(), 3000);
  dialog->betSlider->SetValue(200);
  // If the finished entry were read on each frame, the stake would jump back to 3000.
  RunFrames(3);
  EXPECT_FLOAT_EQ(Stake(), 200);  // the old entry is not read again

  // Empty, or given up: nothing changes, not even when someone else submits later.
  TypeStake("");
  EXPECT_FLOAT_EQ(Stake(), 200);
  dialog->keyboardIcon->Click();
  keyboard.Type("4000");
  keyboard.Cancel();
  RunFrames(1);
  // The same keyboard is opened by someone other than the dialog. After the cancel the dialog must
  // have let go of it, or 4500 would become the stake.
  keyboard.Open("", true, 0);
  keyboard.Type("4500");
  keyboard.Submit();
  RunFrames(1);
  EXPECT_FLOAT_EQ(Stake(), 200);
}

TEST_F(CreateTableManagerTest, TargetScoreWrapsBothWays) {
  // The scores run 21, 51, 101, 121, 151 and the dialog starts on 51, so the fourth click wraps to
  // 21 and the fifth is back at the start.
  const char* expected[] = {"101", "121", "151", "21", "51"};
  for (const char* point : expected) {
    dialog->rightButton->Click();
    EXPECT_EQ(dialog->pointText->text, point);
  }
  dialog->leftButton->Click();  // 51 → 21
  dialog->leftButton->Click();  // 21 → 151
  EXPECT_EQ(dialog->pointText->text, "151");
  dialog->leftButton->Click();
  EXPECT_EQ(dialog->pointText->text, "121");
}

TEST_F(CreateTableManagerTest, CreateOpensTheTableBehindTheLoadingOverlay) {
  // Writes the loading events into the same list as the network calls, which makes their order
  // checkable.
  LobbyEvents events(&network);
  dialog->betSlider->SetValue(2400);
  dialog->leftButton->Click();  // 21
  dialog->create->Click();

  ASSERT_EQ(network.calls.size(), 2u);
  // The overlay goes up first, so that a refusal's hide (posted inside the call) wins.
  EXPECT_EQ(network.calls[0].name, "loading on");
  EXPECT_EQ(network.calls[1].name, "CreateMatch");
  EXPECT_EQ(network.calls[1].roomId, 0);
  EXPECT_EQ(network.calls[1].bet, 2400);
  EXPECT_EQ(network.calls[1].point, 21);
  EXPECT_FALSE(area->activeSelf());
  // The stake is back from 2400 to the room's minimum.
  EXPECT_FLOAT_EQ(Stake(), 100);  // closing prepares the dialog afresh
}

TEST_F(CreateTableManagerTest, CloseHidesWithoutCalling) {
  dialog->close->Click();
  EXPECT_FALSE(area->activeSelf());
  EXPECT_TRUE(network.calls.empty());
}

}  // namespace
