/*
 * Checks which object a tap reaches. Canvas elements are tried from front to back, and the
 * front-most one either takes the tap or blocks it; world cards come into play where no element is
 * in the way. HitTest and HitTestWorld just name the target, TapAt acts on a canvas point, and Tap
 * acts on an object named by its path. Canvas points are measured from the lower-left corner of a
 * 1080 by 1920 area.
 */
#include "platform/scene/Behaviour.h"
#include "platform/scene/Button.h"
#include "platform/scene/CanvasGroup.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Text.h"
#include "platform/scene/Toggle.h"
#include "platform/scene/SceneFixture.h"

namespace {

// Both anchors sit at the parent's lower-left corner, so centre is measured from there. A centre
// of (540, 300) with size (400, 120) covers x 340 to 740 and y 240 to 360.
GameObject* Element(const char* name, GameObject* parent, Vector2 centre, Vector2 size) {
  GameObject* object = GameObject::Create(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(centre);
  return object;
}

class TapCounter : public Behaviour {
 public:
  int taps = 0;
  void OnMouseDown() override { ++taps; }
};

// A card is hit through its collider, 1 wide and 1.4 high around its position, and counts the hits
// in its TapCounter.
GameObject* Card(const char* name, GameObject* parent, Vector3 position) {
  GameObject* card = GameObject::Create(name, parent);
  card->transform().SetLocalPosition(position);
  card->AddComponent<Collider2D>()->size = {1, 1.4f};
  card->AddComponent<TapCounter>();
  return card;
}

class HitTestTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    menu = Scene::CreateCanvas("Menu");
    play = Element("PlayButton", menu, {540, 300}, {400, 120});
    play->AddComponent<Image>();
    playButton = play->AddComponent<Button>();
    // The listener captures the fixture, which is sound because TearDown clears the scene before
    // the fixture's members go.
    playButton->onClick.AddListener([this] { ++clicks; });
    GameObject* label = Element("Label", play, {0, 0}, {400, 120});
    label->AddComponent<Text>()->text = "OYNA";
  }
  GameObject* menu = nullptr;
  GameObject* play = nullptr;
  Button* playButton = nullptr;
  int clicks = 0;
};

