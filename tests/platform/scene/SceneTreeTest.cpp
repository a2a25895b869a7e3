/*
 * Checks the object tree and the geometry built on it: lookup by path, parent and sibling changes,
 * world placement and canvas layout. World values are composed from the local ones up through the
 * parents, so the tests set local values and compare the results with figures worked out by hand.
 * The last test copies a template and checks that references inside the copy point into the copy.
 * No test here runs a frame, so the effects are expected right after the calls.
 */
#include <cmath>

#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Toggle.h"
#include "platform/scene/SceneFixture.h"

namespace {

// Compared with a tolerance, since rotations bring in rounding.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

void ExpectNear(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

using SceneTreeTest = SceneFixture;

TEST_F(SceneTreeTest, FindWalksPathsOfNamesAndSkipsDestroyedObjects) {
  GameObject* table = GameObject::Create("Table");
  GameObject* hand = GameObject::Create("MyHand", table);
  GameObject* first17 = GameObject::Create("17", hand);
  // Two siblings may share a name; the lookup returns the first in sibling order.
  GameObject* second17 = GameObject::Create("17", hand);
  hand->SetActive(false);  // inactive objects are found too

  EXPECT_EQ(Scene::Find("Table/MyHand/17"), first17);
  EXPECT_EQ(table->Find("MyHand/17"), first17);
  EXPECT_EQ(Scene::Find("Table"), table);
  EXPECT_EQ(Scene::Find("Table/MyHand/18"), nullptr);
  EXPECT_EQ(Scene::Find("MyHand/17"), nullptr);  // not a root
  EXPECT_EQ(first17->path(), "Table/MyHand/17");

  // No frame has run, so the first card is still allocated and still a child. The lookup passes
  // over it and finds its twin.
  Destroy(first17);
  EXPECT_EQ(Scene::Find("Table/MyHand/17"), second17);
}

TEST_F(SceneTreeTest, WorldPositionComposesParentsPositionRotationAndScale) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform().SetLocalPosition({1, 2, 5});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("Child", parent);
  child->transform().SetLocalPosition({1, 0, -1});

  // Scale, then rotate, then move: (1, 0, -1) becomes (2, 0, -1), a quarter turn about z makes it
  // (0, 2, -1), and the parent's (1, 2, 5) brings it to (1, 4, 4).
  ExpectNear(child->transform().position(), {1, 4, 4});
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});
  ExpectNear(child->transform().eulerAngles(), {0, 0, 90});

  // The same steps backwards: less the parent's position this is (2, 0, -5), turned back (0, -2,
  // -5), and divided by the scale (0, -1, -5).
  child->transform().SetPosition({3, 2, 0});
  ExpectNear(child->transform().position(), {3, 2, 0});
  ExpectNear(child->transform().localPosition(), {0, -1, -5});
}

TEST_F(SceneTreeTest, EulerAnglesAreStoredWithinOneTurn) {
  GameObject* wheel = GameObject::Create("Wheel");
  // 2145 less five full turns of 360 is 345, and -12 plus one turn is 348.
  wheel->transform().SetLocalEulerAngles({0, 180, 2145});
  ExpectNear(wheel->transform().localEulerAngles(), {0, 180, 345});
  wheel->transform().SetLocalEulerAngles({0, 0, -12});
  ExpectNear(wheel->transform().localEulerAngles(), {0, 0, 348});
}

TEST_F(SceneTreeTest, SetParentKeepsTheWorldPlacementOrTheLocalValues) {
  GameObject* a = GameObject::Create("A");
  a->transform().SetLocalPosition({10, 0, 0});
  a->transform().SetLocalScale({2, 2, 2});
  GameObject* b = GameObject::Create("B");
  b->transform().SetLocalPosition({1, 1, 0});

  // By default the world placement is kept, so the local values have to change: x becomes (1 - 10)
  // / 2 = -4.5 and the scale 0.5.
  b->transform().SetParent(&a->transform());
  ExpectNear(b->transform().position(), {1, 1, 0});
  ExpectNear(b->transform().lossyScale(), {1, 1, 1});
  EXPECT_EQ(a->GetChild(0), b);

  GameObject* c = GameObject::Create("C");
  c->transform().SetLocalPosition({1, 1, 0});
  // With false the local values are kept and the object moves in the world: 10 + 2 * 1 = 12 for x
  // and 2 * 1 = 2 for y.
  c->transform().SetParent(&a->transform(), false);
  ExpectNear(c->transform().position(), {12, 2, 0});

  // Accepting this would close a ring of parents with no root above it.
  a->transform().SetParent(&c->transform());  // under its own descendant: refused
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(SceneTreeTest, ReparentingUnderAnInactiveObjectDisablesAndBack) {
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject* shown = GameObject::Create("Shown");
  GameObject* item = GameObject::Create("Item", shown);
  item->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(item->activeInHierarchy());
  // A null parent makes the item a root, which is why its bare name finds it below.
  item->transform().SetParent(nullptr);
  EXPECT_TRUE(item->activeInHierarchy());
  EXPECT_EQ(Scene::Find("Item"), item);
}

TEST_F(SceneTreeTest, SiblingIndexSetsDrawingOrder) {
  GameObject* parent = GameObject::Create("P");
  GameObject* a = GameObject::Create("a", parent);
  GameObject* b = GameObject::Create("b", parent);
  GameObject* c = GameObject::Create("c", parent);
  // The order a, b, c becomes b, c, a here, and c, b, a after the second move.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(parent->GetChild(0), b);
  EXPECT_EQ(parent->GetChild(2), a);
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), c);
  EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
}

