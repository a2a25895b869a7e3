/*
 * Sends pointer, key and text input through Input and checks which button, card, list, slider,
 * field or on-screen keyboard answers it. Pointer tests call the pointer methods directly with
 * canvas points, y up, while key and text tests wrap their input in SDL events. The recurring rule
 * is that the frontmost thing under a press takes it and whatever lies behind stays untouched.
 * Tests that depend on frames poll the input first, then move the pointer, then run the main loop.
 */
#include <SDL.h>

#include <cstring>

#include "RenderFixture.h"
#include "platform/render/Input.h"
#include "platform/render/KeyboardStrip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Button.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/InputField.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Slider.h"
#include "lobby/CarouselView.h"
#include "platform/services/LocalKeyboard.h"

namespace render_test {
namespace {

// Counts presses that reach a world object through its collider, as opposed to clicks on a canvas
// button.
class TapCounter : public Behaviour {
 public:
  int taps = 0;

 protected:
  void OnMouseDown() override { ++taps; }
};

class InputTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The strip draws and edits this keyboard through a pointer, so the keyboard is a fixture
    // member and outlives the renderer, which TearDown destroys.
    renderer->keyboardStrip().SetKeyboard(&keyboard);
    input = std::make_unique<Input>(*renderer);
    input->onBackKey = [this] { ++backKeys; };
    canvas = Scene::CreateCanvas("Ui");
  }
  // The input was built on the renderer, so it has to go before the base class destroys that
  // renderer.
  void TearDown() override {
    input.reset();
    RenderFixture::TearDown();
  }
  // Press and release share one point, so the travel is zero and stays within the tap slop.
  void Tap(Vector2 p) {
    input->PointerDown(p);
    input->PointerUp(p);
  }
  Button* AButton(const std::string& name, Rect r, int& clicks) {
    GameObject* o = Element(name, canvas, r);
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    // The listener holds a reference to the caller's counter, so the button must not be clicked
    // once that variable is gone.
    button->onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }
  void Key(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    input->HandleEvent(event);
  }
  void TypeText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event starts zeroed and the copy leaves the last byte alone, so the text stays
    // terminated even when a longer string is cut.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    input->HandleEvent(event);
  }
  // Looks the key up in the strip's current layout, so the keyboard must be open first and tests
  // need no fixed key positions. An unknown name records a failure and returns the origin, and the
  // test runs on.
  Vector2 KeyCentre(const std::string& inputName) {
    for (const KeyboardStrip::Key& key : renderer->keyboardStrip().Keys())
      if (key.input == inputName) return key.rect.center();
    ADD_FAILURE() << "no key " << inputName;
    return {};
  }

  LocalKeyboard keyboard;
  std::unique_ptr<Input> input;
  GameObject* canvas = nullptr;
  int backKeys = 0;
};

TEST_F(InputTest, ATapClicksTheFrontButtonAndADragDoesNot) {
  int under = 0, front = 0;
  AButton("Under", {100, 100, 400, 400}, under);
  AButton("Front", {300, 300, 400, 400}, front);

  // Under spans 100 to 500 and Front 300 to 700 on both axes, so 350 lies in both and goes to
  // Front, while 150 lies in Under alone.
  Tap({350, 350});
  Tap({150, 150});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(under, 1);

  input->PointerDown({150, 150});
  // Ten units beyond the slop turn the press into a drag, so the release must not count as a
  // click.
  input->PointerMove({150 + Input::kTapSlop + 10, 150});
  input->PointerUp({150 + Input::kTapSlop + 10, 150});
  EXPECT_EQ(under, 1);
}

TEST_F(InputTest, ATapReachesACardOnlyWhenNoScreenElementIsInTheWay) {
  GameObject* card = Card("Card", {0, -3, 0}, 180, 5);
  card->AddComponent<Collider2D>()->size = {0.6f, 0.9f};
  auto* counter = card->AddComponent<TapCounter>();
  // The card lives in world space, so its position is converted to the canvas point where a finger
  // would touch it.
  Vector2 onCard = Scene::WorldToCanvas({0, -3});

  Tap(onCard);
  EXPECT_EQ(counter->taps, 1);
  // The popup has no button and is half transparent, yet it covers the canvas and must still stop
  // the tap.
  Panel("Popup", canvas, {0, 0, 1080, 1920}, Color(0, 0, 0, 0.5f));
  Tap(onCard);
  EXPECT_EQ(counter->taps, 1);
}

