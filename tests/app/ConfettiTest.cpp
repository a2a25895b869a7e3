// The win screen's confetti in the assembled scene: a shower of many small pieces, each moved by
// its own Particule on the virtual clock, spread over the screen once the celebration starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneAssembly.h"
#include "core/TableManager.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "platform/loop/MainLoop.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "support/AssembledScene.h"
#include "table/GameEndManager.h"
#include "table/Particule.h"

namespace {

class ConfettiTest : public AssembledSceneTest {
 protected:
  void SetUp() override {
    Assemble(Login({"Çaylak-100-1000"}));
    MainLoop::Instance().RunFrames(3);  // the screens settle on the menu first
  }

  // The pieces of both confetti effects.
  std::vector<GameObject*> Pieces() const {
    std::vector<GameObject*> pieces;
    for (GameObject* effect : {scene->gameEnd->confetti1, scene->gameEnd->confetti2})
      for (int i = 0; i < effect->childCount(); ++i) pieces.push_back(effect->GetChild(i));
    return pieces;
  }
  static std::vector<Vector3> Positions(const std::vector<GameObject*>& pieces) {
    std::vector<Vector3> at;
    for (GameObject* piece : pieces) at.push_back(piece->transform().localPosition());
    return at;
  }
};

TEST_F(ConfettiTest, AWinShowsManySmallPiecesEachDriftingOnTheVirtualClockAcrossTheScreen) {
  GameEndManager* end = scene->gameEnd;
  ASSERT_NE(end, nullptr);
  end->SetShown(true);
  end->PlayWin("Ayşe", 1000);
  EXPECT_FALSE(end->confetti1->activeInHierarchy());  // the shower starts after the panel is up
  MainLoop::Instance().RunFor(2.5);
  ASSERT_TRUE(end->confetti1->activeInHierarchy());
  ASSERT_TRUE(end->confetti2->activeInHierarchy());

  std::vector<GameObject*> pieces = Pieces();
  ASSERT_GE(pieces.size(), 100u);
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (GameObject* piece : pieces) {
    ASSERT_NE(piece->GetComponent<Particule>(), nullptr) << piece->path();
    ASSERT_NE(piece->rectTransform(), nullptr) << piece->path();
    Rect r = piece->rectTransform()->canvasRect();
    // Small: a scrap of paper, never a square over the title.
    EXPECT_LE(std::max(r.width, r.height), 70.0f) << piece->path();
    EXPECT_GT(std::min(r.width, r.height), 2.0f) << piece->path();
    left = std::min(left, r.x + r.width / 2);
    right = std::max(right, r.x + r.width / 2);
    bottom = std::min(bottom, r.y + r.height / 2);
    top = std::max(top, r.y + r.height / 2);
  }
  // Spread over most of the 1080×1920 screen, not bunched round two points.
  EXPECT_GE(right - left, 1080 * 0.6f);
  EXPECT_GE(top - bottom, 1920 * 0.5f);

  // Frames without virtual time move nothing; virtual time moves every piece.
  std::vector<Vector3> before = Positions(pieces);
  MainLoop::Instance().RunFrames(5, 0.0f);
  std::vector<Vector3> still = Positions(pieces);
  for (size_t i = 0; i < pieces.size(); ++i) EXPECT_EQ((still[i] - before[i]).magnitude(), 0.0f) << pieces[i]->path();
  MainLoop::Instance().RunFor(0.5);
  std::vector<Vector3> after = Positions(pieces);
  for (size_t i = 0; i < pieces.size(); ++i) EXPECT_GT((after[i] - before[i]).magnitude(), 0.0f) << pieces[i]->path();

  // Leaving the end screen puts the shower away.
  end->Hide();
  EXPECT_FALSE(end->confetti1->activeSelf());
  EXPECT_FALSE(end->confetti2->activeSelf());
}

TEST_F(ConfettiTest, ALossShowsNoConfetti) {
  GameEndManager* end = scene->gameEnd;
  end->SetShown(true);
  end->PlayLose("Bot", 1000, true);
  MainLoop::Instance().RunFor(3);
  EXPECT_FALSE(end->confetti1->activeInHierarchy());
  EXPECT_FALSE(end->confetti2->activeInHierarchy());
}

}  // namespace
