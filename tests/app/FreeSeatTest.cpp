// An open-tables slot: a free seat's picture while nobody waits there, the waiting player's
// picture while someone does, and the seat again when the list empties the slot.
#include <gtest/gtest.h>

#include <string>

#include "FreeSeat.h"
#include "lobby/LobbyTableView.h"
#include "core/models/TableViewModel.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "support/ProcessState.h"

namespace {

TEST(FreeSeat, AnEmptySlotShowsASeatAndAnOccupiedOneItsPlayer) {
  ProcessState processState;
  GameObject* slot = GameObject::Create("Slot");
  auto* view = slot->AddComponent<LobbyTableView>();
  view->pp = GameObject::Create("Picture", slot)->AddComponent<Image>();
  view->username = GameObject::Create("Username", slot)->AddComponent<Text>();
  view->bet = GameObject::Create("Bet", slot)->AddComponent<Text>();
  view->points = GameObject::Create("Points", slot)->AddComponent<Text>();
  view->sitButtonLeft = GameObject::Create("SitLeft", slot)->AddComponent<Button>();
  view->sitButtonRight = GameObject::Create("SitRight", slot)->AddComponent<Button>();
  // The picture download, as the image cache does it: the default at once, the picture later.
  view->getImage = [](const std::string& url, Image* image) { image->sprite = url.empty() ? "PP/defaultpp" : "PP/" + url; };
  auto* seat = slot->AddComponent<FreeSeat>();
  seat->picture = view->pp;
  seat->username = view->username;

  struct Step {
    bool occupied;
    const char* picture;
  };
  for (Step step : {Step{false, FreeSeat::kPicture}, Step{true, "PP/7"}, Step{false, FreeSeat::kPicture}}) {
    if (step.occupied) view->Initialize(Models::TableViewModel{"m1", "Ayşe", "7", 5000, 1000, 51});
    else view->Initialize(0);
    MainLoop::Instance().RunFrames(2);
    EXPECT_EQ(view->pp->sprite, step.picture) << (step.occupied ? "occupied" : "empty");
  }
  ProcessState::Reset();
}

}  // namespace