TEST_F(SceneTreeTest, RectTransformLaysOutThroughAnchorsPivotsAndScale) {
  GameObject* canvas = Scene::CreateCanvas("Menu");
  ExpectNear(canvas->rectTransform()->canvasRect(), {0, 0, 1080, 1920});

  GameObject* badge = GameObject::Create("Badge", canvas);
  auto* rect = badge->AddComponent<RectTransform>();
  // Anchor and pivot are both the upper right corner. That corner lands at (1080 - 10, 1920 - 10)
  // = (1070, 1910), and taking off the size gives the lower left at (970, 1860).
  rect->anchorMin = rect->anchorMax = {1, 1};
  rect->pivot = {1, 1};
  rect->sizeDelta = {100, 50};
  rect->SetAnchoredPosition({-10, -10});
  ExpectNear(rect->canvasRect(), {970, 1860, 100, 50});

  GameObject* panel = GameObject::Create("Panel", canvas);
  auto* panelRect = panel->AddComponent<RectTransform>();
  // Anchors and pivot are left at their defaults, which centre the panel at (540, 960). Half scale
  // makes it 200 by 100, so its lower left is (440, 910), and the stretched fill has the same
  // rectangle.
  panelRect->sizeDelta = {400, 200};
  panel->transform().SetLocalScale({0.5f, 0.5f, 1});
  GameObject* fill = GameObject::Create("Fill", panel);
  auto* fillRect = fill->AddComponent<RectTransform>();
  fillRect->StretchToParent();
  ExpectNear(fillRect->canvasRect(), {440, 910, 200, 100});

  // The upper edge 30 points below the parent's top: the height shrinks, the bottom stays.
  fillRect->SetOffsetMax({0, -30});
  ExpectNear(fillRect->canvasRect(), {440, 910, 200, 85});
  EXPECT_NEAR(fillRect->offsetMax().y, -30, 1e-4f);
}

TEST_F(SceneTreeTest, InstantiatePointsCopiedReferencesAtTheCopyAndDropsCodeListeners) {
  auto rowTemplate = GameObject::CreateTemplate("Row");
  auto* toggle = rowTemplate->AddComponent<Toggle>();
  GameObject* check = GameObject::Create("Check", rowTemplate.get());
  // A reference from one part of the template to another. Copied as a plain pointer, it would make
  // the row's toggle switch the template's checkmark.
  toggle->graphic = check;
  auto* image = rowTemplate->AddComponent<Image>();
  image->sprite = "PP/3";
  auto* button = rowTemplate->AddComponent<Button>();
  int clicks = 0;
  // This listener refers to a local of the test. Listeners added in code do not go along to the
  // copy, so a new row starts with none and needs its own.
  button->onClick.AddListener([&clicks] { ++clicks; });

  GameObject* list = Scene::CreateCanvas("List");
  GameObject* row = Instantiate(*rowTemplate, list);
  auto* copiedToggle = row->GetComponent<Toggle>();
  ASSERT_NE(copiedToggle, nullptr);
  EXPECT_EQ(copiedToggle->graphic, row->Find("Check"));
  EXPECT_EQ(row->GetComponent<Image>()->sprite, "PP/3");
  row->GetComponent<Image>()->sprite = "PP/4";
  EXPECT_EQ(image->sprite, "PP/3");
  EXPECT_EQ(row->GetComponent<Button>()->onClick.listenerCount(), 0);

  copiedToggle->SetIsOn(true);
  EXPECT_TRUE(row->Find("Check")->activeSelf());
  // Ends switched off, so that the template's check, still active, shows the two are separate.
  copiedToggle->SetIsOn(false);
  EXPECT_FALSE(row->Find("Check")->activeSelf());
  EXPECT_TRUE(check->activeSelf());  // the template's checkmark is untouched
}

}  // namespace
