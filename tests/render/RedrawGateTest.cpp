/*
 * Checks that a frame is drawn when the scene or the pointer's effect on it has changed, and
 * skipped otherwise. The fixture draws one frame during set-up, and its tests then alter something
 * and ask the renderer again. The last two tests need no renderer: they try the gate with plain
 * numbers and the button states with fixed pointers.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/SceneDrawer.h"
#include "platform/scene/Button.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"

namespace render_test {
namespace {

class RedrawGateTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The pointer is static, so it is cleared before and after each test; a leftover hover would
    // change how a button is drawn.
    SceneDrawer::pointer = {};
    canvas = Scene::CreateCanvas("Screen");
    panel = Panel("Panel", canvas, {100, 100, 300, 200}, Color::FromBytes(40, 90, 60));
    label = Element("Label", canvas, {100, 400, 600, 100})->AddComponent<Text>();
    label->text = "Oyuncu Sayısı : 1";
    label->fontSize = 40;
    // Drawing here gives the gate a frame to compare with, so a test begins with nothing left to
    // draw.
    ASSERT_TRUE(renderer->DrawFrameIfChanged());
  }
  void TearDown() override {
    SceneDrawer::pointer = {};
    RenderFixture::TearDown();
  }
  GameObject* canvas = nullptr;
  Image* panel = nullptr;
  Text* label = nullptr;
};

TEST_F(RedrawGateTest, AFrameLikeTheLastOneIsNotDrawnAndAnyChangeIsDrawnOnce) {
  EXPECT_FALSE(renderer->DrawFrameIfChanged()) << "nothing changed";
  EXPECT_FALSE(renderer->DrawFrameIfChanged());
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // Some steps are as small as one colour byte (60 to 61) or one canvas unit (100 to 101), so a
  // coarse comparison would miss them. The changes pile up, and each is judged against the frame
  // before it.
  const Change changes[] = {
      {"a text", [&] { label->text = "Oyuncu Sayısı : 2"; }},
      {"a colour", [&] { panel->color = Color::FromBytes(40, 90, 61); }},
      {"a fade", [&] { panel->SetAlpha(0.5f); }},
      {"a move", [&] { panel->gameObject()->transform().SetLocalPosition({101, 100, 0}); }},
      {"a scale", [&] { panel->gameObject()->transform().SetLocalScale({1.1f, 1, 1}); }},
      {"a picture", [&] { panel->sprite = "UI/chip"; }},
      {"an element hidden", [&] { label->gameObject()->SetActive(false); }},
      {"an element shown", [&] { label->gameObject()->SetActive(true); }},
  };
  for (const Change& c : changes) {
    c.apply();
    EXPECT_TRUE(renderer->DrawFrameIfChanged()) << c.what;
    EXPECT_FALSE(renderer->DrawFrameIfChanged()) << c.what << ", drawn already";
  }
  // Two skips before the loop and one after each of the eight changes make 10.
  EXPECT_EQ(renderer->framesSkipped(), 10);
}

TEST_F(RedrawGateTest, ARunningTweenDrawsEveryFrameAndTheRestAfterItDrawsNothing) {
  Tween::LocalMove(panel->gameObject()->transform(), {400, 100, 0}, 0.5f);
  int drawn = 0;
  for (int frame = 0; frame < 60; ++frame) {
    MainLoop::Instance().RunFrames(1);
    if (renderer->DrawFrameIfChanged()) ++drawn;
  }
  // 0.5 s of a 60-frames-a-second loop moves it in 30 frames; the frames after them rest.
  EXPECT_GE(drawn, 29);
  // One frame either way is allowed for where the tween starts and ends.
  EXPECT_LE(drawn, 31);
  EXPECT_FALSE(renderer->DrawFrameIfChanged());
}

TEST_F(RedrawGateTest, APointerOverAButtonLightsItAndPressingItDarkensIt) {
  panel->gameObject()->AddComponent<Button>();
  EXPECT_FALSE(renderer->DrawFrameIfChanged()) << "a button at rest looks as the panel did";
  // The panel spans 100 to 400 by 100 to 300, so a pointer at 900 misses it and its arrival alone
  // must not cause a redraw.
  SceneDrawer::pointer = {true, false, {900, 900}};  // elsewhere: nothing to show
  EXPECT_FALSE(renderer->DrawFrameIfChanged());
  SceneDrawer::pointer = {true, false, {200, 200}};
  EXPECT_TRUE(renderer->DrawFrameIfChanged()) << "hover";
  SceneDrawer::pointer = {true, true, {200, 200}};
  EXPECT_TRUE(renderer->DrawFrameIfChanged()) << "press";
  EXPECT_FALSE(renderer->DrawFrameIfChanged());
}

TEST(RedrawGate, InvalidatingDrawsTheSameFrameAgain) {
  RedrawGate gate;
  EXPECT_TRUE(gate.ShouldDraw(7)) << "the first frame";
  EXPECT_FALSE(gate.ShouldDraw(7));
  // The gate forgets its last value, so an equal 7 is drawn once more and then skipped again.
  gate.Invalidate();
  EXPECT_TRUE(gate.ShouldDraw(7));
  EXPECT_FALSE(gate.ShouldDraw(7));
  EXPECT_TRUE(gate.ShouldDraw(8));
}

TEST(ButtonFace, StatesFollowThePointerAndTheInteractableFlag) {
  const Rect face{100, 100, 200, 100};
  struct Case {
    bool interactable;
    SceneDrawer::Pointer pointer;
    SceneDrawer::ButtonState state;
  };
  using S = SceneDrawer::ButtonState;
  // The face spans x 100 to 300, so 350 lies past its right edge and 99 one unit short of its
  // left. A button that is not interactable stays disabled wherever the pointer is.
  const Case cases[] = {
      {true, {}, S::Normal},                                  // no pointer yet (a phone's finger is not there)
      {true, {true, false, {150, 150}}, S::Hover},
      {true, {true, true, {150, 150}}, S::Pressed},
      {true, {true, true, {350, 150}}, S::Normal},            // held elsewhere
      {true, {true, false, {99, 150}}, S::Normal},
      {false, {true, true, {150, 150}}, S::Disabled},
      {false, {}, S::Disabled},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneDrawer::StateOf(c.interactable, face, c.pointer), c.state);
  const Color gold = Color::FromBytes(200, 150, 40);
  Color hover = SceneDrawer::Tinted(gold, S::Hover), pressed = SceneDrawer::Tinted(gold, S::Pressed);
  EXPECT_GT(hover.r, gold.r);
  EXPECT_LT(pressed.r, gold.r);
  EXPECT_LT(SceneDrawer::Tinted(gold, S::Disabled).g, pressed.g + 0.2f);
  EXPECT_LT(SceneDrawer::ScaleOf(S::Pressed), 1.0f);
  // Hovering changes the colour but not the size; a press shrinks the face as well.
  EXPECT_EQ(SceneDrawer::ScaleOf(S::Hover), 1.0f);
}

}  // namespace
}  // namespace render_test
