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
#include "platform/services/LocalKeyboard.h"

namespace render_test {
namespace {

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
    renderer->keyboardStrip().SetKeyboard(&keyboard);
    input = std::make_unique<Input>(*renderer);
    input->onBackKey = [this] { ++backKeys; };
    canvas = Scene::CreateCanvas("Ui");
  }
  void TearDown() override {
    input.reset();
    RenderFixture::TearDown();
  }
  void Tap(Vector2 p) {
    input->PointerDown(p);
    input->PointerUp(p);
  }
  Button* AButton(const std::string& name, Rect r, int& clicks) {
    GameObject* o = Element(name, canvas, r);
    o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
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
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    input->HandleEvent(event);
  }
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

  Tap({350, 350});
  Tap({150, 150});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(under, 1);

  input->PointerDown({150, 150});
  input->PointerMove({150 + Input::kTapSlop + 10, 150});
  input->PointerUp({150 + Input::kTapSlop + 10, 150});
  EXPECT_EQ(under, 1);
}

TEST_F(InputTest, ATapReachesACardOnlyWhenNoScreenElementIsInTheWay) {
  GameObject* card = Card("Card", {0, -3, 0}, 180, 5);
  card->AddComponent<Collider2D>()->size = {0.6f, 0.9f};
  auto* counter = card->AddComponent<TapCounter>();
  Vector2 onCard = Scene::WorldToCanvas({0, -3});

  Tap(onCard);
  EXPECT_EQ(counter->taps, 1);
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

  for (const char* digit : {"1", "2", "0", "9", "7"}) Tap(KeyCentre(digit));
  EXPECT_EQ(keyboard.Text(), "1209");
  EXPECT_EQ(renderer->keyboardStrip().CounterText(), "4/4");
  Tap(KeyCentre("back"));
  EXPECT_EQ(keyboard.Text(), "120");
  TypeText("5a");  // the physical keyboard: letters are refused on a number pad
  EXPECT_EQ(keyboard.Text(), "1205");
  Tap(KeyCentre("done"));
  EXPECT_TRUE(keyboard.Done());
  EXPECT_EQ(behind, 0);
  Tap({540, 1800});
  EXPECT_EQ(behind, 1);
}

TEST_F(InputTest, TypedTextKeepsToTheKeyboardsLimitAndEscapeCancelsIt) {
  keyboard.Open("", false, 5);
  TypeText("Şişli");
  TypeText("ğ");
  EXPECT_EQ(keyboard.Text(), "Şişli");
  Key(SDLK_BACKSPACE);
  EXPECT_EQ(keyboard.Text(), "Şişl");
  Key(SDLK_ESCAPE);
  EXPECT_TRUE(keyboard.Canceled());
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
  for (const DrawnElement& e : frame.elements) shown = shown || e.text == "Merhaba|";
  EXPECT_TRUE(shown);
  EXPECT_EQ(FrontAt(frame, {540, 60}), "");  // the strip, not the scene
  EXPECT_EQ(FrontAt(frame, {540, 1200}), "Ui/Ground");
  EXPECT_EQ(frame.TotalMissingGlyphs(), 0);
}

}  // namespace
}  // namespace render_test
