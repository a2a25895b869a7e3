#pragma once
// The screen's shape as the card table needs it. The app sets the window (or device) size; the
// default is the 9:16 portrait of 540×960.

class ScreenShape {
 public:
  static void SetSize(int width, int height) {
    if (width > 0 && height > 0) {
      _width = width;
      _height = height;
    }
  }
  static int Width() { return _width; }
  static int Height() { return _height; }
  // 0.5625 / (width / height): 1 on a 9:16 portrait screen, above 1 on a taller one.
  static float Ratio() { return 0.5625f / (static_cast<float>(_width) / static_cast<float>(_height)); }

 private:
  static inline int _width = 540;
  static inline int _height = 960;
};
