// One off-screen frame of the card table in the middle of a match, as the game lays it out: the
// felt, the deck, four cards in each hand (the opponent's face down), twelve cards on the pile at
// angles, the two name plates with picture, name, chips, points and card count, a running turn
// timer, the leave and chat buttons and the counters; 540×960 (the default window) and 1080×1920.
// Pictures and texts are made on the first frame and reused after, as in the game.
#include <benchmark/benchmark.h>
#include <SDL.h>

#include <string>

#include "platform/loop/MainLoop.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/artwork/Artwork.h"
#include "platform/render/artwork/Palette.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"

namespace {

// Creates a child of `parent` with a RectTransform of w by h. The position is local, so moving a
// parent such as a plate carries its children along.
GameObject* Element(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->sizeDelta = {w, h};
  o->transform().SetLocalPosition({x, y, 0});
  return o;
}

// Returns the Image rather than its object, so callers that need a child or a Button on the panel
// go through gameObject().
Image* Panel(const std::string& name, GameObject* parent, float x, float y, float w, float h, Color color, const std::string& sprite = "") {
  Image* image = Element(name, parent, x, y, w, h)->AddComponent<Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

Text* Label(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& text, int size,
            Color color = Color::white()) {
  Text* label = Element(name, parent, x, y, w, h)->AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  return label;
}

// The position is set in world space, while rotation and scale are local. A y rotation of 180
// shows the face and 0 shows the back, which is how the callers turn the player's hand and the
// pile up and the opponent's hand and the deck down.
GameObject* Card(const std::string& name, GameObject* parent, int cardNo, Vector3 position, Vector3 euler, float scale) {
  GameObject* card = GameObject::Create(name, parent);
  auto* sprite = card->AddComponent<SpriteRenderer>();
  sprite->sprite = "Cards/" + std::to_string(cardNo);
  sprite->backSprite = "Cards/back";
  sprite->size = {1.0f, 1.4f};
  card->transform().SetPosition(position);
  card->transform().SetLocalEulerAngles(euler);
  card->transform().SetLocalScale({scale, scale, 1});
  return card;
}

// Builds one player's plate. Only the height, name and chips differ between the two; picture,
// points and card count are fixed, and every child is placed relative to the plate.
void Plate(GameObject* canvas, const std::string& name, float y, const std::string& player, const std::string& chips) {
  GameObject* plate = Panel(name, canvas, 0, y, 1080, 220, Color::FromBytes(14, 30, 24))->gameObject();
  plate->AddComponent<Button>();
  Panel("Picture", plate, -440, 0, 160, 160, Color::white(), "PP/7");
  Label("Name", plate, -150, 40, 380, 70, player, 44);
  Label("Chips", plate, -150, -40, 380, 60, chips, 38, Palette::Gold);
  Label("Points", plate, 200, 20, 220, 100, "14/21", 60)->bold = true;
  Label("CardCount", plate, 200, -70, 220, 50, "12", 32);
}

// Adds two roots to the global scene, both named "Table": one for the sprites and one canvas for
// the interface. Callers reset the scene first, otherwise a second benchmark would add to the
// first one's table.
void BuildMidMatchTable() {
  GameObject* world = GameObject::Create("Table");
  GameObject* felt = GameObject::Create("Background", world);
  auto* feltSprite = felt->AddComponent<SpriteRenderer>();
  feltSprite->sprite = "Tables/0";
  feltSprite->size = {6, 10};
  // Larger z lies farther back: felt at 50, deck at 10, then the pile and the hands below 0.
  felt->transform().SetPosition({0, 0, 50});
  GameObject* deck = Card("Deck", world, 1, {-1.9f, 0.2f, 10}, {0, 0, 0}, 0.52f);
  (void)deck;
  for (int i = 0; i < 4; ++i) {
    // For i = 0 to 3, x runs -1.2, -0.4, 0.4, 1.2 and the tilt -12, -4, 4, 12 degrees, a symmetric
    // fan. The z step of -0.1 gives overlapping cards a definite order.
    Card(std::to_string(40 + i), world, 40 + i, {-1.2f + 0.8f * i, -3.2f, -1.0f - 0.1f * i}, {0, 180, -12.0f + 8.0f * i}, 0.6f);
    Card("o" + std::to_string(i), world, 10 + i, {-0.9f + 0.6f * i, 3.3f, -1.0f - 0.1f * i}, {0, 0, 0}, 0.45f);
  }
  // Card numbers go 1, 5, 9 up to 45 and tilts from -10 to 12 degrees, so the stacked cards differ
  // in picture and angle.
  for (int i = 0; i < 12; ++i) Card("p" + std::to_string(i), world, 1 + i * 4, {0.85f, -0.1f, -0.2f - 0.01f * i}, {0, 180, -10.0f + 2.0f * i}, 0.52f);

  GameObject* canvas = Scene::CreateCanvas("Table");
  Plate(canvas, "OpponentPlate", 850, "Elif", "37.000");
  Plate(canvas, "MyPlate", -850, "Oyuncu245099", "4.000");
  GameObject* timer = Element("MyTimer", canvas, 400, -850, 110, 110);
  Panel("Glow", timer, 0, 0, 130, 130, Color::FromBytes(255, 255, 255, 90));
  Panel("Green", timer, 0, 0, 110, 110, Color::FromBytes(40, 170, 70));
  Label("Text", timer, 0, 0, 100, 100, "7", 56);
  Panel("Leave", canvas, -420, 690, 200, 90, Color::FromBytes(70, 90, 80))->gameObject()->AddComponent<Button>();
  // The lookup goes by path from the canvas name, so the button must already exist and keep its
  // name.
  Label("Label", Scene::Find("Table/Leave"), 0, 0, 180, 80, "ÇIK", 40)->bold = true;
  Panel("Chat", canvas, -420, -640, 200, 90, Color::FromBytes(70, 90, 80))->gameObject()->AddComponent<Button>();
  Label("Label", Scene::Find("Table/Chat"), 0, 0, 180, 80, "SOHBET", 32)->bold = true;
  Label("DeckCount", canvas, -625, -90, 200, 60, "24", 44);
  Label("PileCount", canvas, 200, -180, 200, 50, "12", 36, Palette::Gold);
}

void RenderTableFrame(benchmark::State& state) {
  Scene::Reset();
  Artwork::RegisterAll();
  int width = static_cast<int>(state.range(0));
  // Multiplying before dividing keeps the integer ratio exact: 540 * 16 / 9 = 960, whereas 16 / 9
  // alone would truncate to 1.
  auto created = SdlRenderer::Create({width, width * 16 / 9, true});
  if (!created) {
    state.SkipWithError(created.error().message.c_str());
    return;
  }
  auto renderer = std::move(created.value());
  BuildMidMatchTable();
  renderer->DrawFrame();  // pictures and texts made once, as on the game's first frame
  for (auto _ : state) renderer->DrawFrame();
  state.counters["elements"] = renderer->lastFrameElements();
  // The renderer is destroyed before the scene it drew is cleared.
  renderer.reset();
  Scene::Reset();
}
BENCHMARK(RenderTableFrame)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

// Times Capture alone: the scene is built and drawn once before the loop and does not change
// during it.
void CaptureWithReport(benchmark::State& state) {
  Scene::Reset();
  auto created = SdlRenderer::Create({540, 960, true});
  if (!created) {
    state.SkipWithError(created.error().message.c_str());
    return;
  }
  auto renderer = std::move(created.value());
  BuildMidMatchTable();
  renderer->DrawFrame();
  for (auto _ : state) benchmark::DoNotOptimize(renderer->Capture());
  renderer.reset();
  Scene::Reset();
}
BENCHMARK(CaptureWithReport)->Unit(benchmark::kMillisecond);

// Times drawing a card picture without a renderer or scene. Each surface is freed inside the loop,
// so the time includes the free and memory does not grow with the iterations.
void DrawCardFace(benchmark::State& state) {
  int card = 1;
  for (auto _ : state) {
    SDL_Surface* face = Artwork::Draw("Cards/" + std::to_string(card));
    benchmark::DoNotOptimize(face);
    SDL_FreeSurface(face);
    // Steps through 1 to 52 and wraps: 51 gives 52, and 52 % 52 + 1 gives 1.
    card = card % 52 + 1;
  }
}
BENCHMARK(DrawCardFace)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it must stay outside the unnamed namespace; it runs the benchmarks registered
// above.
BENCHMARK_MAIN();