TEST_F(HitTestTest, TapOnALabelReachesItsButton) {
  EXPECT_EQ(Scene::HitTest({540, 300}), play);
  // The button ends at x 740, so 900 is past its right edge.
  EXPECT_EQ(Scene::HitTest({900, 300}), nullptr);
  EXPECT_TRUE(Scene::TapAt({600, 320}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(HitTestTest, TheFrontMostElementTakesTheTapAndAPanelInFrontBlocksIt) {
  // Covers y 250 to 550 while the button covers 240 to 360. A tap at y 320 lies in both and one at
  // 245 in the button alone.
  GameObject* popup = Element("Popup", menu, {540, 400}, {600, 300});  // covers the button's upper half
  popup->AddComponent<Image>();
  // The popup has an image but no button, so it swallows the tap and names no target, instead of
  // letting it fall through to the button.
  EXPECT_EQ(Scene::HitTest({540, 320}), nullptr);
  EXPECT_FALSE(Scene::TapAt({540, 320}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Scene::HitTest({540, 245}), play);  // below the popup

  // The popup's lower-left corner is at (240, 250), so this centre lands at (540, 400) on the
  // canvas.
  GameObject* ok = Element("Ok", popup, {300, 150}, {100, 60});  // popup-local, its lower-left origin
  ok->AddComponent<Button>();
  EXPECT_EQ(Scene::HitTest({540, 400}), ok);

  popup->SetActive(false);
  EXPECT_EQ(Scene::HitTest({540, 320}), play);
}

TEST_F(HitTestTest, LaterCanvasesAreInFrontOfEarlierOnes) {
  GameObject* overlay = Scene::CreateCanvas("Overlay");
  GameObject* close = Element("Close", overlay, {540, 300}, {50, 50});
  close->AddComponent<Button>();
  EXPECT_EQ(Scene::HitTest({540, 300}), close);
  // Close is 50 wide and ends at x 565, so at 640 the canvas behind it is reached.
  EXPECT_EQ(Scene::HitTest({540 + 100, 300}), play);
}

TEST_F(HitTestTest, InteractableFlagsAndCanvasGroupsDecideWhetherTheButtonTakesIt) {
  playButton->interactable = false;
  EXPECT_EQ(Scene::HitTest({540, 300}), nullptr);
  EXPECT_FALSE(playButton->Click());
  playButton->interactable = true;

  // The group sits on the canvas and still governs the button below it, for taps by point and by
  // path alike.
  auto* group = menu->AddComponent<CanvasGroup>();
  group->interactable = false;
  EXPECT_EQ(Scene::HitTest({540, 300}), nullptr);
  EXPECT_FALSE(Scene::Tap("Menu/PlayButton"));
  group->interactable = true;

  // As large as the canvas and added last, so it lies in front of the button everywhere and would
  // block the tap if it took raycasts.
  GameObject* fader = Element("Fader", menu, {540, 960}, {1080, 1920});
  fader->AddComponent<Image>();
  fader->AddComponent<CanvasGroup>()->blocksRaycasts = false;  // a see-through fade layer
  EXPECT_EQ(Scene::HitTest({540, 300}), play);
  // Hit tests and refused taps must not have called the listener.
  EXPECT_EQ(clicks, 0);
}

TEST_F(HitTestTest, ScaledAwayElementsAreNotHit) {
  play->transform().SetLocalScale({0, 0, 1});  // a popped-out banner at scale 0
  EXPECT_EQ(Scene::HitTest({540, 300}), nullptr);
}

TEST_F(HitTestTest, WorldTapsReachTheFrontMostCardUnlessTheScreenIsInTheWay) {
  GameObject* table = GameObject::Create("Table");
  // With a width of 1 the cards cover x -0.5 to 0.5, -0.2 to 0.8 and -0.4 to 0.6. At 0.1 all three
  // overlap, and the third would win by depth if its collider were on, so the second is hit. At
  // -0.4 the second is out of reach and the first is hit.
  GameObject* back = Card("5", table, {0, 0, 0});
  GameObject* front = Card("6", table, {0.3f, 0, -1});  // a smaller depth is in front
  GameObject* disabled = Card("7", table, {0.1f, 0, -2});
  disabled->GetComponent<Collider2D>()->enabled = false;

  EXPECT_EQ(Scene::HitTestWorld({0.1f, 0}), front);
  EXPECT_EQ(Scene::HitTestWorld({-0.4f, 0}), back);
  EXPECT_EQ(Scene::HitTestWorld({3, 3}), nullptr);

  // TapAt takes canvas points, so the world position is converted first. The tap then passes the
  // canvas elements before it gets to the cards.
  Vector2 point = Scene::WorldToCanvas({0.1f, 0});
  EXPECT_TRUE(Scene::TapAt(point));
  EXPECT_EQ(front->GetComponent<TapCounter>()->taps, 1);
  EXPECT_EQ(back->GetComponent<TapCounter>()->taps, 0);

  // A plain image over that same point stops the tap, and the front card's count stays at 1.
  GameObject* cover = Element("Cover", menu, point, {100, 100});
  cover->AddComponent<Image>();
  EXPECT_FALSE(Scene::TapAt(point));
  EXPECT_EQ(front->GetComponent<TapCounter>()->taps, 1);
}

TEST_F(HitTestTest, TapByPathDoesWhatATapOnThatObjectWould) {
  GameObject* sound = Element("Sound", menu, {100, 100}, {80, 80});
  auto* toggle = sound->AddComponent<Toggle>();
  bool lastValue = false;
  toggle->onValueChanged.AddListener([&lastValue](bool on) { lastValue = on; });
  GameObject* table = GameObject::Create("Table");
  GameObject* card = Card("17", table, {0, 0, 0});

  // One call serves three kinds of target: it clicks a button, flips a toggle and sends
  // OnMouseDown to a card with a collider.
  EXPECT_TRUE(Scene::Tap("Menu/PlayButton"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Scene::Tap("Menu/Sound"));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(lastValue);
  EXPECT_TRUE(Scene::Tap("Table/17"));
  EXPECT_EQ(card->GetComponent<TapCounter>()->taps, 1);

  // A path is no way round the rules for a tap: a disabled collider, an unknown name and an
  // inactive parent each make it return false.
  card->GetComponent<Collider2D>()->enabled = false;
  EXPECT_FALSE(Scene::Tap("Table/17"));
  EXPECT_FALSE(Scene::Tap("Menu/Nothing"));
  menu->SetActive(false);
  EXPECT_FALSE(Scene::Tap("Menu/PlayButton"));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
