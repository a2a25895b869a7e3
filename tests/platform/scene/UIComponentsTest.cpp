/*
 * Drives a slider, an input field, a scroll view and the resource lookup through their public
 * calls and through simulated taps. Each component test builds a canvas, hangs sized elements
 * below it, links the components by pointer, then checks both the component's own value and what
 * it passes on: listener calls, shown text or the content's position. Taps are given as points, so
 * their meaning depends on the elements' sizes and places. The resource test changes a static
 * assets directory and puts the old one back at its end.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/scene/GameObject.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Resources.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Text.h"
#include "platform/scene/SceneFixture.h"

namespace {

// Returns the object and not its RectTransform, so a caller can chain the component under test
// onto an element that already has its size.
GameObject* Element(const char* name, GameObject* parent, Vector2 size) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<RectTransform>()->sizeDelta = size;
  return object;
}

using UIComponentsTest = SceneFixture;

TEST_F(UIComponentsTest, SliderClampsRoundsAndReportsOnlyChanges) {
  GameObject* canvas = Scene::CreateCanvas("Settings");
  auto* slider = Element("Volume", canvas, {400, 40})->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&changes](float v) { changes.push_back(v); });

  // 3.4 rounds to 3 and is reported, 3.2 rounds to 3 again and stays silent, and 25 is clamped to
  // 10. The listener therefore sees the stored values, not the ones passed in.
  slider->SetValue(3.4f);
  slider->SetValue(3.2f);  // rounds to the same value
  slider->SetValue(25);
  EXPECT_EQ(changes, (std::vector<float>{3, 10}));
  EXPECT_EQ(slider->value(), 10);

  // A tap at three quarters of its width (it spans x 340..740 around the canvas centre).
  EXPECT_TRUE(Scene::TapAt({640, 960}));
  // (640 - 340) / 400 = 0.75 of the width, which is 7.5 on the range 0..10.
  EXPECT_EQ(slider->value(), 8);  // 7.5 rounded
}

TEST_F(UIComponentsTest, InputFieldLimitCountsCharactersNotBytes) {
  GameObject* canvas = Scene::CreateCanvas("Chat");
  GameObject* field = Element("Input", canvas, {600, 80});
  auto* input = field->AddComponent<InputField>();
  auto* shown = Element("Shown", field, {600, 80})->AddComponent<Text>();
  input->textComponent = shown;
  input->characterLimit = 5;

  // Six letters of two UTF-8 bytes each against a limit of 5: counting bytes would stop inside the
  // third letter, counting characters keeps five.
  input->SetText("ĞÜŞİÖÇ");
  EXPECT_EQ(input->text(), "ĞÜŞİÖ");
  EXPECT_EQ(shown->text, "ĞÜŞİÖ");

  std::vector<std::string> ended;
  input->onEndEdit.AddListener([&ended](const std::string& s) { ended.push_back(s); });
  // The listener is already attached here, yet the list checked below holds one entry, so setting
  // text from code does not count as ending an edit.
  input->SetText("");
  EXPECT_TRUE(Scene::Tap("Chat/Input"));
  EXPECT_EQ(Scene::focusedInputField(), input);
  input->Type("çok");
  // Three characters are in and five more arrive, so only the first two fit. The Backspace that
  // follows must take both bytes of the "ü".
  input->Type("güzel");
  EXPECT_EQ(input->text(), "çokgü");
  input->Backspace();
  EXPECT_EQ(input->text(), "çokg");
  Scene::TapAt({10, 10});  // elsewhere: the edit ends
  EXPECT_EQ(Scene::focusedInputField(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"çokg"}));
  input->Type("x");  // no longer focused
  EXPECT_EQ(input->text(), "çokg");
}

TEST_F(UIComponentsTest, ScrollViewNormalizedPositionMovesTheContent) {
  GameObject* canvas = Scene::CreateCanvas("Friends");
  GameObject* view = Element("List", canvas, {500, 400});
  GameObject* content = Element("Content", view, {500, 1400});
  auto* contentRect = content->rectTransform();
  contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1};
  contentRect->pivot = {0.5f, 1};
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->content = content;

  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-5f);  // the top shows
  // The travel is the content's height less the view's, 1400 - 400 = 1000. Position 1 is the top,
  // so 0 moves the content up by 1000 and 0.5 by 500.
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(content->transform().localPosition().y, 1000, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->transform().localPosition().y, 500, 1e-3f);
  scroll->ScrollBy({0, 5000});  // past the end: held at the bottom
  EXPECT_NEAR(content->transform().localPosition().y, 1000, 1e-3f);
}

TEST_F(UIComponentsTest, ResourcesServeBuiltInPicturesAndTheForbiddenWordList) {
  Resources::Reset();
  for (const char* name : {"Cards/1", "Cards/52", "PP/0", "PP/49", "PP/defaultpp"})
    EXPECT_TRUE(Resources::HasSprite(name)) << name;
  // With the names above, this pins both ends of the ranges: cards run from 1 to 52, but the PP
  // pictures from 0 to 49.
  EXPECT_FALSE(Resources::HasSprite("Cards/53"));
  EXPECT_FALSE(Resources::HasSprite("PP/50"));
  Resources::RegisterSprite("Backgrounds/room1", 1080, 1920);
  EXPECT_EQ(Resources::LoadSprite("Backgrounds/room1")->height, 1920);

  std::string original = Resources::assetsDirectory();
  // The process id keeps test processes running side by side out of each other's directory.
  auto dir = std::filesystem::temp_directory_path() / ("zarvento-resources-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  Resources::SetAssetsDirectory(dir.string());
  // The new directory is still empty, so this text can only be the built-in list. Once bad.txt
  // exists there, the file wins.
  auto builtIn = Resources::LoadText("bad");
  ASSERT_TRUE(builtIn.has_value());
  EXPECT_NE(builtIn->find('\n'), std::string::npos);

  std::ofstream(dir / "bad.txt", std::ios::binary) << "kelime1\nkelime2\n";
  Resources::SetAssetsDirectory(dir.string());
  EXPECT_EQ(Resources::LoadText("bad"), "kelime1\nkelime2\n");
  EXPECT_FALSE(Resources::LoadText("missing").has_value());

  Resources::SetAssetsDirectory(original);
  std::filesystem::remove_all(dir);
}

}  // namespace
