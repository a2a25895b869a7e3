/*
 * Shows the player's chips, name and picture, and flies a signed amount into the chip total. Wins
 * and losses share Fly, which changes the total only when the text lands, then puts the text back
 * at rest and posts UpdateUserModel. Start has to run before the first flight, because it records
 * the resting positions.
 */
#include "economy/CarkifelekProfileManager.h"

#include "core/UserModelManager.h"
#include "core/events/UpdateUserModel.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

void CarkifelekProfileManager::Start() {
  if (winPrize) _firstWinPrizePosition = winPrize->gameObject()->transform().localPosition();
  if (lostPrize) _firstLostPrizePosition = lostPrize->gameObject()->transform().localPosition();
}

void CarkifelekProfileManager::Show() {
  if (chips) chips->text = UserModelManager::UserChips();
  if (username) username->text = UserModelManager::UserName();
  if (pp && getImage) getImage(UserModelManager::PpUrl(), pp);
}

void CarkifelekProfileManager::WinChipAnimation(std::int64_t prize) { Fly(winPrize, "+", prize, _firstWinPrizePosition); }

void CarkifelekProfileManager::LostChipsAnimation(std::int64_t prize) {
  // A stake of 200 becomes a change of -200: Fly writes "-200" and lowers the shown total by 200.
  Fly(lostPrize, "-", -prize, _firstLostPrizePosition);
}

// `change`: what the chip total gains (negative for the stake).
void CarkifelekProfileManager::Fly(Text* text, const std::string& sign, std::int64_t change, Vector3 restingPosition) {
  if (!text || !chips) return;
  GameObject* object = text->gameObject();
  text->text = sign + std::to_string(change < 0 ? -change : change);
  object->SetActive(true);
  Sequence sequence = Sequence::Create();
  sequence.Append(Tween::Move(object->transform(), chips->gameObject()->transform().position(), 1));
  sequence.Append(Tween::Fade(*text, 0, 0.5f));
  sequence.AppendCallback([this, text, object, change, restingPosition] {
    std::int64_t shown = 0;
    try {
      shown = std::stoll(chips->text);
    } catch (const std::exception&) {
      // When the label holds no number, the total before the change is rebuilt from the model,
      // which is taken to include the change already: 1500 with a change of 500 gives 1000, and
      // 1500 is written.
      shown = UserModelManager::Chips() - change;
    }
    chips->text = std::to_string(shown + change);
    object->SetActive(false);
    // The fade left the text transparent; without this the next flight would be invisible.
    text->color.a = 1;
    object->transform().SetLocalPosition(restingPosition);
    EventBus::Instance().Post(UpdateUserModel());
  });
  sequence.SetLink(*object);
}
