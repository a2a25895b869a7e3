#include "table/FirstClosedCards.h"

#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"

void FirstClosedCards::Start() {
  if (auto* button = gameObject()->GetComponent<Button>()) button->onClick.AddListener([this] { Hide(); });
}

void FirstClosedCards::Show(const std::vector<std::string>& names) {
  gameObject()->SetActive(true);
  for (size_t i = 0; i < closedCardsList.size(); ++i) {
    Image* image = closedCardsList[i];
    if (!image) continue;
    // Fewer names than images (a pile of fewer than three cards): the rest show nothing.
    bool hasCard = i < names.size();
    image->gameObject()->SetActive(hasCard);
    if (hasCard) image->sprite = "Cards/" + names[i];
  }
}

void FirstClosedCards::Hide() { gameObject()->SetActive(false); }
