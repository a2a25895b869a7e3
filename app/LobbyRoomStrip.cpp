#include "LobbyRoomStrip.h"

#include "lobby/Carousel.h"
#include "lobby/TableAreaManager.h"
#include "core/TableManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Slider.h"

void LobbyRoomStrip::Update() {
  if (icons && scrollbar) {
    int n = icons->childCount();
    // The bar runs from the first icon (0) to the last (1); the one at the bar sits in the middle.
    float at = scrollbar->value() * static_cast<float>(n > 1 ? n - 1 : 0);
    for (int i = 0; i < n; ++i) {
      Transform& t = icons->GetChild(i)->transform();
      Vector3 p = t.localPosition();
      p.x = (static_cast<float>(i) - at) * kPitch;
      t.SetLocalPosition(p);
    }
  }
  if (!carousel || !tableArea || !tableArea->IsActive() || carousel->IsSelected() != 2) return;
  int room = carousel->CurrentIndex();
  if (room == TableManager::CurrentRoomId() || !TableManager::GetTable(room)) return;
  TableManager::SetCurrentRoom(room);
  tableArea->Show();
}
