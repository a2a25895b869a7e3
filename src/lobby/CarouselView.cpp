#include "lobby/CarouselView.h"

#include <algorithm>
#include <cmath>

#include "core/events/InsufficientChipEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/YouAreTooGoodPopupEvent.h"
#include "lobby/MenuRoomDetail.h"
#include "core/TableManager.h"
#include "platform/render/IPointerInput.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

namespace {

constexpr float kHeightEase = 0.05f;
constexpr float kScaleEase = 0.1f;
constexpr Vector3 kCurrentScale{1.05f, 1.05f, 1};
constexpr Vector3 kOtherScale{0.7f, 0.7f, 1};
constexpr int kFirstIndex = 2;

}  // namespace

void CarouselView::OnEnable() {
  EventBus::Instance().Subscribe(this, &CarouselView::UpdateUserModelFlow);
  EventBus::Instance().Subscribe(this, &CarouselView::InsufficientChipEventFlow);
  EventBus::Instance().Subscribe(this, &CarouselView::YouAreTooGoodPopupEventFlow);
}

void CarouselView::Start() {
  if (view_window && view_window->rectTransform()) image_width = view_window->rectTransform()->size().x;
  // Fewer than three rooms: start on the last one there is.
  GoToIndex(images.empty() ? 0 : std::min(kFirstIndex, static_cast<int>(images.size()) - 1));
}

void CarouselView::GoToIndex(int index) {
  current_index = index;
  lerpTimer = 0;
  lerpPosition = Pitch() * static_cast<float>(index);
  screenPosition = lastScreenPosition = -lerpPosition;
  PlaceImages();
  SetRoomNameAndFee();
}

void CarouselView::GoToIndexSmooth(int index) {
  current_index = index;
  lerpTimer = 0;
  lerpPosition = Pitch() * static_cast<float>(index);
  SetRoomNameAndFee();
}

void CarouselView::GoNext() {
  if (images.empty()) return;
  GoToIndexSmooth(current_index + 1 >= static_cast<int>(images.size()) ? 0 : current_index + 1);
}

void CarouselView::GoBack() {
  if (images.empty()) return;
  GoToIndexSmooth(current_index - 1 < 0 ? static_cast<int>(images.size()) - 1 : current_index - 1);
}

void CarouselView::Update() {
  // The glide eases towards its room while its third of a second runs and ends on the room in
  // the frame that finishes it, however long the frames are: a slow frame (a loaded machine, a
  // faster clock) that steps past the end must not leave the pictures short of their stop.
  const bool gliding = lerpTimer < kGlideSeconds;
  lerpTimer += Time::deltaTime();
  if (gliding) {
    const float t = lerpTimer < kGlideSeconds ? lerpTimer * 3 : 1.0f;
    screenPosition = lastScreenPosition + (-lerpPosition - lastScreenPosition) * std::min(t, 1.0f);
    lastScreenPosition = screenPosition;
  }

  bool held = pointer && pointer->IsHeld();
  // A press that a dialog or popup in front took is not a swipe.
  if (pointer && pointer->WasPressedThisFrame() && pointer->PressBeganOver(*gameObject())) {
    canSwipe = true;
    mousePositionStartX = pointer->Position().x;
  }
  if (held && canSwipe) {
    mousePositionEndX = pointer->Position().x;
    dragAmount = mousePositionEndX - mousePositionStartX;
    screenPosition = lastScreenPosition + dragAmount;
  }
  // Past the threshold the swipe completes while the finger is still down; a release before it
  // completes a short drag, which glides back instead of leaving the pictures half moved.
  if (canSwipe && (std::fabs(dragAmount) > swipeThrustHold || !held)) {
    canSwipe = false;
    lastScreenPosition = screenPosition;
    OnSwipeComplete();
  }

  PlaceImages();
  for (int i = 0; i < static_cast<int>(images.size()); ++i) {
    if (!images[i]) continue;
    Transform& t = images[i]->transform();
    bool current = i == current_index;
    Vector3 p = t.localPosition();
    p.y += ((current ? p.y * -10 : p.y * 0.1f) - p.y) * kHeightEase;
    t.SetLocalPosition(p);
    t.SetLocalScale(Vector3::Lerp(t.localScale(), current ? kCurrentScale : kOtherScale, kScaleEase));
  }
}

void CarouselView::OnSwipeComplete() {
  lastScreenPosition = screenPosition;
  int before = current_index;
  int last = static_cast<int>(images.size()) - 1;
  if (dragAmount >= swipeThrustHold && current_index > 0) --current_index;
  else if (dragAmount <= -swipeThrustHold && current_index < last) ++current_index;
  lerpTimer = 0;
  lerpPosition = Pitch() * static_cast<float>(current_index);
  if (current_index != before) SetRoomNameAndFee();
  dragAmount = 0;
}

void CarouselView::SetRoomNameAndFee() {
  if (!_menuRoomDetail) return;
  if (auto room = TableManager::GetTable(current_index)) _menuRoomDetail->SetTexts(*room);
}

void CarouselView::GoToSuitable() {
  // A carousel without its room detail (a decorative one) does not follow the player's chips.
  if (!_menuRoomDetail) return;
  auto suitable = TableManager::GetSuitable();
  current_index = suitable ? suitable->Id() : 0;
  lerpTimer = 0;
  lerpPosition = Pitch() * static_cast<float>(current_index);
  SetRoomNameAndFee();
}

void CarouselView::UpdateUserModelFlow(const UpdateUserModel&) { GoToSuitable(); }
void CarouselView::InsufficientChipEventFlow(const InsufficientChipEvent&) { GoToSuitable(); }
void CarouselView::YouAreTooGoodPopupEventFlow(const YouAreTooGoodPopupEvent&) { GoToSuitable(); }

void CarouselView::PlaceImages() {
  for (int i = 0; i < static_cast<int>(images.size()); ++i) {
    if (!images[i]) continue;
    Transform& t = images[i]->transform();
    Vector3 p = t.localPosition();
    p.x = screenPosition + Pitch() * static_cast<float>(i);
    t.SetLocalPosition(p);
  }
}
