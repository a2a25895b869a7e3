/*
 * Builds per-room scene objects from the room catalogue and hands them to the screens that show
 * them. A user-model event leads to Rebuild, which compares the catalogue's length with the last
 * one built and, when it differs, has Replace clear each parent and refill it through a maker
 * function. The room's index ties it together: it picks the sprite, the object's name and the
 * place in each list.
 */
#include "RoomPictures.h"

#include "CarouselRibbon.h"
#include "Ui.h"
#include "core/events/UpdateUserModel.h"
#include "lobby/CarouselView.h"
#include "lobby/MatchmakingManager.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"
#include "screens/UIManager.h"

namespace {

// The generated chip of the room, numbered as the catalogue is.
std::string RoomSprite(int room) { return "Rooms/" + std::to_string(room); }

// A room past the end of the catalogue gets an empty name: with 3 tables, room 3 gives "". The
// index must not be negative.
std::string RoomName(int room) {
  const auto& tables = TableManager::Tables();
  return room < static_cast<int>(tables.size()) ? tables[room].TableName() : "";
}

// In the carousel a room is its chip, as large as the window allows, under a ribbon with its name
// (shown while the room is in the middle).
GameObject* CarouselImage(GameObject* parent, int room) {
  Image* picture = Ui::Panel("Room" + std::to_string(room), parent, 0, 0, 560, 620, Color::clear(), "", false);
  Ui::Panel("Icon", picture->gameObject(), 0, -60, 460, 460, Color::white(), RoomSprite(room), false);
  auto* ribbon = picture->gameObject()->AddComponent<CarouselRibbon>();
  ribbon->ribbon = Ui::Panel("Ribbon", picture->gameObject(), 0, 230, 500, 120, Color::white(), "UI/button_dark", false);
  ribbon->name = Ui::Label("Name", picture->gameObject(), 0, 234, 460, 100, RoomName(room), 64);
  ribbon->name->bold = true;
  return picture->gameObject();
}

GameObject* Icon(GameObject* parent, int room) {
  return Ui::Panel("Room" + std::to_string(room), parent, 0, 0, 200, 200, Color::white(), RoomSprite(room), false)->gameObject();
}

// On the open tables' strip the chip carries the room's name under it.
GameObject* NamedIcon(GameObject* parent, int room) {
  GameObject* icon = Icon(parent, room);
  Ui::Label("Name", icon, 0, -118, 260, 40, RoomName(room), 30);
  return icon;
}

GameObject* Background(GameObject* parent, int room) {
  GameObject* background = GameObject::Create("Room" + std::to_string(room), parent);
  auto* felt = background->AddComponent<SpriteRenderer>();
  felt->sprite = "Tables/" + std::to_string(room);
  // The whole view, behind every card.
  felt->size = {6, 10};
  background->transform().SetLocalPosition({0, 0, 50});
  // Starts hidden, so a rebuild leaves no new background showing until other code activates one.
  background->SetActive(false);
  return background;
}

}  // namespace

void RoomPictures::OnEnable() { EventBus::Instance().Subscribe(this, &RoomPictures::UpdateUserModelFlow); }

void RoomPictures::UpdateUserModelFlow(const UpdateUserModel&) { Rebuild(); }

// Destroys the parent's children, then calls make for rooms 0 to count - 1, so the result's index
// is the room number. Counting down keeps the remaining indexes valid whether or not Destroy
// detaches a child at once. A null parent yields an empty list.
std::vector<GameObject*> RoomPictures::Replace(GameObject* parent, int count, GameObject* (*make)(GameObject*, int)) {
  std::vector<GameObject*> made;
  if (!parent) return made;
  for (int i = parent->childCount() - 1; i >= 0; --i) Destroy(parent->GetChild(i));
  for (int room = 0; room < count; ++room) made.push_back(make(parent, room));
  return made;
}

void RoomPictures::Rebuild() {
  const int count = static_cast<int>(TableManager::Tables().size());
  // Only the length is compared: going from 5 rooms to 6 rebuilds every set, while 5 to 5 keeps
  // the existing objects and their labels. As _built starts at 0, an empty first catalogue builds
  // nothing.
  if (count == _built) return;
  _built = count;
  auto images = Replace(carouselImages, count, CarouselImage);
  // The old objects were just destroyed, so each holder needs the new list in place of its old
  // pointers.
  if (carouselView) carouselView->images = images;
  Replace(stripIcons, count, NamedIcon);
  auto icons = Replace(matchmakingIcons, count, Icon);
  if (matchmaking) matchmaking->roomIcons = icons;
  auto backgrounds = Replace(tableBackgrounds, count, Background);
  if (um) um->bgImageList = backgrounds;
}
