#pragma once
// A snapping scroll bar over the children of this object (one stop per child, evenly spaced from
// 0 to 1): while the pointer is held the bar follows the finger; released, it eases 10% a frame
// to the nearest stop, whose child grows to 1.05 while the others shrink to 0.7.
#include <vector>

#include "platform/scene/Behaviour.h"

class Slider;
class RoomSelectWidget;
class IPointerInput;

class Carousel : public Behaviour {
 public:
  // The horizontal scroll bar: its value runs from 0 to 1.
  Slider* scrollbar = nullptr;
  RoomSelectWidget* _roomSelect = nullptr;
  IPointerInput* pointer = nullptr;

  void SetFirstView(int index);
  void GoToIndexSmooth(int index);
  // Bound to buttons in the scene; both wrap around.
  void Next();
  void Previous();

  int CurrentIndex() const { return _currentIndex; }
  float ScrollPos() const { return _scrollPos; }
  int IsSelected() const { return _isSelected; }
  const std::vector<float>& Stops() const { return pos; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // The pointer is held after a press on the strip or its bar.
  bool IsDragged() const;
  // The stop whose half-distance window holds `value`; -1 when none does.
  int StopAt(float value) const;
  float Stop(int index);
  // One stop per child, evenly spaced from 0 to 1 (again when the children changed).
  void MeasureStops();

  float _scrollPos = 0;
  std::vector<float> pos;
  int _currentIndex = 0;
  // 0 while dragged, 1 once released over a stop, 2 once that stop became the current one.
  int _isSelected = 2;
  float _distance = 0;
};
