/*
 * Lays out, draws and hit-tests the on-screen keyboard from the keyboard service's current state;
 * no layout is stored between calls. PanelRect sets the height, and the text box and Keys() hang
 * their rows from its top. AppendTo and Tap both use Keys(), so the keys drawn and the keys tapped
 * share the same places. Tap hands the key to the service, and the next draw shows the result.
 */
#include "platform/render/KeyboardStrip.h"

#include "platform/render/DrawItem.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/TextCache.h"
#include "platform/services/IKeyboard.h"
#include "platform/services/PlatformServices.h"

namespace {

constexpr float kMargin = 20;
constexpr float kRow = 110;
constexpr float kWidth = 1080;

// The top of row `i` (0 the first under the panel's top edge) in a panel `height` tall.
float RowBottom(float height, int i) { return height - kMargin - (i + 1) * kRow - i * kMargin; }

}  // namespace

IKeyboard& KeyboardStrip::keyboard() const { return _keyboard ? *_keyboard : PlatformServices::Keyboard(); }

bool KeyboardStrip::IsOpen() const { return keyboard().IsVisible(); }

Rect KeyboardStrip::PanelRect() const {
  int rows = keyboard().IsNumberPad() ? 5 : 2;
  // Five rows give 20 + 5 * 130 = 670, two give 280. For 280 RowBottom yields 150 and 20, the
  // rows' lower edges, as y grows upward here.
  return {0, 0, kWidth, kMargin + rows * (kRow + kMargin)};
}

Rect KeyboardStrip::TextRect() const {
  float height = PanelRect().height;
  return {kMargin, RowBottom(height, 0), 760, kRow};
}

std::vector<KeyboardStrip::Key> KeyboardStrip::Keys() const {
  float height = PanelRect().height;
  std::vector<Key> keys;
  // Shares row 0 with the text box, which ends at 780: the key spans 800 to 1060.
  keys.push_back({"İptal", "cancel", {800, RowBottom(height, 0), kWidth - 800 - kMargin, kRow}});
  if (!keyboard().IsNumberPad()) {
    keys.push_back({"Tamam", "done", {kMargin, RowBottom(height, 1), kWidth - 2 * kMargin, kRow}});
    return keys;
  }
  // (1080 - 80) / 3 is about 333.3, so the columns start at 20, 373.3 and 726.7.
  const float keyWidth = (kWidth - 4 * kMargin) / 3;
  const char* labels[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"Sil", "0", "Tamam"}};
  // Must match labels cell by cell; Tap acts on these words, not on the drawn label.
  const char* inputs[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"back", "0", "done"}};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      keys.push_back({labels[row][col], inputs[row][col], {kMargin + col * (keyWidth + kMargin), RowBottom(height, row + 1), keyWidth, kRow}});
  return keys;
}

std::string KeyboardStrip::ShownText() const { return keyboard().Text() + "|"; }

std::string KeyboardStrip::CounterText() const {
  const IKeyboard& k = keyboard();
  if (k.CharacterLimit() <= 0) return "";
  // Counts code points, not bytes, so a letter like ş counts once.
  size_t count = TextCache::CodePoints(k.Text()).size();
  return std::to_string(count) + "/" + std::to_string(k.CharacterLimit());
}

void KeyboardStrip::AppendTo(SceneDrawer& drawer, std::vector<DrawItem>& items) const {
  if (!IsOpen()) return;
  drawer.AddRect(items, PanelRect(), kPanelColor);
  Rect box = TextRect();
  drawer.AddRect(items, box, kTextBoxColor);
  Color ink = Color::FromBytes(30, 30, 30);
  // One line that scrolls: a text wider than the box shows its end, where the caret is.
  Rect line{box.x + 20, box.y, box.width - 170, box.height};
  drawer.AddLabel(items, line, drawer.TailThatFits(ShownText(), kTextSize, false, line.width), kTextSize, ink, false,
                  TextAlignment::MiddleLeft);
  drawer.AddLabel(items, {box.xMax() - 160, box.y, 140, box.height}, CounterText(), 36, Color::FromBytes(110, 110, 110), false,
                  TextAlignment::MiddleRight);
  for (const Key& key : Keys()) {
    drawer.AddRect(items, key.rect, key.input == "done" ? kDoneColor : kKeyColor);
    drawer.AddLabel(items, key.rect, key.label, 50, Color::white(), true);
  }
}

bool KeyboardStrip::Tap(Vector2 p) {
  if (!IsOpen()) return false;
  IKeyboard& k = keyboard();
  for (const Key& key : Keys()) {
    if (!key.rect.Contains(p)) continue;
    if (key.input == "cancel") k.Cancel();
    else if (key.input == "done") k.Submit();
    else if (key.input == "back") k.Backspace();
    else k.Type(key.input);
    return true;
  }
  // The text box and the gaps between keys count as taken too.
  return PanelRect().Contains(p);
}