TEST_F(InputTest, DraggingOverAListScrollsItByTheFingersMove) {
  GameObject* list = Element("List", canvas, {100, 100, 400, 400});
  auto* view = list->AddComponent<ScrollView>();
  Image* content = Panel("Content", list, {0, -600, 400, 1000}, Color::white());
  view->content = content->gameObject();
  float before = content->transform().localPosition().y;

  input->PointerDown({300, 200});
  // The two moves of 60 and 40 add up to 100, so no part of the travel may be lost while the drag
  // is being recognised, nor counted twice.
  input->PointerMove({300, 260});
  input->PointerMove({300, 300});
  input->PointerUp({300, 300});
  EXPECT_NEAR(content->transform().localPosition().y - before, 100, 0.01);
}

TEST_F(InputTest, ThePointerReportsAPressOnlyInTheFrameItHappened) {
  input->PollEvents();
  input->PointerDown({10, 20});
  EXPECT_TRUE(input->IsHeld());
  EXPECT_TRUE(input->WasPressedThisFrame());
  EXPECT_EQ(input->Position(), Vector2(10, 20));
  // Polling opens the next frame: it clears the pressed flag but leaves the pointer held until it
  // is released.
  input->PollEvents();
  EXPECT_TRUE(input->IsHeld());
  EXPECT_FALSE(input->WasPressedThisFrame());
  input->PointerUp({10, 20});
  EXPECT_FALSE(input->IsHeld());
}

TEST_F(InputTest, TheNumberPadTypesDigitsErasesAndSubmits) {
  int behind = 0;
  AButton("Behind", {0, 0, 1080, 1920}, behind);
  keyboard.Open("", true, 4);

  // The limit is 4, so the fifth digit, 7, is dropped and the text stays 1209.
  for (const char* digit : {"1", "2", "0", "9", "7"}) Tap(KeyCentre(digit));
  EXPECT_EQ(keyboard.Text(), "1209");
  EXPECT_EQ(renderer->keyboardStrip().CounterText(), "4/4");
  Tap(KeyCentre("back"));
  EXPECT_EQ(keyboard.Text(), "120");
  TypeText("5a");  // the physical keyboard: letters are refused on a number pad
  EXPECT_EQ(keyboard.Text(), "1205");
  Tap(KeyCentre("done"));
  EXPECT_TRUE(keyboard.Done());
  // The button covers the whole canvas, so a zero here means the key taps did not fall through to
  // it. The tap at y 1800 then shows that the button does answer.
  EXPECT_EQ(behind, 0);
  Tap({540, 1800});
  EXPECT_EQ(behind, 1);
}

TEST_F(InputTest, TypedTextKeepsToTheKeyboardsLimitAndEscapeCancelsIt) {
  keyboard.Open("", false, 5);
  // The limit counts characters, not bytes: this word is 5 characters but 7 bytes in UTF-8, so it
  // just fits and the next letter is refused.
  TypeText("Şişli");
  TypeText("ğ");
  EXPECT_EQ(keyboard.Text(), "Şişli");
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(keyboard.Text(), "Şişl");
  Key(SDLK_ESCAPE);
  EXPECT_TRUE(keyboard.Canceled());
  // Escape was used up by the open keyboard, so it must not also act as the back key.
  EXPECT_EQ(backKeys, 0);
}

TEST_F(InputTest, TextGoesToTheFocusedFieldAndEscapeEndsItsEditBeforeActingAsBack) {
  GameObject* o = Element("Name", canvas, {100, 100, 800, 100});
  o->AddComponent<Image>();
  auto* field = o->AddComponent<InputField>();
  field->characterLimit = 10;
  std::string ended;
  field->onEndEdit.AddListener([&ended](const std::string& text) { ended = text; });
  Tap({500, 150});
  ASSERT_TRUE(field->isFocused());

  TypeText("Ayşe");
  // The first Escape finds a field in focus and ends its edit with the typed text; the second
  // finds none and becomes the back key.
  Key(SDLK_ESCAPE);
  EXPECT_EQ(ended, "Ayşe");
  EXPECT_EQ(backKeys, 0);
  Key(SDLK_ESCAPE);
  EXPECT_EQ(backKeys, 1);
}

TEST_F(InputTest, TheStripShowsTheTextWithItsCountAndSitsOverTheScene) {
  Panel("Ground", canvas, {0, 0, 1080, 1920}, Color::white());
  keyboard.Open("Merhaba", false, 20);
  FrameReport frame = Capture();

  EXPECT_EQ(renderer->keyboardStrip().CounterText(), "7/20");
  bool shown = false;
  // The strip appends a bar as the caret, so the drawn text is one character longer than the
  // keyboard's text, which the count of 7 leaves out.
  for (const DrawnElement& e : frame.elements) shown = shown || e.text == "Merhaba|";
  EXPECT_TRUE(shown);
  EXPECT_EQ(FrontAt(frame, {540, 60}), "");  // the strip, not the scene
  EXPECT_EQ(FrontAt(frame, {540, 1200}), "Ui/Ground");
  EXPECT_EQ(frame.TotalMissingGlyphs(), 0);
}

