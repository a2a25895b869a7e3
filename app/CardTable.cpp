#include "CardTable.h"

#include <string>

#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SpriteRenderer.h"
#include "table/Card.h"
#include "table/CardManager.h"

namespace {

constexpr const char* kCardBack = "Cards/back";
// A card's size in the table's units before the table scales it (0.58 in the hand, whose cards
// stand 0.6 apart): as large as the hand allows with each card's left corner and pips in sight
// under its right neighbour. Width to height as the artwork's 250×350.
constexpr Vector2 kCardSize{1.2f, 1.68f};

GameObject* WorldMark(const std::string& name, GameObject* parent, Vector3 position, float scale) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetPosition(position);
  o->transform().SetLocalScale({scale, scale, 1});
  return o;
}

}  // namespace

CardTable BuildCardTable(GameObject& world, CardManager& cm, std::vector<std::unique_ptr<GameObject>>& templates) {
  cm.cardList.clear();
  for (int n = 1; n <= 52; ++n) {
    templates.push_back(GameObject::CreateTemplate(std::to_string(n)));
    GameObject* card = templates.back().get();
    card->AddComponent<Card>();
    card->AddComponent<Collider2D>()->size = kCardSize;
    auto* face = card->AddComponent<SpriteRenderer>();
    face->sprite = "Cards/" + std::to_string(n);
    face->backSprite = kCardBack;
    face->size = kCardSize;
    cm.cardList.push_back(card);
  }

  CardTable scene;
  scene.deck = WorldMark("Deck", &world, {-1.9f, 0.2f, 10}, 0.52f);
  auto* back = scene.deck->AddComponent<SpriteRenderer>();
  back->sprite = back->backSprite = kCardBack;
  back->size = kCardSize;
  scene.myPileArea = WorldMark("MyPileArea", &world, {1.9f, -3.6f, 10}, 0.5f);
  scene.opponentPileArea = WorldMark("OpponentPileArea", &world, {1.9f, 3.6f, 10}, 0.5f);
  cm.pileObject = scene.deck;
  cm.myPileArea = scene.myPileArea;
  cm.opponentPileArea = scene.opponentPileArea;
  cm.myHandRoot = GameObject::Create("MyHand", &world);
  cm.opponentHandRoot = GameObject::Create("OpponentHand", &world);
  cm.pileRoot = GameObject::Create("Pile", &world);
  return scene;
}
