#pragma once
// The card table's playing parts, built one way for the app, the table's tests and the table
// benchmark: the 52 card templates and, under the table world `world`, the deck, both capture
// areas, both hands and the pile, all linked into the card manager. The scene assembly dresses the
// world (the felt, the motes) and builds the table screen around it; the tests and the benchmark
// add the links they check.
#include <memory>
#include <vector>

class CardManager;
class GameObject;

struct CardTable {
  GameObject* deck = nullptr;
  GameObject* myPileArea = nullptr;
  GameObject* opponentPileArea = nullptr;
};

// The templates go to the end of `templates`, which keeps them for as long as the scene lives.
CardTable BuildCardTable(GameObject& world, CardManager& cm, std::vector<std::unique_ptr<GameObject>>& templates);