TEST_F(InputTest, ASliderShowsItsHandleAtTheValueAndFollowsADrag) {
  // A stake slider 1000..5000 across x 140..940 with a handle, as the create-table dialog has.
  GameObject* track = Element("BetSlider", canvas, {140, 900, 800, 60});
  track->AddComponent<Image>();
  auto* slider = track->AddComponent<Slider>();
  GameObject* handle = Element("Handle", track, {0, 30, 56, 100});
  // Element puts the pivot in the lower-left corner; centring it makes the handle's middle, not
  // its edge, mark the value.
  handle->rectTransform()->pivot = {0.5f, 0.5f};
  handle->AddComponent<Image>()->color = Color::red();
  slider->handleRect = handle->rectTransform();
  slider->wholeNumbers = true;
  slider->minValue = 1000;
  slider->maxValue = 5000;
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&changes](float v) { changes.push_back(v); });
  slider->SetValue(1000);
  auto handleX = [&] { return handle->rectTransform()->canvasRect().center().x; };
  EXPECT_NEAR(handleX(), 140, 0.5);
  FrameReport frame = Capture();
  // The handle is 56 wide and centred on 140, so it spans 112 to 168 and x 150 lies on it.
  EXPECT_EQ(FrontAt(frame, {140 + 10, 930}), "Ui/BetSlider/Handle");

  // Pressed on the handle, dragged to three quarters of the track, held there, let go.
  input->PointerDown({140, 930});
  input->PointerMove({340, 935});
  // The value follows the share of the track: (340 - 140) / 800 is a quarter, and 1000 + 0.25 *
  // 4000 = 2000. At x 740 the share is three quarters, which gives 4000.
  EXPECT_EQ(slider->value(), 2000);
  EXPECT_NEAR(handleX(), 340, 0.5);
  input->PointerMove({740, 940});
  input->PointerUp({740, 940});
  EXPECT_EQ(slider->value(), 4000);
  EXPECT_NEAR(handleX(), 740, 0.5);
  EXPECT_EQ(changes.back(), 4000);
  // Past the end it stops at the maximum; a plain tap still sets the value.
  input->PointerDown({700, 930});
  input->PointerMove({1070, 930});
  input->PointerUp({1070, 930});
  EXPECT_EQ(slider->value(), 5000);
  Tap({540, 930});
  // The tap at 540 is halfway along the track: 1000 + 0.5 * 4000 = 3000.
  EXPECT_EQ(slider->value(), 3000);
  EXPECT_NEAR(handleX(), 540, 0.5);
}

