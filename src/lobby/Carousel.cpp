#include "lobby/Carousel.h"

#include "lobby/RoomSelectWidget.h"
#include "platform/render/IPointerInput.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Slider.h"

namespace {

constexpr float kEase = 0.1f;
constexpr Vector3 kSelectedScale{1.05f, 1.05f, 1};
constexpr Vector3 kOtherScale{0.7f, 0.7f, 1};

}  // namespace

void Carousel::Start() { MeasureStops(); }

void Carousel::MeasureStops() {
  int n = gameObject() ? gameObject()->childCount() : 0;
  if (n == static_cast<int>(pos.size())) return;
  // One child is one stop at 0 (no division by zero); its window then covers the whole bar.
  _distance = n > 1 ? 1.0f / static_cast<float>(n - 1) : 2.0f;
  pos.assign(n, 0);
  for (int i = 0; i < n; ++i) pos[i] = _distance * static_cast<float>(i);
}

float Carousel::Stop(int index) {
  // The record may arrive before the first frame: the stops are measured when first needed.
  MeasureStops();
  if (index < 0 || index >= static_cast<int>(pos.size())) return _scrollPos;
  return pos[index];
}

int Carousel::StopAt(float value) const {
  for (int i = 0; i < static_cast<int>(pos.size()); ++i)
    if (value < pos[i] + _distance / 2 && value > pos[i] - _distance / 2) return i;
  return -1;
}

void Carousel::Update() {
  MeasureStops();
  if (pos.empty()) return;
  if (IsDragged()) {
    _isSelected = 0;
    if (scrollbar) _scrollPos = scrollbar->value();
  } else if (int stop = StopAt(_scrollPos); stop >= 0) {
    if (_isSelected == 0) _isSelected = 1;
    if (scrollbar) scrollbar->SetValue(scrollbar->value() + (pos[stop] - scrollbar->value()) * kEase);
  }

  int stop = StopAt(_scrollPos);
  if (stop < 0) return;
  if (_isSelected == 1) {
    _isSelected = 2;
    _currentIndex = stop;
    // A drag that settles on another room shows that room's prize and fee.
    if (_roomSelect) _roomSelect->SetRoomNameAndFee(stop);
  }
  for (int i = 0; i < static_cast<int>(pos.size()); ++i) {
    Transform& child = gameObject()->GetChild(i)->transform();
    child.SetLocalScale(Vector3::Lerp(child.localScale(), i == stop ? kSelectedScale : kOtherScale, kEase));
  }
}

bool Carousel::IsDragged() const {
  if (!pointer || !pointer->IsHeld()) return false;
  // A press on a dialog or popup in front of the strip leaves it be.
  return pointer->PressBeganOver(*gameObject()) || (scrollbar && pointer->PressBeganOver(*scrollbar->gameObject()));
}

void Carousel::SetFirstView(int index) {
  _currentIndex = index;
  _scrollPos = Stop(index);
}

void Carousel::GoToIndexSmooth(int index) {
  MeasureStops();
  // The buttons step from the room glided to, not from the one before a refusal.
  if (index >= 0 && index < static_cast<int>(pos.size())) _currentIndex = index;
  _scrollPos = Stop(index);
  if (_roomSelect) _roomSelect->SetRoomNameAndFee(index);
}

void Carousel::Next() {
  MeasureStops();
  if (pos.empty()) return;
  int target = _currentIndex + 1 >= static_cast<int>(pos.size()) ? 0 : _currentIndex + 1;
  _currentIndex = target;
  GoToIndexSmooth(target);
}

void Carousel::Previous() {
  MeasureStops();
  if (pos.empty()) return;
  int target = _currentIndex - 1 < 0 ? static_cast<int>(pos.size()) - 1 : _currentIndex - 1;
  _currentIndex = target;
  GoToIndexSmooth(target);
}
