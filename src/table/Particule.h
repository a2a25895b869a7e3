#pragma once
// A decorative particle drifting towards random targets.
class Particule {
 public:
  float speed = 0.1f;
};
