/*
 * Checks that a rank label follows the name beside it: faint while the name is empty, fully opaque
 * once one is written. The test edits only the name's text, so the component has to notice the
 * change itself.
 */
#include <gtest/gtest.h>

#include "LeaderboardRank.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "support/ProcessState.h"

namespace {

TEST(LeaderboardRank, TheRankIsFaintExactlyWhileItsRowHoldsNoPlayer) {
  ProcessState processState;
  GameObject* row = GameObject::Create("Row");
  auto* mark = row->AddComponent<LeaderboardRank>();
  mark->rank = GameObject::Create("Rank", row)->AddComponent<Text>();
  mark->name = GameObject::Create("Name", row)->AddComponent<Text>();
  // A board that fills the row, then a shorter board that blanks it again.
  struct Step {
    const char* name;
    float opacity;
  };
  for (Step step : {Step{"", LeaderboardRank::kBlankOpacity}, Step{"Ayşe", 1}, Step{"", LeaderboardRank::kBlankOpacity}}) {
    mark->name->text = step.name;
    // A single frame is all the component gets to catch up.
    MainLoop::Instance().RunFrames(1);
    EXPECT_FLOAT_EQ(mark->rank->color.a, step.opacity) << "name '" << step.name << "'";
  }
  ProcessState::Reset();
}

}  // namespace
