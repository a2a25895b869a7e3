/*
 * Checks where a bar aligned to the top ends up on a canvas 1920 units high, and how the screen's
 * safe area shrinks around notch bands. The bar tests build the bar, run one frame and only then
 * read its rectangle. Size and notch are static state of the screen, so they are set before the
 * bar exists and reset afterwards.
 */
#include <gtest/gtest.h>

#include "platform/loop/MainLoop.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "screens/AlignToTop.h"
#include "support/ProcessState.h"

namespace render_test {
namespace {

class AlignToTopTest : public ::testing::Test {
 protected:
  ProcessState processState;
  void TearDown() override { ProcessState::Reset(); }
  RectTransform* TopBar() {
    GameObject* canvas = Scene::CreateCanvas("Ui");
    GameObject* bar = GameObject::Create("TopBar", canvas);
    auto* rect = bar->AddComponent<RectTransform>();
    rect->sizeDelta = {1080, 200};
    bar->AddComponent<AlignToTop>();
    return rect;
  }
};

TEST_F(AlignToTopTest, OnADesktopTheTopEdgeMeetsTheTopOfTheCanvas) {
  RectTransform* bar = TopBar();
  MainLoop::Instance().RunFrame();
  EXPECT_FLOAT_EQ(bar->offsetMax().y, 960);
  // The offset counts from the middle of the canvas, so 960 above the middle is the edge at 1920.
  EXPECT_FLOAT_EQ(bar->canvasRect().yMax(), 1920);
}

TEST_F(AlignToTopTest, ASimulatedNotchMovesTheTopEdgeBelowItInCanvasUnits) {
  Screen::SetSize(540, 960);
  Screen::SimulateNotch(44);  // 44 pixels of a 960-pixel screen are 88 canvas units
  RectTransform* bar = TopBar();
  MainLoop::Instance().RunFrame();
  EXPECT_FLOAT_EQ(bar->offsetMax().y, 960 - 44);
  EXPECT_FLOAT_EQ(AlignToTop::UpperOffset(1920), 916);
}

TEST(Screen, TheSafeAreaLosesTheNotchBandsButNeverTheWholeScreen) {
  Screen::Reset();
  Screen::SetSize(1080, 1920);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
  Screen::SimulateNotch(90, 30);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 30, 1080, 1800}));
  // The top band stops at half the height, 1920 / 2 = 960, and the negative bottom band counts as
  // 0.
  Screen::SimulateNotch(5000, -3);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 960}));
  Screen::SetSize(0, 100);  // ignored
  EXPECT_EQ(Screen::width(), 1080);
  Screen::Reset();
}

}  // namespace
}  // namespace render_test