TEST_F(InputTest, WhatLiesBehindADialogTakesNoPress) {
  // The menu's room carousel, and a create-table dialog over the screen with its stake slider.
  GameObject* rooms = Element("Rooms", canvas, {0, 760, 1080, 900});
  std::vector<GameObject*> pictures;
  for (int i = 0; i < 3; ++i) pictures.push_back(Element("Room" + std::to_string(i), rooms, {220, 170, 640, 560}));
  auto* view = rooms->AddComponent<CarouselView>();
  view->images = pictures;
  // The carousel borrows the fixture's input, so no frame may run after TearDown has reset it.
  view->pointer = input.get();
  GameObject* list = Element("List", canvas, {0, 0, 1080, 700});
  auto* scroll = list->AddComponent<ScrollView>();
  scroll->content = Panel("Content", list, {0, -600, 1080, 1300}, Color::white())->gameObject();
  MainLoop::Instance().RunFrames(2);  // Start: room 2
  ASSERT_EQ(view->current_index, 2);
  // Frame by frame as the window does it: the pointer is read at the start of each frame.
  auto swipe = [&](Vector2 from) {
    input->PollEvents();
    input->PointerDown(from);
    MainLoop::Instance().RunFrames(1);
    for (int step = 1; step <= 4; ++step) {
      input->PollEvents();
      input->PointerMove({from.x + 100.0f * step, from.y});
      MainLoop::Instance().RunFrames(1);
    }
    input->PollEvents();
    input->PointerUp({from.x + 400, from.y});
    // A second of frames after the release lets the carousel settle before its index is read.
    MainLoop::Instance().RunFor(1);
  };
  // With nothing in front, the swipe moves one room and a drag scrolls the list.
  swipe({300, 1200});
  EXPECT_EQ(view->current_index, 1);
  float listY = scroll->content->transform().localPosition().y;
  input->PointerDown({500, 300});
  input->PointerMove({500, 400});
  input->PointerUp({500, 400});
  // This shows that the list does scroll without a dialog, so the unchanged position checked later
  // is down to the dialog.
  EXPECT_NE(scroll->content->transform().localPosition().y, listY);

  GameObject* dialog = Element("CreateTable", canvas, {0, 0, 1080, 1920});
  Panel("Shade", dialog, {0, 0, 1080, 1920}, Color(0, 0, 0, 0.5f));
  auto* stake = Panel("BetSlider", dialog, {140, 1200, 800, 60}, Color::white())->gameObject()->AddComponent<Slider>();
  stake->maxValue = 100;
  swipe({160, 1230});  // along the slider
  EXPECT_EQ(view->current_index, 1);
  // The swipe ends at x 560, which is 420 of the track's 800 units, so the value lands just past
  // the middle.
  EXPECT_GT(stake->value(), 50);  // the slider took the drag
  // This start lies within the carousel's area but above the slider, so nothing in the dialog
  // handles the drag and the shade alone has to hold it back.
  swipe({300, 1500});  // on the shade
  EXPECT_EQ(view->current_index, 1);
  listY = scroll->content->transform().localPosition().y;
  input->PointerDown({500, 300});
  input->PointerMove({500, 400});
  input->PointerUp({500, 400});
  EXPECT_EQ(scroll->content->transform().localPosition().y, listY);

  // The on-screen keyboard in front of the screen takes its presses too.
  dialog->SetActive(false);
  // The dialog was hidden first; left in front, it would block the press itself and hide what the
  // keyboard does.
  keyboard.Open("", true, 5);
  input->PointerDown({540, 100});
  // The point lies inside the list's rectangle, so the answer is false because of the strip in
  // front and not because of the position.
  EXPECT_FALSE(input->PressBeganOver(*list));
  input->PointerUp({540, 100});
  keyboard.Cancel();
  input->PointerDown({540, 1200});
  EXPECT_TRUE(input->PressBeganOver(*rooms));
  input->PointerUp({540, 1200});
}

TEST_F(InputTest, TheStripKeepsALongEntryOnOneLineInsideItsBoxEndingAtTheCaret) {
  const char* entries[] = {
      "İYİ OYUNLAR ŞİMDİ GELİYORUM ÇĞ",  // 30 characters with spaces: a label would wrap it
      "WWWWWWWWWWWWWWWWWWWWWWWWWWgjpİ",  // one long word: a label would run out of the box
  };
  for (const char* entry : entries) {
    SCOPED_TRACE(entry);
    keyboard.Open("", false, 30);
    // The text goes straight into the keyboard, since an SDL2 text event carries at most 31 bytes
    // and the first entry takes 38.
    keyboard.Type(entry);
    ASSERT_EQ(keyboard.Text(), entry);
    FrameReport frame = Capture();
    Rect box = renderer->keyboardStrip().TextRect();
    // The box in frame pixels (y down): 540x960 is half the canvas.
    Rect boxPixels{box.x / 2, (1920 - box.yMax()) / 2, box.width / 2, box.height / 2};
    const DrawnElement* shown = nullptr;
    for (const DrawnElement& e : frame.elements)
      if (e.kind == "strip" && e.text.ends_with("|")) shown = &e;
    ASSERT_NE(shown, nullptr);
    std::string full = std::string(entry) + "|";
    // What is drawn must be the tail of the entry plus the caret, so the newest characters stay
    // visible.
    EXPECT_TRUE(full.ends_with(shown->text)) << shown->text;
    EXPECT_LT(shown->text.size(), full.size());  // it scrolled: the start dropped off
    EXPECT_GE(shown->pixelBounds.x, boxPixels.x - 0.5);
    EXPECT_LE(shown->pixelBounds.x + shown->pixelBounds.width, boxPixels.x + boxPixels.width - 70);  // clear of the count
    // The second entry ends in letters with descenders and a dotted capital, so both the lowest
    // and the highest strokes are measured against the box.
    EXPECT_GE(shown->pixelBounds.y, boxPixels.y - 0.5);
    EXPECT_LE(shown->pixelBounds.y + shown->pixelBounds.height, boxPixels.y + boxPixels.height + 0.5);
    keyboard.Cancel();
  }
}

}  // namespace
}  // namespace render_test
